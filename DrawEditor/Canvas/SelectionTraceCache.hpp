// The scene-space traces of the selected elements, kept between frames: a pan or zoom with many elements
// selected maps the kept traces into the view again instead of building every element's outline anew.
// An entry is reused for the very element it was built from (the same shared storage, as a committed
// element is from frame to frame) with the same label frame, and, under the new place, for an element that
// only moved since (a drag's preview states). The elements are asked for in the same order from frame to
// frame, so each is first looked for where it stood in the last pass, without hashing its identifier.
// Owned by the canvas projection; main thread only.
#pragma once

#include "DrawEditor/Canvas/SelectionTrace.hpp"
#include "DrawGeometry/AffineTransform2D.hpp"
#include "DrawGeometry/Rect.hpp"
#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Values/ElementID.hpp"

#include <cstddef>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace vantiro {

class SelectionTraceCache {
public:
    // What a trace is made from: the shape in the element's local space and where that lies in the scene.
    struct Kept {
        std::shared_ptr<const SelectionTraceShape> shape;
        AffineTransform2D localToScene;
    };

    // The element's trace, built or kept; nothing when it has none.
    std::optional<Kept> trace(const Element& element, const std::optional<Rect>& boundLabel);
    // Drops the entries not asked for since the last call.
    void endPass();
    std::size_t entryCount() const { return previous_.size(); }

private:
    struct Entry {
        std::optional<Element> element;
        std::optional<Rect> boundLabel;
        std::optional<Kept> trace;
    };

    // Where the identifier stood in the last pass, when it was asked for there.
    Entry* previousEntry(const ElementID& id);

    std::vector<Entry> previous_;
    std::vector<Entry> current_;
    // Built on the first element asked out of the last pass's order.
    std::unordered_map<ElementID, std::size_t> previousIndex_;
    std::size_t cursor_ = 0;
};

} // namespace vantiro
