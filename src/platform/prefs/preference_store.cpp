#include "platform/prefs/preference_store.h"

#include "platform/prefs/prefs_files.h"

#include <ctime>
#include <system_error>
#include <utility>

namespace tt {

PreferenceStore::PreferenceStore(std::filesystem::path file, Log& log) : file_(std::move(file)), log_(&log) {
    load();
    savedText_ = toJson();
}

void PreferenceStore::load() {
    prefs::FileRead read = prefs::readWholeFile(file_);
    if (read.outcome == prefs::FileRead::Outcome::missing) return;
    std::string fault = read.fault;
    if (read.outcome == prefs::FileRead::Outcome::read) {
        prefs::DecodeResult decoded = prefs::decodePrefs(read.text);
        if (decoded.fault.empty()) {
            values_ = std::move(decoded.values);
            return;
        }
        fault = decoded.fault;
    }
    std::filesystem::path aside = prefs::asideName(file_, std::time(nullptr));
    std::error_code error;
    std::filesystem::rename(file_, aside, error);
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
    std::string text = toJson();
    std::string fault = prefs::writeFileAtomically(file_, text);
    if (fault.empty()) {
        savedText_ = std::move(text);
        return true;
    }
    log_->line("prefs: could not save " + file_.string() + ": " + fault);
    return false;
}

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
