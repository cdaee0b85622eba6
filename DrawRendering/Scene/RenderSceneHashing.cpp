// Member-wise hashes of the render model, in field order; numbers hash with -0 folded into 0.
#include "DrawRendering/Scene/RenderScene.hpp"

namespace {

using vantiro::GeometryHash::combine;
using vantiro::GeometryHash::combineNumber;

template <class T> std::size_t renderHashOf(const T& value) {
    return std::hash<T>{}(value);
}

// Overload resolution prefers this one for optionals. Adding 1 keeps a present value whose hash is
// 0 apart from an absent one: the first gives 1, the second 0.
template <class T> std::size_t renderHashOf(const std::optional<T>& value) {
    return value ? renderHashOf(*value) + 1 : 0;
}

// The count goes in before the items, so two ranges mixed one after the other into the same seed
// keep their border: one item then two hashes differently from two then one. An empty range still
// mixes in its 0.
template <class Range> void renderHashRange(std::size_t& seed, const Range& values) {
    combine(seed, values.size());
    for (const auto& value : values)
        combine(seed, renderHashOf(value));
}

} // namespace

std::size_t
std::hash<vantiro::RenderPathPrimitive>::operator()(const vantiro::RenderPathPrimitive& primitive) const {
    std::size_t seed = renderHashOf(primitive.path);
    combine(seed, renderHashOf(primitive.stroke));
    combine(seed, renderHashOf(primitive.fill));
    combine(seed, static_cast<std::size_t>(primitive.fillRule));
    combine(seed, renderHashOf(primitive.interaction));
    return seed;
}

std::size_t
std::hash<vantiro::RenderTextPrimitive>::operator()(const vantiro::RenderTextPrimitive& primitive) const {
    // Hashes the layout's contents, not its pointer, because equality accepts two separate layouts
    // with equal contents and equal values must hash alike. A null layout counts as 0.
    std::size_t seed = primitive.layout ? renderHashOf(*primitive.layout) : 0;
    combine(seed, renderHashOf(primitive.frame));
    combine(seed, renderHashOf(primitive.color));
    combineNumber(seed, primitive.opacity);
    return seed;
}

std::size_t std::hash<vantiro::RenderPlaceholderPrimitive>::operator()(
    const vantiro::RenderPlaceholderPrimitive& primitive) const {
    std::size_t seed = renderHashOf(primitive.frame);
    combine(seed, renderHashOf(primitive.label));
    combine(seed, renderHashOf(primitive.outline));
    return seed;
}

std::size_t std::hash<vantiro::RenderPrimitive>::operator()(const vantiro::RenderPrimitive& primitive) const {
    // The index of the alternative seeds the hash, so a path, a text and a placeholder start from
    // 0, 1 and 2 even if their own hashes agree.
    std::size_t seed = primitive.variant().index();
    primitive.visit([&seed](const auto& piece) { combine(seed, renderHashOf(piece)); });
    return seed;
}

std::size_t std::hash<vantiro::RenderElement>::operator()(const vantiro::RenderElement& element) const {
    std::size_t seed = renderHashOf(element.id);
    combine(seed, renderHashOf(element.version));
    combine(seed, renderHashOf(element.versionNonce));
    combine(seed, renderHashOf(element.transform));
    // Ranges mix straight into the seed, item by item, so the order of primitives counts, as it
    // does when drawing.
    renderHashRange(seed, element.primitives);
    combine(seed, renderHashOf(element.visualBounds));
    renderHashRange(seed, element.diagnostics);
    return seed;
}

std::size_t std::hash<vantiro::RenderOmission>::operator()(const vantiro::RenderOmission& omission) const {
    std::size_t seed = renderHashOf(omission.elementID);
    combine(seed, omission.reason.variant().index());
    // Only this reason has its type mixed in here; other reasons are told apart by their index
    // alone.
    if (const auto* unsupported = omission.reason.asUnsupportedWithoutBounds())
        combine(seed, renderHashOf(unsupported->type));
    return seed;
}

std::size_t
std::hash<vantiro::RenderElementOutcome>::operator()(const vantiro::RenderElementOutcome& outcome) const {
    std::size_t seed = outcome.variant().index();
    if (const vantiro::RenderElement* element = outcome.asRendered())
        combine(seed, renderHashOf(*element));
    else if (const vantiro::RenderOmission* omission = outcome.asOmitted())
        combine(seed, renderHashOf(*omission));
    return seed;
}

std::size_t std::hash<vantiro::RenderScene>::operator()(const vantiro::RenderScene& scene) const {
    std::size_t seed = 0;
    // The list sizes keep elements and omissions apart within the one seed.
    renderHashRange(seed, scene.elements);
    renderHashRange(seed, scene.omissions);
    return seed;
}
