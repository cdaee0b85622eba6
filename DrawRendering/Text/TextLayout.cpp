/*
 * Makes the layout answered when a request could not be laid out, and hashes layouts. The failed
 * layout starts from the defaults and fills in what the request alone can tell: frame, font,
 * alignments and anchor. The hash reads fields that equality compares too, so equal layouts hash
 * alike as long as the hashes of their parts do.
 */
#include "DrawRendering/Text/TextLayout.hpp"

#include "DrawRendering/Fonts/TextFontCatalog.hpp"

namespace vantiro {

TextLayout TextLayout::failed(const TextLayoutRequest& request, TextLayoutStatus status,
                              std::optional<TextFontResolution> font,
                              std::vector<TextLayoutDiagnostic> diagnostics) {
    TextLayout layout;
    layout.request = request;
    layout.frame = request.frame;
    // The shared catalog is asked only when no font came in, so a caller that has already resolved
    // one does not pay for a second lookup.
    layout.font =
        font ? std::move(*font) : TextFontCatalog::shared()->resolve(request.fontFamily, request.fontSize);
    layout.horizontalAlignment = resolvedAlignment(request.horizontalAlignment);
    layout.verticalAlignment = resolvedAlignment(request.verticalAlignment);
    layout.anchor = TextAutosizeAnchor::from(request.horizontalAlignment, request.verticalAlignment);
    layout.diagnostics = std::move(diagnostics);
    // Stored unchecked: a caller has to pass a failure, or a layout without lines would count as
    // laid out.
    layout.status = status;
    return layout;
}

} // namespace vantiro

std::size_t std::hash<vantiro::TextLayout>::operator()(const vantiro::TextLayout& layout) const {
    using vantiro::ValueHash::combine;
    using vantiro::ValueHash::ofNumber;
    std::size_t seed = std::hash<vantiro::TextLayoutRequest>{}(layout.request);
    combine(seed, std::hash<vantiro::Rect>{}(layout.frame));
    combine(seed, std::hash<std::string>{}(layout.displayText));
    combine(seed, std::hash<vantiro::TextSourceMap>{}(layout.sourceMap));
    combine(seed, std::hash<vantiro::TextEditMap>{}(layout.editMap));
    combine(seed, std::hash<vantiro::TextFontResolution>{}(layout.font));
    for (const vantiro::TextLine& line : layout.lines)
        combine(seed, std::hash<vantiro::TextLine>{}(line));
    for (double metric : {layout.lineAdvance, layout.firstBaseline, layout.finalBaseline,
                          layout.verticalShift, layout.measuredWidth, layout.measuredHeight})
        combine(seed, ofNumber(metric));
    combine(seed, static_cast<std::size_t>(layout.horizontalAlignment));
    combine(seed, static_cast<std::size_t>(layout.verticalAlignment));
    combine(seed, std::hash<vantiro::TextAutosizeAnchor>{}(layout.anchor));
    combine(seed, layout.inkBounds ? std::hash<vantiro::Rect>{}(*layout.inkBounds) : 0);
    for (vantiro::TextLayoutDiagnostic diagnostic : layout.diagnostics)
        combine(seed, static_cast<std::size_t>(diagnostic));
    // The added 1 keeps the first failure, whose enum value is 0, apart from a layout without
    // failure.
    combine(seed, layout.status.failure() ? static_cast<std::size_t>(*layout.status.failure()) + 1 : 0);
    return seed;
}
