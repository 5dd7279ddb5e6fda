/*
 * Turns scene and template JSON into nodes and components. A Builder walks the node objects depth
 * first, fills components from their JSON and collects references, which are resolved once the
 * nodes they may point to exist. A mismatch is thrown as a LoadFault carrying its JSON location,
 * and the loading functions catch it and turn it into a message. A scene is built under an
 * inactive holder beside the old one and swapped in after success; a template is test-built when
 * its text is read, then built again from the same JSON for each instance.
 */
#include "platform/core/scene_file.h"

#include <set>

#include "platform/core/component.h"
#include "platform/core/data_file.h"
#include "platform/core/engine.h"
#include "platform/core/field_reader.h"
#include "platform/core/node.h"
#include "platform/core/scene.h"

namespace tt {

using nlohmann::json;

namespace {

// A new node key has to be listed here as well as read below, or buildNode refuses the files that
// use it.
const std::set<std::string> kNodeKeys = {"name", "tag", "active", "position", "rotation", "scale",
                                         "components", "children", "template", "overrides"};

// A bad element is reported at the vector, not at its index: [1, "x", 3] as the first node's
// position gives /nodes/0/position.
Vec3 readVec3(const json& j, const std::string& where) {
    if (!j.is_array() || j.size() != 3) throw LoadFault{where, "expects [x, y, z]"};
    Vec3 v;
    for (int i = 0; i < 3; ++i) v[i] = readFiniteFloat(j[i], where, "expects numbers");
    return v;
}

// A zero scale cannot be undone: every inverse transform, and the physics below it, turns to NaN.
Vec3 readScale(const json& j, const std::string& where) {
    // Only an exact 0 is refused; a negative axis such as -1 passes.
    const Vec3 v = readVec3(j, where);
    for (int i = 0; i < 3; ++i)
        if (v[i] == 0.0f) throw LoadFault{where, "a scale of 0 flattens the node; give each axis a size"};
    return v;
}

// Serves one load. Call buildNode for the roots, then rebaseFrom where references belong to a
// template instance, then resolve last. After a LoadFault the Builder is abandoned, so its
// counters need not be restored.
class Builder {
public:
    Builder(Scene& scene, std::string file) : scene_(scene), file_(std::move(file)) {}

    Node* buildNode(const json& j, Node* parent, Node* refRoot, const std::string& where);
    void resolve() { references_.resolveAll(); }
    void rebaseFrom(std::size_t first, Node* base) { references_.rebaseFrom(first, base); }

private:
    Node* buildTemplateNode(const json& j, Node* parent, Node* refRoot, const std::string& where);
    void applyTransform(const json& j, Node& node, const std::string& where);
    void buildComponent(const json& j, Node& node, Node* refRoot, const std::string& where);
    void applyOverrides(const json& list, Node& instance, Node* refRoot, const std::string& where);
    void buildChildren(const json& j, Node& node, Node* refRoot, const std::string& where);

    void countNode(const std::string& where);

    Scene& scene_;
    std::string file_;
    ReferenceResolver references_;
    // Runs on through nested templates, so the limit covers the whole expanded tree and not just
    // the nodes written in one file.
    std::size_t nodes_ = 0;
    int templateDepth_ = 0;
};

// Counts before the node is created: with a limit of 100000, the 100001st call throws and that
// node is not made.
void Builder::countNode(const std::string& where) {
    if (++nodes_ > kMaxNodesPerLoad)
        throw LoadFault{where, "builds more than " + std::to_string(kMaxNodesPerLoad) + " nodes"};
}

// Sets just the keys that are present. For a template instance this runs a second time, over the
// values the template's root set, so an absent key keeps the template's value.
void Builder::applyTransform(const json& j, Node& node, const std::string& where) {
    if (auto it = j.find("name"); it != j.end()) {
        if (!it->is_string()) throw LoadFault{where + "/name", "expects text"};
        node.setName(it->get<std::string>());
    }
    if (auto it = j.find("tag"); it != j.end()) {
        if (!it->is_string()) throw LoadFault{where + "/tag", "expects text"};
        node.setTag(it->get<std::string>());
    }
    if (auto it = j.find("position"); it != j.end()) node.setLocalPosition(readVec3(*it, where + "/position"));
    if (auto it = j.find("rotation"); it != j.end()) node.setLocalEulerAngles(readVec3(*it, where + "/rotation"));
    if (auto it = j.find("scale"); it != j.end()) node.setLocalScale(readScale(*it, where + "/scale"));
    if (auto it = j.find("active"); it != j.end()) {
        if (!it->is_boolean()) throw LoadFault{where + "/active", "expects true or false"};
        node.setActive(it->get<bool>());
    }
}

// Creates the component, lets it read its own fields, then attaches it. Until the attach the local
// pointer owns it, so a fault on the way frees it and the node gets no half-read component.
void Builder::buildComponent(const json& j, Node& node, Node* refRoot, const std::string& where) {
    if (!j.is_object()) throw LoadFault{where, "expects a component object"};
    auto type = j.find("type");
    if (type == j.end() || !type->is_string()) throw LoadFault{where, "a component needs a \"type\""};
    const std::string typeName = type->get<std::string>();
    auto component = scene_.engine().types().create(typeName);
    if (!component) throw LoadFault{where + "/type", "unknown component type '" + typeName + "'"};
    // These two are read here and not by describeFields, so they are marked in advance; otherwise
    // the check for unknown fields would refuse them.
    std::set<std::string> consumed = {"type", "enabled"};
    if (auto en = j.find("enabled"); en != j.end()) {
        if (!en->is_boolean()) throw LoadFault{where + "/enabled", "expects true or false"};
        component->setEnabled(en->get<bool>());
    }
    JsonFieldReader reader(scene_.engine(), references_, &j, refRoot, where, &consumed);
    component->describeFields(reader);
    // Runs after describeFields, when the reader has marked the fields the component knows. What
    // remains is a misspelt or foreign key, refused instead of silently ignored.
    for (auto& [key, value] : j.items())
        if (!consumed.count(key))
            throw LoadFault{where + "/" + key, "unknown field '" + key + "' for type '" + typeName + "'"};
    node.attach(std::move(component));
}

// Both lists are optional. On a template instance the entries are added to what the template
// already built there.
void Builder::buildChildren(const json& j, Node& node, Node* refRoot, const std::string& where) {
    if (auto it = j.find("components"); it != j.end()) {
        if (!it->is_array()) throw LoadFault{where + "/components", "expects a list"};
        for (std::size_t i = 0; i < it->size(); ++i)
            buildComponent((*it)[i], node, refRoot, where + "/components/" + std::to_string(i));
    }
    if (auto it = j.find("children"); it != j.end()) {
        if (!it->is_array()) throw LoadFault{where + "/children", "expects a list"};
        for (std::size_t i = 0; i < it->size(); ++i)
            buildNode((*it)[i], &node, refRoot, where + "/children/" + std::to_string(i));
    }
}

// Recursive through buildChildren, with the location growing on the way down, as in
// /nodes/0/children/2/components/1. Keys are checked before the node is created, and a template
// instance takes its own path from here.
Node* Builder::buildNode(const json& j, Node* parent, Node* refRoot, const std::string& where) {
    if (!j.is_object()) throw LoadFault{where, "expects a node object"};
    for (auto& [key, value] : j.items())
        if (!kNodeKeys.count(key)) throw LoadFault{where + "/" + key, "unknown node key '" + key + "'"};
    if (j.contains("template")) return buildTemplateNode(j, parent, refRoot, where);
    if (j.contains("overrides")) throw LoadFault{where + "/overrides", "overrides belong to a template instance"};
    countNode(where);
    Node* node = scene_.createNode("", parent);
    applyTransform(j, *node, where);
    buildChildren(j, *node, refRoot, where);
    return node;
}

// Builds the template's tree first and then lays the placing file's values, extra components and
// children, and overrides on top, so the placing file wins. The node is counted by the inner
// buildNode, not here.
Node* Builder::buildTemplateNode(const json& j, Node* parent, Node* refRoot, const std::string& where) {
    const json& t = j["template"];
    if (!t.is_string()) throw LoadFault{where + "/template", "expects a template name"};
    std::string error;
    // The local pointer keeps the asset, and with it the JSON being walked, alive during the build
    // below.
    auto asset = scene_.engine().assets().get<TemplateAsset>(t.get<std::string>(), &error);
    if (!asset) throw LoadFault{where + "/template", error};
    // The outermost template enters at depth 0, so 16 levels pass and the 17th, entering at depth
    // 16, faults.
    if (templateDepth_ >= kMaxTemplateDepth)
        throw LoadFault{where + "/template", "templates nest more than " + std::to_string(kMaxTemplateDepth) + " deep"};
    // A template's own references resolve inside the instance.
    const std::size_t firstReference = references_.size();
    ++templateDepth_;
    Node* instance = buildNode(asset->root, parent, nullptr, "");
    --templateDepth_;
    // Must come before the steps below: the references they add belong to refRoot, the placing
    // file's own root, and would otherwise be moved into the instance too.
    references_.rebaseFrom(firstReference, instance);
    applyTransform(j, *instance, where);
    buildChildren(j, *instance, refRoot, where);
    if (auto it = j.find("overrides"); it != j.end()) applyOverrides(*it, *instance, refRoot, where + "/overrides");
    return instance;
}

// Runs after the instance is complete, so an override can also reach components and children the
// placing file has just added.
void Builder::applyOverrides(const json& list, Node& instance, Node* refRoot, const std::string& where) {
    if (!list.is_array()) throw LoadFault{where, "expects a list"};
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& o = list[i];
        const std::string at = where + "/" + std::to_string(i);
        if (!o.is_object() || !o.contains("type") || !o["type"].is_string() || !o.contains("fields") ||
            !o["fields"].is_object())
            throw LoadFault{at, "an override needs \"type\" and \"fields\" (and \"node\" below the instance)"};
        const std::string path = o.value("node", std::string());
        // Without "node" the override applies to the instance's root.
        Node* target = path.empty() ? &instance : instance.find(path);
        if (!target) throw LoadFault{at + "/node", "no node '" + path + "' in the template"};
        const std::string typeName = o["type"].get<std::string>();
        // The first component of the type wins; a second one of the same type on that node cannot
        // be reached by an override.
        Component* component = nullptr;
        for (auto& c : target->components())
            if (typeName == c->typeName()) { component = c.get(); break; }
        if (!component) throw LoadFault{at + "/type", "no component '" + typeName + "' on '" + path + "'"};
        const json& fields = o["fields"];
        // Starts empty, unlike in buildComponent: "enabled" inside "fields" is refused unless the
        // component describes such a field itself.
        std::set<std::string> consumed;
        JsonFieldReader reader(scene_.engine(), references_, &fields, refRoot, at + "/fields", &consumed);
        component->describeFields(reader);
        for (auto& [key, value] : fields.items())
            if (!consumed.count(key))
                throw LoadFault{at + "/fields/" + key, "unknown field '" + key + "' for type '" + typeName + "'"};
    }
}

// A zero scale on the first node of a.json reads "a.json: at /nodes/0/scale: a scale of 0 ...". An
// empty location is shown as "/".
std::string describe(const std::string& file, const LoadFault& fault) {
    return file + ": at " + (fault.where.empty() ? std::string("/") : fault.where) + ": " + fault.what;
}

// Builds into an inactive holder so that nothing of a faulty file ever wakes.
LoadResult buildIntoHolder(Scene& scene, const json& rootList, const std::string& label, Node*& holderOut,
                           const char* listKey) {
    Node* holder = scene.createNode("__loading__");
    holder->setActive(false);
    // Handed out before the build starts, so the caller can destroy the partial tree after a
    // fault.
    holderOut = holder;
    try {
        Builder builder(scene, label);
        // The holder is also the reference root, because the old scene is still loaded beside it
        // at this point.
        for (std::size_t i = 0; i < rootList.size(); ++i)
            builder.buildNode(rootList[i], holder, holder, std::string("/") + listKey + "/" + std::to_string(i));
        // Waits for the whole list, since a reference may point to a node that comes later in the
        // file.
        builder.resolve();
    } catch (const LoadFault& fault) {
        return {false, describe(label, fault)};
    }
    return {};
}

}  // namespace

// Clears the old scene only after the new one has been built, so a faulty file leaves the loaded
// scene standing.
LoadResult loadSceneJson(Scene& scene, const json& document, const std::string& label,
                         const std::string& sceneName) {
    if (!document.is_object()) return {false, label + ": at /: expects an object with \"nodes\""};
    for (auto& [key, value] : document.items())
        if (key != "nodes") return {false, label + ": at /" + key + ": unknown key '" + key + "'"};
    // An empty list is valid and leaves a scene with nothing but the survivors.
    auto nodes = document.find("nodes");
    if (nodes == document.end() || !nodes->is_array())
        return {false, label + ": at /nodes: expects a list of nodes"};

    // Both exits below have to reach endBulkCreate, or the deferred waking stays pending.
    scene.beginBulkCreate();
    Node* holder = nullptr;
    LoadResult result = buildIntoHolder(scene, *nodes, label, holder, "nodes");
    if (!result.ok) {
        scene.destroyImmediately(holder);
        scene.endBulkCreate();
        return result;
    }
    // The holder hangs in the scene about to be cleared; without this mark the new content would
    // go with the old.
    scene.markSurvivesLoad(holder);
    scene.clearForLoad();
    scene.setName(sceneName);
    while (holder->childCount() > 0) holder->child(0)->setParent(nullptr, false);
    // By now its children have moved to the top level, so just the empty holder goes. Waking
    // follows in endBulkCreate, when name, parents and physics world are in place.
    scene.destroyImmediately(holder);
    scene.endBulkCreate();
    return {};
}

// Checks only that the text can be read and parsed; the "nodes" shape is checked by loadSceneJson.
LoadResult readSceneDocument(const std::filesystem::path& file, json& document) {
    std::string text;
    if (std::string fault = readDataFile(file, text); !fault.empty()) return {false, file.string() + ": " + fault};
    if (std::string fault = parseDataJson(text, document); !fault.empty()) return {false, file.string() + ": " + fault};
    return {};
}

LoadResult loadSceneFile(Scene& scene, const std::filesystem::path& file, const std::string& sceneName) {
    std::string text;
    if (std::string fault = readDataFile(file, text); !fault.empty()) return {false, file.string() + ": " + fault};
    return loadSceneText(scene, text, file.string(), sceneName);
}

LoadResult loadSceneText(Scene& scene, std::string_view text, const std::string& label, const std::string& sceneName) {
    json document;
    if (std::string fault = parseDataJson(text, document); !fault.empty()) return {false, label + ": " + fault};
    return loadSceneJson(scene, document, label, sceneName);
}

// Returns null after a fault, so callers have to check the result.
Node* buildTemplateInstance(Scene& scene, const TemplateAsset& asset, Node* parent) {
    Builder builder(scene, asset.file.string());
    try {
        Node* made = builder.buildNode(asset.root, parent, nullptr, "/root");
        // This builder started empty, so index 0 takes in all references of the instance.
        builder.rebaseFrom(0, made);
        builder.resolve();
        return made;
    } catch (const LoadFault& fault) {
        // Templates are checked when first loaded, so this is not expected; say it and go on.
        scene.engine().log().line(describe(asset.file.string(), fault));
        return nullptr;
    }
}

// The asset keeps the parsed JSON, not the nodes of the test build, which are discarded whether it
// succeeds or fails.
std::shared_ptr<const TemplateAsset> readTemplateText(Engine& engine, const std::string& name,
                                                      const std::filesystem::path& file, std::string_view text,
                                                      std::string& error) {
    json document;
    if (std::string fault = parseDataJson(text, document); !fault.empty()) {
        error = file.string() + ": " + fault;
        return nullptr;
    }
    if (!document.is_object() || !document.contains("root") || document.size() != 1) {
        error = file.string() + ": at /: a template is {\"root\": node}";
        return nullptr;
    }
    auto asset = std::make_shared<TemplateAsset>();
    asset->name = name;
    asset->file = file;
    asset->root = document["root"];
    // One unseen build proves the template sound before any instance is needed.
    Scene& scene = engine.scene();
    // A template first met while a scene is loading is checked in the middle of that load, so this
    // pair can nest inside the loader's.
    scene.beginBulkCreate();
    Node* holder = scene.createNode("__checking__");
    holder->setActive(false);
    Builder builder(scene, file.string());
    bool ok = true;
    try {
        Node* made = builder.buildNode(asset->root, holder, nullptr, "/root");
        builder.rebaseFrom(0, made);
        builder.resolve();
    } catch (const LoadFault& fault) {
        error = describe(file.string(), fault);
        ok = false;
    }
    scene.destroyImmediately(holder);
    scene.endBulkCreate();
    return ok ? asset : nullptr;
}

// The loader holds the engine by reference and must not run after the engine is gone.
void registerTemplateAssets(Engine& engine) {
    engine.assets().registerKind(
        "template", [&engine](AssetLibrary& library, const std::string& name, std::string& error)
                        -> std::shared_ptr<const void> {
            // The name may contain folders: "props/crate" becomes templates/props/crate.json below
            // the library's root.
            const auto file = library.root() / "templates" / (name + ".json");
            // With an error code, exists returns false instead of throwing, so a failed lookup is
            // also reported as a missing template.
            std::error_code missing;
            if (!std::filesystem::exists(file, missing)) {
                error = "no template '" + name + "' (" + file.string() + ")";
                return nullptr;
            }
            std::string text;
            if (std::string fault = readDataFile(file, text); !fault.empty()) {
                error = file.string() + ": " + fault;
                return nullptr;
            }
            // The conversion to const void keeps the original deleter, so the asset is still
            // destroyed as a TemplateAsset.
            return readTemplateText(engine, name, file, text, error);
        });
}

} // namespace tt
