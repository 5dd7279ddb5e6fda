#pragma once
#include "platform/core/log.h"
#include "platform/prefs/prefs_codec.h"
#include "platform/prefs/prefs_files.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tt {

// Typed integers and floats under text keys, kept in one JSON file (see FORMAT.md).
// Writes stay in memory until save().
class PreferenceStore {
public:
    // Loads `file` if it exists. A file that cannot be read or parsed is renamed aside to
    // "<name>.broken-<UTC yyyymmdd-hhmmss>" (-1, -2 ... if taken), the store starts empty and one
    // log line says which file, what was wrong and where the old file went. A missing file is a fresh install.
    PreferenceStore(std::filesystem::path file, Log& log);

    int getInt(const std::string& key, int defaultValue = 0) const;  // absent, or stored as float -> default
    float getFloat(const std::string& key, float defaultValue) const;  // absent, or stored as int -> default
    // In memory only; replaces a value of the other type under the same key. A value the file
    // could not hold (NaN, infinity, a key that is not UTF-8) is refused with a log line.
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    bool hasKey(const std::string& key) const;
    void deleteAll();
    // Atomic replace; false (and one log line naming the file and the OS error) on failure, memory kept.
    // A later save tries again. Saves are refused while another game holds the file's lock.
    bool save();
    // Whether the values differ from what the file held when it was read or last saved.
    bool hasUnsavedChanges() const;
    // Why saves are refused for this whole run (another game holds the lock, the path is a folder ...);
    // empty when they are not.
    const std::string& savesRefused() const { return refused_; }
    // Lines for the player, one for each kind of failure this run, each handed out once.
    std::vector<std::string> takeSaveNotices();
    const std::filesystem::path& file() const;
    std::vector<std::string> keys() const;  // sorted
    std::string toJson() const;             // the same text save() writes

private:
    void load();
    void set(const std::string& key, prefs::PrefValue value);
    bool takeLock();
    void notice(const std::string& kind, const std::string& reason);

    std::filesystem::path file_;
    Log* log_;
    prefs::PrefMap values_;
    std::string savedText_;  // the values as the file has them, encoded
    prefs::FileLock lock_;
    std::string refused_;
    std::vector<std::string> noticedKinds_;
    std::vector<std::string> notices_;
};

} // namespace tt
