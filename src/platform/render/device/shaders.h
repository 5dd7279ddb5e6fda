#pragma once
#include <string>

namespace tt::shaders {

// Full: the look as designed. Lean: the same picture with cheaper shadow filtering and tone
// mapping, for renderers without a GPU, where every pixel is paid for on the CPU.
enum class Shading { Full, Lean };

// GLSL 3.30 core sources. Lighting is done in linear light and mapped to the display in the
// shader, so the sky, fogged meshes and water meet without seams.
std::string meshVertex();
std::string meshFragment(Shading shading);
std::string shadowVertex();
std::string shadowFragment();
std::string skyVertex();
std::string skyFragment(Shading shading);
std::string uiVertex();
std::string uiFragment();

} // namespace tt::shaders
