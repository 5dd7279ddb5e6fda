/*
 * Records, replays and stores the poses of a rig as samples at a fixed interval. visibleParts()
 * fixes the list of parts, sample() adds one row of poses in that order, and poseAt() blends
 * between two rows. toText() and fromText() write and read the same line format. The rule behind
 * all of it is that each row has exactly one pose per part, so parts must not change once sampling
 * has begun.
 */
#include "ride/ghost_track.h"

#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "platform/core/node.h"
#include "platform/render/mesh_renderer.h"

namespace tt {

namespace {
// Walks depth first and lists a node before its children. A node without a mesh is left out, but
// its children are still searched.
void collect(Node& node, const std::string& path, std::vector<std::string>& out) {
    for (auto& child : node.children()) {
        const std::string below = path.empty() ? child->name() : path + "/" + child->name();
        if (child->get<MeshRenderer>()) out.push_back(below);
        collect(*child, below, out);
    }
}
}  // namespace

// The container always comes first, with or without a mesh of its own; ghostRider::position()
// relies on that index.
std::vector<std::string> GhostTrack::visibleParts(Node& container) {
    std::vector<std::string> parts{""};
    collect(container, "", parts);
    return parts;
}

void GhostTrack::sample(Node& container) {
    std::vector<Pose> poses(parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i) {
        Node* part = parts[i].empty() ? &container : container.find(parts[i]);
        if (part) poses[i] = part->worldPose();
        else if (!samples.empty()) poses[i] = samples.back()[i];
        else poses[i] = container.worldPose();
    }
    samples.push_back(std::move(poses));
}

Pose GhostTrack::poseAt(std::size_t part, float seconds) const {
    // An empty track has no pose to return, so callers must make sure there is at least one
    // sample.
    assert(!samples.empty() && part < parts.size());
    // Times before the start are clamped to zero, which also keeps the conversion to an unsigned
    // index valid.
    const float at = std::fmax(seconds, 0.0f) / kInterval;
    const auto k = static_cast<std::size_t>(std::floor(at));
    if (k + 1 >= samples.size()) return samples.back()[part];
    // At 0.25 seconds the position is 2.5 intervals, so k is 2, f is 0.5 and the result lies
    // halfway between samples 2 and 3.
    const float f = at - static_cast<float>(k);
    const Pose& a = samples[k][part];
    const Pose& b = samples[k + 1][part];
    return {a.position + (b.position - a.position) * f, glm::slerp(a.rotation, b.rotation, f)};
}

// "# ghost ..." header, then one "part PATH" line per part, then one line of seven numbers per part
// and sample: x y z and the rotation's w x y z.
std::string GhostTrack::toText(const std::string& headerLine) const {
    // The header must be a single line that starts with '#'; fromText() would otherwise take it
    // for a bad sample.
    std::string text = headerLine + "\n";
    for (const std::string& part : parts) text += "part " + part + "\n";
    char number[96];
    for (const auto& poses : samples) {
        text += "sample";
        for (const Pose& p : poses) {
            std::snprintf(number, sizeof number, " %.4f %.4f %.4f %.5f %.5f %.5f %.5f", p.position.x, p.position.y,
                          p.position.z, p.rotation.w, p.rotation.x, p.rotation.y, p.rotation.z);
            text += number;
        }
        text += "\n";
    }
    return text;
}

// Strict on purpose of the row rule: the first line that does not fit ends the reading, with its
// number in the fault text, and no partial track is returned.
std::optional<GhostTrack> GhostTrack::fromText(const std::string& text, std::string& fault) {
    GhostTrack track;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        // The container is written as "part " with nothing after it; the bare word is accepted
        // too, in case the trailing space was lost.
        if (line.rfind("part ", 0) == 0 || line == "part") {
            // Rows already read were sized by the parts known then, so a later part would have no
            // pose in them.
            if (!track.samples.empty()) {
                fault = "line " + std::to_string(number) + ": a part after the samples";
                return std::nullopt;
            }
            track.parts.push_back(line.size() > 5 ? line.substr(5) : "");
            continue;
        }
        std::vector<Pose> poses(track.parts.size());
        bool ok = line.rfind("sample", 0) == 0 && !track.parts.empty();
        const char* at = line.c_str() + (ok ? 6 : 0);
        // Reads one number and moves on. strtof leaves end at the start when it finds none, and ok
        // stays false after the first failure.
        auto next = [&](float& value) {
            char* end = nullptr;
            value = std::strtof(at, &end);
            ok = ok && end != at && std::isfinite(value);
            at = end;
        };
        for (Pose& p : poses) {
            Quat& q = p.rotation;
            for (float* v : {&p.position.x, &p.position.y, &p.position.z, &q.w, &q.x, &q.y, &q.z})
                if (ok) next(*v);
            // A rotation of nearly zero length cannot be normalised.
            ok = ok && glm::dot(q, q) > 1e-6f;
            if (!ok) break;
            // The text holds five decimals, so the rotation read back is no longer exactly of unit
            // length, which slerp expects.
            q = glm::normalize(q);
        }
        while (ok && (*at == ' ' || *at == '\r')) ++at;
        // Anything left on the line is an error as well: with 2 parts a row needs exactly 14
        // numbers, and 13 or 15 are refused.
        if (!ok || *at != '\0') {
            fault = "line " + std::to_string(number) + ": not a sample of " + std::to_string(track.parts.size()) +
                    " poses";
            return std::nullopt;
        }
        track.samples.push_back(std::move(poses));
    }
    if (track.samples.empty()) {
        fault = "no samples";
        return std::nullopt;
    }
    return track;
}

} // namespace tt
