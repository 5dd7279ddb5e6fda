/*
 * Reads shape recipe keys from a JSON object into a ShapeRecipe. Absent keys leave the recipe's
 * value alone, and a value of the wrong type throws an error that starts with its JSON path.
 * Number ranges are not looked at here; buildMesh() checks those.
 */
#include "platform/render/recipe_json.h"

#include <stdexcept>

namespace tt {

namespace {

using json = nlohmann::json;

float number(const json& v, const std::string& key) {
    if (!v.is_number()) throw std::runtime_error("/" + key + ": expects a number");
    return v.get<float>();
}

int whole(const json& v, const std::string& key) {
    // A number written as 24.0 is refused too, since JSON parsing stores it as a float.
    if (!v.is_number_integer()) throw std::runtime_error("/" + key + ": expects a whole number");
    return v.get<int>();
}

template <int N>
glm::vec<N, float> vector(const json& v, const std::string& key) {
    if (!v.is_array() || v.size() != N) throw std::runtime_error("/" + key + ": expects " + std::to_string(N) + " numbers");
    glm::vec<N, float> out;
    // The index joins the path, so a bad second entry of size is reported at /size/1.
    for (int i = 0; i < N; ++i) out[i] = number(v[static_cast<std::size_t>(i)], key + "/" + std::to_string(i));
    return out;
}

} // namespace

// When this throws, `r` keeps the keys read before the fault.
void readRecipeKeys(const json& o, ShapeRecipe& r, std::set<std::string>& used) {
    const auto take = [&](const char* key) -> const json* {
        auto it = o.find(key);
        if (it == o.end()) return nullptr;
        // Noted before the value is checked, so `used` lists keys present, not keys accepted.
        used.insert(key);
        return &*it;
    };
    if (auto* v = take("shape")) {
        if (!v->is_string()) throw std::runtime_error("/shape: expects a shape name");
        r.shape = v->get<std::string>();
        if (!isRecipeShape(r.shape)) throw std::runtime_error("/shape: unknown shape '" + r.shape + "'");
    }
    if (auto* v = take("size")) r.size = vector<3>(*v, "size");
    if (auto* v = take("radius")) r.radius = number(*v, "radius");
    if (auto* v = take("height")) r.height = number(*v, "height");
    if (auto* v = take("tubeRadius")) r.tubeRadius = number(*v, "tubeRadius");
    if (auto* v = take("segments")) r.segments = whole(*v, "segments");
    if (auto* v = take("rings")) r.rings = whole(*v, "rings");
    if (auto* v = take("axis")) r.axis = whole(*v, "axis");
    if (auto* v = take("colour")) r.colour = vector<4>(*v, "colour");
    if (auto* v = take("seed")) r.seed = whole(*v, "seed");
    if (auto* v = take("frequency")) r.frequency = number(*v, "frequency");
    if (auto* v = take("heights")) {
        if (!v->is_array()) throw std::runtime_error("/heights: expects a list of numbers");
        // The list replaces earlier heights instead of adding to them.
        r.heights.clear();
        for (std::size_t i = 0; i < v->size(); ++i) r.heights.push_back(number((*v)[i], "heights/" + std::to_string(i)));
    }
}

} // namespace tt
