/*
 * Converts between a stored text element and a TextElement. Reading takes each key through the
 * field reader, puts a default in place of a value the reader does not yield, and builds the model
 * value in one go; writing pushes the same ten keys into the member list. The factories are
 * unwrapped with VANTIRO_MUST, so a changed default or a loosened check must still satisfy them.
 */
#include "DrawPersistence/Elements/TextFields.hpp"

#include "Platform/Expected.hpp"

namespace vantiro {

namespace {

using Code = DocumentDiagnosticCode;

std::optional<ElementID> containerID(const ExcalidrawFieldReader& element) {
    const JSONValue* stored = element.find("containerId");
    // Absent and null both mean free text, so neither is reported.
    if (stored == nullptr || stored->isNull())
        return std::nullopt;
    if (const std::optional<std::string_view> text = stored->asString())
        if (std::optional<ElementID> id = ElementID::fromRawValue(std::string(*text)))
            return id;
    // Reached by a value that is no string, such as 7, and by a string ElementID refuses; the text
    // is then read as having no container.
    element.report(Code::invalidFieldRepaired, "containerId");
    return std::nullopt;
}

// An absent baseline is usual (older files) and is not a repair.
double baseline(const ExcalidrawFieldReader& element, double maximumMagnitude) {
    const JSONValue* stored = element.find("baseline");
    if (stored == nullptr)
        return 0.0;
    const std::optional<JSONNumber> number = stored->asNumber();
    // Both ends are included: 0 and the maximum itself are kept, while -1 is reported and read as
    // 0. The test is negated so that a value failing either comparison lands in the repair branch.
    if (!number || !(number->value() >= 0.0 && number->value() <= maximumMagnitude)) {
        element.report(Code::invalidFieldRepaired, "baseline");
        return 0.0;
    }
    return number->value();
}

} // namespace

namespace TextFields {

TextElement read(const ExcalidrawFieldReader& element, const ExcalidrawRestoreLimits& limits) {
    std::string text = element.string("text").value_or("");
    // Falls back to the text just read, so an element without a usable original gets the same
    // string in both. The text must therefore be read first and moved from only afterwards.
    std::string originalText = element.string("originalText").value_or(text);
    const double fontSize = element.positiveNumber("fontSize").value_or(20.0);
    const std::int64_t fontFamily = element.integer("fontFamily").value_or(5);
    // Both alignments stay optional here: a stored string goes through fromRawString below
    // whatever it says, and left and top apply only when the reader yields no string.
    const std::optional<std::string> textAlign = element.string("textAlign");
    const std::optional<std::string> verticalAlign = element.string("verticalAlign");
    const double lineHeight = element.positiveNumber("lineHeight").value_or(1.25);
    std::optional<ElementID> container = containerID(element);
    const bool autoResize = element.boolean("autoResize").value_or(true);
    const double storedBaseline = baseline(element, limits.maximumCoordinateMagnitude());
    // Both metrics are above 0 by now.
    return VANTIRO_MUST(
        TextElement::make(std::move(text), std::move(originalText), VANTIRO_MUST(Scalar::make(fontSize)),
                          OpenInteger{fontFamily},
                          textAlign ? TextAlign::fromRawString(*textAlign) : TextAlign(TextAlign::Kind::left),
                          verticalAlign ? VerticalAlign::fromRawString(*verticalAlign)
                                        : VerticalAlign(VerticalAlign::Kind::top),
                          VANTIRO_MUST(Scalar::make(lineHeight)), std::move(container),
                          VANTIRO_MUST(Scalar::make(storedBaseline)), autoResize,
                          element.extraProperties({&ElementKeySet::common(), &ElementKeySet::text()})));
}

// Where kept members are written too, they have to be pushed before this call: the later of two
// equal keys wins, so the reverse order would let a kept "text" override the current one.
void appendTextKeys(StoredJSON::Members& members, const TextElement& text) {
    members.push_back({"text", JSONValue::string(text.text())});
    members.push_back({"originalText", JSONValue::string(text.originalText())});
    members.push_back({"fontSize", StoredJSON::number(text.fontSize())});
    // Written as the nearest double, without the exactness test of the common integers.
    members.push_back({"fontFamily", StoredJSON::number(static_cast<double>(text.fontFamily().rawValue))});
    members.push_back({"textAlign", JSONValue::string(text.textAlign().rawString())});
    members.push_back({"verticalAlign", JSONValue::string(text.verticalAlign().rawString())});
    members.push_back({"lineHeight", StoredJSON::number(text.lineHeight())});
    // Null is written rather than the key left out, so that a kept container of the same key is
    // replaced as well.
    members.push_back({"containerId", text.containerID() ? JSONValue::string(text.containerID()->rawValue())
                                                         : JSONValue::null()});
    members.push_back({"autoResize", JSONValue::boolean(text.autoResize())});
    members.push_back({"baseline", StoredJSON::number(text.baseline())});
}

} // namespace TextFields

} // namespace vantiro
