// What a live text edit would store now: the text element (the label, for a label) with the current
// source applied, the layout that sized it, the layout the canvas and the overlay show it from, and the
// normalised source that produced them.
#pragma once

#include "DrawModel/Element/Element.hpp"
#include "DrawRendering/Text/TextLayout.hpp"

#include <string>

namespace vantiro {

struct TextEditCandidate {
    Element element;
    TextLayout layout;
    TextLayout presentation;
    std::string source;

    // Between the source and the layout's display text.
    const TextEditMap& editMap() const { return layout.editMap; }

    bool operator==(const TextEditCandidate&) const = default;
};

} // namespace vantiro
