// Preference files: any bytes decode or give a fault, and whatever decodes writes back to text
// that decodes to the same values.
#include <cstdint>
#include <string_view>

#include "platform/prefs/prefs_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const tt::prefs::DecodeResult decoded = tt::prefs::decodePrefs(text);
    if (!decoded.fault.empty()) {
        if (!decoded.values.empty()) __builtin_trap();
        return 0;
    }
    const std::string written = tt::prefs::encodePrefs(decoded.values);
    const tt::prefs::DecodeResult again = tt::prefs::decodePrefs(written);
    if (!again.fault.empty() || again.values != decoded.values) __builtin_trap();
    if (tt::prefs::encodePrefs(again.values) != written) __builtin_trap();
    return 0;
}
