/*
 * Declares the HUD's registration call; the forward declaration spares includers the registry
 * header.
 */
#pragma once

namespace tt {
class TypeRegistry;
void registerHudTypes(TypeRegistry& registry);
} // namespace tt
