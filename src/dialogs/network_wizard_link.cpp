// network_wizard_link.cpp  every operation fails quietly without an engine.
#include "dialogs/network_wizard_link.h"

#include "calling/ctarq_wrapper.h"
#include "calling/voice_engine.h"
#include "service/service_client.h"

namespace qv {

// Passes the wizard's test and detection requests on to the voice engine. Each call asks voice_
// for the engine again and keeps no pointer, so one that appears between two calls is used from
// then on.
bool VoiceEngineWizardLink::CanTest() {
  VoiceEngine* voice = voice_();
  return voice && voice->serviceClient();
}

int VoiceEngineWizardLink::TestConnection(const std::string& host, int builtIn, int secure,
                                          void* context, RequestProgress progress) {
  VoiceEngine* voice = voice_();
  ServiceClient* client = voice ? voice->serviceClient() : nullptr;
  if (!client) return 0;
  return client->TestConnection(host, builtIn, secure, context, progress);
}

// Without an engine the host string is left as it was.
bool VoiceEngineWizardLink::NextHost(std::string& host) {
  VoiceEngine* voice = voice_();
  return voice && voice->NextHost(host);
}

// Detection asks for more than the test does: the inner engine as well as the service client.
bool VoiceEngineWizardLink::CanDetect() {
  VoiceEngine* voice = voice_();
  return voice && voice->engine() && voice->serviceClient();
}

bool VoiceEngineWizardLink::StartDetection(int index) {
  VoiceEngine* voice = voice_();
  return voice && voice->StartNetworkDetection(index);
}

bool VoiceEngineWizardLink::DetectionRunning(int& type) {
  VoiceEngine* voice = voice_();
  if (!voice) {
    // The type is set here too, so the caller does not read an unset value.
    type = kNoNetworkClassified;
    return false;
  }
  return voice->NetworkDetectionRunning(type);
}

}  // namespace qv
