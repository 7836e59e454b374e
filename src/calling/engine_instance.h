// engine_instance.h  where the VoiceEngine gets its CTarqWrapper: the engine library, or a
// scripted engine in tests.
#pragma once

#include <memory>

#include "calling/ctarq_wrapper.h"

namespace qv {

class EngineInstanceSource {
 public:
  virtual ~EngineInstanceSource() = default;
  // stCreateTarq: the instance, or null when there is no engine. Called on a thread of its
  // own (the engine starts while the sign-in goes on), once.
  virtual CTarqWrapper* Create() = 0;
  // stCloseTarq.
  virtual void Close() = 0;
};

// The engine library libqvusvscp.so.4 beside the program. A library that is missing or
// lacks its entry points gives no instance (and one trace line).
std::unique_ptr<EngineInstanceSource> OpenEngineLibrary();

}  // namespace qv
