// versioned_library.cpp  a library whose name carries no version but whose export does.
extern "C" __attribute__((visibility("default"))) const char* GetLibraryFileVersion() {
  return "3.2.1";
}
