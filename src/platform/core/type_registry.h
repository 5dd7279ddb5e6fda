/*
 * Maps scene-file type names to factories for default-constructed components. TT_COMPONENT gives a
 * class one name that serves both as its key here and as its typeName(), which template overrides
 * compare against.
 */
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"

// Gives a component class its scene-file type name.
#define TT_COMPONENT(Name)                                 \
public:                                                    \
    static constexpr const char* kTypeName = #Name;        \
    const char* typeName() const override { return kTypeName; }

namespace tt {

class TypeRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    template <class T>
    void add() {
        // Adding another class under the same name replaces the earlier factory.
        factories_[T::kTypeName] = [] { return std::make_unique<T>(); };
    }
    // Null for an unregistered name, which the scene loader reports as an unknown type.
    std::unique_ptr<Component> create(std::string_view name) const {
        auto it = factories_.find(std::string(name));
        return it == factories_.end() ? nullptr : it->second();
    }
    bool has(std::string_view name) const { return factories_.count(std::string(name)) != 0; }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (auto& [name, f] : factories_) out.push_back(name);
        return out;
    }

private:
    std::map<std::string, Factory> factories_;
};

} // namespace tt
