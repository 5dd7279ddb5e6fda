/*
 * Opens and owns an SDL window with its OpenGL context, and passes SDL's events on to registered
 * listeners. Opening goes in a fixed order: video subsystem, context attributes, window, context,
 * then vsync and fullscreen. While polling, the window updates its own state from an event before
 * the listeners get it, so they find the flags already current. The windowed geometry is followed
 * through those events and kept apart from the fullscreen flag; placement() joins the two.
 */
#include "platform/window/device/sdl_window.h"

#include <algorithm>

namespace tt {

namespace {

// A GL 3.3 core context on a double-buffered window; the renderer draws into its own
// (multisampled) targets, so the window itself needs neither depth nor samples.
void requestContext() {
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before either exists.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);  // for frames drawn straight into the window
}

} // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(const WindowOptions& options, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no display: ") + SDL_GetError();
        return nullptr;
    }
    // SDL falls back to drivers that show nothing; those count only when asked for by name.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* wanted = SDL_getenv("SDL_VIDEODRIVER");
    // With SDL_VIDEODRIVER set to "dummy" and that driver running, opening goes on; with the
    // variable unset, the same driver is refused here.
    if ((driver == "offscreen" || driver == "dummy" || driver == "evdev") && !(wanted && driver == wanted)) {
        error = "SDL found no display, only its '" + driver + "' video driver";
        // No SdlWindow exists yet whose destructor would do this, so the subsystems are released
        // by hand.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    requestContext();
    // The constructor is private, which rules out make_unique. From here on the object's
    // destructor undoes the SDL start-up on an early return.
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    const WindowPlacement place = fitToScreens(options.placement, screens());
    const int x = place.x.value_or(SDL_WINDOWPOS_CENTERED);
    const int y = place.y.value_or(SDL_WINDOWPOS_CENTERED);
    w->window_ = SDL_CreateWindow(options.title.c_str(), x, y, place.width, place.height,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;  // the destructor lets go of SDL
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;  // the destructor closes the window
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    w->setVsync(options.vsync);
    // An unset x or y stays unset, meaning centred, until a move event fills it in.
    w->windowed_ = place;
    w->windowed_.fullscreen = false;
    // The window was created windowed, so a single toggle makes it fullscreen and sets the flag to
    // match.
    if (place.fullscreen) w->toggleFullscreen();
    return w;
}

SdlWindow::~SdlWindow() {
    // Runs in the reverse order of opening. The null checks let it also clean up after an open()
    // that stopped halfway.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

int SdlWindow::addListener(EventListener listener) {
    // Ids count up and are not handed out again, so a stale id removes nothing instead of another
    // listener.
    listeners_.emplace_back(nextListenerId_, std::move(listener));
    return nextListenerId_++;
}

void SdlWindow::removeListener(int id) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [id](auto& l) { return l.first == id; }),
                     listeners_.end());
}

void SdlWindow::handleOwn(const SDL_Event& e) {
    if (e.type == SDL_QUIT) closeRequested_ = true;
    // Repeats are skipped, or holding F11 down would keep flipping the mode.
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) toggleFullscreen();
    // This tests minimised_ as it stood before the event, since the flag is updated further down.
    if (e.type == SDL_WINDOWEVENT && !fullscreen_ && !minimised_) {
        // Only the windowed geometry is remembered: fullscreen is a flag on top of it.
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            // These are window coordinates, the units SDL_CreateWindow takes, so the size can be
            // used to open the next window even on a high-DPI display.
            windowed_.width = e.window.data1;
            windowed_.height = e.window.data2;
        }
        if (e.window.event == SDL_WINDOWEVENT_MOVED) {
            windowed_.x = e.window.data1;
            windowed_.y = e.window.data2;
        }
    }
    if (e.type == SDL_WINDOWEVENT) {
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN) minimised_ = true;
        if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
            e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_MAXIMIZED)
            minimised_ = false;
    }
}

void SdlWindow::poll() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        handleOwn(e);
        // A listener may add or remove listeners; walk a copy.
        const auto listeners = listeners_;
        // Because of the copy, a listener removed during this event may still be called for it,
        // and one added now first sees the next event.
        for (auto& [id, listener] : listeners) listener(e);
    }
}

SdlWindow::Size SdlWindow::windowSize() const {
    Size s;
    SDL_GetWindowSize(window_, &s.width, &s.height);
    return s;
}

SdlWindow::Size SdlWindow::drawableSize() const {
    Size s;
    SDL_GL_GetDrawableSize(window_, &s.width, &s.height);
    return s;
}

void SdlWindow::toggleFullscreen() {
    // The flag changes before the events raised by the switch are drained, so handleOwn() does not
    // take the fullscreen size for the windowed one.
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

WindowPlacement SdlWindow::placement() const {
    WindowPlacement p = windowed_;
    p.fullscreen = fullscreen_;
    return p;
}

void SdlWindow::setIcon(int width, int height, const unsigned char* rgba) {
    // The surface borrows the caller's pixels instead of copying them, so they must stay valid
    // until the icon is set. The pitch is in bytes: a 32 pixel wide icon has rows of 128.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(rgba), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    SDL_SetWindowIcon(window_, surface);  // SDL copies the pixels
    SDL_FreeSurface(surface);
}

std::vector<ScreenArea> SdlWindow::screens() {
    std::vector<ScreenArea> out;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect r;
        // Usable bounds leave out task bars and docks. The full bounds stand in when SDL cannot
        // give them, and a display that gives neither is skipped.
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 || SDL_GetDisplayBounds(i, &r) == 0)
            out.push_back({r.x, r.y, r.w, r.h});
    }
    return out;
}

void SdlWindow::setVsync(bool on) {
    // Adaptive vsync where the driver has it, plain vsync otherwise.
    if (on && SDL_GL_SetSwapInterval(-1) == 0) return;
    SDL_GL_SetSwapInterval(on ? 1 : 0);
}

double SdlWindow::refreshHz() const {
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0.0;
    return mode.refresh_rate;
}

void SdlWindow::swap() { SDL_GL_SwapWindow(window_); }

} // namespace tt
