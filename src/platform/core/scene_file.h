#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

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

// A file that builds more is refused: a template that fans out would otherwise take all memory.
inline constexpr std::size_t kMaxNodesPerLoad = 100000;
// Templates inside templates, counting from the file being loaded.
inline constexpr int kMaxTemplateDepth = 16;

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
// The same from the file's text; `fileLabel` names it in messages.
LoadResult loadSceneText(Scene& scene, std::string_view text, const std::string& fileLabel,
                         const std::string& sceneName);
LoadResult loadSceneJson(Scene& scene, const nlohmann::json& document, const std::string& fileLabel,
                         const std::string& sceneName);

// Registers the "template" asset kind (assets/templates/NAME.json), checking each template by
// building it once, unseen, when it is first loaded.
void registerTemplateAssets(Engine& engine);

// A template from its file's text, checked as the loader does; null with `error` filled on a fault.
std::shared_ptr<const TemplateAsset> readTemplateText(Engine& engine, const std::string& name,
                                                      const std::filesystem::path& file, std::string_view text,
                                                      std::string& error);

// Builds one instance below `parent` (during a bulk create; the scene wakes it afterwards).
Node* buildTemplateInstance(Scene& scene, const TemplateAsset& asset, Node* parent);

} // namespace tt
