#include "platform/core/log.h"

#include <cstdio>

namespace tt {

void Log::line(std::string_view text) {
    // Bounded so a runaway caller cannot eat memory in a long session.
    if (history_.size() < 1000) history_.emplace_back(text);
    if (sink_) {
        sink_(text);
    } else if (!quiet_) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    }
}

} // namespace tt
