// SDL's devices as one set.

#include "platform/sdl/sdl_devices.h"

namespace {

const Devices kSdlDevices{&kSdlWindow, &kSdlSound, &kSdlControls};

}  // namespace

const Devices& SdlDevices() { return kSdlDevices; }
