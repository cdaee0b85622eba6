// What one render call drew: how many elements drew something, how many drew nothing, and every
// primitive that drew nothing for a reason, in drawing order. The scene's omissions are not counted.
#pragma once

#include "DrawModel/Values/ElementID.hpp"

#include <cstdint>
#include <vector>

namespace vantiro {

struct RenderReport {
    enum class IssueReason { invalidStroke, invalidPattern, excessivePattern, textLayoutFailed };

    struct Issue {
        ElementID elementID;
        std::int64_t primitiveIndex = 0;
        IssueReason reason = IssueReason::invalidStroke;

        bool operator==(const Issue&) const = default;
    };

    std::int64_t drawnElements = 0;
    std::int64_t skippedElements = 0;
    std::vector<Issue> issues;

    bool operator==(const RenderReport&) const = default;
};

struct RenderScene;

// Issues gathered band by band put back in the order one pass over the whole scene gives them: by element
// in drawing order, each element's own in the order they came.
void orderIssuesAsDrawn(std::vector<RenderReport::Issue>& issues, const RenderScene& scene);

} // namespace vantiro
