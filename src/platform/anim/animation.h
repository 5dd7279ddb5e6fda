#pragma once
#include <string>
#include <vector>

#include "platform/anim/animation_clip.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/services.h"
#include "platform/core/type_registry.h"

namespace tt {

class Node;

enum class WrapMode { Once = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

// One clip's playback on an Animation.
class AnimationState {
public:
    AnimationState(std::string name, std::shared_ptr<const AnimationClip> clip)
        : name_(std::move(name)), clip_(std::move(clip)) {}

    const std::string& name() const { return name_; }
    const AnimationClip& clip() const { return *clip_; }
    float length() const { return clip_->length; }

    bool enabled = false;
    float weight = 1.0f;
    int layer = 0;
    WrapMode wrapMode = WrapMode::Once;
    float speed = 1.0f;  // clip seconds per second

    float time() const { return time_; }
    void setTime(float t) { time_ = t; }
    float normalizedTime() const { return length() > 0.0f ? time_ / length() : 0.0f; }
    void setNormalizedTime(float t) { time_ = t * length(); }
    float normalizedSpeed() const { return length() > 0.0f ? speed / length() : 0.0f; }
    void setNormalizedSpeed(float s) { speed = s * length(); }
    // The time at which the clip is sampled, after the wrap mode.
    float sampleTime() const;

private:
    std::string name_;
    std::shared_ptr<const AnimationClip> clip_;
    float time_ = 0.0f;
};

// Holds named states on the clips listed in the scene; the animation system advances the
// enabled ones and poses the nodes below, before each physics step and before drawing.
class Animation : public Component {
    TT_COMPONENT(Animation)
public:
    std::vector<AssetRef<AnimationClip>> clips;
    std::string playAutomatically;  // a state name that starts enabled, or empty

    void describeFields(FieldVisitor& f) override;
    void awake() override;
    void onEnable() override;
    void onDisable() override;

    AnimationState* state(const std::string& name);
    const std::vector<AnimationState>& states() const { return states_; }

    // The system side.
    void ensureStates();
    void advance(float seconds);
    void applyPose();

private:
    struct Target {
        Ref<Node> node;
        Vec3 restPosition{0.0f};
        Quat restRotation{1, 0, 0, 0};
    };
    std::vector<AnimationState> states_;
    std::vector<std::vector<Target>> targets_;  // per state, per track
    bool built_ = false;
};

// Advances animations by frame time and applies their poses in the loop's two places.
class AnimationSystem : public EngineSystem {
public:
    void beforeSimulationStep(Engine& engine) override;
    void beforeRender(Engine& engine) override;
    void add(Animation* a);
    void remove(Animation* a);

private:
    std::vector<Animation*> live_;
};

void registerAnimationTypes(TypeRegistry& registry);

} // namespace tt
