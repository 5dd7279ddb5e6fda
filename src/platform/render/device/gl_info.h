#pragma once

namespace tt {

// Whether the current GL context draws on the CPU (llvmpipe, softpipe, SwiftShader): every pixel
// is paid for there, so the renderer picks cheaper ways to the same picture.
bool softwareGl();

} // namespace tt
