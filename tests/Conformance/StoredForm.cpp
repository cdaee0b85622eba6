/*
 * Predicts how an element should look after a save and a load, then holds the real codec to that
 * prediction. A scene element goes first through a step that moves its unknown keys into its
 * payload and then, for a line or arrow, through one that settles its flag. The result is compared
 * with what the reader returned. Whole snapshots are compared up to the first difference, while a
 * single element is written, read and written again, with findings appended to the caller's list.
 * Both paths share one codec instance, so writing and reading work under the same limits.
 */
#include "StoredForm.hpp"

#include "Extremes.hpp"

#include "DrawModel/Values/FixedProviders.hpp"
#include "DrawPersistence/Codec/ExcalidrawRestoreLimits.hpp"
#include "DrawPersistence/Elements/ExcalidrawElementCodec.hpp"

namespace vantiro {

namespace Conformance::StoredForm {

namespace {

// Built on the first call and kept for the rest of the run; being const, it can be handed out by
// reference to every helper here.
const ExcalidrawElementCodec& codec() {
    static const ExcalidrawElementCodec instance{ExcalidrawRestoreLimits::defaults()};
    return instance;
}

// A line, arrow, text or stroke keeps its unknown keys in its payload once read; keys the model held on the
// element itself end up there.
Element movePayloadKeys(const Element& element) {
    // With nothing on the element itself there is nothing to move, so a payload that already holds
    // its own unknown keys is left untouched.
    if (element.extraProperties().empty())
        return element;
    const JSONObject& extras = element.extraProperties();
    auto merged = [&](const JSONObject& payload) { return extras.merging(payload); };
    if (const TextElement* text = element.kind().asText()) {
        auto payload = TextElement::make(text->text(), text->originalText(), text->fontSize(),
                                         text->fontFamily(), text->textAlign(), text->verticalAlign(),
                                         text->lineHeight(), text->containerID(), text->baseline(),
                                         text->autoResize(), merged(text->extraProperties()));
        // Emptying the element's own keys matters as much as merging them: left in both places,
        // they would make the prediction unequal to an element that was read with them in the
        // payload only.
        return element.withKind(ElementKind::text(*payload)).withExtraProperties(JSONObject());
    }
    if (const FreeDrawElement* ink = element.kind().asFreeDraw()) {
        auto payload = FreeDrawElement::make(ink->path(), ink->simulatePressure(), ink->strokeOptions(),
                                             merged(ink->extraProperties()));
        return element.withKind(ElementKind::freeDraw(*payload)).withExtraProperties(JSONObject());
    }
    if (const LinearElement* linear = element.kind().asLinear()) {
        auto payload =
            LinearElement::make(linear->type(), linear->points(), linear->startArrowhead(),
                                linear->endArrowhead(), linear->startBinding(), linear->endBinding(),
                                linear->lastCommittedPoint(), merged(linear->extraProperties()));
        return element.withKind(ElementKind::linear(*payload)).withExtraProperties(JSONObject());
    }
    // Reached by kinds other than text, stroke and line or arrow; their unknown keys stay on the
    // element.
    return element;
}

// Settles the one flag that belongs to the type and clears the other type's. An arrow whose keys
// are polygon true and elbowed true ends with elbowed true alone; an arrow with neither ends with
// elbowed false.
Element storedLinear(const Element& element, const LinearElement& linear) {
    const bool arrow = linear.type() == LinearElementType::arrow;
    JSONObject extras = linear.extraProperties();
    extras.setValue(std::nullopt, arrow ? "polygon" : "elbowed");
    const char* flag = arrow ? "elbowed" : "polygon";
    // A flag that is missing or is not a boolean becomes false, while a stored true survives. The
    // lookup may give null, so that test has to come first.
    const JSONValue* stored = extras[flag];
    if (stored == nullptr || !stored->asBoolean())
        extras.setValue(JSONValue::boolean(false), flag);
    // The nullopt takes the place of the last committed point, so two elements that differ only in
    // that point have the same stored form.
    auto payload =
        LinearElement::make(linear.type(), linear.points(), linear.startArrowhead(), linear.endArrowhead(),
                            linear.startBinding(), linear.endBinding(), std::nullopt, extras);
    return element.withKind(ElementKind::linear(*payload));
}

// The stub the reader puts in place of a line or arrow beyond the linear extent, with its one repair.
bool readAsLinearStub(const Element& element, std::size_t index, const Element& read,
                      const std::vector<DocumentDiagnostic>& diagnostics) {
    // The whole list is compared, so a second diagnostic, or one located at another index, fails
    // the check. The index must therefore be the one the element was decoded with.
    const std::vector<DocumentDiagnostic> stubRepair{
        {DocumentDiagnosticCode::unsafeGeometryRepaired,
         DocumentLocation{DocumentLocation::Component::field("elements"),
                          DocumentLocation::Component::index(index)},
         std::nullopt}};
    const LinearElement* stub = read.kind().asLinear();
    // A triangle is written as a line.
    const LinearElement* linear = element.kind().asLinear();
    const LinearElementType type = linear ? linear->type() : LinearElementType::line;
    // The stub keeps the id and the type but not the shape: it must be deleted, run from (0, 0) to
    // (100, 100) and fill an unrotated 100 by 100 box at the origin. The null test on the stub
    // guards the dereferences after it.
    return diagnostics == stubRepair && read.id() == element.id() && read.common().isDeleted && stub &&
           stub->type() == type &&
           stub->points() == std::vector<Point>{Point::zero(), *Point::make(100, 100)} &&
           read.common().geometry == ElementGeometry{*Rect::make(0, 0, 100, 100), Angle::zero()};
}

} // namespace

// The keys must move first, because the flag step looks only in the payload. An arrow with elbowed
// true on the element itself would otherwise be given elbowed false.
Element expected(const Element& element) {
    const Element moved = movePayloadKeys(element);
    if (const LinearElement* linear = moved.kind().asLinear())
        return storedLinear(moved, *linear);
    return moved;
}

// Elements keep their order, which index-by-index comparison relies on; settings, files and
// envelope keys are carried over as they are.
SceneSnapshot expected(const SceneSnapshot& snapshot) {
    std::vector<Element> elements;
    for (const Element& element : snapshot.elements)
        elements.push_back(expected(element));
    SceneSnapshot stored = snapshot;
    stored.elements = ElementList(std::move(elements));
    return stored;
}

// A failure to write or encode becomes a text naming the id, so a message can still be built for
// an element that the codec refuses.
std::string describe(const Element& element) {
    auto written = codec().encodeElement(element, 0);
    if (!written)
        return "(unwritable element " + element.id().rawValue() + ")";
    auto text = JSONValue::object(*written).encode(true, JSONValue::Formatting::compact,
                                                   JSONValue::Limits::defaults());
    return text ? *text : "(unencodable element " + element.id().rawValue() + ")";
}

// Counts are compared before anything else, which keeps the indexing below in range: three saved
// and two loaded gives "2 elements came back for 3".
std::string roundTripDifference(const SceneSnapshot& saved, const SceneSnapshot& loaded) {
    if (saved.elements.size() != loaded.elements.size())
        return std::to_string(loaded.elements.size()) + " elements came back for " +
               std::to_string(saved.elements.size());
    for (std::size_t k = 0; k < saved.elements.size(); ++k) {
        const Element& element = saved.elements[k];
        const Element& read = loaded.elements[k];
        // An unknown type has no predicted form, so the object is written afresh at the same
        // position and matched with the raw object that was read; the common fields are compared
        // separately.
        if (element.kind().asUnsupported() != nullptr) {
            auto written = codec().encodeElement(element, k);
            const UnsupportedElement* raw = read.kind().asUnsupported();
            if (raw == nullptr || !written || !(raw->rawObject == *written) ||
                !(read.common() == element.common()))
                return "unknown-type element " + element.id().rawValue() + " at " + std::to_string(k) +
                       " did not come back as written";
            continue;
        }
        const Element wanted = expected(element);
        if (read == wanted)
            continue;
        return "element " + element.id().rawValue() + " at " + std::to_string(k) +
               " came back with different " + SceneChecks::differingFields(wanted, read) + ": " +
               describe(element);
    }
    if (!(saved.settings == loaded.settings))
        return "the settings differ";
    if (!(saved.files == loaded.files))
        return "the files differ";
    if (!(saved.envelopeExtraProperties == loaded.envelopeExtraProperties))
        return "the envelope's extra properties differ";
    return {};
}

// A refused write or read ends the trip, but a needed repair or a differing field does not, so one
// element can add several violations.
void elementRoundTrip(const Element& element, std::size_t index, Violations& out) {
    const std::string& id = element.id().rawValue();
    auto written = codec().encodeElement(element, index);
    // An integer with no exact double-precision value cannot be written; nothing else is refused.
    if (!Extremes::writable(element)) {
        // Here refusal is the correct outcome and adds nothing to the list.
        if (written)
            out.push_back(
                {"element codec", "the writer wrote " + id + ", which holds an integer no file can hold"});
        return;
    }
    if (!written) {
        out.push_back({"element codec", "the writer refused " + id});
        return;
    }
    std::vector<DocumentDiagnostic> diagnostics;
    const ElementProviders providers = FixedProviders::deterministic();
    auto read = codec().decodeElement(*written, index, providers, diagnostics);
    if (!read) {
        out.push_back({"element codec", "the reader refused what the writer wrote for " + id});
        return;
    }
    // This has to come before the general checks, since the stub's one repair and its replaced
    // geometry would be reported there as faults. The stub is not written a second time.
    if (Extremes::beyondLinearExtent(element)) {
        if (!readAsLinearStub(element, index, *read, diagnostics))
            out.push_back({"element codec", id +
                                                " spans more than a file holds and did not read back as the "
                                                "deleted stub with one repair: " +
                                                describe(element) + "\n  read " + describe(*read)});
        return;
    }
    // Recorded without returning, so the comparisons below still show what the repair changed.
    if (!diagnostics.empty())
        out.push_back({"element codec", "reading what the writer wrote for " + id + " needed " +
                                            std::to_string(diagnostics.size()) +
                                            " repair(s): " + describe(element)});
    if (element.kind().asUnsupported() == nullptr) {
        const Element wanted = expected(element);
        if (!(*read == wanted))
            out.push_back({"element codec", id + " came back from a save and load with different " +
                                                SceneChecks::differingFields(wanted, *read) + ": " +
                                                describe(element) + "\n  expected " + describe(wanted) +
                                                "\n  read     " + describe(*read)});
    } else {
        const UnsupportedElement& raw = *read->kind().asUnsupported();
        if (!(raw.rawObject == *written) || !(read->common() == element.common()))
            out.push_back({"element codec", "unknown-type element " + id + " did not come back as written"});
    }
    // The second write starts from the element that was read, not the original, and must reproduce
    // the first object exactly. This shows that the stored form is stable and that repeated saves
    // do not drift.
    auto again = codec().encodeElement(*read, index);
    if (!again) {
        out.push_back({"element codec", "the writer refused " + id + " after a load"});
        return;
    }
    if (*again == *written)
        return;
    out.push_back({"element codec", "writing " + id + " again after a load gives a different object"});
}

} // namespace Conformance::StoredForm

} // namespace vantiro
