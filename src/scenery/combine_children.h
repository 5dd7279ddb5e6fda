#pragma once
#include "platform/core/behaviour.h"
#include "platform/core/fields.h"
#include "platform/core/type_registry.h"

namespace tt {

// Merges the static meshes below its object into one mesh per material when the level starts,
// so that each material is drawn from a single mesh.
class CombineChildren : public Behaviour {
    TT_COMPONENT(CombineChildren)
public:
    bool generateTriangleStrips = true;

    void describeFields(FieldVisitor& f) override { f.field("generateTriangleStrips", generateTriangleStrips); }
    void start() override;
};

} // namespace tt
