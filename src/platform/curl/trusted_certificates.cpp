// trusted_certificates.cpp  reading the system bundle costs over ten milliseconds, so it is
// read once and its certificates are shared by every store made with it.
#include "platform/curl/trusted_certificates.h"

#include <curl/curl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <sys/stat.h>

#include <map>
#include <mutex>
#include <system_error>

namespace qv {
namespace {

std::string FileStamp(const std::string& path) {
  struct stat info {};
  if (path.empty() || ::stat(path.c_str(), &info) != 0) return "";
  return std::to_string(info.st_size) + ":" + std::to_string(info.st_mtim.tv_sec) + "." +
         std::to_string(info.st_mtim.tv_nsec);
}

// Every certificate of `from` goes into `to` (each shared, not copied).
bool AddCertificates(X509_STORE* to, X509_STORE* from) {
  STACK_OF(X509_OBJECT)* objects = X509_STORE_get0_objects(from);
  for (int i = 0; i < sk_X509_OBJECT_num(objects); ++i) {
    X509* certificate = X509_OBJECT_get0_X509(sk_X509_OBJECT_value(objects, i));
    if (certificate && X509_STORE_add_cert(to, certificate) != 1) return false;
  }
  return true;
}

std::string TrustKey(const std::string& systemBundle, const std::string& extraCaFile) {
  return systemBundle + '\n' + extraCaFile + '\n' + FileStamp(extraCaFile);
}

class TrustedCertificates {
 public:
  static TrustedCertificates& Instance() {
    static TrustedCertificates instance;
    return instance;
  }
  ~TrustedCertificates() {
    for (auto& [key, store] : stores_) X509_STORE_free(store);
  }

  X509_STORE* Store(const std::string& systemBundle, const std::string& extraCaFile) {
    std::lock_guard guard(lock_);
    X509_STORE* system = Loaded(systemBundle, "", [&](X509_STORE* store) {
      return systemBundle.empty() || X509_STORE_load_file(store, systemBundle.c_str()) == 1;
    });
    if (!system || extraCaFile.empty()) return Referenced(system);
    return Referenced(Loaded(systemBundle, extraCaFile, [&](X509_STORE* store) {
      return AddCertificates(store, system) &&
             X509_STORE_load_file(store, extraCaFile.c_str()) == 1;
    }));
  }

 private:
  static X509_STORE* Referenced(X509_STORE* store) {
    if (store) X509_STORE_up_ref(store);
    return store;
  }

  template <typename Fill>
  X509_STORE* Loaded(const std::string& systemBundle, const std::string& extraCaFile, Fill fill) {
    const std::string key = TrustKey(systemBundle, extraCaFile);
    auto found = stores_.find(key);
    if (found != stores_.end()) return found->second;
    X509_STORE* store = X509_STORE_new();
    if (!store || !fill(store)) {
      X509_STORE_free(store);
      return nullptr;
    }
    return stores_.emplace(key, store).first->second;
  }

  std::mutex lock_;
  std::map<std::string, X509_STORE*> stores_;
};

// One share per set of certificates, never freed: requests on worker threads may hold one
// until the process ends.
class TlsSessionShares {
 public:
  static TlsSessionShares& Instance() {
    static TlsSessionShares* shares = new TlsSessionShares;
    return *shares;
  }

  CURLSH* For(const std::string& key) {
    std::lock_guard guard(lock_);
    auto found = shares_.find(key);
    if (found != shares_.end()) return found->second.handle;
    CURLSH* handle = curl_share_init();
    if (!handle) return nullptr;
    Share& share = shares_[key];
    share.handle = handle;
    curl_share_setopt(handle, CURLSHOPT_LOCKFUNC, &Lock);
    curl_share_setopt(handle, CURLSHOPT_UNLOCKFUNC, &Unlock);
    curl_share_setopt(handle, CURLSHOPT_USERDATA, &share);
    curl_share_setopt(handle, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    return handle;
  }

 private:
  struct Share {
    CURLSH* handle = nullptr;
    std::mutex locks[CURL_LOCK_DATA_LAST];
  };

  static void Lock(CURL*, curl_lock_data data, curl_lock_access, void* share) {
    static_cast<Share*>(share)->locks[data].lock();
  }
  static void Unlock(CURL*, curl_lock_data data, void* share) {
    static_cast<Share*>(share)->locks[data].unlock();
  }

  std::mutex lock_;
  std::map<std::string, Share> shares_;  // a map: each Share stays where it was made
};

}  // namespace

CURLSH* TlsSessionsFor(const std::string& systemBundle, const std::string& extraCaFile) {
  InitialiseCurl();
  return TlsSessionShares::Instance().For(TrustKey(systemBundle, extraCaFile));
}

void InitialiseCurl() {
  static std::once_flag initialised;
  std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string SystemCaBundle() {
  static const std::string bundle = [] {
    InitialiseCurl();
    std::string path;
    if (CURL* probe = curl_easy_init()) {
      char* info = nullptr;
      if (curl_easy_getinfo(probe, CURLINFO_CAINFO, &info) == CURLE_OK && info) path = info;
      curl_easy_cleanup(probe);
    }
    return path;
  }();
  return bundle;
}

X509_STORE* TrustedStore(const std::string& systemBundle, const std::string& extraCaFile) {
  return TrustedCertificates::Instance().Store(systemBundle, extraCaFile);
}

TrustedCertificatesWarmUp::TrustedCertificatesWarmUp() {
  try {
    thread_ = std::thread([] { X509_STORE_free(TrustedStore(SystemCaBundle(), "")); });
  } catch (const std::system_error&) {
    // No thread: the first secure request reads the bundle itself.
  }
}

TrustedCertificatesWarmUp::~TrustedCertificatesWarmUp() {
  if (thread_.joinable()) thread_.join();
}

}  // namespace qv
