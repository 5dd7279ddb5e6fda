/*
 * Keeps the fastest run for each level and mode: its time in the preferences, its inputs and
 * splits in a text file, and its ghost in a second file. offer() compares against the stored time
 * and writes the files before the time. The loaders check that the first line names the level and
 * mode asked for. A file that cannot be read or fails its checks is logged, moved aside if
 * possible and treated as absent, so callers need to handle only a result or none.
 */
#include "progress/best_runs.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sstream>

#include "platform/core/engine.h"
#include "platform/prefs/preference_store.h"
#include "platform/prefs/prefs_files.h"
#include "progress/pref_keys.h"

namespace tt {

namespace {
// Without a newline find gives npos, and substr then returns the whole text.
std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

std::string twoDecimals(float seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(seconds));
    return text;
}
// Enough digits to read back the same float.
std::string exactText(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

// The second line, "# splits T1 T2 ...".
bool readSplits(const std::string& text, std::vector<float>& splits) {
    const auto start = text.find('\n');
    if (start == std::string::npos) return false;
    // In "a\n# splits 1.5 3\nb" the newlines are at 1 and 16, so 14 characters are taken from 2
    // on. With no second newline the count is huge and substr stops at the end of the text.
    std::istringstream line(text.substr(start + 1, text.find('\n', start + 1) - start - 1));
    std::string hash, word;
    if (!(line >> hash >> word) || hash != "#" || word != "splits") return false;
    while (line >> word) {
        char* end = nullptr;
        const float value = std::strtof(word.c_str(), &end);
        // The whole word has to be a number: "1.5x" leaves end at the x. The other tests refuse
        // "nan", "inf" and negative values, which strtof accepts. A line with no times after
        // "splits" passes with an empty list.
        if (*end != '\0' || !std::isfinite(value) || value < 0.0f) return false;
        splits.push_back(value);
    }
    return true;
}
}  // namespace

std::string formatRunTime(float seconds) { return twoDecimals(seconds) + " s"; }

// The time here is rounded for people to read; bestTime() takes its value from the preferences,
// and loadReplay() matches only the part before the time.
std::string BestRuns::header(const std::string& level, const std::string& mode, float time) {
    return "# best run: " + level + " " + mode + " " + twoDecimals(time) + " s";
}

std::optional<float> BestRuns::bestTime(const std::string& level, const std::string& mode) const {
    const PreferenceStore& prefs = engine_->prefs();
    const std::string key = keys::bestTimeKey(level, mode);
    if (!prefs.hasKey(key)) return std::nullopt;
    // The fallback of -1 is refused by the check below. So is a NaN, because the comparison is
    // written in negated form.
    const float time = prefs.getFloat(key, -1.0f);
    // A hand-edited value that no run could give is no best time.
    if (!(time > 0.0f) || !std::isfinite(time)) return std::nullopt;
    return time;
}

std::filesystem::path BestRuns::replayFile(const std::string& level, const std::string& mode) const {
    return engine_->prefs().file().parent_path() / "replays" / (level + "-" + mode + ".txt");
}

bool BestRuns::offer(const std::string& level, const std::string& mode, float time, const std::vector<float>& splits,
                     const std::vector<InputEvent>& events, const std::string& ghost) {
    const std::optional<float> best = bestTime(level, mode);
    // A tie keeps the older run; only a strictly smaller time replaces it.
    if (best && !(time < *best)) return false;
    std::ostringstream text;
    // The header has to stay the first line and the splits the second, because loadReplay() looks
    // for them there.
    text << header(level, mode, time) << "\n# splits";
    for (float split : splits) text << ' ' << exactText(split);
    text << "\n# frame  event (see README, Input files)\n";
    for (const InputEvent& event : events) text << formatInputEvent(event) << '\n';
    const auto file = replayFile(level, mode);
    // A failed write is logged and does not end the call, so the new time is still recorded.
    if (const std::string fault = prefs::writeFileAtomically(file, text.str()); !fault.empty())
        engine_->log().line("replays: the best run was not kept in " + file.string() + " (" + fault + ")");
    const auto track = ghostFile(level, mode);
    std::error_code error;
    // With no ghost for the new run, the old one is removed, since it would show a run that is no
    // longer the best. The error code overload keeps a failed removal from throwing.
    if (ghost.empty()) std::filesystem::remove(track, error);
    else if (const std::string fault = prefs::writeFileAtomically(track, ghost); !fault.empty())
        engine_->log().line("replays: the best run's ghost was not kept in " + track.string() + " (" + fault + ")");
    PreferenceStore& prefs = engine_->prefs();
    prefs.setFloat(keys::bestTimeKey(level, mode), time);
    prefs.save();
    return true;
}

std::filesystem::path BestRuns::ghostFile(const std::string& level, const std::string& mode) const {
    return engine_->prefs().file().parent_path() / "replays" / (level + "-" + mode + ".ghost");
}

std::string BestRuns::ghostHeader(const std::string& level, const std::string& mode) {
    return "# ghost: " + level + " " + mode;
}

std::optional<std::string> BestRuns::readGhost(const std::string& level, const std::string& mode) {
    const auto file = ghostFile(level, mode);
    prefs::FileRead read = prefs::readWholeFile(file);
    if (read.outcome == prefs::FileRead::Outcome::missing) return std::nullopt;
    if (read.outcome == prefs::FileRead::Outcome::failed) {
        setAside(file, read.fault);
        return std::nullopt;
    }
    // The ghost header carries no time, so the whole line has to match, unlike the replay's.
    if (firstLine(read.text) != ghostHeader(level, mode)) {
        setAside(file, "not the ghost of a best run of " + level + " in " + mode);
        return std::nullopt;
    }
    // A member of a local object is not moved implicitly on return, so without std::move the text
    // would be copied.
    return std::move(read.text);
}

std::optional<BestRun> BestRuns::loadReplay(const std::string& level, const std::string& mode) {
    const auto file = replayFile(level, mode);
    const prefs::FileRead read = prefs::readWholeFile(file);
    if (read.outcome == prefs::FileRead::Outcome::missing) return std::nullopt;
    if (read.outcome == prefs::FileRead::Outcome::failed) {
        setAside(file, read.fault);
        return std::nullopt;
    }
    const std::string expected = "# best run: " + level + " " + mode + " ";
    // rfind from position 0 tests for a prefix. For level "L1" and mode "easy", "# best run: L1
    // easy 12.34 s" passes, while the trailing space in the expected text keeps out a mode called
    // "easy2".
    if (firstLine(read.text).rfind(expected, 0) != 0) {
        setAside(file, "not a best run of " + level + " in " + mode);
        return std::nullopt;
    }
    InputParseResult parsed = parseInputScript(read.text, file.string());
    if (!parsed.ok) {
        setAside(file, parsed.message);
        return std::nullopt;
    }
    BestRun run{std::move(parsed.script), {}};
    if (!readSplits(read.text, run.splits)) {
        setAside(file, "its splits line is not a list of times");
        return std::nullopt;
    }
    return run;
}

// Renaming rather than deleting keeps the contents for a later look, and the next load finds the
// old path empty instead of failing again. If the rename fails, the file stays in place and the
// next load meets it again.
void BestRuns::setAside(const std::filesystem::path& file, const std::string& fault) {
    const auto aside = prefs::asideName(file, std::time(nullptr));
    std::error_code error;
    std::filesystem::rename(file, aside, error);
    if (error) {
        engine_->log().line("replays: " + file.string() + " is unusable (" + fault + "); it could not be moved aside (" +
                            error.message() + ")");
        return;
    }
    engine_->log().line("replays: " + file.string() + " is unusable (" + fault + "); moved it to " + aside.string());
}

} // namespace tt
