/*
 * Builds the address of the privacy policy: the configured one if there is one, or else the file
 * beside the assets folder, turned by fileAddress() into an absolute, normalised path with its
 * special bytes escaped.
 */
#include "frontend/privacy_policy.h"

#include <cstdio>

#ifndef TT_PRIVACY_POLICY_URL
#define TT_PRIVACY_POLICY_URL ""
#endif

namespace tt {

namespace {

bool keepsAsIs(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' || c == '-' ||
           c == '_' || c == '.' || c == '~';
}

} // namespace

std::string fileAddress(const std::filesystem::path& file) {
    std::string out = "file://";
    for (unsigned char c : std::filesystem::absolute(file).lexically_normal().generic_string()) {
        if (keepsAsIs(c)) {
            out += static_cast<char>(c);
            continue;
        }
        // Room for the percent sign, two hex digits and the terminator: a space becomes "%20". The
        // loop's unsigned char keeps the value within two digits.
        char escaped[4];
        std::snprintf(escaped, sizeof escaped, "%%%02X", c);
        out += escaped;
    }
    return out;
}

std::string privacyPolicyAddress(const std::filesystem::path& assetRoot) {
    const std::string configured = TT_PRIVACY_POLICY_URL;
    if (!configured.empty()) return configured;
    // "assets/" and "assets" name the same folder; its parent holds the policy.
    std::filesystem::path root = std::filesystem::absolute(assetRoot).lexically_normal();
    if (root.filename().empty()) root = root.parent_path();
    return fileAddress(root.parent_path() / "PRIVACY.md");
}

} // namespace tt
