// How one write target is rewritten for one style change (the candidates), and the opacity rewrite the
// opacity drag uses. Intermediate elements keep their own stamps, so planning takes no identifiers, times
// or random numbers; only applying the plan uses the store's providers.
#include "DrawEditor/BoundText/BoundTextEdit.hpp"
#include "DrawEditor/Style/StyleMutationPlanner.hpp"
#include "DrawEditor/Text/TextAutosizePolicy.hpp"
#include "DrawModel/Element/Edits/CommonEdits.hpp"
#include "DrawModel/Element/Ink/FreeDrawElement.hpp"
#include "Platform/Expected.hpp"

namespace vantiro {

namespace StyleMutationPlanner {

namespace {

using Candidates = std::vector<StyleCandidate>;
using I = StyleCommandInvocation;

// The eight fields of a style record, to rebuild it with one of them changed.
struct StyleRecord {
    ColorString strokeColor;
    ColorString backgroundColor;
    FillStyle fillStyle;
    Scalar strokeWidth;
    StrokeStyle strokeStyle;
    OpenInteger roughness;
    std::optional<ElementRoundness> roundness;
    Opacity opacity;

    // Copies all eight fields, so a change that sets one field carries the other seven over
    // unaltered.
    explicit StyleRecord(const ElementStyle& style)
        : strokeColor(style.strokeColor()), backgroundColor(style.backgroundColor()),
          fillStyle(style.fillStyle()), strokeWidth(style.strokeWidth()), strokeStyle(style.strokeStyle()),
          roughness(style.roughness()), roundness(style.roundness()), opacity(style.opacity()) {}

    // Rebuilds through ElementStyle::make, so a changed field passes the same checks as a new
    // style; a refused combination comes back as invalidStyle instead of a half-valid record.
    std::expected<ElementStyle, StylePlanError> made() const {
        std::optional<ElementStyle> style = ElementStyle::make(
            strokeColor, backgroundColor, fillStyle, strokeWidth, strokeStyle, roughness, roundness, opacity);
        if (!style)
            return std::unexpected(StyleMutationError::invalidStyle);
        return *style;
    }
};

// The style rule: the record with one field changed; no candidate when it comes out equal.
template <class Change>
std::expected<Candidates, StylePlanError> styleCandidates(const Element& element, Change&& change) {
    // The change works on a private copy. The element itself stays as it was and becomes the
    // baseline of the candidate below.
    StyleRecord record(element.common().style);
    change(record);
    const ElementStyle style = VANTIRO_TRY(record.made());
    // Compares whole styles after the rebuild. An empty list is a success meaning nothing to
    // write, which callers must keep apart from an error.
    if (style == element.common().style)
        return Candidates{};
    return Candidates{StyleCandidate{element, StyleReplacement{StyleReplacement::Style{style}}}};
}

// A stored colour that already reads as the colour (upper-case digits included) is left alone; text that
// reads as no colour is always replaced.
std::expected<Candidates, StylePlanError> colorCandidates(const Element& element, const StyleColor& color,
                                                          bool background) {
    const ElementStyle& style = element.common().style;
    const ColorString& stored = background ? style.backgroundColor() : style.strokeColor();
    // Compares as colours, not as text: styleCandidates would see a stored #FFAA00 and a
    // differently cased spelling of the same colour as two styles and plan a rewrite that changes
    // no colour.
    if (StyleColor::fromStoredString(stored.rawValue) == color)
        return Candidates{};
    return styleCandidates(element, [&](StyleRecord& record) {
        (background ? record.backgroundColor : record.strokeColor) = ColorString{color.hexString()};
    });
}

// An element that is not ink gives an empty list, so a mixed selection does not fail. For ink, the
// options are rebuilt with the new variability while streamline and the extra properties are
// carried over.
std::expected<Candidates, StylePlanError> variabilityCandidates(const Element& element,
                                                                FreeDrawVariabilityOption option) {
    const FreeDrawElement* ink = element.kind().asFreeDraw();
    if (ink == nullptr)
        return Candidates{};
    const FreeDrawVariability variability = DrawingOptions::variability(option);
    const FreeDrawStrokeOptions& current = ink->strokeOptions();
    // Comparing variability alone is enough, because the other two inputs of the rebuild are taken
    // from the current options.
    if (current.variability() == variability)
        return Candidates{};
    std::optional<FreeDrawStrokeOptions> options =
        FreeDrawStrokeOptions::make(variability, current.streamline(), current.extraProperties());
    if (!options)
        return std::unexpected(StyleMutationError::invalidStyle);
    return Candidates{StyleCandidate{
        element, StyleReplacement{StyleReplacement::FreeDrawStrokeOptions{std::move(*options)}}}};
}

// Changes one end of a linear element. The replacement holds both ends, so the end not named by
// the command has to be filled in from the element or it would be overwritten.
std::expected<Candidates, StylePlanError> arrowheadCandidates(const Element& element, ArrowheadEnd end,
                                                              ArrowheadOption option) {
    const LinearElement* linear = element.kind().asLinear();
    if (linear == nullptr)
        return Candidates{};
    std::optional<Arrowhead> start = linear->startArrowhead();
    std::optional<Arrowhead> finish = linear->endArrowhead();
    (end == ArrowheadEnd::start ? start : finish) = DrawingOptions::arrowhead(option);
    // Both ends are compared although one was assigned; the other still equals its source, so the
    // test comes down to the edited end.
    if (start == linear->startArrowhead() && finish == linear->endArrowhead())
        return Candidates{};
    return Candidates{StyleCandidate{element, StyleReplacement{StyleReplacement::Arrowheads{start, finish}}}};
}

// The eleven fields of a text payload, to rebuild it with one or two of them changed.
struct TextRecord {
    // The text as displayed, with the wrap breaks of its last layout; originalText is the source
    // without them. Restyling edits neither, but a new layout rebuilds this one from the source.
    std::string text;
    std::string originalText;
    Scalar fontSize;
    OpenInteger fontFamily;
    TextAlign textAlign;
    VerticalAlign verticalAlign;
    Scalar lineHeight;
    std::optional<ElementID> containerID;
    Scalar baseline;
    // True when the box takes its width from the text, false when the text wraps at the width of
    // the box. textCandidates picks the layout mode from it.
    bool autoResize;
    JSONObject extraProperties;

    explicit TextRecord(const TextElement& payload)
        : text(payload.text()), originalText(payload.originalText()), fontSize(payload.fontSize()),
          fontFamily(payload.fontFamily()), textAlign(payload.textAlign()),
          verticalAlign(payload.verticalAlign()), lineHeight(payload.lineHeight()),
          containerID(payload.containerID()), baseline(payload.baseline()), autoResize(payload.autoResize()),
          extraProperties(payload.extraProperties()) {}

    // Like StyleRecord::made, but a refusal is reported as invalidTextPayload. The payload is
    // moved out of the local optional to avoid copying its strings again.
    std::expected<TextElement, StylePlanError> made() const {
        std::optional<TextElement> payload =
            TextElement::make(text, originalText, fontSize, fontFamily, textAlign, verticalAlign, lineHeight,
                              containerID, baseline, autoResize, extraProperties);
        if (!payload)
            return std::unexpected(StyleMutationError::invalidTextPayload);
        return std::move(*payload);
    }
};

// Pairs the element as it stood before the change with the outcome of a layout. Just the payload
// and geometry are taken from the derived element; whatever else it carries is dropped, so the
// intermediate steps leave no other trace in the plan.
std::expected<StyleCandidate, StylePlanError> laidOutCandidate(const Element& baseline,
                                                               const Element& derived) {
    const TextElement* payload = derived.kind().asText();
    if (payload == nullptr)
        return std::unexpected(StyleMutationError::invalidTextPayload);
    return StyleCandidate{baseline,
                          StyleReplacement{StyleReplacement::Text{*payload, derived.common().geometry}}};
}

// The text rule: one or two payload fields changed; a standalone text laid out again when its typography
// changed (keeping the point its alignment names), a label always, inside its container, which may grow.
template <class Change>
std::expected<Candidates, StylePlanError> textCandidates(const StyleWriteTarget& target,
                                                         const TextLayoutProducing& engine,
                                                         bool relayoutStandalone, Change&& change) {
    const Element& element = target.element;
    const TextElement* current = element.kind().asText();
    if (current == nullptr)
        return Candidates{};
    TextRecord record(*current);
    change(record);
    const TextElement payload = VANTIRO_TRY(record.made());
    // Tested before any layout, so choosing the font size a text already has costs no engine call
    // and cannot move or resize its box.
    if (payload == *current)
        return Candidates{};
    // A standalone text whose line breaks are unaffected gets the new payload with no geometry.
    // Its displayed text and baseline are the old ones copied by the record. A label does not take
    // this exit, whatever the flag says.
    if (!target.container && !relayoutStandalone)
        return Candidates{
            StyleCandidate{element, StyleReplacement{StyleReplacement::Text{payload, std::nullopt}}}};

    const ElementProviders stable = BoundTextEdit::stampKeepingProviders(element);
    // The new payload has to be on the element before the layout, because
    // TextAutosizePolicy::derive reads font, size, line height and alignments from the element it
    // is given. No geometry is passed here; the layout supplies it afterwards.
    const Element restyled =
        VANTIRO_TRY(ElementEdits::applyingTextMetrics(element, payload, std::nullopt, stable));
    if (!target.container) {
        // Keeps the text's own way of sizing: a text that does not resize itself and is 200 wide
        // still wraps at 200 after its font grows. derive sets autoResize from this mode, so the
        // wrong choice would also flip the stored flag.
        const TextEditMode mode =
            payload.autoResize()
                ? TextEditMode::intrinsic()
                : TextEditMode::constrained(restyled.common().geometry.frame.width().value());
        // Lays out the source, not the displayed text; the old wrap breaks would otherwise be
        // taken for breaks the user typed and survive at the new size.
        const TextEditDerivation derived = VANTIRO_TRY(TextAutosizePolicy::derive(
            restyled, payload.originalText(), mode, TextMutationMetadata::transient, engine, stable));
        // The baseline is the untouched element, not the restyled one, which is just a step on the
        // way.
        const StyleCandidate candidate = VANTIRO_TRY(laidOutCandidate(element, derived.element));
        return Candidates{candidate};
    }
    constexpr bool keepsStamps = true;
    // The label is laid out against the container held by the write target. If that copy was
    // replaced by a gesture's preview, the label is fitted to the previewed container.
    const TextEditDerivation derived =
        VANTIRO_TRY(BoundTextEdit::layout(restyled, *target.container, payload.originalText(),
                                          BoundTextResizeAnchor::fixedOrigin, keepsStamps, engine, stable));
    // The label's candidate comes first and the container's, if there is one, second, so one
    // target can yield two candidates.
    Candidates result{VANTIRO_TRY(laidOutCandidate(element, derived.element))};
    // A container in the derivation means its box changed with the label. Its geometry alone is
    // planned, leaving its style out of this change.
    if (derived.container)
        result.push_back(StyleCandidate{*target.container, StyleReplacement{StyleReplacement::Geometry{
                                                               derived.container->common().geometry}}});
    return result;
}

} // namespace

// Picks the rule by the type of the change at compile time. Each rule decides for itself whether
// the element qualifies, so a change that does not fit the target ends as an empty list.
std::expected<std::vector<StyleCandidate>, StylePlanError>
candidates(const StyleCommandInvocation& invocation, const StyleWriteTarget& writeTarget,
           const TextLayoutProducing& engine) {
    const Element& element = writeTarget.element;
    return std::visit(
        [&](const auto& change) -> std::expected<Candidates, StylePlanError> {
            using Change = std::decay_t<decltype(change)>;
            // Text colour has no field of its own: it is stored in the stroke colour, so both
            // commands share one path.
            if constexpr (std::is_same_v<Change, I::StrokeColor> || std::is_same_v<Change, I::TextColor>)
                return colorCandidates(element, change.color, false);
            else if constexpr (std::is_same_v<Change, I::BackgroundColor>)
                return colorCandidates(element, change.color, true);
            else if constexpr (std::is_same_v<Change, I::FillStyle>)
                return styleCandidates(
                    element, [&](StyleRecord& r) { r.fillStyle = DrawingOptions::fillStyle(change.option); });
            else if constexpr (std::is_same_v<Change, I::StrokeWidth>)
                return styleCandidates(element, [&](StyleRecord& r) {
                    // One option stands for different widths on ink and on other elements, so the
                    // scale is chosen per element and a mixed selection may receive two different
                    // numbers.
                    r.strokeWidth = DrawingOptions::strokeWidth(
                        change.option, element.kind().asFreeDraw() != nullptr ? StrokeWidthScale::freeDraw
                                                                              : StrokeWidthScale::ordinary);
                });
            else if constexpr (std::is_same_v<Change, I::StrokeStyle>)
                return styleCandidates(element, [&](StyleRecord& r) {
                    r.strokeStyle = DrawingOptions::strokeStyle(change.option);
                });
            else if constexpr (std::is_same_v<Change, I::Opacity>)
                return styleCandidates(element, [&](StyleRecord& r) { r.opacity = change.value; });
            else if constexpr (std::is_same_v<Change, I::FreeDrawVariability>)
                return variabilityCandidates(element, change.option);
            else if constexpr (std::is_same_v<Change, I::TextSize>)
                return textCandidates(writeTarget, engine, true, [&](TextRecord& r) {
                    r.fontSize = *Scalar::make(DrawingOptions::fontSize(change.option));
                });
            else if constexpr (std::is_same_v<Change, I::TextFont>)
                return textCandidates(writeTarget, engine, true, [&](TextRecord& r) {
                    r.fontFamily = OpenInteger{DrawingOptions::fontFamily(change.option)};
                });
            else if constexpr (std::is_same_v<Change, I::TextAlign>)
                return textCandidates(writeTarget, engine, false, [&](TextRecord& r) {
                    // Passes false for the relayout flag: a standalone text keeps its box,
                    // displayed text and baseline, while a label is still laid out in its
                    // container.
                    r.textAlign = DrawingOptions::textAlign(change.option);
                });
            else if constexpr (std::is_same_v<Change, I::VerticalAlign>)
                return textCandidates(writeTarget, engine, true, [&](TextRecord& r) {
                    // Unlike horizontal alignment this lays a standalone text out again, so its
                    // baseline and the anchor of its box are taken from a layout made with the new
                    // alignment.
                    r.verticalAlign = DrawingOptions::verticalAlign(change.option);
                });
            else
                return arrowheadCandidates(element, change.end, change.option);
        },
        invocation.value());
}

// Plans and applies in one call, using the given providers for the result. No value means the
// element already has this opacity, so there is nothing to replace.
std::expected<std::optional<Element>, StylePlanError>
opacityReplacement(const Element& element, Opacity opacity, const ElementProviders& providers) {
    const Candidates planned =
        VANTIRO_TRY(styleCandidates(element, [&](StyleRecord& record) { record.opacity = opacity; }));
    if (planned.empty())
        return std::optional<Element>();
    // front() is the whole plan, since styleCandidates returns at most one candidate.
    return std::optional<Element>(VANTIRO_TRY(planned.front().applied(providers)));
}

} // namespace StyleMutationPlanner

} // namespace vantiro
