#pragma once
#include "platform/core/behaviour.h"
#include "platform/core/fields.h"
#include "platform/core/report.h"
#include "platform/core/type_registry.h"

namespace tt {

// Turns its node steadily and counts the loop's hooks; the demo scene shows the loop with it.
class DemoSpinner : public Behaviour, public ReportContributor {
    TT_COMPONENT(DemoSpinner)
public:
    float degreesPerSecond = 90.0f;

    void describeFields(FieldVisitor& f) override { f.field("degreesPerSecond", degreesPerSecond); }
    void start() override { ++starts_; }
    void fixedStep() override { ++steps_; }
    void frame() override;
    void contributeReport(nlohmann::json& report) const override;

private:
    int starts_ = 0;
    int steps_ = 0;
    int frames_ = 0;
};

} // namespace tt
