/*
 * Loads meshes by name and reads their JSON form, which holds either raw vertex arrays or a list
 * of placed shapes. The JSON readers throw errors that begin with a location in the document, and
 * parseMeshJson turns these into a null result with a message. Arrays are validated and completed
 * with normals and tangents, while parts are built from recipes, moved into place and appended to
 * one mesh. The registered loader looks for a compact binary file first, then a JSON file, then a
 * built-in shape of that name.
 */
#include "platform/render/mesh_file.h"

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <set>
#include <stdexcept>

#include "platform/core/asset_library.h"
#include "platform/render/mesh_binary.h"
#include "platform/render/mesh_combine.h"
#include "platform/render/mesh_recipes.h"
#include "platform/render/recipe_json.h"

namespace tt {

namespace {

using json = nlohmann::json;

// Flat number lists, N numbers per vertex.
template <int N>
std::vector<glm::vec<N, float>> readVectors(const json& doc, const char* key) {
    std::vector<glm::vec<N, float>> out;
    auto it = doc.find(key);
    // A missing key gives an empty array, which is how a mesh says it lacks an attribute.
    if (it == doc.end()) return out;
    const std::string at = std::string("/") + key;
    if (!it->is_array() || it->size() % N != 0)
        throw std::runtime_error(at + ": expects a flat list of numbers, " + std::to_string(N) + " per vertex");
    out.resize(it->size() / N);
    for (std::size_t i = 0; i < it->size(); ++i) {
        if (!(*it)[i].is_number()) throw std::runtime_error(at + "/" + std::to_string(i) + ": expects a number");
        // Splits the flat position into vertex and component: with N = 3, entry 7 is component 1
        // of vertex 2.
        out[i / N][static_cast<int>(i % N)] = (*it)[i].get<float>();
    }
    return out;
}

std::vector<std::vector<std::uint32_t>> readSubMeshes(const json& doc) {
    auto it = doc.find("subMeshes");
    // Unlike the vertex attributes, this key is required.
    if (it == doc.end() || !it->is_array()) throw std::runtime_error("/subMeshes: expects a list of index lists");
    std::vector<std::vector<std::uint32_t>> out;
    for (std::size_t s = 0; s < it->size(); ++s) {
        const json& list = (*it)[s];
        const std::string at = "/subMeshes/" + std::to_string(s);
        if (!list.is_array()) throw std::runtime_error(at + ": expects a list of vertex indices");
        auto& indices = out.emplace_back();
        for (std::size_t i = 0; i < list.size(); ++i) {
            // Negative and fractional numbers fail this test. Whether the vertex exists is checked
            // later by validate(), which knows the number of positions.
            if (!list[i].is_number_unsigned()) throw std::runtime_error(at + "/" + std::to_string(i) + ": expects a vertex index");
            indices.push_back(list[i].get<std::uint32_t>());
        }
    }
    return out;
}

std::shared_ptr<Mesh> readArrays(const json& doc) {
    // Unknown keys are refused so that a misspelled attribute is reported and not taken for a
    // missing one.
    static const std::set<std::string> known = {"positions", "normals", "tangents", "uv0", "uv1", "colours", "subMeshes"};
    for (auto& [key, value] : doc.items())
        if (!known.count(key)) throw std::runtime_error("/" + key + ": unknown key");
    auto mesh = std::make_shared<Mesh>();
    mesh->positions = readVectors<3>(doc, "positions");
    mesh->normals = readVectors<3>(doc, "normals");
    mesh->tangents = readVectors<4>(doc, "tangents");
    mesh->uv0 = readVectors<2>(doc, "uv0");
    mesh->uv1 = readVectors<2>(doc, "uv1");
    mesh->colours = readVectors<4>(doc, "colours");
    mesh->subMeshes = readSubMeshes(doc);
    // These faults concern the mesh as a whole, so the text starts with a colon in place of a
    // location; parseMeshJson relies on that. The check must precede the recalculation, which
    // trusts the indices.
    if (auto fault = mesh->validate(); !fault.empty()) throw std::runtime_error(": " + fault);
    // Normals first, because the tangents are built from them.
    if (mesh->normals.empty()) mesh->recalculateNormals();
    if (mesh->tangents.empty()) mesh->recalculateTangents();
    return mesh;
}

// The fallback is only for a missing key. One that is present but malformed is an error.
Vec3 readVec3(const json& part, const char* key, Vec3 fallback, const std::string& at) {
    auto it = part.find(key);
    if (it == part.end()) return fallback;
    if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() || !(*it)[2].is_number())
        throw std::runtime_error(at + "/" + key + ": expects 3 numbers");
    return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
}

// Appends one placed part to `mesh`, into its sub-mesh.
void addPart(Mesh& mesh, const json& part, const std::string& at) {
    if (!part.is_object()) throw std::runtime_error(at + ": expects an object");
    ShapeRecipe recipe;
    // Starts with the keys handled in this function. readRecipeKeys has to add the ones it takes,
    // "shape" among them, or the check after it would refuse them as unknown.
    std::set<std::string> used = {"position", "rotation", "scale", "subMesh"};
    try {
        readRecipeKeys(part, recipe, used);
    } catch (const std::runtime_error& e) {
        // Puts the part's own location in front, so the message leads to the right entry in the
        // list.
        throw std::runtime_error(at + e.what());
    }
    for (auto& [key, value] : part.items())
        if (!used.count(key)) throw std::runtime_error(at + "/" + key + ": unknown key");
    if (recipe.shape.empty()) throw std::runtime_error(at + ": needs a \"shape\"");
    int subMesh = 0;
    if (auto it = part.find("subMesh"); it != part.end()) {
        // The limit also bounds the resize further down, to 64 sub-meshes at most.
        if (!it->is_number_unsigned() || it->get<int>() > 63) throw std::runtime_error(at + "/subMesh: expects 0..63");
        subMesh = it->get<int>();
    }
    std::string error;
    auto shape = buildMesh(recipe, error);
    if (!shape) throw std::runtime_error(at + ": " + error);
    // A part that gives no placement stays at the origin, unturned and at its own size.
    const Mat4 place = composeMatrix(readVec3(part, "position", Vec3(0.0f), at),
                                     quatFromEulerDegrees(readVec3(part, "rotation", Vec3(0.0f), at)),
                                     readVec3(part, "scale", Vec3(1.0f), at));
    // Merging a single instance serves to apply the placement, so positions, normals and tangents
    // are transformed by the same rules as in any other merge. Only the shape's sub-mesh 0
    // contributes triangles.
    auto placed = combineMeshes({MeshInstance{shape, 0, place}});
    // Taken before the append, since the part's indices count from its own first vertex. If the
    // mesh already holds 24 vertices, the part's index 0 becomes 24.
    const auto base = static_cast<std::uint32_t>(mesh.positions.size());
    const auto append = [](auto& to, const auto& from) { to.insert(to.end(), from.begin(), from.end()); };
    append(mesh.positions, placed->positions);
    append(mesh.normals, placed->normals);
    append(mesh.tangents, placed->tangents);
    append(mesh.uv0, placed->uv0);
    append(mesh.colours, placed->colours);
    // Grows the list only when needed, so parts can share a sub-mesh. Numbers that are skipped
    // leave empty sub-meshes: a first part in sub-mesh 2 also creates 0 and 1.
    if (mesh.subMeshes.size() <= static_cast<std::size_t>(subMesh)) mesh.subMeshes.resize(static_cast<std::size_t>(subMesh) + 1);
    for (auto index : placed->subMeshes.front()) mesh.subMeshes[static_cast<std::size_t>(subMesh)].push_back(base + index);
}

std::shared_ptr<Mesh> readParts(const json& doc) {
    for (auto& [key, value] : doc.items())
        if (key != "parts") throw std::runtime_error("/" + key + ": unknown key (a mesh file has either parts or arrays)");
    // Reading a key from a const document requires it to be there, so callers check for "parts"
    // first, as parseMeshJson does.
    const json& parts = doc["parts"];
    if (!parts.is_array() || parts.empty()) throw std::runtime_error("/parts: expects a list of shapes");
    auto mesh = std::make_shared<Mesh>();
    // Vertices follow the order of the list, and so do the triangles within a sub-mesh.
    for (std::size_t i = 0; i < parts.size(); ++i) addPart(*mesh, parts[i], "/parts/" + std::to_string(i));
    return mesh;
}

} // namespace

std::shared_ptr<Mesh> parseMeshJson(const json& document, const std::string& name, std::string& error) {
    try {
        if (!document.is_object()) throw std::runtime_error(": expects an object");
        // The mere presence of "parts" selects the form, and each reader then refuses the other's
        // keys, so the two can't be mixed in one file.
        auto mesh = document.contains("parts") ? readParts(document) : readArrays(document);
        mesh->name = name;
        return mesh;
    } catch (const std::runtime_error& e) {
        error = std::string("at ") + e.what();
        // A fault without a location would read "at : expects an object", so those first four
        // characters are cut off.
        if (error.rfind("at :", 0) == 0) error = error.substr(4);
        return nullptr;
    }
}

void registerMeshAssetKind(AssetLibrary& library) {
    library.registerKind(
        "mesh", [](AssetLibrary& lib, const std::string& name, std::string& error) -> std::shared_ptr<const void> {
            // The generator's compact file first: read whole, copied once into the arrays.
            if (const auto compact = lib.root() / "meshes" / (name + ".mesh"); std::filesystem::exists(compact)) {
                std::ifstream in(compact, std::ios::binary | std::ios::ate);
                // The file was opened at its end, so the position is its size. A failed open gives
                // -1, which becomes an empty buffer, and the read below then reports the failure.
                std::vector<char> bytes(static_cast<std::size_t>(std::max<std::streamoff>(0, in.tellg())));
                in.seekg(0);
                if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
                    error = "cannot read " + compact.string();
                    return nullptr;
                }
                // Once a compact file exists its result is final: a damaged one is an error and
                // doesn't fall back to the JSON file.
                auto mesh = readBinaryMesh(bytes, name, error);
                if (!mesh) error = compact.string() + ": " + error;
                return mesh;
            }
            const auto file = lib.root() / "meshes" / (name + ".json");
            if (!std::filesystem::exists(file)) {
                // Shape names are tried only when neither file exists, so a file can replace a
                // built-in shape of the same name. The recipe sets nothing but the name and leaves
                // its other settings at their defaults.
                if (isRecipeShape(name)) return buildMesh(ShapeRecipe{name}, error);
                error = "no mesh '" + name + "' (" + file.string() + ") and no shape of that name";
                return nullptr;
            }
            std::ifstream in(file);
            json doc;
            try {
                doc = json::parse(in);
            } catch (const json::parse_error& e) {
                error = file.string() + ": not valid JSON: " + e.what();
                return nullptr;
            }
            std::string fault;
            auto mesh = parseMeshJson(doc, name, fault);
            if (!mesh) error = file.string() + ": " + fault;
            return mesh;
        });
}

} // namespace tt
