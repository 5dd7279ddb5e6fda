#pragma once
#include <filesystem>
#include <string>

namespace tt {

// The privacy-policy page opened from the settings screen: the address the build was given,
// or else the PRIVACY.md installed beside the assets folder, as a file:// address.
std::string privacyPolicyAddress(const std::filesystem::path& assetRoot);

// A local file as a file:// address, with the characters an address cannot hold escaped.
std::string fileAddress(const std::filesystem::path& file);

} // namespace tt
