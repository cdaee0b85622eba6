// The rotation baselines of a multi-selection: each selected element's angle at the moment the selection
// was made. While the same elements stay selected, a common turn of all of them since then is the angle of
// the selection's frame, so rotating differently rotated elements together keeps the frame turned with
// them. Also the two other frame-angle rules (one shared angle; else axis-aligned) and the oriented frame.
//
// The table is immutable and shared: copying a basis, or a selection that holds one, copies a pointer.
#pragma once

#include "DrawGeometry/Angle.hpp"
#include "DrawGeometry/Point.hpp"
#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Element/Records/ElementGeometry.hpp"
#include "DrawModel/Values/ElementID.hpp"

#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vantiro {

class MultiSelectionFrameBasis {
public:
    using Angles = std::unordered_map<ElementID, Angle>;

    // None for fewer than two identifiers, or unless every identifier names a live element with a finite
    // normalised angle. The elements are the snapshot's, in order.
    template <class Elements>
    static std::optional<MultiSelectionFrameBasis> make(const Elements& elements,
                                                        const std::unordered_set<ElementID>& selection) {
        if (selection.size() < 2)
            return std::nullopt;
        return fromNamed(namedElements(elements, selection), selection.size());
    }

    // The elements the identifiers name, deleted ones too, in the snapshot's order. The walk stops once
    // every identifier has been found, identifiers being unique within a scene.
    template <class Elements>
    static std::vector<const Element*> namedElements(const Elements& elements,
                                                     const std::unordered_set<ElementID>& selection) {
        // Each element's identifier is read cold from its scattered record: fetching records ahead of
        // their turn keeps the walk from waiting on each one.
        constexpr std::size_t lookahead = 8;
        std::vector<const Element*> named;
        if (selection.empty())
            return named;
        named.reserve(selection.size());
        const std::size_t count = elements.size();
        for (std::size_t position = 0; position < count; ++position) {
            if (position + lookahead < count)
                __builtin_prefetch(&elements[position + lookahead].id());
            const Element& element = elements[position];
            if (!selection.contains(element.id()))
                continue;
            named.push_back(&element);
            if (named.size() == selection.size())
                break;
        }
        return named;
    }

    // As make, from the elements a selection of that many identifiers names, as namedElements finds them.
    static std::optional<MultiSelectionFrameBasis> fromNamed(std::span<const Element* const> named,
                                                             std::size_t selectionSize);

    const Angles& baselineAngles() const { return *angles_; }
    std::unordered_set<ElementID> elementIDs() const;
    // The identifiers are exactly the ones the basis covers.
    bool covers(const std::unordered_set<ElementID>& ids) const;
    std::optional<Angle> baselineAngle(const ElementID& id) const;

    // The turn every element has taken since its baseline, when they all agree within 1e-9; none when the
    // elements are not exactly the basis's.
    std::optional<Angle> commonRotation(std::span<const Element> elements) const;
    // The first element's normalised angle when every other one is within the tolerance of it.
    static std::optional<Angle> sharedAngle(std::span<const Element> elements, double tolerance);
    // The smallest rectangle at the angle that encloses the points, rotating about its own centre.
    static std::optional<ElementGeometry> orientedFrame(std::span<const Point> enclosing, Angle angle);

    // Same table, whatever the order of its entries.
    friend bool operator==(const MultiSelectionFrameBasis& a, const MultiSelectionFrameBasis& b) {
        return a.angles_ == b.angles_ || *a.angles_ == *b.angles_;
    }

private:
    explicit MultiSelectionFrameBasis(std::shared_ptr<const Angles> angles) : angles_(std::move(angles)) {}

    std::shared_ptr<const Angles> angles_;
};

} // namespace vantiro

template <> struct std::hash<vantiro::MultiSelectionFrameBasis> {
    std::size_t operator()(const vantiro::MultiSelectionFrameBasis& basis) const;
};
