#pragma once
#include <memory>
#include <string>

#include "platform/input/device/sdl_input_source.h"

namespace tt {

class Engine;
class SdlWindow;

// An input source that hears the window's event pump. The window must outlive it.
std::unique_ptr<SdlInputSource> makeWindowInput(SdlWindow& window);

// Makes the window's keyboard, mouse, touches, accelerometer and gamepads the engine's input.
bool installSdlInput(Engine& engine, SdlWindow& window, std::string& error);

} // namespace tt
