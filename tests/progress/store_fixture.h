#pragma once
#include <filesystem>
#include <memory>

#include "platform/core/log.h"
#include "platform/prefs/preference_store.h"
#include "support/engine_fixture.h"

namespace tt::test {

// A preference store on a private file that has not been written yet, so a test can tell
// whether anything saved by looking for the file.
struct StoreOnDisk {
    StoreOnDisk() { log.setQuiet(true); }
    bool savedToDisk() const { return std::filesystem::exists(file); }
    // What a later launch would read.
    std::unique_ptr<PreferenceStore> reopen() { return std::make_unique<PreferenceStore>(file, log); }

    TempDir dir;
    Log log;
    std::filesystem::path file = dir.path() / "prefs.json";
    PreferenceStore prefs{file, log};
};

} // namespace tt::test
