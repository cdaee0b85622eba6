// What a document's reload must give back compared with the load that was saved: the same scene, and
// every live element at the same absolute canvas positions. "The same" allows exactly three differences
// that a save and reload make by design:
// - an unsupported element's stored object takes the common keys the writer writes from the model;
// - a stroke's samples are written relative to its first sample and placed again on reload, which may
//   round each coordinate by a few units in the last place;
// - a line carrying the triangle marker whose stored size disagreed with its points is written with the
//   size of its points, and so reads back as the triangle it draws.
#pragma once

#include "DrawPersistence/Elements/ElementKeySet.hpp"
#include "DrawPersistence/Elements/ExcalidrawFieldReader.hpp"
#include "DrawPersistence/Elements/TriangleRecognition.hpp"
#include "tests/DrawPersistence/CanvasPositions.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace vantiro {

namespace ReloadComparison {

// Equal up to the rounding of a few additions at the magnitude of the coordinates involved.
inline bool samePositions(const Element& a, const Element& b) {
    const std::vector<CanvasPositions::Position> left = CanvasPositions::of(a);
    const std::vector<CanvasPositions::Position> right = CanvasPositions::of(b);
    if (left.size() != right.size())
        return false;
    double scale = 1.0;
    for (const auto* positions : {&left, &right})
        for (const CanvasPositions::Position& p : *positions)
            scale = std::max({scale, std::fabs(p.x), std::fabs(p.y)});
    const double tolerance = 16.0 * std::numeric_limits<double>::epsilon() * scale;
    for (std::size_t k = 0; k < left.size(); ++k)
        if (!(std::fabs(left[k].x - right[k].x) <= tolerance) ||
            !(std::fabs(left[k].y - right[k].y) <= tolerance))
            return false;
    return true;
}

inline std::vector<std::optional<double>> pressures(const FreeDrawElement& stroke) {
    std::vector<std::optional<double>> found;
    for (const InkSample& sample : stroke.path().allSamples())
        found.push_back(sample.pressure() ? std::optional<double>(sample.pressure()->value()) : std::nullopt);
    return found;
}

inline bool sameElement(const Element& saved, const Element& reloaded) {
    if (saved == reloaded)
        return true;
    const ElementKind& was = saved.kind();
    const ElementKind& is = reloaded.kind();
    ElementCommon common = reloaded.common();
    if (was.asUnsupported() && is.asUnsupported()) {
        const auto kept = [](const UnsupportedElement& element) {
            return extraProperties(element.rawObject, {&ElementKeySet::common()});
        };
        return saved.common() == common && saved.extraProperties() == reloaded.extraProperties() &&
               was.asUnsupported()->type == is.asUnsupported()->type &&
               was.asUnsupported()->bestEffortBounds == is.asUnsupported()->bestEffortBounds &&
               kept(*was.asUnsupported()) == kept(*is.asUnsupported());
    }
    if (was.asFreeDraw() && is.asFreeDraw()) {
        const FreeDrawElement& before = *was.asFreeDraw();
        const FreeDrawElement& after = *is.asFreeDraw();
        common.geometry.frame = saved.common().geometry.frame;
        return saved.common() == common && saved.extraProperties() == reloaded.extraProperties() &&
               before.simulatePressure() == after.simulatePressure() &&
               before.strokeOptions() == after.strokeOptions() &&
               before.extraProperties() == after.extraProperties() && pressures(before) == pressures(after) &&
               samePositions(saved, reloaded);
    }
    const LinearElement* line = was.asLinear();
    if (line && line->type() == LinearElementType::line && is.which() == ElementKind::Case::triangle &&
        TriangleRecognition::hasTriangleMarker(saved.common().customData))
        return saved.id() == reloaded.id() && samePositions(saved, reloaded);
    return false;
}

// Nothing when the reload is the same scene; otherwise the position of the first element that differs,
// or the element count when everything else differs.
inline std::optional<std::size_t> firstDifference(const SceneSnapshot& saved, const SceneSnapshot& reloaded) {
    if (saved.elements.size() != reloaded.elements.size() || !(saved.settings == reloaded.settings) ||
        !(saved.files == reloaded.files) ||
        !(saved.envelopeExtraProperties == reloaded.envelopeExtraProperties))
        return saved.elements.size();
    for (std::size_t i = 0; i < saved.elements.size(); ++i) {
        const Element& before = saved.elements[i];
        const Element& after = reloaded.elements[i];
        if (!sameElement(before, after))
            return i;
        if (!before.common().isDeleted && !samePositions(before, after))
            return i;
    }
    return std::nullopt;
}

} // namespace ReloadComparison

} // namespace vantiro
