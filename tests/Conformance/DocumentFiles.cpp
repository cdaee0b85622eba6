#include "DocumentFiles.hpp"

#include "ErrorText.hpp"

#if __has_include("DrawPersistence/Document/ExcalidrawDocumentReader.hpp")
#include "DrawPersistence/Codec/DocumentRestoreResult.hpp"
#include "DrawPersistence/Codec/ExcalidrawCodec.hpp"
#define VANTIRO_CONFORMANCE_DOCUMENT_CODEC 1
#else
// Until the document codec lands: the element codec over each element and the scene restore, which is
// what the document reader is made of.
#include "DrawModel/EditorStore/Restore/SceneRestore.hpp"
#include "DrawPersistence/Codec/ExcalidrawRestoreLimits.hpp"
#include "DrawPersistence/Elements/ExcalidrawElementCodec.hpp"
#define VANTIRO_CONFORMANCE_DOCUMENT_CODEC 0
#endif

namespace Conformance::DocumentFiles {

#if VANTIRO_CONFORMANCE_DOCUMENT_CODEC

std::expected<Loaded, std::string> load(std::string_view bytes, const ElementProviders& providers) {
    const ExcalidrawCodec codec;
    auto result = codec.decode(bytes, providers);
    if (!result)
        return std::unexpected(errorText(result.error()));
    return Loaded{std::move(result->scene), result->diagnostics.size()};
}

std::expected<std::string, std::string> save(const SceneSnapshot& snapshot) {
    const ExcalidrawCodec codec;
    auto bytes = codec.encode(snapshot);
    if (!bytes)
        return std::unexpected(errorText(bytes.error()));
    return *bytes;
}

#else

std::expected<Loaded, std::string> load(std::string_view bytes, const ElementProviders& providers) {
    auto root = JSONValue::decode(bytes, JSONValue::Limits::defaults());
    if (!root || root->asObject() == nullptr)
        return std::unexpected("not a JSON object");
    const JSONObject& object = *root->asObject();
    const ExcalidrawElementCodec codec{ExcalidrawRestoreLimits::defaults()};
    std::vector<DocumentDiagnostic> diagnostics;
    std::vector<Element> elements;
    if (const JSONValue* list = object["elements"]; list != nullptr && list->asArray() != nullptr)
        for (std::size_t k = 0; k < list->asArray()->size(); ++k) {
            auto element = codec.decodeElement(*(*list->asArray())[k].asObject(), k, providers, diagnostics);
            if (!element)
                return std::unexpected(errorText(element.error()));
            elements.push_back(*element);
        }
    DocumentSettings settings{ColorString{"#ffffff"}, std::nullopt, JSONObject()};
    JSONObject files;
    JSONObject extras;
    for (const JSONObject::Member& member : object.members()) {
        if (member.key == "appState" && member.value.asObject() != nullptr) {
            for (const JSONObject::Member& field : member.value.asObject()->members()) {
                if (field.key == "viewBackgroundColor" && field.value.asString())
                    settings.viewBackgroundColor = ColorString{std::string(*field.value.asString())};
                else if (field.key == "gridSize" && field.value.asNumber())
                    settings.gridSize = Scalar::make(field.value.asNumber()->value());
                else if (field.key != "viewBackgroundColor" && field.key != "gridSize")
                    settings.extraProperties.setValue(field.value, field.key);
            }
        } else if (member.key == "files" && member.value.asObject() != nullptr) {
            files = *member.value.asObject();
        } else if (member.key != "type" && member.key != "version" && member.key != "source" &&
                   member.key != "elements") {
            extras.setValue(member.value, member.key);
        }
    }
    SceneRestoreResult restored =
        SceneRestore::restore(std::move(elements), settings, files, extras, providers);
    return Loaded{std::move(restored.scene), diagnostics.size() + restored.diagnostics.size()};
}

std::expected<std::string, std::string> save(const SceneSnapshot& snapshot) {
    const ExcalidrawElementCodec codec{ExcalidrawRestoreLimits::defaults()};
    std::vector<JSONValue> elements;
    for (std::size_t k = 0; k < snapshot.elements.size(); ++k) {
        auto written = codec.encodeElement(snapshot.elements[k], k);
        if (!written)
            return std::unexpected(errorText(written.error()));
        elements.push_back(JSONValue::object(*written));
    }
    JSONObject appState = snapshot.settings.extraProperties;
    appState.setValue(snapshot.settings.viewBackgroundColor.stored(), "viewBackgroundColor");
    appState.setValue(snapshot.settings.gridSize
                          ? JSONValue::number(*JSONNumber::from(snapshot.settings.gridSize->value()))
                          : JSONValue::null(),
                      "gridSize");
    JSONObject root = snapshot.envelopeExtraProperties;
    root.setValue(JSONValue::string("excalidraw"), "type");
    root.setValue(JSONValue::number(JSONNumber::integer(2)), "version");
    root.setValue(JSONValue::string("com.vantiro.mac"), "source");
    root.setValue(JSONValue::array(elements), "elements");
    root.setValue(JSONValue::object(appState), "appState");
    root.setValue(JSONValue::object(snapshot.files), "files");
    auto bytes = JSONValue::object(root).encode(true, JSONValue::Formatting::prettyPrinted,
                                                JSONValue::Limits::defaults());
    if (!bytes)
        return std::unexpected(errorText(bytes.error()));
    return *bytes + "\n";
}

#endif

} // namespace Conformance::DocumentFiles
