#include "DrawEditor/Canvas/SelectionTraceCache.hpp"

#include "DrawRendering/Build/ElementRenderBuilder.hpp"

namespace vantiro {

const std::optional<RenderPathTrace>& SelectionTraceCache::trace(const Element& element,
                                                                 const std::optional<Rect>& boundLabel) {
    Entry& entry = entries_[element.id()];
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
