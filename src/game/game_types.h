#pragma once

namespace tt {
class TypeRegistry;
// Every game behaviour, by the name scene files use.
void registerGameTypes(TypeRegistry& registry);
} // namespace tt
