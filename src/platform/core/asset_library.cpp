/*
 * Hands out shared assets by kind and name: load answers from the cache or runs that kind's
 * loader, which is given the library itself and may load further assets through it.
 */
#include "platform/core/asset_library.h"

#include "platform/core/log.h"

namespace tt {

AssetLibrary::AssetLibrary(std::filesystem::path root, Log& log) : root_(std::move(root)), log_(&log) {}

void AssetLibrary::registerKind(const std::string& kind, Loader loader) { loaders_[kind] = std::move(loader); }

void AssetLibrary::add(const std::string& kind, const std::string& name, std::shared_ptr<const void> asset) {
    cache_[{kind, name}] = std::move(asset);
}

std::shared_ptr<const void> AssetLibrary::load(const std::string& kind, const std::string& name, std::string& error) {
    const auto key = std::make_pair(kind, name);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    auto loader = loaders_.find(kind);
    if (loader == loaders_.end()) {
        error = "no loader for assets of kind '" + kind + "'";
        return nullptr;
    }
    // A key stays in loading_ while its loader runs, so a circle such as A needing B needing A
    // ends here instead of recursing.
    if (loading_.count(key)) {
        error = kind + " '" + name + "' refers to itself";
        return nullptr;
    }
    // Each nested load is a level of the stack; a long chain of files must not exhaust it.
    if (loading_.size() >= kMaxNestedLoads) {
        error = kind + " '" + name + "' is loaded " + std::to_string(kMaxNestedLoads) + " deep inside other assets";
        return nullptr;
    }
    loading_.insert(key);
    auto asset = loader->second(*this, name, error);
    loading_.erase(key);
    // Failures are not cached: the next request runs the loader again.
    if (asset) cache_[key] = asset;
    return asset;
}

} // namespace tt
