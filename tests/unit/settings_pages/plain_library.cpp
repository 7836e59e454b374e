// plain_library.cpp  a library with no version anywhere.
extern "C" __attribute__((visibility("default"))) int PlainLibraryAnswer() { return 42; }
