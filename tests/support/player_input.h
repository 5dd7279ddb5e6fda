#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/core/services.h"
#include "platform/input/input_state.h"

namespace tt::test {

// What a test's player does, handed to the engine at the start of the next frame: keys held
// until let go, one-frame presses and canvas button commands.
class PlayerInput : public InputSource {
public:
    void hold(Key key, bool down = true) { held_[key] = down; }
    void releaseAll() {
        for (auto& [key, down] : held_) down = false;
    }
    void press(Key key) { presses_.push_back(key); }
    void button(ButtonCommand::Kind kind, std::string path) { commands_.push_back({kind, std::move(path)}); }
    void click(std::string path) { button(ButtonCommand::Kind::Click, std::move(path)); }
    void loseFocus() { focusLost_ = true; }  // the player switches to another window
    void touch(const Touch& t) { touches_.push_back(t); }

    void poll(InputState& input, unsigned long long) override {
        for (auto [key, down] : held_) input.setKey(key, down);
        for (Key key : presses_) input.pressKey(key);
        for (auto& command : commands_) input.addButtonCommand(command);
        if (focusLost_) input.setFocusLost();
        if (!touches_.empty()) input.setTouches(touches_);
        presses_.clear();
        commands_.clear();
        touches_.clear();
        focusLost_ = false;
    }

private:
    std::map<Key, bool> held_;
    std::vector<Key> presses_;
    std::vector<ButtonCommand> commands_;
    std::vector<Touch> touches_;
    bool focusLost_ = false;
};

} // namespace tt::test
