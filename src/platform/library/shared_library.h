// shared_library.h  one shared library opened by file name, and its exported functions.
#pragma once

#include <memory>
#include <string>
#include <vector>

class QLibrary;

namespace qv {

class SharedLibrary {
 public:
  SharedLibrary();
  // The library stays mapped after this object ends: the engine's stack keeps
  // process-wide state that does not survive an unload.
  ~SharedLibrary();
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  // Tries the program's folder, then the working folder. False with `error()` set.
  bool Open(const std::string& fileName);
  // Where Open looks for `fileName`, in order. Asks the application for its folder, which
  // only its own thread may do: a library opened on another thread is looked for first.
  static std::vector<std::string> Candidates(const std::string& fileName);
  // Open over paths found before (on any thread).
  bool OpenFirst(const std::string& fileName, const std::vector<std::string>& candidates);
  // The exported function `name`, or null.
  void* Function(const char* name);
  bool isOpen() const;
  const std::string& path() const { return path_; }
  const std::string& error() const { return error_; }

 private:
  std::unique_ptr<QLibrary> library_;
  std::string path_;
  std::string error_;
};

}  // namespace qv
