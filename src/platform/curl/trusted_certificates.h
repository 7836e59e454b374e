// trusted_certificates.h  the certificate stores secure requests verify servers with.
#pragma once

#include <string>
#include <thread>

typedef struct x509_store_st X509_STORE;
typedef void CURLSH;  // as curl.h has it

namespace qv {

// libcurl's global set-up, once per process whichever thread asks first.
void InitialiseCurl();

// The CA bundle libcurl would read by itself.
std::string SystemCaBundle();

// A new reference to the store of the system bundle plus `extraCaFile` (none: the bundle
// alone), or none when a file cannot be read. The bundle is read once per process, each
// extra file again when it changes.
X509_STORE* TrustedStore(const std::string& systemBundle, const std::string& extraCaFile);

// The TLS sessions of servers verified with the same certificates, for a later request to
// resume (a new connection all the same, with a shorter handshake). Kept apart per set of
// certificates: a server verified with one set is not taken as verified with another.
CURLSH* TlsSessionsFor(const std::string& systemBundle, const std::string& extraCaFile);

// Reads the system bundle on a worker thread from construction on, so that the first secure
// request (the sign-in's, a few tens of milliseconds later) finds it read.
class TrustedCertificatesWarmUp {
 public:
  TrustedCertificatesWarmUp();
  ~TrustedCertificatesWarmUp();
  TrustedCertificatesWarmUp(const TrustedCertificatesWarmUp&) = delete;
  TrustedCertificatesWarmUp& operator=(const TrustedCertificatesWarmUp&) = delete;

 private:
  std::thread thread_;
};

}  // namespace qv
