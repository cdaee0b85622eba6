/*
 * Puts the whole SVG text together and reports on it. The elements are written first, into a
 * buffer of their own, because writing them is what fills the definition table and the list of
 * embedded fonts; the license metadata and the defs are made from those afterwards. The parts are
 * then joined in document order: metadata, defs, background, body. Each buffer counts the
 * characters it had to replace, and the counts are added up along with the text.
 */
#include "DrawExport/SVG/SVGWriter.hpp"

#include "Platform/Expected.hpp"

#include <unordered_set>

namespace vantiro {

// Every asset gets its provenance, but each license text appears once per license name. Two fonts
// under the same license give two provenance entries and one license section. Licenses are told
// apart by name alone, so the text of the first asset with a name stands for all others with it.
std::optional<std::string> SVGWriter::fontLicenseText(const std::vector<TextFontAsset>& embeddedAssets) {
    if (embeddedAssets.empty())
        return std::nullopt;
    std::string text = "Fonts embedded in this document:";
    for (const TextFontAsset& asset : embeddedAssets)
        text += "\n\n" + asset.provenance;
    std::unordered_set<std::string> written;
    for (const TextFontAsset& asset : embeddedAssets) {
        if (!written.insert(asset.license.name).second)
            continue;
        text += "\n\n--- " + asset.license.name + " ---\n" + asset.license.text;
    }
    return text;
}

// Width and height repeat the size of the view box, so one user unit is one SVG pixel at natural
// size. xml:space keeps runs of spaces in text, which would otherwise be collapsed.
std::expected<SVGXMLWriter::Attributes, SVGExportError>
SVGWriter::rootAttributes(const PreparedSVGExport& prepared) {
    const Rect& box = prepared.viewBox;
    const double numbers[] = {box.minX().value(), box.minY().value(), box.width().value(),
                              box.height().value()};
    return SVGXMLWriter::Attributes{{"xmlns", std::string(namespaceName)},
                                    {"xml:space", "preserve"},
                                    {"viewBox", VANTIRO_TRY(SVGXMLWriter::numberList(numbers))},
                                    {"width", VANTIRO_TRY(SVGXMLWriter::number(box.width().value()))},
                                    {"height", VANTIRO_TRY(SVGXMLWriter::number(box.height().value()))}};
}

SVGWriter::Result SVGWriter::writeBackground(const PreparedSVGExport& prepared, SVGXMLWriter& into) {
    SVGXMLWriter::Attributes attributes = VANTIRO_TRY(rectAttributes(prepared.viewBox));
    attributes.push_back({"fill", SVGXMLWriter::hexColor(prepared.canvasColor)});
    attributes.push_back({"fill-opacity", VANTIRO_TRY(SVGXMLWriter::number(prepared.canvasColor.alpha))});
    into.empty("rect", attributes);
    return {};
}

std::expected<SVGDocument, SVGExportError> SVGWriter::write(const PreparedSVGExport& prepared,
                                                            const TextFontAssetCatalog& fontAssets) {
    // Indentation level 1, as this text ends up inside the svg element that is opened at level 0.
    SVGXMLWriter body(1);
    SVGDefinitionTable definitions;
    SVGFontEmbedding fonts{prepared.options.embedFonts, &fontAssets, {}, {}, {}};

    for (const RenderElement& element : prepared.scene->elements)
        VANTIRO_TRY(writeElement(element, prepared, body, definitions, fonts));

    SVGXMLWriter metadata(1);
    if (const std::optional<std::string> licenses = fontLicenseText(fonts.embeddedAssets)) {
        metadata.output += metadata.indentation();
        metadata.output += "<metadata";
        metadata.output += metadata.attributeText({{"id", "font-licenses"}});
        metadata.output += '>';
        // Escaping through the metadata writer itself makes its replaced characters count in the
        // total below.
        metadata.appendEscaped(metadata.output, *licenses, SVGEscapeContext::text);
        metadata.output += "</metadata>\n";
    }

    SVGXMLWriter defs(1);
    VANTIRO_TRY(writeDefinitions(definitions.ordered(), fonts.embeddedAssets, defs));

    SVGXMLWriter document(0);
    // The 512 extra bytes leave room for the XML declaration, the svg tags and the background; a
    // longer text would only cost a reallocation.
    document.output.reserve(metadata.output.size() + defs.output.size() + body.output.size() + 512);
    document.output += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";
    document.open("svg", VANTIRO_TRY(rootAttributes(prepared)));
    for (SVGXMLWriter* section : {&metadata, &defs}) {
        document.output += section->output;
        document.replacedCharacterCount += section->replacedCharacterCount;
    }
    // SVG paints in document order, so the background must come before the body or it would cover
    // the drawing.
    if (prepared.options.common.background == ExportBackgroundMode::document)
        VANTIRO_TRY(writeBackground(prepared, document));
    document.output += body.output;
    document.replacedCharacterCount += body.replacedCharacterCount;
    document.close();

    std::vector<SVGExportWarning> warnings = prepared.warnings;
    if (document.replacedCharacterCount >= 1)
        warnings.push_back(SVGExportWarning::replacedCharacters(document.replacedCharacterCount));
    if (!fonts.unembeddablePostScriptNames.empty())
        warnings.push_back(SVGExportWarning::unembeddableFonts(
            static_cast<std::int64_t>(fonts.unembeddablePostScriptNames.size())));

    // The size is read while the document still holds its text; the text is moved out only in the
    // statement after this one.
    SVGExportReport report{static_cast<std::int64_t>(prepared.scene->elements.size()),
                           static_cast<std::int64_t>(prepared.scene->omissions.size()),
                           document.replacedCharacterCount,
                           static_cast<std::int64_t>(fonts.embeddedAssets.size()),
                           static_cast<std::int64_t>(document.output.size()),
                           std::move(warnings)};
    return SVGDocument{std::move(document.output), std::move(report)};
}

} // namespace vantiro
