// wave_library.h  the wave-audio library libqvuswav.so.1 beside the program, opened once
// and kept mapped; each audio wizard run creates and destroys its own CWaveCtrl.
#pragma once

#include <memory>

#include "calling/wave_ctrl.h"

namespace qv {

struct WaveCtrlDeleter {
  DestroyWaveCtrlFunction destroy = nullptr;
  void operator()(CWaveCtrl* wave) const {
    if (wave && destroy) destroy(wave);
  }
};
using WaveCtrlPointer = std::unique_ptr<CWaveCtrl, WaveCtrlDeleter>;

// The constructor (window, flags); empty when the library or its exports are missing or
// the object could not be made (one trace line says which).
WaveCtrlPointer CreateWaveCtrl(void* window, int flags);

}  // namespace qv
