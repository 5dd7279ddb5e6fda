/*
 * Turns a JSON object of settings into a Material, and registers the loader that finds such
 * objects by name under the library's root. Small readers check one value each and throw a Fault
 * that starts with the value's JSON location. parseMaterialJson is the one place that catches it,
 * handing callers a null pointer and an error text instead. The loader then puts the file path in
 * front of that text.
 */
#include "platform/render/material.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/core/asset_library.h"
#include "platform/core/data_file.h"

namespace tt {

namespace {

using json = nlohmann::json;

// A type of its own lets parseMaterialJson catch just the faults raised by these readers; any
// other kind of exception passes through it.
struct Fault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

float number(const json& v, const std::string& key, float lo, float hi) {
    if (!v.is_number()) throw Fault("/" + key + ": expects a number");
    const float x = v.get<float>();
    // Both ends of the range are allowed. A roughness of 2 ends up as "at /roughness: expects a
    // number from 0 to 1".
    if (x < lo || x > hi) {
        std::ostringstream range;
        range << "/" << key << ": expects a number from " << lo << " to " << hi;
        throw Fault(range.str());
    }
    return x;
}

bool flag(const json& v, const std::string& key) {
    if (!v.is_boolean()) throw Fault("/" + key + ": expects true or false");
    return v.get<bool>();
}

template <int N>
glm::vec<N, float> numbers(const json& v, const std::string& key) {
    // The length must match exactly, so neither missing nor surplus numbers are quietly accepted.
    if (!v.is_array() || v.size() != static_cast<std::size_t>(N))
        throw Fault("/" + key + ": expects " + std::to_string(N) + " numbers");
    glm::vec<N, float> out;
    for (int i = 0; i < N; ++i) {
        const json& e = v[static_cast<std::size_t>(i)];
        if (!e.is_number()) throw Fault("/" + key + "/" + std::to_string(i) + ": expects a number");
        out[i] = e.get<float>();
    }
    return out;
}

// A colour may leave out its alpha.
Vec4 colour(const json& v, const std::string& key) {
    // Three numbers get an alpha of 1. Everything else falls to the four-number reader, whose
    // message therefore asks for 4.
    if (v.is_array() && v.size() == 3) return Vec4(numbers<3>(v, key), 1.0f);
    return numbers<4>(v, key);
}

// Handles one key at a time, so settings left out of the document keep the defaults from Material.
// An unknown key is a fault, which brings misspelled settings to light. A new setting needs its
// own branch here.
void readKey(Material& m, const std::string& key, const json& v, AssetLibrary& library) {
    if (key == "colour") m.colour = colour(v, key);
    else if (key == "texture") {
        if (!v.is_string()) throw Fault("/texture: expects a texture name");
        std::string error;
        m.textureName = v.get<std::string>();
        // A texture that can't be fetched fails the whole material, with the library's reason as
        // part of the message.
        m.texture = library.get<TextureAsset>(m.textureName, &error);
        if (!m.texture) throw Fault("/texture: " + error);
    } else if (key == "tiling") m.tiling = numbers<2>(v, key);
    else if (key == "offset") m.offset = numbers<2>(v, key);
    else if (key == "roughness") m.roughness = number(v, key, 0.0f, 1.0f);
    else if (key == "specular") m.specular = number(v, key, 0.0f, 4.0f);
    else if (key == "emissive") m.emissive = numbers<3>(v, key);
    else if (key == "vertexColours") m.vertexColours = flag(v, key);
    else if (key == "transparent") m.transparent = flag(v, key);
    else if (key == "doubleSided") m.doubleSided = flag(v, key);
    else if (key == "unlit") m.unlit = flag(v, key);
    else if (key == "ripple") m.ripple = number(v, key, 0.0f, 1.0f);
    else throw Fault("/" + key + ": unknown key");
}

} // namespace

std::shared_ptr<Material> parseMaterialJson(const json& document, const std::string& name, AssetLibrary& library,
                                            std::string& error) {
    if (!document.is_object()) {
        error = "expects an object of material settings";
        return nullptr;
    }
    auto material = std::make_shared<Material>();
    material->name = name;
    try {
        // A fault stops at the first bad key and drops the partly filled material, so the caller
        // gets a complete one or null.
        for (auto& [key, value] : document.items()) readKey(*material, key, value, library);
    } catch (const Fault& f) {
        error = std::string("at ") + f.what();
        return nullptr;
    }
    return material;
}

void registerMaterialAssetKind(AssetLibrary& library) {
    // The loader fetches through the library passed to it at load time, so nothing of the
    // registering call is captured.
    library.registerKind(
        "material", [](AssetLibrary& lib, const std::string& name, std::string& error) -> std::shared_ptr<const void> {
            const auto file = lib.root() / "materials" / (name + ".json");
            if (!std::filesystem::exists(file)) {
                error = "no material '" + name + "' (" + file.string() + ")";
                return nullptr;
            }
            json doc;
            // An empty string from readDataJson means the document was read.
            if (std::string fault = readDataJson(file, doc); !fault.empty()) {
                error = file.string() + ": " + fault;
                return nullptr;
            }
            std::string fault;
            auto material = parseMaterialJson(doc, name, lib, fault);
            if (!material) error = file.string() + ": " + fault;
            return material;
        });
}

} // namespace tt
