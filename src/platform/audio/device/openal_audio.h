#pragma once
#include <string>

namespace tt {

class Engine;

// Puts the OpenAL output on the engine. Without a sound device it returns false with the
// reason and the engine keeps the silent output it has.
bool installOpenAlAudio(Engine& engine, std::string& error);

} // namespace tt
