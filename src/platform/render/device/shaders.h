#pragma once
#include <string>

namespace tt::shaders {

// GLSL 3.30 core sources. Lighting is done in linear light and mapped to the display in the
// shader, so the sky, fogged meshes and water meet without seams.
std::string meshVertex();
std::string meshFragment();
std::string shadowVertex();
std::string shadowFragment();
std::string skyVertex();
std::string skyFragment();
std::string uiVertex();
std::string uiFragment();

} // namespace tt::shaders
