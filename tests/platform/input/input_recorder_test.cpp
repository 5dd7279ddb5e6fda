/*
 * Drives InputRecorder with a made-up live session and checks that its events, turned into script
 * text and parsed again, give a second InputState the same view on each frame. Seen is the
 * snapshot both sides are compared by. A live frame runs in a fixed order: beginFrame and
 * clearButtonCommands, then the feed, noteButton, capture, and only then the snapshot, because
 * capture may change the live state. The later tests cover the recorder's limits and the engine
 * system that writes the file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <sstream>

#include "platform/input/input_recorder.h"
#include "platform/ui/canvas_test_scene.h"

namespace tt {
namespace {

// Everything a frame's readers can see of the input state.
struct Seen {
    // One entry per key in enum order, holding 0 or 1, so that an index in all three lists means
    // the same key.
    std::vector<int> held, pressed, released;
    std::vector<Touch> touches;
    Vec3 accel{0.0f};
    std::optional<float> lean;
    std::vector<std::pair<int, std::string>> commands;

    // Pointer-driven buttons reach the recorder through noteButton and are not in the live state,
    // so the caller passes them as extra. They go after the state's own commands, which is the
    // order a replay must deliver: in frame 8, the menu click before the HUD click.
    static Seen of(const InputState& in, const std::vector<ButtonCommand>& extra = {}) {
        Seen s;
        for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
            s.held.push_back(in.held(static_cast<Key>(k)));
            s.pressed.push_back(in.pressed(static_cast<Key>(k)));
            s.released.push_back(in.released(static_cast<Key>(k)));
        }
        s.touches = in.touches();
        s.accel = in.accelerometer();
        s.lean = in.analogLean();
        for (const auto& c : in.buttonCommands()) s.commands.emplace_back(static_cast<int>(c.kind), c.path);
        for (const auto& c : extra) s.commands.emplace_back(static_cast<int>(c.kind), c.path);
        return s;
    }
};

std::string describe(const Seen& s) {
    std::ostringstream out;
    // Idle keys are skipped, so a mismatch prints only those that were held, pressed or released.
    for (int k = 0; k < static_cast<int>(Key::Count); ++k)
        if (s.held[k] || s.pressed[k] || s.released[k])
            out << keyName(static_cast<Key>(k)) << "(h" << s.held[k] << "p" << s.pressed[k] << "r" << s.released[k]
                << ") ";
    for (const auto& t : s.touches)
        out << "touch" << t.id << ":" << touchPhaseName(t.phase) << "@" << t.position.x << "," << t.position.y << " ";
    out << "accel " << s.accel.x << "," << s.accel.y << "," << s.accel.z << " lean ";
    if (s.lean) out << *s.lean; else out << "none";
    for (const auto& c : s.commands) out << " button" << c.first << ":" << c.second;
    return out.str();
}

bool sameTouch(const Touch& a, const Touch& b) { return a.id == b.id && a.phase == b.phase && a.position == b.position; }
// Floats are compared exactly. This can hold only because the live state, once captured, carries
// the same rounded values that the file does.
bool operator==(const Seen& a, const Seen& b) {
    // With both end iterators given, std::equal also compares the lengths, so a missing or extra
    // touch counts as a difference.
    return a.held == b.held && a.pressed == b.pressed && a.released == b.released &&
           std::equal(a.touches.begin(), a.touches.end(), b.touches.begin(), b.touches.end(), sameTouch) &&
           a.accel == b.accel && a.lean == b.lean && a.commands == b.commands;
}

// What a live source might do in a frame, including the awkward cases: keys that go down and
// up between two polls, a re-press while held, a touch that vanishes without ending, sensor
// jitter, unround numbers and pointer-driven button events.
struct LiveFrame {
    // May be empty; the test checks before calling it, as frames 10 and 11 have no feed.
    std::function<void(InputState&)> feed;
    std::vector<ButtonCommand> pointerButtons;
};

std::map<unsigned long long, LiveFrame> liveSession() {
    auto touch = [](int id, TouchPhase phase, float x, float y) { return Touch{id, phase, {x, y}}; };
    std::map<unsigned long long, LiveFrame> s;
    s[1].feed = [](InputState& in) { in.setKey(Key::Up, true); in.setAccelerometer({0.1f, -0.98f, 0.05f}); };
    s[2].feed = [](InputState& in) { in.setAccelerometer({0.1003f, -0.9801f, 0.0502f}); };  // jitter
    s[3].feed = [](InputState& in) {
        in.setKey(Key::Left, true);
        in.setKey(Key::Left, false);  // tapped between polls
        in.setAccelerometer({0.123456f, -0.97f, 0.0f});
    };
    // Escape is pressed for one frame through pressKey, while pad A stays down until frame 6 lets
    // it go.
    s[4].feed = [](InputState& in) {
        in.pressKey(Key::Escape);
        in.setKey(Key::PadA, true);  // pad buttons are written as pad lines
    };
    s[5].feed = [=](InputState& in) {
        in.setKey(Key::Up, false);
        in.setKey(Key::Up, true);  // let go and pressed again within the frame
        in.setTouches({touch(0, TouchPhase::Began, 100.126f, 50.0f), touch(3, TouchPhase::Began, 700, 400)});
    };
    s[6].feed = [=](InputState& in) {
        in.setTouches({touch(0, TouchPhase::Moved, 110, 55), touch(3, TouchPhase::Stationary, 700, 400)});
        in.setAnalogLean(0.25f);
        in.setKey(Key::PadA, false);
        in.pressKey(Key::PadStart);
        in.pressKey(Key::Tab);
    };
    s[6].pointerButtons = {{ButtonCommand::Kind::Down, "HUD/Accelerate"}};
    s[7].feed = [=](InputState& in) {
        in.setTouches({touch(3, TouchPhase::Stationary, 700, 400)});  // touch 0 vanished
        // A value with no short decimal form: live and replay agree only if both end up with the
        // same rounding.
        in.setAnalogLean(-0.333333f);
        // Ends held after two presses and a release, so the final state alone would not tell the
        // replay that a release took place.
        in.setKey(Key::Down, true);
        in.setKey(Key::Down, false);
        in.setKey(Key::Down, true);
    };
    s[8].feed = [=](InputState& in) {
        in.setTouches({touch(3, TouchPhase::Ended, 701, 401), touch(5, TouchPhase::Began, 20, 20)});
        in.addButtonCommand({ButtonCommand::Kind::Click, "Canvas menu/Play Btn"});
        in.setKey(Key::Down, false);
    };
    s[8].pointerButtons = {{ButtonCommand::Kind::Click, "HUD/Accelerate"}};
    s[9].feed = [=](InputState& in) {
        in.setTouches({touch(5, TouchPhase::Ended, 20, 20)});
        // Takes the lean away altogether, which is different from a lean of 0; Seen keeps the two
        // apart through its optional.
        in.setAnalogLean(std::nullopt);
        in.setKey(Key::Up, false);
        in.setKey(Key::Up, true);
        in.setKey(Key::Up, false);  // up, down and up again
    };
    return s;
}

TEST(InputRecorder, PlaybackOfARecordingSeesTheSameInputEveryFrame) {
    // The nine scripted frames and two quiet ones, so that the end of the recording lies after its
    // last fed input.
    const unsigned long long frames = 11;
    auto session = liveSession();
    InputRecorder recorder;
    InputState live;
    std::vector<Seen> seenLive;
    for (unsigned long long f = 1; f <= frames; ++f) {
        live.beginFrame();
        live.clearButtonCommands();
        if (session[f].feed) session[f].feed(live);
        for (const auto& b : session[f].pointerButtons) recorder.noteButton(b, f);
        recorder.capture(live, f);
        // Taken after capture, so it holds what the live run really reads, rounding and held
        // values included.
        seenLive.push_back(Seen::of(live, session[f].pointerButtons));
    }
    recorder.finish(frames);
    EXPECT_TRUE(recorder.takeWarnings().empty());

    std::string text;
    // Going through text puts the formatter and the parser under test along with the recorder.
    for (const auto& e : recorder.takeAllEvents()) text += formatInputEvent(e) + "\n";
    auto parsed = parseInputScript(text, "session.txt");
    ASSERT_TRUE(parsed.ok) << parsed.message << "\n" << text;
    ScriptedInputSource playback(parsed.script);
    InputState replay;
    for (unsigned long long f = 1; f <= frames; ++f) {
        replay.beginFrame();
        replay.clearButtonCommands();
        playback.poll(replay, f);
        const Seen seen = Seen::of(replay);
        EXPECT_TRUE(seen == seenLive[f - 1]) << "frame " << f << "\n live:   " << describe(seenLive[f - 1])
                                             << "\n replay: " << describe(seen) << "\n" << text;
        // Must turn true on frame 11 exactly. The last input is fed in frame 9, so an end taken
        // from the last event would come too early.
        EXPECT_EQ(playback.finished(f), f == frames) << f;
    }
    EXPECT_NE(text.find("4 pad a down\n"), std::string::npos) << text;
    // Jitter below the threshold writes nothing, and the live run reads the held value.
    EXPECT_EQ(text.find("2 accel"), std::string::npos) << text;
    // seenLive counts from 0, so index 1 is frame 2. Its 0.1003 is only 0.0003 away from the 0.1
    // of frame 1, and the old value stays.
    EXPECT_FLOAT_EQ(seenLive[1].accel.x, 0.1f);
    // Frame 3 fed 0.123456, a change large enough to record; the live run reads it back with four
    // decimals.
    EXPECT_FLOAT_EQ(seenLive[2].accel.x, 0.1235f);
    // Touch 0 was last seen at 110,55 in frame 6 and is absent from frame 7, so the recorder has
    // to close it itself, at that last position.
    EXPECT_NE(text.find("7 touch 0 canceled 110 55"), std::string::npos) << text;
}

TEST(InputRecorder, QuietFramesWriteNothing) {
    InputRecorder recorder;
    InputState live;
    for (unsigned long long f = 1; f <= 50; ++f) {
        live.beginFrame();
        live.clearButtonCommands();
        // The same key and sensor values are set again in each of the 50 frames; only the first
        // time is a change, hence two events in all.
        live.setKey(Key::Right, true);
        live.setAccelerometer({0.5f, 0.0f, -1.0f});
        recorder.capture(live, f);
    }
    const auto events = recorder.takeAllEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(formatInputEvent(events[0]), "1 key right down");
    EXPECT_EQ(formatInputEvent(events[1]), "1 accel 0.5 0 -1");
}

TEST(InputRecorder, ButtonEventsArrivingAfterTheirFrameKeepTheFileInOrder) {
    InputRecorder recorder;
    InputState live;
    live.setKey(Key::Up, true);
    recorder.capture(live, 4);
    recorder.noteButton({ButtonCommand::Kind::Down, "HUD/Brake"}, 4);  // after frame 4 was captured
    live.beginFrame();
    live.clearButtonCommands();
    live.setKey(Key::Up, false);
    recorder.capture(live, 5);
    std::string text;
    // Frames 4 and 5 both lie before 6, so everything recorded so far is handed out.
    for (const auto& e : recorder.takeEventsBefore(6)) text += formatInputEvent(e) + "\n";
    EXPECT_EQ(text, "4 key up down\n4 button down HUD/Brake\n5 key up up\n");
}

TEST(InputRecorder, EventsTheFileCannotHoldAreReportedAndLeftOut) {
    InputRecorder recorder;
    InputState live;
    live.setTouches({Touch{5000, TouchPhase::Began, {1, 1}}});
    // In a script # opens a comment, so a path with one in it cannot be written as it stands.
    recorder.noteButton({ButtonCommand::Kind::Click, "HUD/Score #1"}, 1);
    recorder.capture(live, 1);
    EXPECT_TRUE(live.touches().empty());  // the live run does not see what a replay cannot
    EXPECT_TRUE(recorder.takeAllEvents().empty());
    const auto warnings = recorder.takeWarnings();
    ASSERT_EQ(warnings.size(), 2u);
    // The touch is reported first although the button was noted first: warnings do not follow the
    // order of the calls.
    EXPECT_NE(warnings[0].find("touch id 5000"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("HUD/Score #1"), std::string::npos) << warnings[1];
}

// The engine hook: a pointer on a canvas button is written as button commands, and the file
// played into a fresh engine holds and releases the button on the same frames.
TEST(InputRecorderSystem, PointerPressesOnTheCanvasPlayBackAsButtonCommands) {
    using test::CanvasScene;
    test::TempDir dir;
    const auto file = dir.path() / "ride.txt";
    {
        // This engine lives in its own block and is gone before the file is loaded, so the second
        // half depends on nothing but the file.
        CanvasScene fx;
        Node* accelerate = fx.addButton("Accelerate", {1000, 50}, {200, 200});
        std::string error;
        auto system = InputRecorderSystem::create(*fx.engine, file, error);
        ASSERT_TRUE(system) << error;
        // Ownership moves into the engine on the next line; this plain pointer is kept for calling
        // finish and is good only while the engine lives.
        auto* recorder = system.get();
        fx.engine->addSystem(std::move(system));
        fx.runFrames(2);
        // pointerDown and pointerUp each run a frame of their own. Frame 1 is the fixture's and 2
        // to 3 pass idle, so the press falls in frame 4, 5 to 7 hold it, the release is frame 8, 9
        // is idle and the space key comes in frame 10.
        fx.pointerDown(0, {1100, 100});
        fx.runFrames(3);
        fx.pointerUp(0, {1100, 100});
        fx.runFrames(1);
        fx.input->next = [](InputState& in) { in.setKey(Key::Space, true); };
        fx.runFrames(1);
        recorder->finish(fx.engine->time().frameCount());
        EXPECT_EQ(CanvasScene::probe(accelerate).downs, 1);
        EXPECT_EQ(CanvasScene::probe(accelerate).ups, 1);
    }
    auto parsed = loadInputScript(file);
    ASSERT_TRUE(parsed.ok) << parsed.message;
    ASSERT_TRUE(parsed.script.endFrame);
    EXPECT_EQ(*parsed.script.endFrame, 10u);  // the fixture's first frame, then nine
    std::vector<std::string> lines;
    for (const auto& e : parsed.script.events) lines.push_back(formatInputEvent(e));
    // Letting go over the button is stored as a click, with no separate up line; the replay below
    // must still count one release from it.
    EXPECT_EQ(lines, (std::vector<std::string>{"4 button down HUD/Accelerate", "8 button click HUD/Accelerate",
                                               "10 key space down"}));

    // The button needs the same name and place in the canvas as before, since the file refers to
    // it by its path HUD/Accelerate.
    CanvasScene replay;
    Node* accelerate = replay.addButton("Accelerate", {1000, 50}, {200, 200});
    replay.engine->setInputSource(std::make_unique<ScriptedInputSource>(parsed.script));
    // Starts at 2 because the fixture has already run frame 1. Nothing is lost by setting the
    // source after that, as the first event is in frame 4.
    for (unsigned long long f = 2; f <= 10; ++f) {
        replay.runFrames(1);
        // Held from the down in frame 4 up to frame 7; the click in frame 8 already reads as
        // released.
        EXPECT_EQ(CanvasScene::probe(accelerate).pressed, f >= 4 && f < 8) << f;
    }
    EXPECT_EQ(CanvasScene::probe(accelerate).downs, 1);
    EXPECT_EQ(CanvasScene::probe(accelerate).ups, 1);
    // The recording ends in the frame where space went down, with no release after it.
    EXPECT_TRUE(replay.engine->input().held(Key::Space));
}

TEST(InputRecorderSystem, AFileThatCannotBeWrittenIsNamed) {
    test::EngineFixture fx;
    std::string error;
    // The parent folder does not exist, so opening the file fails, and the error has to carry the
    // full path.
    const auto file = fx.dir.path() / "no such folder" / "ride.txt";
    EXPECT_FALSE(InputRecorderSystem::create(*fx.engine, file, error));
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
}

}  // namespace
}  // namespace tt
