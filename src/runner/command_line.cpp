/*
 * Turns the argument list into RunOptions, or into an error message at the first argument it
 * cannot accept. One pass reads from left to right; an option with a value takes the next argument
 * through a shared helper that also moves the index. Numbers must parse as a whole string and lie
 * in range before they are stored. What --timedemo needs from other options is checked after the
 * pass, so their order on the command line does not matter.
 */
#include "runner/command_line.h"

#include <charconv>
#include <cmath>

namespace tt {

namespace {

// from_chars takes no leading space or plus sign, and no minus for an unsigned type. The end check
// turns down a tail, so "12x" fails, and a number too large for the type fails through ec.
bool parseCount(const std::string& s, unsigned long long& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

bool parsePositive(const std::string& s, double& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // from_chars also reads "inf", which is above zero, so the finite check is what turns it down.
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out) && out > 0.0;
}

}  // namespace

std::string usageText() {
    return "usage: tideline [options]\n"
           "  --level NAME|FILE    start in a level (a scene name or a path to a scene file); default: the menu\n"
           "  --headless           run without window or audio, at a fixed 1/60 s per frame\n"
           "  --frames N           stop after N frames\n"
           "  --seconds S          stop after S seconds of frames\n"
           "  --inputs FILE        play a recorded input file\n"
           "  --record FILE        write the player's inputs to an input file\n"
           "  --report             print a JSON report of the run on exit\n"
           "  --report-every N     also print the report as one JSON line every N frames\n"
           "  --prefs PATH         preference file (default: $XDG_DATA_HOME/tideline/prefs.json)\n"
           "  --screenshot FILE    save the last rendered frame as PNG\n"
           "  --timedemo           play --inputs as fast as the renderer goes and print frame times\n"
           "  --seed N             seed of the game's random numbers\n"
           "  --render-scale S     draw the 3D picture at S (0.25 to 1) of the window's size, not chosen by frame time\n"
           "  --fullscreen         start in fullscreen, whatever the last run chose\n"
           "  --windowed           start in a window, whatever the last run chose\n"
           "  --version            print the version\n"
           "  --help               this text\n";
}

CommandLineResult parseCommandLine(const std::vector<std::string>& args) {
    CommandLineResult r;
    auto& o = r.options;
    // Returns a copy of the result so far. Options read before the error are still in it, so a
    // caller has to look at ok first.
    auto fail = [&](std::string message) {
        r.ok = false;
        r.error = std::move(message);
        return r;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) -> bool {
            // An argument that begins with two dashes is never a value, so "--record --report"
            // fails instead of recording to a file called --report. A single dash does pass:
            // "--frames -5" gets through here and is then turned down by parseCount.
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) return false;
            // Moving the index keeps the loop from reading the value again as an option.
            out = args[++i];
            return true;
        };
        std::string v;
        // Help does not end the pass: a bad argument after it still makes the parse fail.
        if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--version") o.version = true;
        else if (a == "--fullscreen" || a == "--windowed") {
            const bool full = a == "--fullscreen";
            // Repeating the same flag is fine; only the opposite one fails.
            if (o.fullscreen && *o.fullscreen != full) return fail("--fullscreen and --windowed ask for opposite things");
            o.fullscreen = full;
        } else if (a == "--headless") o.headless = true;
        else if (a == "--report") o.report = true;
        else if (a == "--timedemo") o.timedemo = true;
        else if (a == "--level") { if (!value(o.level) || o.level.empty()) return fail("--level needs a scene name or file"); }
        else if (a == "--inputs") { if (!value(o.inputs)) return fail("--inputs needs a file"); }
        else if (a == "--record") { if (!value(o.record)) return fail("--record needs a file"); }
        else if (a == "--prefs") { if (!value(o.prefs)) return fail("--prefs needs a path"); }
        else if (a == "--screenshot") { if (!value(o.screenshot)) return fail("--screenshot needs a file"); }
        else if (a == "--frames") {
            unsigned long long n = 0;
            if (!value(v) || !parseCount(v, n) || n == 0) return fail("--frames needs a whole number above 0");
            o.frames = n;
        } else if (a == "--seconds") {
            double s = 0;
            if (!value(v) || !parsePositive(v, s)) return fail("--seconds needs a number of seconds above 0");
            o.seconds = s;
        } else if (a == "--report-every") {
            unsigned long long n = 0;
            if (!value(v) || !parseCount(v, n) || n == 0) return fail("--report-every needs a whole number above 0");
            o.reportEvery = n;
        } else if (a == "--render-scale") {
            double s = 0;
            // Both ends are allowed: 0.25 and 1 pass, 1.01 does not.
            if (!value(v) || !parsePositive(v, s) || s < 0.25 || s > 1.0) return fail("--render-scale needs a number from 0.25 to 1");
            o.renderScale = static_cast<float>(s);
        } else if (a == "--seed") {
            unsigned long long n = 0;
            // The limit is the largest 32-bit value, so the cast below loses nothing where
            // unsigned has 32 bits. Unlike the counts above, 0 is accepted.
            if (!value(v) || !parseCount(v, n) || n > 0xffffffffull) return fail("--seed needs a whole number");
            o.seed = static_cast<unsigned>(n);
        } else {
            return fail("unknown argument '" + a + "'");
        }
    }
    if (o.timedemo && o.inputs.empty()) return fail("--timedemo plays an input file: give --inputs FILE");
    if (o.timedemo && o.headless) return fail("--timedemo measures the renderer: it needs a window");
    return r;
}

} // namespace tt
