// plug_in_library.cpp  QLibrary on an exact file: no search path, no guessed suffixes.
#include "platform/library/plug_in_library.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace qv {

PlugInLibrary::PlugInLibrary() = default;

PlugInLibrary::~PlugInLibrary() { Release(); }

bool PlugInLibrary::Open(const std::string& path) {
  Release();
  error_.clear();
  const QString file = QDir::current().absoluteFilePath(QString::fromStdString(path));
  if (!QFileInfo(file).isFile()) {
    error_ = path + ": no such file";
    return false;
  }
  auto library = std::make_unique<QLibrary>(file);
  // Resolved at once, so a pack missing a dependency fails here, not mid-call.
  library->setLoadHints(QLibrary::ResolveAllSymbolsHint);
  if (!library->load()) {
    error_ = library->errorString().toStdString();
    return false;
  }
  library_ = std::move(library);
  return true;
}

void* PlugInLibrary::Function(const char* name) const {
  if (!library_) return nullptr;
  return reinterpret_cast<void*>(library_->resolve(name));
}

void PlugInLibrary::Release() {
  if (!library_) return;
  library_->unload();
  library_.reset();
}

}  // namespace qv
