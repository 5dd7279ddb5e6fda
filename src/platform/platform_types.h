#pragma once

namespace tt {
class TypeRegistry;
class Engine;

// Every engine component type, by the name scene files use.
void registerPlatformTypes(TypeRegistry& registry);
// Asset kinds and engine systems (canvas input, animation) that every engine needs.
void installPlatformSystems(Engine& engine);
} // namespace tt
