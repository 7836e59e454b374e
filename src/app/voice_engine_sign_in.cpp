// voice_engine_sign_in.cpp  detection runs only with both an engine and a service client.
#include "app/voice_engine_sign_in.h"

#include "service/service_client.h"

namespace qv {

bool VoiceEngineSignIn::CanDetectNetwork() const {
  VoiceEngine& voice = voice_();
  return voice.engine() != nullptr && voice.serviceClient() != nullptr;
}

int VoiceEngineSignIn::DetectorCount() const {
  ServiceClient* client = voice_().serviceClient();
  return client ? static_cast<int>(client->config().detectors().size()) : 0;
}

bool VoiceEngineSignIn::StartNetworkCheck(int index) {
  VoiceEngine& voice = voice_();
  ServiceClient* client = voice.serviceClient();
  CTarqWrapper* engine = voice.engine();
  if (!client || !engine || index < 0) return false;
  std::string address, secondAddress;
  int port = 0;
  if (!client->config().Detector(static_cast<std::size_t>(index), address, secondAddress, port))
    return false;
  engine->check_networkType(AddressToNumber(address), AddressToNumber(secondAddress),
                            static_cast<std::uint16_t>(port));
  return true;
}

bool VoiceEngineSignIn::NetworkCheckRunning(int& type) {
  CTarqWrapper* engine = voice_().engine();
  if (!engine) {
    type = 5;
    return false;
  }
  std::int32_t found = 5;
  if (engine->get_networkType(&found) != 0) return true;
  type = found;
  return false;
}

int VoiceEngineWindowLink::NetQuality() {
  CTarqWrapper* engine = voice_.engine();
  std::int32_t quality = 0;
  if (engine) engine->get_netQuality(&quality);
  return quality;
}

}  // namespace qv
