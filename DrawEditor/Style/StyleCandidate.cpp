#include "DrawEditor/Style/StyleCandidate.hpp"

#include "DrawModel/Element/Edits/CommonEdits.hpp"
#include "DrawModel/Element/Edits/FreeDrawEdits.hpp"
#include "DrawModel/Element/Edits/LinearEdits.hpp"

namespace vantiro {

std::expected<Element, ElementMutationError>
StyleCandidate::applied(const ElementProviders& providers) const {
    return std::visit(
        [&](const auto& change) -> std::expected<Element, ElementMutationError> {
            using Change = std::decay_t<decltype(change)>;
            if constexpr (std::is_same_v<Change, StyleReplacement::Style>)
                return ElementEdits::replacingStyle(baseline, change.style, providers);
            else if constexpr (std::is_same_v<Change, StyleReplacement::Text>)
                return ElementEdits::applyingTextMetrics(baseline, change.payload, change.geometry,
                                                         providers);
            else if constexpr (std::is_same_v<Change, StyleReplacement::Geometry>)
                return ElementEdits::replacingGeometry(baseline, change.geometry, providers);
            else if constexpr (std::is_same_v<Change, StyleReplacement::Arrowheads>)
                return ElementEdits::replacingLinearStyle(baseline, change.start, change.end, providers);
            else
                return ElementEdits::replacingFreeDrawOptions(baseline, change.options, providers);
        },
        replacement.value);
}

} // namespace vantiro
