#pragma once
#include "platform/app/device_hooks.h"

namespace tt {

// The windowed build's devices: an SDL window with the OpenGL renderer, Dear ImGui, the SDL
// input source and OpenAL output. Installing fails, with a reason, where there is no display.
DeviceHooks makeDeviceHooks();

} // namespace tt
