/*
 * Answers label questions over one snapshot, first from the element's own fields and only then
 * through a linkage. Both questions share one lookup counter, so together they decide when the
 * index is built.
 */
#include "DrawModel/Relationships/Groups/BoundLabels.hpp"

#include "DrawModel/Relationships/BoundTextLink.hpp"

#include <algorithm>

namespace vantiro {

template <class Question> auto BoundLabels::ask(Question&& question) {
    if (indexed_)
        return question(*indexed_);
    // With a limit of 4, lookups one to four scan and the fifth builds the index, which then
    // serves every later one.
    if (++lookups_ > scansBeforeIndex) {
        indexed_.emplace(snapshot_);
        return question(*indexed_);
    }
    if (!scanning_)
        scanning_.emplace(snapshot_);
    return question(*scanning_);
}

bool BoundLabels::isBoundLabel(const Element& element) {
    const TextElement* text = element.kind().asText();
    if (text == nullptr || element.common().isDeleted || !text->containerID())
        return false;
    return ask([&](const auto& linkage) { return BoundTextLink::hasContainer(element, linkage); });
}

std::optional<Element> BoundLabels::boundText(const Element& container) {
    if (!BoundTextLink::canContain(container))
        return std::nullopt;
    const auto& bound = container.common().relationships.boundElements;
    // Settling this here keeps containers without a text entry from using up the scans.
    if (!bound || std::none_of(bound->begin(), bound->end(), BoundTextLink::isTextEntry))
        return std::nullopt;
    return ask([&](const auto& linkage) { return BoundTextLink::boundText(container, linkage); });
}

} // namespace vantiro
