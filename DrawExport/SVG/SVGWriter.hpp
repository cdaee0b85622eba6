// Turns a prepared SVG export into the SVG document: the declaration, the root element, the font licences
// as metadata, the definitions (font faces, pattern tiles, clips, masks), the background and one group per
// drawable element, with the report of what was embedded and replaced. Also the pieces it is built from,
// each usable on its own.
#pragma once

#include "DrawExport/SVG/PreparedSVGExport.hpp"
#include "DrawExport/SVG/SVGDefinitionTable.hpp"
#include "DrawExport/SVG/SVGXMLWriter.hpp"
#include "DrawRendering/Fonts/TextFontAssetCatalog.hpp"

#include <expected>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vantiro {

// Which bundled fonts one document write embeds, in the order text first used them.
struct SVGFontEmbedding {
    bool embedFonts = true;
    const TextFontAssetCatalog* fontAssets = nullptr;
    std::vector<TextFontAsset> embeddedAssets;            // no font twice
    std::unordered_map<std::string, std::string> aliases; // PostScript name → export family alias
    std::set<std::string> unembeddablePostScriptNames;    // bundled fonts whose data could not be loaded
};

// The primitives of one element cut out of it with a mask: the mask's id and their indices, ascending.
struct SVGKnockout {
    std::string maskID;
    std::vector<std::size_t> indices;
};

namespace SVGWriter {

using Result = std::expected<void, SVGExportError>;

inline constexpr std::string_view namespaceName = "http://www.w3.org/2000/svg";

// serializationFailed for a number that is not finite anywhere in the document; nothing else fails.
std::expected<SVGDocument, SVGExportError> write(const PreparedSVGExport& prepared,
                                                 const TextFontAssetCatalog& fontAssets);

// Document.
std::optional<std::string> fontLicenseText(const std::vector<TextFontAsset>& embeddedAssets);
std::expected<SVGXMLWriter::Attributes, SVGExportError> rootAttributes(const PreparedSVGExport& prepared);
Result writeBackground(const PreparedSVGExport& prepared, SVGXMLWriter& into);

// Elements.
Result writeElement(const RenderElement& element, const PreparedSVGExport& prepared, SVGXMLWriter& body,
                    SVGDefinitionTable& definitions, SVGFontEmbedding& fonts);
std::optional<SVGKnockout> knockoutMask(const RenderElement& element, const PreparedSVGExport& prepared,
                                        SVGDefinitionTable& definitions);
std::expected<SVGXMLWriter::Attributes, SVGExportError> fillAttributes(const RenderPathPrimitive& primitive,
                                                                       const PreparedSVGExport& prepared,
                                                                       bool knockout,
                                                                       SVGDefinitionTable& definitions);
std::expected<SVGXMLWriter::Attributes, SVGExportError>
strokeAttributes(const std::optional<RenderStroke>& stroke);
Result writeText(const RenderTextPrimitive& text, SVGXMLWriter& body, SVGFontEmbedding& fonts);
std::optional<std::string> fontFamilyAlias(const std::string& postScriptName, SVGFontEmbedding& fonts);
std::string fontFamilyList(const TextFontResolution& font, const std::optional<std::string>& alias);
Result writePlaceholder(const RenderPlaceholderPrimitive& placeholder, SVGXMLWriter& body,
                        SVGDefinitionTable& definitions);

// Path data and definitions.
// Nothing for a path without a drawable segment.
std::expected<std::optional<std::string>, SVGExportError> pathData(const GeometryPath& path);
std::string fontFaceRule(const TextFontAsset& asset, SVGXMLWriter& escaper);
std::optional<std::string> fontFaceRules(const std::vector<TextFontAsset>& assets, SVGXMLWriter& escaper);
Result writeDefinitions(const std::vector<SVGDefinitionTable::Definition>& definitions,
                        const std::vector<TextFontAsset>& fonts, SVGXMLWriter& into);
Result writePattern(const std::string& id, const SVGPatternKey& key, SVGXMLWriter& into);
Result writeMask(const std::string& id, const Rect& region, const std::vector<GeometryPath>& subtracting,
                 SVGXMLWriter& into);
std::expected<std::string, SVGExportError> zigzagPathData(double centerY,
                                                          const RenderFillPattern::Zigzag& pattern);
std::expected<SVGXMLWriter::Attributes, SVGExportError> rectAttributes(const Rect& rect);

} // namespace SVGWriter

} // namespace vantiro
