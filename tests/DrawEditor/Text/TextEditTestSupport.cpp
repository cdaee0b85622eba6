/*
 * Builds the elements, providers and switchable engine that the text editing tests start from. The
 * two stored… functions run a plain fixture through the layout code and return the laid-out
 * element, throwing std::logic_error when no usable result comes back. The with… and …Copy
 * functions return a changed element and do no layout, so a test applies them to an element that
 * is already laid out.
 */
#include "tests/DrawEditor/Text/TextEditTestSupport.hpp"

#include "DrawEditor/BoundText/BoundTextEdit.hpp"
#include "DrawEditor/Text/TextAutosizePolicy.hpp"
#include "DrawModel/Values/FixedProviders.hpp"
#include "tests/DrawEditor/EditorTestSupport.hpp"

#include <stdexcept>

namespace vantiro {

namespace EditorTest {

// The flag is read on each call, so a test that keeps the pointer can make a running session fail
// and then recover. Failure comes back as a layout with a failed status, not as an exception.
TextLayout SwitchableTextLayout::layout(const TextLayoutRequest& request) const {
    if (fails)
        return TextLayout::failed(request, TextLayoutStatus::failed(TextLayoutFailure::unusableShapingResult),
                                  TextFontResolution{});
    return TextLayoutEngineProducer::shared()->layout(request);
}

std::shared_ptr<SwitchableTextLayout> switchableLayout() {
    return std::make_shared<SwitchableTextLayout>();
}

ElementProviders editProviders() {
    return ElementProviders{FixedProviders::countingIDs("ed-"), FixedProviders::fixedClock(6000),
                            FixedProviders::sequence({31337})};
}

Element storedText(const std::string& identifier, const std::string& source, TextEditMode mode, double x,
                   double y) {
    const Element plain = text(identifier, x, y);
    const TextElement& payload = *plain.kind().asText();
    const TextElement aligned = *TextElement::make(
        payload.text(), payload.originalText(), payload.fontSize(), payload.fontFamily(),
        TextAlign(TextAlign::Kind::left), VerticalAlign(VerticalAlign::Kind::top), payload.lineHeight(),
        std::nullopt, payload.baseline(), false, payload.extraProperties());
    ElementCommon common = plain.common();
    // A constrained mode puts its width into the frame before layout; an intrinsic mode has no
    // width here, and the fixture's own frame stands.
    if (const auto width = mode.constrainedWidth())
        common.geometry.frame = *Rect::make(x, y, *width, 20);
    const auto laidOut = TextAutosizePolicy::autosizedElement(
        Element(common, ElementKind::text(aligned), JSONObject()), source, mode,
        TextMutationMetadata::transient, *TextLayoutEngineProducer::shared(), editProviders());
    if (!laidOut)
        throw std::logic_error("test text did not lay out");
    return *laidOut;
}

Element storedLabel(const std::string& identifier, const Element& container, const std::string& source) {
    const auto laidOut = BoundTextEdit::layout(label(identifier, container.id().rawValue()), container,
                                               source, BoundTextResizeAnchor::fixedOrigin, true,
                                               *TextLayoutEngineProducer::shared(), editProviders());
    // A container in the result would be a changed one, and the caller, who gets the label alone,
    // would go on using the old container.
    if (!laidOut || laidOut->container)
        throw std::logic_error("test label did not lay out in its container");
    return laidOut->element;
}

// No layout runs here, which is what lets text() and originalText() disagree, as they do in a
// document wrapped by another layout.
Element withDisplayText(const Element& text, const std::string& display) {
    const TextElement& p = *text.kind().asText();
    const TextElement changed = *TextElement::make(
        display, p.originalText(), p.fontSize(), p.fontFamily(), p.textAlign(), p.verticalAlign(),
        p.lineHeight(), p.containerID(), p.baseline(), p.autoResize(), p.extraProperties());
    return Element(text.common(), ElementKind::text(changed), text.extraProperties());
}

Element withStamps(const Element& element, std::int64_t version, std::int64_t nonce, std::int64_t updated) {
    ElementCommon common = element.common();
    common.version = version;
    common.versionNonce = nonce;
    common.updated = updated;
    return element.withCommon(std::move(common));
}

Element lockedCopy(const Element& element) {
    ElementCommon common = element.common();
    common.locked = true;
    return element.withCommon(std::move(common));
}

Element deletedCopy(const Element& element) {
    ElementCommon common = element.common();
    common.isDeleted = true;
    return element.withCommon(std::move(common));
}

} // namespace EditorTest

} // namespace vantiro
