#pragma once

namespace tt {
class TypeRegistry;
// The menu scene's behaviours, by the names scene files use.
void registerFrontendTypes(TypeRegistry& registry);
} // namespace tt
