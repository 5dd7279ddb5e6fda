#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace tt {

class Log;

// Named assets by kind, loaded once and shared. Each kind has a loader; tests and generators
// may also add assets made in memory.
class AssetLibrary {
public:
    static constexpr std::size_t kMaxNestedLoads = 16;
    using Loader =
        std::function<std::shared_ptr<const void>(AssetLibrary&, const std::string& name, std::string& error)>;

    AssetLibrary(std::filesystem::path root, Log& log);

    const std::filesystem::path& root() const { return root_; }
    Log& log() { return *log_; }
    void registerKind(const std::string& kind, Loader loader);
    bool hasKind(const std::string& kind) const { return loaders_.count(kind) != 0; }
    void add(const std::string& kind, const std::string& name, std::shared_ptr<const void> asset);

    // Null with `error` filled when the asset cannot be had.
    std::shared_ptr<const void> load(const std::string& kind, const std::string& name, std::string& error);

    template <class T>
    std::shared_ptr<const T> get(const std::string& name, std::string* error = nullptr) {
        std::string message;
        auto p = load(T::assetKind, name, message);
        if (error) *error = message;
        return std::static_pointer_cast<const T>(p);
    }

private:
    std::filesystem::path root_;
    Log* log_;
    std::map<std::string, Loader> loaders_;
    std::map<std::pair<std::string, std::string>, std::shared_ptr<const void>> cache_;
    std::set<std::pair<std::string, std::string>> loading_;  // guards against templates that include themselves
};

} // namespace tt
