#pragma once
#include <nlohmann/json.hpp>

namespace tt {

// A component that adds what it knows to the run report (--report).
class ReportContributor {
public:
    virtual ~ReportContributor() = default;
    virtual void contributeReport(nlohmann::json& report) const = 0;
};

} // namespace tt
