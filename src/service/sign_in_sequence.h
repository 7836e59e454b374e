// sign_in_sequence.h  the service part of a sign-in: connection tests, configuration,
// login and products, with retries over the host list and the sign-in messages.
#pragma once

#include <string>

#include "platform/message_box.h"
#include "service/host_list.h"
#include "service/service_client.h"

namespace qv {

struct SignInDetails {
  int siteIndex = 0;
  std::string hostText;
  std::string userId;
  std::string password;
};

// Up to five attempts, each on the next host of the list. Sets LastErrorCode ("A1" no
// configuration, "A2" no sign-in reply, "A3" an account error, "A4" no products) and
// GuestMode. Returns 1 when the sign-in goes on (signed in, or as a guest), 0 when it
// failed and the user stays signed out.
int RunServiceSignIn(ServiceClient& client, HostList& hosts, MessageBoxes& boxes,
                     const SignInDetails& details);

}  // namespace qv
