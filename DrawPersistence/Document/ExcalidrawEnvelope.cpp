/*
 * Maps between the top-level object of a document and the parts of a snapshot, in both directions.
 * Reading hands one diagnostics list to both field readers, so repairs are recorded in the order
 * the keys are looked at, while a few wrong shapes end the read with an error. Writing checks the
 * grid size and then lays the known keys over the unknown ones that were kept. The two key sets
 * tie the directions together, as they decide what reading sets aside for writing to carry back.
 */
#include "DrawPersistence/Document/ExcalidrawEnvelope.hpp"

#include "DrawPersistence/Elements/ExcalidrawElementCodec.hpp"
#include "DrawPersistence/Elements/ExcalidrawFieldReader.hpp"
#include "Platform/Expected.hpp"

#include <optional>
#include <string>
#include <utility>

namespace vantiro {

namespace ExcalidrawEnvelope {

namespace {

constexpr std::string_view documentType = "excalidraw";
constexpr std::int64_t writtenVersion = 2;
constexpr std::string_view defaultBackground = "#ffffff";

// Absent or null: no grid size and nothing to report. A number of at least 0 is kept (0 included).
std::optional<Scalar> readGridSize(const ExcalidrawFieldReader& appState) {
    const JSONValue* value = appState.find("gridSize");
    if (value == nullptr || value->isNull())
        return std::nullopt;
    if (const std::optional<JSONNumber> number = value->asNumber(); number && number->value() >= 0)
        return Scalar::make(number->value());
    // Reached by a negative number such as -5 and by a value that is not a number: the field is
    // reported and the read goes on without a grid size.
    appState.report(DocumentDiagnosticCode::invalidFieldRepaired, "gridSize");
    return std::nullopt;
}

std::expected<void, ExcalidrawCodecError> checkGridSize(const DocumentSettings& settings) {
    // Accepts the same range as readGridSize, 0 included, so that what was read can be written
    // again.
    if (settings.gridSize && !(settings.gridSize->value() >= 0))
        return std::unexpected(ExcalidrawCodecError::invalidGridSize(DocumentLocation{
            DocumentLocation::Component::field("appState"), DocumentLocation::Component::field("gridSize")}));
    return {};
}

} // namespace

// Keep in step with the keys makeRoot writes. A key listed here but not written there would vanish
// on a load and save, because restore leaves it out of the extra properties.
const ElementKeySet& knownTopLevelKeys() {
    static const ElementKeySet keys{"type", "version", "source", "elements", "appState", "files"};
    return keys;
}

// The same rule holds between this set and the "appState" object that makeRoot builds.
const ElementKeySet& knownAppStateKeys() {
    static const ElementKeySet keys{"viewBackgroundColor", "gridSize"};
    return keys;
}

std::expected<RestoredExcalidrawEnvelope, ExcalidrawCodecError> restore(const JSONObject& root) {
    RestoredExcalidrawEnvelope envelope;
    const LocationPath top;
    const ExcalidrawFieldReader fields(root, top, envelope.diagnostics);

    // Only a missing key is tolerated. A "type" that is present must be exactly the expected text,
    // so null fails as any other value does.
    if (const JSONValue* type = root["type"]; type == nullptr)
        fields.report(DocumentDiagnosticCode::missingFieldDefaulted, "type");
    else if (type->asString() != documentType)
        return std::unexpected(ExcalidrawCodecError::invalidType());

    // Checked and reported, never kept: the writer always writes its own.
    (void)fields.positiveInteger("version");
    (void)fields.string("source");

    // Looked up on the raw object, so that a missing array, which is reported and read as empty,
    // stays apart from a value of the wrong kind, which is an error.
    if (const JSONValue* elements = root["elements"]; elements == nullptr) {
        fields.report(DocumentDiagnosticCode::missingFieldDefaulted, "elements");
    } else {
        const JSONValue::Elements* entries = elements->asArray();
        if (entries == nullptr)
            return std::unexpected(ExcalidrawCodecError::elementsNotArray());
        envelope.elements.reserve(entries->size());
        for (std::size_t i = 0; i < entries->size(); ++i) {
            const JSONObject* element = (*entries)[i].asObject();
            // One bad entry fails the whole document: in [{}, 5] the error carries index 1.
            if (element == nullptr)
                return std::unexpected(ExcalidrawCodecError::elementNotObject(i));
            envelope.elements.push_back(*element);
        }
    }

    // Without a usable "appState" the same steps run on an empty object and yield the default
    // background, no grid size and no extra properties. It is static so that the reference below
    // stays valid.
    static const JSONObject noAppState;
    const JSONObject* appStateObject = fields.object("appState");
    const JSONObject& appState = appStateObject != nullptr ? *appStateObject : noAppState;
    const LocationPath appStateLocation = top.field("appState");
    const ExcalidrawFieldReader appStateFields(appState, appStateLocation, envelope.diagnostics);
    envelope.settings.viewBackgroundColor =
        ColorString{appStateFields.string("viewBackgroundColor").value_or(std::string(defaultBackground))};
    envelope.settings.gridSize = readGridSize(appStateFields);
    envelope.settings.extraProperties = extraProperties(appState, {&knownAppStateKeys()});

    // As with "elements", absence is reported and leaves the files empty, while a value that is
    // not an object fails the read.
    if (const JSONValue* files = root["files"]; files == nullptr) {
        fields.report(DocumentDiagnosticCode::missingFieldDefaulted, "files");
    } else {
        const JSONObject* filesObject = files->asObject();
        if (filesObject == nullptr)
            return std::unexpected(ExcalidrawCodecError::filesNotObject());
        envelope.files = *filesObject;
    }

    envelope.envelopeExtraProperties = extraProperties(root, {&knownTopLevelKeys()});
    return envelope;
}

std::expected<JSONObject, ExcalidrawCodecError> makeRoot(const SceneSnapshot& snapshot,
                                                         std::string_view source) {
    // A grid size is always finite, so only a negative one cannot be written; it is refused before any
    // element is written.
    VANTIRO_TRY(checkGridSize(snapshot.settings));

    const ExcalidrawElementCodec elementCodec{ExcalidrawRestoreLimits::defaults()};
    JSONValue::Array elements;
    elements.reserve(snapshot.elements.size());
    std::size_t index = 0;
    for (const Element& element : snapshot.elements) {
        // Each element is encoded with its zero-based position, and the first failure returns
        // before a root is built.
        elements.push_back(JSONValue::object(VANTIRO_TRY(elementCodec.encodeElement(element, index++))));
    }
    return makeRoot(snapshot, source, std::move(elements));
}

// Checks the grid size itself, since it is also called directly and not only through the overload
// above.
std::expected<JSONObject, ExcalidrawCodecError> makeRoot(const SceneSnapshot& snapshot,
                                                         std::string_view source, JSONValue::Array elements) {
    const DocumentSettings& settings = snapshot.settings;
    VANTIRO_TRY(checkGridSize(settings));

    // The known keys win in the merge: a "gridSize" among the extra properties gives way to the
    // setting. The key is written even without a grid size, as null, which readGridSize takes back
    // without a report.
    const JSONObject appState = settings.extraProperties.merging(JSONObject{
        {"viewBackgroundColor", JSONValue::string(settings.viewBackgroundColor.rawValue)},
        {"gridSize", settings.gridSize
                         ? JSONValue::number(VANTIRO_MUST(JSONNumber::from(settings.gridSize->value())))
                         : JSONValue::null()},
    });

    return snapshot.envelopeExtraProperties.merging(JSONObject{
        {"type", JSONValue::string(documentType)},
        {"version", JSONValue::number(JSONNumber::integer(writtenVersion))},
        {"source", JSONValue::string(source)},
        {"elements", JSONValue::array(std::move(elements))},
        {"appState", JSONValue::object(appState)},
        {"files", JSONValue::object(snapshot.files)},
    });
}

} // namespace ExcalidrawEnvelope

} // namespace vantiro
