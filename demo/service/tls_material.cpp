// tls_material.cpp  key and certificate generation; private keys are written mode 0600.
#include "tls_material.h"

#include <fcntl.h>
#include <openssl/ec.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <memory>

namespace qvdemo {
namespace {

// Creates a throwaway CA and a localhost server certificate with OpenSSL and keeps them as PEM
// files in one folder. EnsureTlsFiles drives everything: it returns early when the files on disk
// still serve, otherwise it makes two keys, has the CA certificate sign itself, signs the server
// certificate with the CA key, and writes the results through WritePem. Smart pointers own the
// keys and certificates, so each early return frees them. Helpers report failure as null or false,
// and EnsureTlsFiles turns that into a message.
constexpr long kValidDays = 825;

struct KeyDeleter { void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); } };
struct CertDeleter { void operator()(X509* c) const { X509_free(c); } };
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyDeleter>;
using CertPtr = std::unique_ptr<X509, CertDeleter>;

// Takes the oldest entry off OpenSSL's error queue, so it must run before another call that might
// consume or clear that entry.
std::string OpenSslError(const char* what) {
  char text[256] = "";
  ERR_error_string_n(ERR_get_error(), text, sizeof text);
  return std::string(what) + ": " + text;
}

bool FileExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The certificate in `path`, or none.
CertPtr ReadCertificate(const std::string& path) {
  // A file that cannot be opened and one that holds no readable PEM certificate both come back as
  // null, which StillValid counts as not valid.
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return nullptr;
  CertPtr cert(PEM_read_X509(file, nullptr, nullptr, nullptr));
  std::fclose(file);
  return cert;
}

bool StillValid(const std::string& certPath) {
  CertPtr cert = ReadCertificate(certPath);
  if (!cert) return false;
  // Not valid for at least another day: make a new one.
  std::time_t tomorrow = std::time(nullptr) + 24 * 3600;
  // X509_cmp_time returns 0 when it cannot read the date, so the strict comparison makes an
  // unreadable expiry lead to a new certificate.
  return X509_cmp_time(X509_get0_notAfter(cert.get()), &tomorrow) > 0;
}

KeyPtr MakeKey() { return KeyPtr(EVP_EC_gen("P-256")); }

// The subject key identifier "hash" is computed from the public key in the certificate, and the
// authority identifier is copied from the issuer, so both must be in place before this is called.
// X509_add_ext stores a copy, which is why the extension is freed here either way.
bool AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
  if (!extension) return false;
  bool added = X509_add_ext(cert, extension, -1) == 1;
  X509_EXTENSION_free(extension);
  return added;
}

// A certificate for `key` named `commonName`, signed by `issuerKey`; `issuer` null = itself.
CertPtr MakeCertificate(EVP_PKEY* key, const char* commonName, X509* issuer,
                        EVP_PKEY* issuerKey, bool isCa) {
  CertPtr cert(X509_new());
  if (!cert) return nullptr;
  // Version numbers count from zero, so 2 means X.509 v3, the version that allows extensions.
  X509_set_version(cert.get(), 2);
  unsigned char serial[16];
  RAND_bytes(serial, sizeof serial);
  serial[0] &= 0x7f;  // positive
  BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
  BN_to_ASN1_INTEGER(number, X509_get_serialNumber(cert.get()));
  BN_free(number);
  // Starting an hour in the past lets a peer whose clock runs slightly behind accept a fresh
  // certificate.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), kValidDays * 24 * 3600);
  X509_set_pubkey(cert.get(), key);
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("QuorvinKestivane demo"), -1,
                             -1, 0);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
  // For the self-signed case the signer is the certificate being built, so its subject name must
  // already be filled in when it is copied as issuer name.
  X509* signer = issuer ? issuer : cert.get();
  X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));

  // The order matters for the CA: "keyid:always" fails unless the issuer already carries a subject
  // key identifier, and there the issuer is this same certificate.
  bool ok = AddExtension(cert.get(), signer, NID_subject_key_identifier, "hash") &&
            AddExtension(cert.get(), signer, NID_authority_key_identifier, "keyid:always");
  if (isCa) {
    // A path length of 0 lets this CA issue end certificates but no further CA below it.
    ok = ok && AddExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE,pathlen:0") &&
         AddExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
  } else {
    // Clients match the host they connect to against the alternative names, so a new address for
    // the service has to be added to this list as well.
    ok = ok && AddExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE") &&
         AddExtension(cert.get(), signer, NID_key_usage, "critical,digitalSignature") &&
         AddExtension(cert.get(), signer, NID_ext_key_usage, "serverAuth") &&
         AddExtension(cert.get(), signer, NID_subject_alt_name,
                      "DNS:localhost,IP:127.0.0.1,IP:::1");
  }
  // Signing comes last because the signature covers all fields and extensions; a later change
  // would invalidate it.
  if (!ok || X509_sign(cert.get(), issuerKey, EVP_sha256()) == 0) return nullptr;
  return cert;
}

// Writes the certificate when `cert` is set, otherwise the private key, unencrypted. The data goes
// to a ".new" file that is renamed over the target, so a failed write leaves the previous file in
// place.
bool WritePem(const std::string& path, mode_t mode, X509* cert, EVP_PKEY* key) {
  std::string temporary = path + ".new";
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) return false;
  FILE* file = ::fdopen(fd, "wb");
  if (!file) {
    ::close(fd);
    return false;
  }
  bool ok = cert ? PEM_write_X509(file, cert) == 1
                 : PEM_write_PrivateKey(file, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
  // Closing comes first in the expression so that it happens even after a failed write; it also
  // reports errors from flushing the buffer.
  ok = std::fclose(file) == 0 && ok;
  return ok && std::rename(temporary.c_str(), path.c_str()) == 0;
}

}  // namespace

bool EnsureTlsFiles(const std::string& folder, TlsFiles& files, std::string& error) {
  files.caCertificate = folder + "/ca.pem";
  files.serverCertificate = folder + "/server.pem";
  files.serverKey = folder + "/server-key.pem";
  // If one of these checks fails, all three files are replaced: the old CA's key is gone, so a new
  // server certificate needs a new CA, and clients must load the new CA file.
  if (FileExists(files.caCertificate) && FileExists(files.serverKey) &&
      StillValid(files.serverCertificate)) {
    return true;
  }

  // The CA's key is used once and never stored: nothing else is ever signed with it.
  KeyPtr caKey = MakeKey();
  KeyPtr serverKey = MakeKey();
  if (!caKey || !serverKey) {
    error = OpenSslError("key generation");
    return false;
  }
  CertPtr ca = MakeCertificate(caKey.get(), "QuorvinKestivane demo CA", nullptr, caKey.get(), true);
  if (!ca) {
    error = OpenSslError("CA certificate");
    return false;
  }
  CertPtr server = MakeCertificate(serverKey.get(), "localhost", ca.get(), caKey.get(), false);
  if (!server) {
    error = OpenSslError("server certificate");
    return false;
  }
  if (!WritePem(files.serverKey, 0600, nullptr, serverKey.get()) ||
      !WritePem(files.serverCertificate, 0644, server.get(), nullptr) ||
      !WritePem(files.caCertificate, 0644, ca.get(), nullptr)) {
    error = "cannot write the certificate files in " + folder;
    return false;
  }
  return true;
}

}  // namespace qvdemo
