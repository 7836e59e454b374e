// engine_instance.cpp  the engine library opened through the platform's library loader.
#include "calling/engine_instance.h"

#include "base/trace_log.h"
#include "platform/library/shared_library.h"

namespace qv {
namespace {

class EngineLibrary final : public EngineInstanceSource {
 public:
  // Made on the application's thread; Create may run on another.
  EngineLibrary() : candidates_(SharedLibrary::Candidates(kEngineLibraryName)) {}

  CTarqWrapper* Create() override {
    if (!library_.isOpen() && !library_.OpenFirst(kEngineLibraryName, candidates_)) {
      TraceLog(kTraceError, "voice engine library: %s", library_.error().c_str());
      return nullptr;
    }
    auto create = reinterpret_cast<StCreateTarqFunction>(library_.Function(kStCreateTarqSymbol));
    close_ = reinterpret_cast<StCloseTarqFunction>(library_.Function(kStCloseTarqSymbol));
    if (!create || !close_) {
      TraceLog(kTraceError, "voice engine library %s lacks its entry points",
               library_.path().c_str());
      close_ = nullptr;
      return nullptr;
    }
    CTarqWrapper* instance = nullptr;
    create(&instance);
    return instance;
  }

  void Close() override {
    if (close_) close_();
  }

 private:
  const std::vector<std::string> candidates_;
  SharedLibrary library_;
  StCloseTarqFunction close_ = nullptr;
};

}  // namespace

std::unique_ptr<EngineInstanceSource> OpenEngineLibrary() {
  return std::make_unique<EngineLibrary>();
}

}  // namespace qv
