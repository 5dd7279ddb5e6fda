#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tt {

// The engine's one text log. Lines go to stderr unless a sink is set; tests
// set a sink to read what was said.
class Log {
public:
    using Sink = std::function<void(std::string_view)>;

    void line(std::string_view text);
    void setSink(Sink sink) { sink_ = std::move(sink); }
    void setQuiet(bool quiet) { quiet_ = quiet; }
    const std::vector<std::string>& history() const { return history_; }

private:
    Sink sink_;
    bool quiet_ = false;
    std::vector<std::string> history_;
};

} // namespace tt
