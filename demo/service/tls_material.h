// tls_material.h  the demo's own CA and server certificate, made with OpenSSL on first start.
#pragma once

#include <string>

namespace qvdemo {

struct TlsFiles {
  std::string caCertificate;      // the file the client is told to trust ("SERVICE CA FILE")
  std::string serverCertificate;  // for 127.0.0.1, ::1 and localhost, signed by the CA
  std::string serverKey;          // mode 0600
};

// Uses the files in `folder` when they are all there and the server certificate is valid for
// at least another day; otherwise makes a new CA and server certificate (EC P-256) and
// writes them. Returns false with a message when OpenSSL or the file system fails.
bool EnsureTlsFiles(const std::string& folder, TlsFiles& files, std::string& error);

}  // namespace qvdemo
