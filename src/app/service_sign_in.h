// service_sign_in.h  the sign-in over the service client and the host list, for as long as
// no voice engine stands in front of them (no engine: no network detection).
#pragma once

#include "app/sign_in_flow.h"
#include "platform/message_box.h"
#include "service/host_list.h"
#include "service/service_client.h"

namespace qv {

class ServiceSignIn : public SignInBackend {
 public:
  // Reads "data/qvhost.cfg" into the host list.
  ServiceSignIn(ServiceClient& client, MessageBoxes& boxes);

  bool CanDetectNetwork() const override { return false; }
  int DetectorCount() const override { return 0; }
  bool StartNetworkCheck(int) override { return false; }
  bool NetworkCheckRunning(int& type) override;
  void ApplyNetworkSettings() override {}
  int SignIn(int site, const std::string& host, const std::string& user,
             const std::string& password) override;
  std::string CurrentHost() const override { return client_.hostText(); }

  bool signedIn() const { return signedIn_; }

 private:
  ServiceClient& client_;
  MessageBoxes& boxes_;
  HostList hosts_;
  bool signedIn_ = false;
};

}  // namespace qv
