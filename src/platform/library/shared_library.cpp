// shared_library.cpp  QLibrary with the program's search order and no unloading.
#include "platform/library/shared_library.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace qv {

SharedLibrary::SharedLibrary() = default;
SharedLibrary::~SharedLibrary() = default;  // QLibrary's destructor does not unload

std::vector<std::string> SharedLibrary::Candidates(const std::string& fileName) {
  const QString name = QString::fromStdString(fileName);
  if (QFileInfo(name).isAbsolute()) return {fileName};
  std::vector<std::string> candidates;
  if (QCoreApplication::instance()) {
    candidates.push_back(QDir(QCoreApplication::applicationDirPath()).filePath(name).toStdString());
  }
  candidates.push_back(QDir::current().absoluteFilePath(name).toStdString());
  return candidates;
}

bool SharedLibrary::Open(const std::string& fileName) {
  return OpenFirst(fileName, Candidates(fileName));
}

bool SharedLibrary::OpenFirst(const std::string& fileName,
                              const std::vector<std::string>& candidates) {
  error_.clear();
  for (const std::string& path : candidates) {
    const QString candidate = QString::fromStdString(path);
    if (!QFileInfo::exists(candidate)) continue;
    auto library = std::make_unique<QLibrary>(candidate);
    // Resolved at once, so a library missing a dependency fails here, not mid-call.
    library->setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (library->load()) {
      library_ = std::move(library);
      path_ = path;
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
