// service_sign_in.cpp  once signed in, later passes skip the service part.
#include "app/service_sign_in.h"

#include "service/config_file.h"
#include "service/sign_in_sequence.h"

namespace qv {

// Reads the host file once at construction and uses that list for each sign-in run; a failed run
// returns 0 and leaves signedIn_ unset, so the next call to SignIn() tries again.
ServiceSignIn::ServiceSignIn(ServiceClient& client, MessageBoxes& boxes)
    : client_(client), boxes_(boxes) {
  client_.ReadConfigFile(kHostFilePath, hosts_);
}

bool ServiceSignIn::NetworkCheckRunning(int& type) {
  type = 5;
  return false;
}

int ServiceSignIn::SignIn(int site, const std::string& host, const std::string& user,
                          const std::string& password) {
  if (signedIn_) return 1;
  if (!RunServiceSignIn(client_, hosts_, boxes_, {site, host, user, password})) return 0;
  signedIn_ = true;
  return 1;
}

}  // namespace qv
