// voice_engine_sign_in.cpp  detection runs only with both an engine and a service client.
#include "app/voice_engine_sign_in.h"

#include "service/service_client.h"

namespace qv {

// Answers the sign-in dialog's and the main window's questions from the voice engine. The sign-in
// side fetches the engine afresh on every call, which may build it, while the window side keeps a
// reference to one engine.
bool VoiceEngineSignIn::CanDetectNetwork() const {
  VoiceEngine& voice = voice_();
  return voice.engine() != nullptr && voice.serviceClient() != nullptr;
}

int VoiceEngineSignIn::DetectorCount() const {
  ServiceClient* client = voice_().serviceClient();
  return client ? static_cast<int>(client->config().detectors().size()) : 0;
}

bool VoiceEngineSignIn::StartNetworkCheck(int index) {
  return voice_().StartNetworkDetection(index);
}

bool VoiceEngineSignIn::NetworkCheckRunning(int& type) {
  return voice_().NetworkDetectionRunning(type);
}

int VoiceEngineWindowLink::NetQuality() {
  CTarqWrapper* engine = voice_.engine();
  std::int32_t quality = 0;
  // Without a loaded engine library the quality stays 0.
  if (engine) engine->get_netQuality(&quality);
  return quality;
}

}  // namespace qv
