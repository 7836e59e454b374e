// wave_exports.cpp  the constructor and destructor the program imports by name.
#include "wave_control.h"

extern "C" __attribute__((visibility("default"))) qv::CWaveCtrl* CreateWaveCtrl(void*, int) {
  try {
    return new qv::wave::WaveControl();
  } catch (...) {
    return nullptr;
  }
}

extern "C" __attribute__((visibility("default"))) void DestroyWaveCtrl(qv::CWaveCtrl* wave) {
  delete wave;
}
