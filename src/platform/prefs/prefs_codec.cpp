#include "platform/prefs/prefs_codec.h"

#include "platform/core/data_file.h"

#include <nlohmann/json.hpp>

#include <bit>
#include <charconv>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <set>
#include <vector>

namespace tt::prefs {
namespace {

using nlohmann::json;

// The format itself nests three deep; a little room is left for a value of the wrong shape, so that it is
// reported as that rather than as nesting.
constexpr int kMaxPrefsDepth = 16;

std::string jsonQuoted(const std::string& key) { return json(key).dump(); }

// Keys are checked for valid UTF-8 when set, so only quotes, backslashes and control characters need escaping.
void appendQuoted(std::string& out, const std::string& key) {
    out += '"';
    for (char c : key) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
            out += escape;
        } else {
            out += c;
        }
    }
    out += '"';
}

std::string describe(const json& value) {
    std::string text = value.dump();
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return std::string(value.type_name()) + " " + text;
}

// nlohmann prefixes its messages with "[json.exception.parse_error.101] "; the reader wants the rest.
std::string withoutExceptionTag(const char* what) {
    std::string_view text(what);
    if (text.starts_with('[')) {
        if (auto close = text.find("] "); close != std::string_view::npos) text.remove_prefix(close + 2);
    }
    return std::string(text);
}

// The last of two equal keys would silently win in the parsed object, so duplicates are caught while parsing.
json parseRejectingDuplicates(std::string_view text, std::optional<std::string>& duplicate) {
    std::vector<std::set<std::string>> openObjects;
    auto watch = [&](int, json::parse_event_t event, json& parsed) {
        if (event == json::parse_event_t::object_start) {
            openObjects.emplace_back();
        } else if (event == json::parse_event_t::object_end && !openObjects.empty()) {
            openObjects.pop_back();
        } else if (event == json::parse_event_t::key && !openObjects.empty()) {
            const auto& key = parsed.get_ref<const std::string&>();
            if (!openObjects.back().insert(key).second && !duplicate) duplicate = key;
        }
        return true;
    };
    return json::parse(text.begin(), text.end(), watch);
}

std::string checkTopLevel(const json& doc) {
    if (!doc.is_object()) return "the top level is " + describe(doc) + ", not an object";
    for (const auto& [name, member] : doc.items()) {
        if (name != "format" && name != "ints" && name != "floats") return "unknown member " + jsonQuoted(name);
    }
    auto format = doc.find("format");
    if (format == doc.end()) return "no \"format\" member";
    if (!format->is_number_integer() || *format != 1) return "\"format\" is " + describe(*format) + ", expected 1";
    for (const char* map : {"ints", "floats"}) {
        auto found = doc.find(map);
        if (found != doc.end() && !found->is_object())
            return "\"" + std::string(map) + "\" is " + describe(*found) + ", not an object";
    }
    return {};
}

std::string readInts(const json& ints, PrefMap& values) {
    for (const auto& [key, value] : ints.items()) {
        if (!value.is_number_integer()) return "ints." + key + " is " + describe(value) + ", not an integer";
        bool inRange = value.is_number_unsigned() ? value.get<std::uint64_t>() <= INT_MAX
                                                   : value.get<std::int64_t>() >= INT_MIN &&
                                                         value.get<std::int64_t>() <= INT_MAX;
        if (!inRange) return "ints." + key + " = " + value.dump() + " is outside the 32-bit range";
        values.emplace(key, static_cast<int>(value.get<std::int64_t>()));
    }
    return {};
}

std::string readFloats(const json& floats, PrefMap& values) {
    for (const auto& [key, value] : floats.items()) {
        if (!value.is_number()) return "floats." + key + " is " + describe(value) + ", not a number";
        auto number = toFloat(value.get<double>());
        if (!number) return "floats." + key + " = " + value.dump() + " is outside the float range";
        if (!values.emplace(key, *number).second) return jsonQuoted(key) + " is in both \"ints\" and \"floats\"";
    }
    return {};
}

bool sameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

std::optional<float> parsedBack(const char* first, const char* last) {
    double number = 0;
    auto [end, ec] = std::from_chars(first, last, number);
    if (ec != std::errc() || end != last) return std::nullopt;
    return toFloat(number);
}

// Shortest text that reads back to the same bits through a double (as the JSON reader does);
// 9 significant digits always do, so they are the fallback.
std::string floatText(float value) {
    char buffer[48];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    auto back = parsedBack(buffer, end);
    if (ec != std::errc() || !back || !sameBits(*back, value)) {
        end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 9).ptr;
    }
    std::string text(buffer, end);
    // "1" would read back as an integer.
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
}

std::string mapText(const std::string& entries) { return entries.empty() ? "{}" : "{" + entries + "\n  }"; }

} // namespace

std::optional<float> toFloat(double number) {
    // Up to half a step past FLT_MAX still rounds to FLT_MAX; a plain cast there is undefined.
    constexpr double limit = 0x1.ffffffp127;
    if (!(std::fabs(number) < limit)) return std::nullopt;
    if (std::fabs(number) > FLT_MAX) return number > 0 ? FLT_MAX : -FLT_MAX;
    return static_cast<float>(number);
}

DecodeResult decodePrefs(std::string_view text) {
    DecodeResult result;
    // The JSON reader stops at a NUL byte, so whatever follows one would pass unseen.
    if (auto nul = text.find('\0'); nul != std::string_view::npos) {
        result.fault = "a NUL byte at byte " + std::to_string(nul + 1);
        return result;
    }
    // Deep nesting would run the checks below, which print what they found, out of stack.
    if (result.fault = jsonNestingFault(text, kMaxPrefsDepth); !result.fault.empty()) return result;
    json doc;
    std::optional<std::string> duplicate;
    try {
        doc = parseRejectingDuplicates(text, duplicate);
    } catch (const json::exception& error) {
        result.fault = withoutExceptionTag(error.what());
        return result;
    }
    if (duplicate) {
        result.fault = "duplicate key " + jsonQuoted(*duplicate);
        return result;
    }
    result.fault = checkTopLevel(doc);
    if (result.fault.empty() && doc.contains("ints")) result.fault = readInts(doc.at("ints"), result.values);
    if (result.fault.empty() && doc.contains("floats")) result.fault = readFloats(doc.at("floats"), result.values);
    if (!result.fault.empty()) result.values.clear();
    return result;
}

std::string encodePrefs(const PrefMap& values) {
    std::string ints;
    std::string floats;
    for (const auto& [key, value] : values) {
        std::string& entries = std::holds_alternative<int>(value) ? ints : floats;
        entries += entries.empty() ? "\n    " : ",\n    ";
        appendQuoted(entries, key);
        entries += ": ";
        entries += std::holds_alternative<int>(value) ? std::to_string(std::get<int>(value))
                                                      : floatText(std::get<float>(value));
    }
    return "{\n  \"format\": 1,\n  \"ints\": " + mapText(ints) + ",\n  \"floats\": " + mapText(floats) + "\n}\n";
}

std::string unstorableReason(const std::string& key, const PrefValue& value) {
    if (const float* number = std::get_if<float>(&value); number && !std::isfinite(*number))
        return "JSON has no infinity or NaN";
    try {
        jsonQuoted(key);
    } catch (const json::exception&) {
        return "the key is not valid UTF-8";
    }
    return {};
}

} // namespace tt::prefs
