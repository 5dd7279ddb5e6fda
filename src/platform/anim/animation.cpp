/*
 * Plays keyframed clips on scene nodes. Each Animation builds one state per listed clip, together
 * with the nodes its tracks drive and their rest poses, and is registered with the AnimationSystem
 * while enabled. Before a simulation step the system poses nodes at the current state times;
 * before rendering it advances those times by the frame's delta and poses again. states_ and
 * targets_ are matched by index, which applyPose() relies on.
 */
#include "platform/anim/animation.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/node.h"

namespace tt {

float AnimationState::sampleTime() const {
    const float len = length();
    if (len <= 0.0f) return 0.0f;
    switch (wrapMode) {
    case WrapMode::Loop: {
        // fmod keeps the sign of time_, so reverse play needs the shift: with length 2, a time of
        // -0.5 samples at 1.5.
        float t = std::fmod(time_, len);
        return t < 0.0f ? t + len : t;
    }
    case WrapMode::PingPong: {
        // One period is there and back: with length 2, a time of 3 is past the turn and samples at
        // 4 - 3 = 1.
        float t = std::fmod(std::abs(time_), 2.0f * len);
        return t > len ? 2.0f * len - t : t;
    }
    case WrapMode::Once:
    case WrapMode::ClampForever:
        break;
    }
    // Only the sample is held at the ends; time_ itself runs on past the length.
    return std::clamp(time_, 0.0f, len);
}

void Animation::describeFields(FieldVisitor& f) {
    f.field("clips", clips);
    f.field("playAutomatically", playAutomatically);
}

void Animation::awake() { ensureStates(); }

// Built on first use: a behaviour higher up the tree may ask for a state before this
// component has woken.
void Animation::ensureStates() {
    if (built_) return;
    // Set before the work, because the state() call at the end enters ensureStates() again and
    // would otherwise recurse without end.
    built_ = true;
    states_.clear();
    targets_.clear();
    for (auto& ref : clips) {
        if (!ref) continue;
        states_.emplace_back(ref->name, ref.asset);
        std::vector<Target> targets;
        for (auto& track : ref->tracks) {
            Target t;
            Node* n = node().find(track.path);
            // A path that finds no node still gets a target, so targets stay in step with tracks;
            // applyPose() skips the null node. The rest pose is the one the node has at this
            // moment.
            t.node.reset(n);
            if (n) {
                t.restPosition = n->localPosition();
                t.restRotation = n->localRotation();
            }
            targets.push_back(t);
        }
        targets_.push_back(std::move(targets));
    }
    if (AnimationState* s = state(playAutomatically)) s->enabled = true;
}

void Animation::onEnable() {
    if (auto* sys = engine().system<AnimationSystem>()) sys->add(this);
}

void Animation::onDisable() {
    if (auto* sys = engine().system<AnimationSystem>()) sys->remove(this);
}

AnimationState* Animation::state(const std::string& name) {
    ensureStates();
    // The first of several equal names wins. States are added only while building, so the returned
    // pointer stays good for the component's life.
    for (auto& s : states_)
        if (s.name() == name) return &s;
    return nullptr;
}

void Animation::advance(float seconds) {
    for (auto& s : states_)
        if (s.enabled) s.setTime(s.time() + seconds * s.speed);
}

void Animation::applyPose() {
    // Lower layers first, so that a higher layer has the last word on a shared node.
    std::size_t order[16];
    const std::size_t count = std::min<std::size_t>(states_.size(), 16);
    // Insertion sort keeps equal layers in order without std::stable_sort's heap buffer, which
    // this would otherwise take before every physics step.
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t j = i;
        // Layers 1, 0, 1 give the order 1, 0, 2: the strict comparison leaves the two equal layers
        // as listed.
        for (; j > 0 && states_[order[j - 1]].layer > states_[i].layer; --j) order[j] = order[j - 1];
        order[j] = i;
    }
    for (std::size_t o = 0; o < count; ++o) {
        const AnimationState& s = states_[order[o]];
        if (!s.enabled || s.weight <= 0.0f) continue;
        // Blending starts from the rest pose and not from a lower layer's result, so a higher
        // layer at weight 0.5 gives half rest and half its own pose.
        const float w = std::min(s.weight, 1.0f);
        const float t = s.sampleTime();
        const auto& tracks = s.clip().tracks;
        for (std::size_t i = 0; i < tracks.size(); ++i) {
            const Target& target = targets_[order[o]][i];
            Node* n = target.node.get();
            if (!n) continue;
            const SampledPose pose = sampleTrack(tracks[i], t);
            // A weight below one leaves part of the node's own rest pose showing.
            if (pose.position) n->setLocalPosition(glm::mix(target.restPosition, *pose.position, w));
            if (pose.rotation) n->setLocalRotation(glm::slerp(target.restRotation, *pose.rotation, w));
        }
    }
}

void AnimationSystem::add(Animation* a) {
    // A second add is ignored, since a duplicate entry would advance the same states twice a
    // frame.
    if (std::find(live_.begin(), live_.end(), a) == live_.end()) live_.push_back(a);
}

void AnimationSystem::remove(Animation* a) { live_.erase(std::remove(live_.begin(), live_.end(), a), live_.end()); }

void AnimationSystem::beforeSimulationStep(Engine&) {
    for (Animation* a : live_) a->applyPose();
}

void AnimationSystem::beforeRender(Engine& engine) {
    const float dt = engine.time().deltaTime();
    for (Animation* a : live_) {
        a->advance(dt);
        a->applyPose();
    }
}

void registerAnimationTypes(TypeRegistry& registry) { registry.add<Animation>(); }

} // namespace tt
