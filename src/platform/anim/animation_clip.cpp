/*
 * Loads animation clips from JSON and samples their tracks. The registered loader finds the file,
 * has it parsed and turns parse exceptions into an error text that starts with the file's path.
 * parseClip() checks the document's shape and the key order, and sampleTrack() depends on that
 * order for its binary search. Position and rotation are optional in each key, so a track can
 * drive just one of them.
 */
#include "platform/anim/animation_clip.h"

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/data_file.h"
#include "platform/core/engine.h"

namespace tt {

SampledPose sampleTrack(const AnimationTrack& track, float time) {
    SampledPose out;
    const auto& keys = track.keys;
    // A track without keys yields neither part, and applyPose() then leaves the node as it is.
    if (keys.empty()) return out;
    // Finds the first key strictly later than time. With keys at 0, 1 and 2, time 1 picks a = 1
    // and b = 2 with u = 0. Two keys at the same time make a jump: from that time on the second
    // one is a.
    auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](float t, const AnimationKey& k) { return t < k.time; });
    const AnimationKey& b = after == keys.end() ? keys.back() : *after;
    // Outside the keys a and b are the same end key, so span is 0 and u stays 0, which holds that
    // key's pose.
    const AnimationKey& a = after == keys.begin() ? keys.front() : *(after - 1);
    const float span = b.time - a.time;
    const float u = span > 0.0f ? std::clamp((time - a.time) / span, 0.0f, 1.0f) : 0.0f;
    // Only the two neighbouring keys count. With positions at 0 and 2 and a rotation-only key at
    // 1, the position holds the first value until 1 and then jumps to the last.
    if (a.position && b.position) out.position = glm::mix(*a.position, *b.position, u);
    else out.position = a.position ? a.position : b.position;
    if (a.rotation && b.rotation) out.rotation = glm::slerp(*a.rotation, *b.rotation, u);
    else out.rotation = a.rotation ? a.rotation : b.rotation;
    return out;
}

namespace {

using nlohmann::json;

// An absent member is allowed and gives nullopt; one that is present but malformed throws, with
// its place in the document.
std::optional<Vec3> readOptionalVec3(const json& key, const char* name, const std::string& where) {
    auto it = key.find(name);
    if (it == key.end()) return std::nullopt;
    if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
        !(*it)[2].is_number())
        throw std::runtime_error(where + "/" + name + ": expects [x, y, z]");
    return Vec3((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>());
}

std::shared_ptr<AnimationClip> parseClip(const json& doc, const std::string& name) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    if (!doc.is_object() || !doc.contains("tracks") || !doc["tracks"].is_array())
        throw std::runtime_error("/: expects {\"length\": seconds, \"tracks\": [...]}");
    // The default covers only a missing length; one of the wrong type makes value() throw, which
    // the loader reports.
    clip->length = doc.value("length", 1.0f);
    if (!(clip->length > 0.0f)) throw std::runtime_error("/length: must be above 0");
    const json& tracks = doc["tracks"];
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const std::string where = "/tracks/" + std::to_string(i);
        const json& t = tracks[i];
        if (!t.is_object() || !t.contains("keys") || !t["keys"].is_array())
            throw std::runtime_error(where + ": a track needs \"keys\"");
        AnimationTrack track;
        track.path = t.value("path", std::string());
        float last = -1.0f;
        for (std::size_t k = 0; k < t["keys"].size(); ++k) {
            const json& key = t["keys"][k];
            const std::string at = where + "/keys/" + std::to_string(k);
            if (!key.is_object() || !key.contains("t") || !key["t"].is_number())
                throw std::runtime_error(at + ": a key needs a time \"t\"");
            AnimationKey out;
            out.time = key["t"].get<float>();
            // Equal times pass, as in 0, 0.5, 0.5, but 0, 0.5, 0.4 fails at keys/2/t, because
            // sampleTrack() needs sorted keys.
            if (out.time < last) throw std::runtime_error(at + "/t: key times must not go down");
            last = out.time;
            out.position = readOptionalVec3(key, "position", at);
            // Converted once at load, so that sampling can slerp between quaternions.
            if (auto e = readOptionalVec3(key, "rotation", at)) out.rotation = quatFromEulerDegrees(*e);
            track.keys.push_back(out);
        }
        clip->tracks.push_back(std::move(track));
    }
    return clip;
}

}  // namespace

void registerAnimationAssetKind(Engine& engine) {
    engine.assets().registerKind(
        "animation",
        [](AssetLibrary& library, const std::string& name, std::string& error) -> std::shared_ptr<const void> {
            // The name may hold subfolders: "doors/open" reads animations/doors/open.json.
            const auto file = library.root() / "animations" / (name + ".json");
            if (!std::filesystem::exists(file)) {
                error = "no animation '" + name + "' (" + file.string() + ")";
                return nullptr;
            }
            json doc;
            if (std::string fault = readDataJson(file, doc); !fault.empty()) {
                error = file.string() + ": " + fault;
                return nullptr;
            }
            try {
                return parseClip(doc, name);
            } catch (const std::exception& e) {
                // The exception text starts with a place in the document, giving for example
                // "FILE: at /length: must be above 0".
                error = file.string() + ": at " + e.what();
            }
            return nullptr;
        });
}

} // namespace tt
