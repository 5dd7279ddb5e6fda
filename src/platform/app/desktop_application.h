#pragma once
#include <functional>
#include <string>

#include "platform/core/services.h"

namespace tt {

class Log;

// Quit is a flag the main loop reads. Web pages go to the desktop's opener (xdg-open) as one
// argument, without a shell, and only for http, https and file addresses.
class DesktopApplication : public Application {
public:
    explicit DesktopApplication(Log& log, bool allowOpening = true) : log_(&log), allowOpening_(allowOpening) {}
    void quit() override { quit_ = true; }
    bool quitRequested() const override { return quit_; }
    bool openUrl(const std::string& address) override;
    const std::string& lastOpened() const { return lastOpened_; }
    void setFullscreen(bool on) override {
        if (fullscreen) fullscreen(on);
    }
    void setVsync(bool on) override {
        if (vsync) vsync(on);
    }
    // Set by the window's owner.
    std::function<void(bool)> fullscreen;
    std::function<void(bool)> vsync;

private:
    Log* log_;
    bool allowOpening_;
    bool quit_ = false;
    std::string lastOpened_;
};

// True for http://, https:// and file:// addresses with no control characters.
bool isOpenableAddress(const std::string& address);

} // namespace tt
