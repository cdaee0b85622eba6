/*
 * Replaces the stroke or the stroke options of a free-draw element, or carries its ink into a new
 * frame. Stroke changes pass through replaceInkPath, which turns a scene-unit path into a frame
 * and a frame-relative path, so the stored frame always agrees with the ink. A geometry change
 * first scales the stored path out to scene units and then takes the same route. Options leave
 * path and frame alone and only rebuild the payload. Each successful change ends in VersionRule,
 * and a refused one returns an error before anything is built from it.
 */
#include "DrawModel/Element/Edits/FreeDrawEdits.hpp"

#include "DrawModel/Element/Edits/KindChecks.hpp"
#include "DrawModel/Element/Edits/VersionRule.hpp"
#include "DrawModel/Element/Factory/InkPathMaps.hpp"
#include "DrawModel/Element/Factory/NormalizedFreeDrawGeometry.hpp"

namespace vantiro {

namespace ElementEdits {

std::expected<Element, ElementMutationError> replacingInkPath(const Element& element, const InkPath& path,
                                                              std::optional<Angle> angle,
                                                              const ElementProviders& providers) {
    // Tested before the kind, since asFreeDraw() gives nothing for an unsupported element either:
    // in the other order the caller would be told incompatibleKind.
    if (detail::KindChecks::isUnsupported(element))
        return std::unexpected(ElementMutationError::unsupportedElement);
    if (!element.kind().asFreeDraw())
        return std::unexpected(ElementMutationError::incompatibleKind);
    const Angle theta = angle.value_or(element.common().geometry.angle);
    return ElementMutation::replaceInkPath(element, path, theta, providers.clock, providers.random);
}

std::expected<Element, ElementMutationError> replacingFreeDrawOptions(const Element& element,
                                                                      FreeDrawStrokeOptions options,
                                                                      const ElementProviders& providers) {
    if (detail::KindChecks::isUnsupported(element))
        return std::unexpected(ElementMutationError::unsupportedElement);
    const FreeDrawElement* freeDraw = element.kind().asFreeDraw();
    if (!freeDraw)
        return std::unexpected(ElementMutationError::incompatibleKind);
    // Equal options return the element with its stamps untouched. The test has to stand here
    // because the path below goes straight to raise.
    if (options == freeDraw->strokeOptions())
        return element;
    // The payload's check is the stored-stroke rule, applied to the path the element already holds.
    std::optional<FreeDrawElement> payload = FreeDrawElement::make(
        freeDraw->path(), freeDraw->simulatePressure(), std::move(options), freeDraw->extraProperties());
    if (!payload)
        return std::unexpected(ElementMutationError::invalidFreeDrawPayload);
    return detail::VersionRule::raise(element, element.common(), ElementKind::freeDraw(std::move(*payload)),
                                      providers.clock, providers.random);
}

} // namespace ElementEdits

namespace ElementMutation {

std::expected<Element, ElementMutationError> replaceInkPath(const Element& element, const InkPath& path,
                                                            Angle angle, const ClockProvider& clock,
                                                            const RandomProvider& random) {
    const FreeDrawElement* freeDraw = element.kind().asFreeDraw();
    if (!freeDraw)
        return std::unexpected(ElementMutationError::incompatibleKind);
    // The path is in scene units here. Whatever the reason normalising fails, the caller sees
    // invalidDerivedGeometry.
    std::expected<NormalizedFreeDrawGeometry, ElementFactoryError> normalized =
        NormalizedFreeDrawGeometry::make(path, angle);
    if (!normalized)
        return std::unexpected(ElementMutationError::invalidDerivedGeometry);
    // One segment, and pressures on every sample exactly when they are not simulated.
    std::optional<FreeDrawElement> payload =
        FreeDrawElement::make(std::move(normalized->relativePath), freeDraw->simulatePressure(),
                              freeDraw->strokeOptions(), freeDraw->extraProperties());
    if (!payload)
        return std::unexpected(ElementMutationError::invalidFreeDrawPayload);
    // Starting from a copy of the common fields keeps style, relationships and the rest; the
    // geometry assigned next brings both the derived frame and the angle.
    ElementCommon candidate = element.common();
    candidate.geometry = normalized->geometry;
    return detail::VersionRule::settle(element, std::move(candidate),
                                       ElementKind::freeDraw(std::move(*payload)), clock, random);
}

std::expected<Element, ElementMutationError> replaceFreeDrawGeometry(const Element& element,
                                                                     ElementGeometry geometry,
                                                                     const ClockProvider& clock,
                                                                     const RandomProvider& random) {
    const FreeDrawElement* freeDraw = element.kind().asFreeDraw();
    if (!freeDraw)
        return std::unexpected(ElementMutationError::incompatibleKind);
    const Rect& old = element.common().geometry.frame;
    // Each axis has its own factor, so ink may be stretched. From a 100 by 50 frame to a 200 by 50
    // one the factors are 2 and 1. An old height of 0 is refused even when only the width changes.
    const std::optional<Scalar> scaleX = geometry.frame.width().divided(old.width());
    if (!scaleX)
        return std::unexpected(ElementMutationError::invalidDerivedGeometry);
    const std::optional<Scalar> scaleY = geometry.frame.height().divided(old.height());
    if (!scaleY)
        return std::unexpected(ElementMutationError::invalidDerivedGeometry);
    // Frame-relative samples are scaled and placed at the new origin, because replaceInkPath
    // expects scene units: with factors 2 and 1 and origin (5, 5), the sample (10, 20) lands on
    // (25, 25).
    const std::expected<InkPath, InkPathMapError> absolute =
        InkPathMaps::mapped(freeDraw->path(), *scaleX, *scaleY, geometry.frame.origin());
    if (!absolute)
        return std::unexpected(ElementMutationError::invalidDerivedGeometry);
    // Only the angle is handed on; the requested frame has done its work in the scaling, and the
    // stored one comes from the ink.
    return replaceInkPath(element, *absolute, geometry.angle, clock, random);
}

} // namespace ElementMutation

} // namespace vantiro
