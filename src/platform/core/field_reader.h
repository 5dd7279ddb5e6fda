#pragma once
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/fields.h"

namespace tt {

class Engine;
class Node;

// A fault found while reading a data file: where (a JSON pointer) and what.
struct LoadFault {
    std::string where;
    std::string what;
};

// A JSON number as a float; throws when it is not a number (`notNumber` says what was wanted)
// or lies outside the float range, where it would turn into an infinity.
float readFiniteFloat(const nlohmann::json& j, const std::string& where, const char* notNumber);

// References name nodes by path; they are filled in once the whole load exists.
class ReferenceResolver {
public:
    void addNode(Node* base, std::string path, std::string where, Ref<Node>* slot);
    void addComponent(Node* base, std::string path, std::string where, ComponentBinding binding);
    std::size_t size() const { return entries_.size(); }
    // References read inside a template resolve against its instance, known once it is built.
    void rebaseFrom(std::size_t first, Node* base);
    void resolveAll();  // throws LoadFault

private:
    struct Entry {
        Node* base;
        std::string path;
        std::string where;
        Ref<Node>* nodeSlot = nullptr;
        ComponentBinding binding{};
    };
    std::vector<Entry> entries_;
};

// Sets a component's fields from a JSON object (or one array element), recording which keys
// it used so that the caller can refuse the rest.
class JsonFieldReader : public FieldVisitor {
public:
    JsonFieldReader(Engine& engine, ReferenceResolver& refs, const nlohmann::json* object, Node* refRoot,
                    std::string where, std::set<std::string>* consumed);
    // Element mode: one value, whatever the name.
    static JsonFieldReader element(Engine& engine, ReferenceResolver& refs, const nlohmann::json& value,
                                   Node* refRoot, std::string where);

    void field(const char* name, bool& value) override;
    void field(const char* name, int& value) override;
    void field(const char* name, float& value) override;
    void field(const char* name, std::string& value) override;
    void field(const char* name, Vec2& value) override;
    void field(const char* name, Vec3& value) override;
    void field(const char* name, Vec4& value) override;
    void field(const char* name, Rect& value) override;
    void field(const char* name, Ref<Node>& value) override;
    void componentField(const char* name, ComponentBinding binding) override;
    void assetField(const char* name, AssetBinding binding) override;
    void arrayField(const char* name, ArrayBinding binding) override;
    void objectField(const char* name, std::function<void(FieldVisitor&)> describe) override;
    using FieldVisitor::field;

private:
    const nlohmann::json* valueFor(const char* name, std::string& where);
    void readFloats(const char* name, float* out, std::size_t count, std::size_t minCount);

    Engine* engine_;
    ReferenceResolver* refs_;
    const nlohmann::json* object_;
    const nlohmann::json* single_ = nullptr;
    Node* refRoot_;
    std::string where_;
    std::set<std::string>* consumed_;
};

} // namespace tt
