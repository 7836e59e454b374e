// service_pack_transport.cpp  QLibrary finds the library by its platform name: first beside
// the program, where the maker's installer puts it, then on the system's library path.
#include "service/service_pack_transport.h"

#include <QCoreApplication>
#include <QLibrary>

namespace qv {
namespace {

using ReadFileEntry = void (*)(ServiceRequest*);

class LoadedServicePack : public ServicePackTransport {
 public:
  LoadedServicePack(std::unique_ptr<QLibrary> library, ReadFileEntry entry)
      : library_(std::move(library)), entry_(entry) {}
  ~LoadedServicePack() override { library_->unload(); }
  void InternetReadFile(ServiceRequest& request) override { entry_(&request); }

 private:
  std::unique_ptr<QLibrary> library_;
  ReadFileEntry entry_;
};

}  // namespace

std::unique_ptr<ServicePackTransport> LoadServicePackTransport() {
  auto library = std::make_unique<QLibrary>();
  bool loaded = false;
  if (QCoreApplication::instance()) {
    library->setFileName(QCoreApplication::applicationDirPath() + QStringLiteral("/qvushttp"));
    loaded = library->load();
  }
  if (!loaded) {
    library->setFileName(QStringLiteral("qvushttp"));
    loaded = library->load();
  }
  if (!loaded) return nullptr;
  auto entry = reinterpret_cast<ReadFileEntry>(library->resolve("stInternetReadFile"));
  if (!entry) {
    library->unload();
    return nullptr;
  }
  return std::make_unique<LoadedServicePack>(std::move(library), entry);
}

}  // namespace qv
