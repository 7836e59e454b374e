// plug_in_library.h  an add-on library (a pack) opened from a path under the working folder
// and released again when the program is done with it.
#pragma once

#include <memory>
#include <string>

class QLibrary;

namespace qv {

class PlugInLibrary {
 public:
  PlugInLibrary();
  ~PlugInLibrary();  // releases the library
  PlugInLibrary(const PlugInLibrary&) = delete;
  PlugInLibrary& operator=(const PlugInLibrary&) = delete;

  // `path` relative to the working folder (or absolute). False with `error()` set.
  bool Open(const std::string& path);
  // The exported function `name`, or null.
  void* Function(const char* name) const;
  // Unloads the library; its functions must no longer be called.
  void Release();
  bool isOpen() const { return library_ != nullptr; }
  const std::string& error() const { return error_; }

 private:
  std::unique_ptr<QLibrary> library_;
  std::string error_;
};

}  // namespace qv
