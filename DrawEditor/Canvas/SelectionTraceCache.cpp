/*
 * Carries the outline traces of selected elements from one pass to the next. `trace` takes an
 * element's entry out of the last pass, refreshes its place or rebuilds it as needed, and appends
 * it to the current pass; `endPass` then makes the current pass the one to look in. The caller
 * must end each pass, or the lookup keeps running against an older one.
 */
#include "DrawEditor/Canvas/SelectionTraceCache.hpp"

#include "DrawRendering/Build/ElementRenderBuilder.hpp"
#include "DrawRendering/Outlines/ElementPathBuilder.hpp"

namespace vantiro {

SelectionTraceCache::Entry* SelectionTraceCache::previousEntry(const ElementID& id) {
    // The cursor advances on a miss too, so one new element shifts the guess for those after it
    // and they are found through the index.
    const std::size_t at = cursor_++;
    if (at < previous_.size() && previous_[at].element && previous_[at].element->id() == id)
        return &previous_[at];
    if (previousIndex_.empty() && !previous_.empty()) {
        previousIndex_.reserve(previous_.size());
        for (std::size_t index = 0; index < previous_.size(); ++index)
            if (previous_[index].element)
                previousIndex_.try_emplace(previous_[index].element->id(), index);
    }
    const auto found = previousIndex_.find(id);
    return found == previousIndex_.end() ? nullptr : &previous_[found->second];
}

std::optional<SelectionTraceCache::Kept> SelectionTraceCache::trace(const Element& element,
                                                                    const std::optional<Rect>& boundLabel) {
    Entry entry;
    // An element asked for twice in a pass finds its entry already taken, and is built again.
    if (Entry* kept = previousEntry(element.id());
        kept != nullptr && kept->element && kept->element->id() == element.id()) {
        entry = std::move(*kept);
        // A moved-from optional still holds a value, so the taken entry is emptied by hand; the
        // index may still point at it.
        kept->element.reset();
        kept->trace.reset();
    }
    if (entry.element && !entry.element->sharesStorage(element) &&
        ElementRenderBuilder::onlyMoved(*entry.element, entry.boundLabel, element, boundLabel)) {
        // A moved element traces the same local paths from its new place; one without a trace (a text)
        // still has none.
        if (!entry.trace) {
            entry.element = element;
            entry.boundLabel = boundLabel;
        } else if (const std::optional<ElementTransform> moved =
                       ElementPathBuilder::transform(element.common().geometry)) {
            entry.trace->localToScene = moved->localToWorldTransform;
            entry.element = element;
            entry.boundLabel = boundLabel;
        }
    }
    // Reached unchanged when the moved element gave no transform: its entry still holds the old
    // element and so is rebuilt here.
    if (!entry.element || !entry.element->sharesStorage(element) || entry.boundLabel != boundLabel) {
        entry.element = element;
        entry.boundLabel = boundLabel;
        entry.trace.reset();
        if (std::optional<RenderPathTrace> built = ElementRenderBuilder::pathTrace(element, boundLabel))
            entry.trace = Kept{SelectionTraceShape::make(std::move(built->paths)), built->localToScene};
    }
    current_.push_back(std::move(entry));
    return current_.back().trace;
}

void SelectionTraceCache::endPass() {
    previous_ = std::move(current_);
    current_.clear();
    current_.reserve(previous_.size());
    previousIndex_.clear();
    cursor_ = 0;
}

} // namespace vantiro
