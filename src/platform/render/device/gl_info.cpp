/*
 * Recognises CPU rasterisers by name in the renderer string of the current GL context.
 */
#include "platform/render/device/gl_info.h"

#include <string>

#include <epoxy/gl.h>

namespace tt {

bool softwareGl() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // Without a name nothing matches, and the answer is false.
    const std::string renderer = name ? name : "";
    return renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos ||
           renderer.find("SwiftShader") != std::string::npos;
}

} // namespace tt
