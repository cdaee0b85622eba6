// The edits the conformance steps make, drawn at random: new elements of every kind as the drawing tools
// make them, styles, bindings, translations and rotations. Shared by the scene-level run and the store
// run, so that both edit elements the same way.
#pragma once

#include "ConformanceRandom.hpp"
#include "LinkOracle.hpp"

#include "DrawModel/Element/Edits/ElementMutationError.hpp"
#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Element/Records/ElementBinding.hpp"
#include "DrawModel/Element/Records/ElementStyle.hpp"
#include "DrawModel/Values/ElementProviders.hpp"

#include <expected>
#include <optional>
#include <vector>

namespace vantiro {

namespace Conformance::RandomEdits {

// A new element of a random kind from the element factory, without an order key most of the time, drawn
// about the given point.
Element newElement(Random& random, const ElementProviders& providers, Point near = Point::zero());
// Where new elements go in a scene: about the origin, or about the drawing where it lies far from it (so
// that lines and arrows between old and new elements stay within what a file may hold).
Point near(const SceneSnapshot& snapshot);
ElementStyle style(Random& random);
ElementBinding binding(Random& random, const ElementID& target);

// One random edit of the element's geometry or style: translation, rotation or a new style.
std::expected<Element, ElementMutationError> translate(Random& random, const Element& element,
                                                       const ElementProviders& providers);
std::expected<Element, ElementMutationError> rotate(Random& random, const Element& element,
                                                    const ElementProviders& providers);
std::expected<Element, ElementMutationError> restyle(Random& random, const Element& element,
                                                     const ElementProviders& providers);

// Locks or unlocks the element; sets or clears its link and custom data (a triangle keeps its marker).
// The model offers no edit of these fields, so these follow the version rule themselves.
std::expected<Element, ElementMutationError> relocked(const Element& element,
                                                      const ElementProviders& providers);
std::expected<Element, ElementMutationError> relinked(Random& random, const Element& element,
                                                      const ElementProviders& providers);
// New text content, font, font size or alignments, and now and then a new frame size, as a layout gives.
std::expected<Element, ElementMutationError> retexted(Random& random, const Element& element,
                                                      const ElementProviders& providers);
// A uniform scale about a point, or a stretch along the element's own axes about its frame origin.
std::expected<Element, ElementMutationError> resized(Random& random, const Element& element,
                                                     const ElementProviders& providers);

// Texts and identifiers in every script and form the model must carry unchanged: decomposed accents,
// CJK, emoji sequences and right-to-left runs.
const std::vector<std::string>& worldTexts();

// Positions of the elements that pass the test.
template <class Predicate> std::vector<std::size_t> positions(const SceneSnapshot& snapshot, Predicate test) {
    std::vector<std::size_t> found;
    for (std::size_t k = 0; k < snapshot.elements.size(); ++k)
        if (test(snapshot.elements[k]))
            found.push_back(k);
    return found;
}

// Up to `count` distinct positions drawn from the list.
std::vector<std::size_t> choose(Random& random, const std::vector<std::size_t>& from, std::size_t count);

} // namespace Conformance::RandomEdits

} // namespace vantiro
