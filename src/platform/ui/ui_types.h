#pragma once

namespace tt {
class TypeRegistry;
class Engine;

// Canvas widgets and screen-space elements, by the names scene files use.
void registerUiTypes(TypeRegistry& registry);
// The canvas input system.
void installUiSystems(Engine& engine);
} // namespace tt
