// shared_library.cpp  QLibrary with the program's search order and no unloading.
#include "platform/library/shared_library.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace qv {

SharedLibrary::SharedLibrary() = default;
SharedLibrary::~SharedLibrary() = default;  // QLibrary's destructor does not unload

bool SharedLibrary::Open(const std::string& fileName) {
  QStringList candidates;
  const QString name = QString::fromStdString(fileName);
  if (QFileInfo(name).isAbsolute()) {
    candidates << name;
  } else {
    if (QCoreApplication::instance()) {
      candidates << QDir(QCoreApplication::applicationDirPath()).filePath(name);
    }
    candidates << QDir::current().absoluteFilePath(name);
  }
  error_.clear();
  for (const QString& candidate : candidates) {
    if (!QFileInfo::exists(candidate)) continue;
    auto library = std::make_unique<QLibrary>(candidate);
    // Resolved at once, so a library missing a dependency fails here, not mid-call.
    library->setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (library->load()) {
      library_ = std::move(library);
      path_ = candidate.toStdString();
      return true;
    }
    error_ = library->errorString().toStdString();
  }
  if (error_.empty()) error_ = fileName + ": not found beside the program";
  return false;
}

void* SharedLibrary::Function(const char* name) {
  if (!library_) return nullptr;
  return reinterpret_cast<void*>(library_->resolve(name));
}

bool SharedLibrary::isOpen() const { return library_ && library_->isLoaded(); }

}  // namespace qv
