// The scene-space traces of the selected elements, kept between frames: a pan or zoom with many elements
// selected maps the kept traces into the view again instead of building every element's outline anew.
// An entry is reused for the very element it was built from (the same shared storage, as a committed
// element is from frame to frame) with the same label frame, and, under the new place, for an element that
// only moved since (a drag's preview states). Owned by
// the canvas projection; main thread only.
#pragma once

#include "DrawGeometry/Rect.hpp"
#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Values/ElementID.hpp"
#include "DrawRendering/Scene/RenderPathTrace.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>

namespace vantiro {

class SelectionTraceCache {
public:
    // The element's trace, built or kept; nothing when it has none.
    const std::optional<RenderPathTrace>& trace(const Element& element,
                                                const std::optional<Rect>& boundLabel);
    // Drops the entries not asked for since the last call.
    void endPass();
    std::size_t entryCount() const { return entries_.size(); }

private:
    struct Entry {
        std::optional<Element> element;
        std::optional<Rect> boundLabel;
        std::optional<RenderPathTrace> trace;
        std::uint64_t pass = 0;
    };

    std::unordered_map<ElementID, Entry> entries_;
    std::uint64_t pass_ = 1;
};

} // namespace vantiro
