#pragma once
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/render/mesh_recipes.h"

namespace tt {

// Reads the recipe keys of a JSON object ("shape", "size", "radius", ...) into `recipe`,
// adding each key it used to `used`. Throws std::runtime_error naming the key on a bad value.
void readRecipeKeys(const nlohmann::json& object, ShapeRecipe& recipe, std::set<std::string>& used);

} // namespace tt
