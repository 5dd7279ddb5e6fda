#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace tt::prefs {

using PrefValue = std::variant<int, float>;
using PrefMap = std::map<std::string, PrefValue, std::less<>>;

struct DecodeResult {
    PrefMap values;
    std::string fault;  // empty when the text was a valid store
};

DecodeResult decodePrefs(std::string_view text);
std::string encodePrefs(const PrefMap& values);

// Why this entry could not be written to the file; empty when it can.
std::string unstorableReason(const std::string& key, const PrefValue& value);

// The float a stored number stands for, or nothing when it is outside float range.
std::optional<float> toFloat(double number);

} // namespace tt::prefs
