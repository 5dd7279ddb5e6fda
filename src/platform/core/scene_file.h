#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace tt {

class Scene;
class Node;
class Engine;

// A parsed and checked template file; every instance is built afresh from it.
struct TemplateAsset {
    static constexpr const char* assetKind = "template";
    std::string name;
    std::filesystem::path file;
    nlohmann::json root;  // the root node object
};

// Result of loading a file: empty message on success.
struct LoadResult {
    bool ok = true;
    std::string message;
};

// Builds the file's nodes into the scene. On any fault nothing of the file stays and the
// message names the file, the JSON location and what is wrong.
// The scene takes `sceneName` before anything in it wakes.
// Reads and parses a scene file without building it.
LoadResult readSceneDocument(const std::filesystem::path& file, nlohmann::json& document);
LoadResult loadSceneFile(Scene& scene, const std::filesystem::path& file, const std::string& sceneName);
LoadResult loadSceneJson(Scene& scene, const nlohmann::json& document, const std::string& fileLabel,
                         const std::string& sceneName);

// Registers the "template" asset kind (assets/templates/NAME.json), checking each template by
// building it once, unseen, when it is first loaded.
void registerTemplateAssets(Engine& engine);

// Builds one instance below `parent` (during a bulk create; the scene wakes it afterwards).
Node* buildTemplateInstance(Scene& scene, const TemplateAsset& asset, Node* parent);

} // namespace tt
