#include "DrawEditor/Canvas/SelectionTraceCache.hpp"

#include "DrawRendering/Build/ElementRenderBuilder.hpp"
#include "DrawRendering/Outlines/ElementPathBuilder.hpp"

namespace vantiro {

const std::optional<RenderPathTrace>& SelectionTraceCache::trace(const Element& element,
                                                                 const std::optional<Rect>& boundLabel) {
    Entry& entry = entries_[element.id()];
    if (entry.element && !entry.element->sharesStorage(element) && entry.trace &&
        ElementRenderBuilder::onlyMoved(*entry.element, entry.boundLabel, element, boundLabel)) {
        // A moved element traces the same local paths from its new place.
        if (const std::optional<ElementTransform> moved =
                ElementPathBuilder::transform(element.common().geometry)) {
            entry.trace->localToScene = moved->localToWorldTransform;
            entry.element = element;
            entry.boundLabel = boundLabel;
        }
    }
    if (!entry.element || !entry.element->sharesStorage(element) || entry.boundLabel != boundLabel) {
        entry.element = element;
        entry.boundLabel = boundLabel;
        entry.trace = ElementRenderBuilder::pathTrace(element, boundLabel);
    }
    entry.pass = pass_;
    return entry.trace;
}

void SelectionTraceCache::endPass() {
    std::erase_if(entries_, [this](const auto& item) { return item.second.pass != pass_; });
    ++pass_;
}

} // namespace vantiro
