/*
 * Declares the single entry point for registering the ride's behaviours.
 */
#pragma once

namespace tt {
class TypeRegistry;
void registerRideTypes(TypeRegistry& registry);
} // namespace tt
