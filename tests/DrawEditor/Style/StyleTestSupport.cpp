/*
 * Makes the elements and the editor that style tests work on. Restyling copies an element's common
 * part, rebuilds its style with one value changed and returns a new element, so the argument stays
 * as it was. Standalone texts are measured by TextAutosizePolicy with the real engine, so their
 * frames come from a real layout and not from made-up numbers. StyleWindow joins a store with a
 * session over that same store, and its readers look up elements and undo state there.
 */
#include "tests/DrawEditor/Style/StyleTestSupport.hpp"

#include "DrawEditor/Text/TextAutosizePolicy.hpp"
#include "DrawModel/Element/Payloads/TextElement.hpp"
#include "DrawModel/Values/FixedProviders.hpp"
#include "tests/DrawEditor/BoundText/TextLayoutTestSupport.hpp"
#include "tests/DrawEditor/EditorTestSupport.hpp"
#include "tests/DrawEditor/Handles/HandleTestSupport.hpp"

#include <stdexcept>

namespace vantiro {

namespace EditorTest {

namespace {
// An argument of nullopt keeps the element's own value; the three builders below pass exactly one
// value each.
Element restyled(const Element& element, std::optional<std::string> stroke,
                 std::optional<std::string> background, std::optional<double> opacity) {
    ElementCommon common = element.common();
    // This refers to the very object that is assigned next, which works because make builds the
    // new style before the assignment replaces the old one.
    const ElementStyle& style = common.style;
    // The results are dereferenced unchecked, so an opacity must be one that Scalar::make and
    // Opacity::make accept.
    common.style = *ElementStyle::make(stroke ? ColorString{*stroke} : style.strokeColor(),
                                       background ? ColorString{*background} : style.backgroundColor(),
                                       style.fillStyle(), style.strokeWidth(), style.strokeStyle(),
                                       style.roughness(), style.roundness(),
                                       opacity ? *Opacity::make(*Scalar::make(*opacity)) : style.opacity());
    return element.withCommon(std::move(common));
}
} // namespace

Element withStrokeColor(const Element& element, const std::string& stored) {
    return restyled(element, stored, std::nullopt, std::nullopt);
}

Element withBackgroundColor(const Element& element, const std::string& stored) {
    return restyled(element, std::nullopt, stored, std::nullopt);
}

Element withOpacity(const Element& element, double opacity) {
    return restyled(element, std::nullopt, std::nullopt, opacity);
}

const TextLayoutProducing& realEngine() {
    (void)fixedAdvanceLayout(); // links the support that points the engine at the bundled fonts
    // The caller gets a bare reference, so this relies on the shared producer living on after the
    // call.
    return *TextLayoutEngineProducer::shared();
}

Element laidOutText(const std::string& identifier, double x, double y, const std::string& source,
                    std::optional<double> wrapWidth) {
    const Element base = text(identifier, x, y);
    const TextElement& payload = *base.kind().asText();
    // The auto-resize flag is the opposite of having a wrap width and must agree with the mode
    // chosen below.
    const TextElement leftTop = *TextElement::make(
        source, source, payload.fontSize(), payload.fontFamily(), TextAlign(TextAlign::Kind::left),
        VerticalAlign(VerticalAlign::Kind::top), payload.lineHeight(), std::nullopt, payload.baseline(),
        !wrapWidth.has_value(), JSONObject());
    const Element start = base.withKind(ElementKind::text(leftTop));
    const ElementProviders stamps{FixedProviders::countingIDs("t-"), FixedProviders::fixedClock(0),
                                  FixedProviders::counting(0)};
    const TextEditMode mode = wrapWidth ? TextEditMode::constrained(*wrapWidth) : TextEditMode::intrinsic();
    // A transient edit keeps the nonce and time but still raises the version by one, hence the
    // reset below.
    auto derived = TextAutosizePolicy::autosizedElement(start, source, mode, TextMutationMetadata::transient,
                                                        realEngine(), stamps);
    if (!derived)
        throw std::logic_error("test text could not be laid out");
    // Back to version 1, as the other test elements start.
    ElementCommon common = derived->common();
    common.version = 1;
    return derived->withCommon(std::move(common));
}

// The session is built from the store member, so store must stay declared before session in the
// struct.
StyleWindow::StyleWindow(const std::vector<Element>& elements, ToolID tool)
    : store(storeOf(elements)), session(std::make_shared<EditorSession>(store, tool, false, false)) {}

// An unknown identifier throws, so a mistyped name ends the test at once.
const Element& StyleWindow::element(const std::string& identifier) const {
    for (const Element& element : store->snapshot().elements)
        if (element.id() == id(identifier))
            return element;
    throw std::logic_error("no element " + identifier);
}

std::string StyleWindow::undoLabel() const {
    const std::optional<HistoryEntrySummary> undo = store->historyState().undo;
    return undo ? undo->label : std::string();
}

int StyleWindow::undoCount() const {
    return static_cast<int>(store->historyState().undoCount);
}

} // namespace EditorTest

} // namespace vantiro
