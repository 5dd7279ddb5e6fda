#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace tt {

class Node;
class Component;

// A named asset of a kind the asset library knows ("template", "clip", "mesh", "material",
// "texture", "animation", ...). T names its kind with a static `assetKind`.
template <class T>
struct AssetRef {
    std::string name;
    std::shared_ptr<const T> asset;
    const T* get() const { return asset.get(); }
    const T* operator->() const { return asset.get(); }
    explicit operator bool() const { return asset != nullptr; }
};

// How a reference to a component is filled in once the whole load exists.
struct ComponentBinding {
    const char* expectedType;                   // for messages
    std::function<bool(Component*)> assign;      // false when the component is of the wrong type
    std::function<Component*()> current;
};

struct AssetBinding {
    const char* kind;
    std::string* name;
    std::function<void(std::shared_ptr<const void>)> assign;
};

class FieldVisitor;

// An array field: the visitor sizes it, then visits each element as a field of its own.
struct ArrayBinding {
    std::function<std::size_t()> size;
    std::function<void(std::size_t)> resize;
    std::function<void(FieldVisitor&, std::size_t, const char*)> visitElement;
};

// Behaviours declare their scene fields once, by calling field() for each; the scene loader,
// the template override writer and the report writer are visitors.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    virtual void field(const char* name, bool& value) = 0;
    virtual void field(const char* name, int& value) = 0;
    virtual void field(const char* name, float& value) = 0;
    virtual void field(const char* name, std::string& value) = 0;
    virtual void field(const char* name, Vec2& value) = 0;
    virtual void field(const char* name, Vec3& value) = 0;
    virtual void field(const char* name, Vec4& value) = 0;  // colours: r, g, b, a
    virtual void field(const char* name, Rect& value) = 0;
    virtual void field(const char* name, Ref<Node>& value) = 0;
    virtual void componentField(const char* name, ComponentBinding binding) = 0;
    virtual void assetField(const char* name, AssetBinding binding) = 0;
    virtual void arrayField(const char* name, ArrayBinding binding) = 0;
    // A nested record (a struct with its own describeFields), e.g. one button action. A visitor
    // that does not override this skips such fields.
    virtual void objectField(const char* /*name*/, std::function<void(FieldVisitor&)> /*describe*/) {}

    // Enumerations are stored as their number.
    template <class E>
        requires std::is_enum_v<E>
    void field(const char* name, E& value) {
        int number = static_cast<int>(value);
        field(name, number);
        value = static_cast<E>(number);
    }

    template <class T>
        requires std::is_base_of_v<Component, T>
    void field(const char* name, Ref<T>& ref) {
        componentField(name, ComponentBinding{
                                 T::kTypeName,
                                 [&ref](Component* c) {
                                     if (!c) { ref.reset(); return true; }
                                     T* typed = dynamic_cast<T*>(c);
                                     if (!typed) return false;
                                     ref.reset(typed);
                                     return true;
                                 },
                                 [&ref]() -> Component* { return ref.get(); }});
    }

    template <class T>
    void field(const char* name, AssetRef<T>& ref) {
        assetField(name, AssetBinding{T::assetKind, &ref.name, [&ref](std::shared_ptr<const void> p) {
                                          ref.asset = std::static_pointer_cast<const T>(p);
                                      }});
    }

    template <class T>
        requires(!std::is_base_of_v<Component, T> && requires(T& t, FieldVisitor& v) { t.describeFields(v); })
    void field(const char* name, T& record) {
        objectField(name, [&record](FieldVisitor& v) { record.describeFields(v); });
    }

    template <class T>
    void field(const char* name, std::vector<T>& values) {
        arrayField(name, ArrayBinding{[&values] { return values.size(); },
                                      [&values](std::size_t n) { values.resize(n); },
                                      [&values](FieldVisitor& v, std::size_t i, const char* elementName) {
                                          v.field(elementName, values[i]);
                                      }});
    }
};

// Public handlers of a component, by name, for button bindings in scene files.
class HandlerTable {
public:
    void add(std::string name, std::function<void()> handler) {
        entries_.push_back({std::move(name), std::move(handler)});
    }
    const std::function<void()>* find(const std::string& name) const {
        for (auto& e : entries_)
            if (e.name == name) return &e.handler;
        return nullptr;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (auto& e : entries_) out.push_back(e.name);
        return out;
    }

private:
    struct Entry {
        std::string name;
        std::function<void()> handler;
    };
    std::vector<Entry> entries_;
};

} // namespace tt
