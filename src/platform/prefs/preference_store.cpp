/*
 * Keeps a map of ints and floats in memory and moves it to and from one JSON file. Construction
 * checks the path, tries the lock, loads, and records the encoded values as the baseline for
 * unsaved changes. Setters touch only the map; save() encodes it, replaces the file and moves the
 * baseline. Once refused_ is set, save() returns false at once, while the values in memory stay
 * usable.
 */
#include "platform/prefs/preference_store.h"

#include <algorithm>
#include <ctime>
#include <system_error>
#include <utility>

namespace tt {

PreferenceStore::PreferenceStore(std::filesystem::path file, Log& log) : file_(std::move(file)), log_(&log) {
    if (std::string fault = prefs::unusablePathFault(file_); !fault.empty()) {
        // Never moved aside: a folder given by mistake may be someone's home.
        refused_ = file_.string() + " is not a preference file (" + fault + ")";
        log_->line("prefs: " + refused_ + "; starting from defaults and not saving");
        notice("refused", "the preference path is not a file");
        return;
    }
    // Only the lock holder clears leftovers, as another holder could be in the middle of a save.
    if (takeLock()) prefs::removeStaleTemps(prefs::followLinks(file_));
    load();
    // The baseline is the re-encoded values, not the file's own bytes, so different spacing in the
    // file does not count as a change.
    savedText_ = toJson();
}

// A missing folder leaves the lock for the first save, which makes the folder.
bool PreferenceStore::takeLock() {
    // Without this return, a second open of the lock file would conflict with the lock this store
    // already holds and be reported as busy.
    if (lock_.state() == prefs::FileLock::State::held) return true;
    lock_ = prefs::FileLock(prefs::followLinks(file_));
    // Only busy goes on to set refused_. An unavailable lock returns false with refused_ still
    // empty, so save() can try again.
    if (lock_.state() != prefs::FileLock::State::busy) return lock_.state() == prefs::FileLock::State::held;
    refused_ = "another game is using " + file_.string();
    log_->line("prefs: " + refused_ + "; this one runs on without saving");
    notice("busy", "another game is running on the same save");
    return false;
}

void PreferenceStore::notice(const std::string& kind, const std::string& reason) {
    // noticedKinds_ is not emptied when notices are taken, so a disk that stays full gives one
    // notice however many saves fail.
    if (std::find(noticedKinds_.begin(), noticedKinds_.end(), kind) != noticedKinds_.end()) return;
    noticedKinds_.push_back(kind);
    notices_.push_back("Progress could not be saved: " + reason);
}

std::vector<std::string> PreferenceStore::takeSaveNotices() { return std::exchange(notices_, {}); }

void PreferenceStore::load() {
    // A link is read, and set aside when broken, at its target: the link stays for the next save.
    const std::filesystem::path target = prefs::followLinks(file_);
    prefs::FileRead read = prefs::readWholeFile(target);
    if (read.outcome == prefs::FileRead::Outcome::missing) return;
    std::string fault = read.fault;
    if (read.outcome == prefs::FileRead::Outcome::read) {
        prefs::DecodeResult decoded = prefs::decodePrefs(read.text);
        if (decoded.fault.empty()) {
            // Values are taken over only from a decode without fault, so the map is never half
            // loaded.
            values_ = std::move(decoded.values);
            return;
        }
        fault = decoded.fault;
    }
    std::filesystem::path aside = prefs::asideName(target, std::time(nullptr));
    std::error_code error;
    std::filesystem::rename(target, aside, error);
    std::string head = "prefs: " + file_.string() + " is unusable (" + fault + "); ";
    if (error) {
        log_->line(head + "could not move it aside to " + aside.string() + " (" + error.message() +
                   "); starting from defaults");
    } else {
        log_->line(head + "moved it to " + aside.string() + "; starting from defaults");
    }
}

int PreferenceStore::getInt(const std::string& key, int defaultValue) const {
    auto found = values_.find(key);
    if (found == values_.end()) return defaultValue;
    // get_if gives null when the key holds the other type, which leads to the default.
    const int* value = std::get_if<int>(&found->second);
    return value ? *value : defaultValue;
}

float PreferenceStore::getFloat(const std::string& key, float defaultValue) const {
    auto found = values_.find(key);
    if (found == values_.end()) return defaultValue;
    const float* value = std::get_if<float>(&found->second);
    return value ? *value : defaultValue;
}

void PreferenceStore::set(const std::string& key, prefs::PrefValue value) {
    // A refused value leaves whatever the key held before.
    if (std::string reason = prefs::unstorableReason(key, value); !reason.empty()) {
        log_->line("prefs: not storing key " + key + ": " + reason);
        return;
    }
    values_.insert_or_assign(key, value);
}

void PreferenceStore::setInt(const std::string& key, int value) { set(key, value); }

void PreferenceStore::setFloat(const std::string& key, float value) { set(key, value); }

bool PreferenceStore::hasKey(const std::string& key) const { return values_.find(key) != values_.end(); }

void PreferenceStore::deleteAll() { values_.clear(); }

bool PreferenceStore::save() {
    if (!refused_.empty()) return false;
    if (lock_.state() != prefs::FileLock::State::held) {
        // A fresh install has no folder to hold the lock file yet; a failure here shows in the write below.
        std::error_code ignored;
        std::filesystem::create_directories(prefs::followLinks(file_).parent_path(), ignored);
        // Only a busy lock ends the save here; with an unavailable one the write goes ahead.
        if (!takeLock() && !refused_.empty()) return false;
    }
    std::string text = toJson();
    std::string fault = prefs::writeFileAtomically(file_, text);
    if (fault.empty()) {
        // The baseline moves only after a successful write, so changes still count as unsaved when
        // one fails.
        savedText_ = std::move(text);
        return true;
    }
    log_->line("prefs: could not save " + file_.string() + ": " + fault);
    // The OS error ends the fault; it is what the player can act on (a full disk, a read-only folder).
    const auto colon = fault.rfind(": ");
    // From "writing p.tmp-7: No space left on device" this keeps "No space left on device". It
    // serves as both kind and reason, so a different OS error gets its own notice.
    notice(colon == std::string::npos ? fault : fault.substr(colon + 2),
           colon == std::string::npos ? fault : fault.substr(colon + 2));
    return false;
}

// Compares encoded text, so a value changed and then set back counts as unchanged.
bool PreferenceStore::hasUnsavedChanges() const { return toJson() != savedText_; }

const std::filesystem::path& PreferenceStore::file() const { return file_; }

std::vector<std::string> PreferenceStore::keys() const {
    std::vector<std::string> names;
    names.reserve(values_.size());
    for (const auto& entry : values_) names.push_back(entry.first);
    return names;
}

std::string PreferenceStore::toJson() const { return prefs::encodePrefs(values_); }

} // namespace tt
