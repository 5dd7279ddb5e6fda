/*
 * Declares the one call that adds the scenery components to a TypeRegistry.
 */
#pragma once

namespace tt {
class TypeRegistry;
void registerSceneryTypes(TypeRegistry& registry);
} // namespace tt
