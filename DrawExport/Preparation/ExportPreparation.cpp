/*
 * Builds the render scene once, derives a whole-drawing scope and a selection scope from it, and
 * later turns one of them into a document by adding the padding. prepareSource does the costly
 * work; prepareDocument only checks and copies small values, and takes the scene by shared
 * pointer. Problems found in the first step are stored as notices or missing bounds, and those
 * that prevent an export become failures only in the second, for the scope actually chosen.
 */
#include "DrawExport/Preparation/ExportPreparation.hpp"

#include "DrawRendering/Build/ElementRenderBuilder.hpp"
#include "DrawRendering/Queries/RenderBounds.hpp"
#include "DrawRendering/Style/RenderStyleResolver.hpp"

#include <algorithm>

namespace vantiro {

namespace ExportPreparation {

const SharedRenderScene& emptyScene() {
    static const SharedRenderScene empty = std::make_shared<const RenderScene>();
    return empty;
}

// Null pointers are allowed for, since a record whose scene was moved away holds one: two nulls
// are equal, a null and a scene are not.
bool sameScene(const SharedRenderScene& a, const SharedRenderScene& b) {
    if (a == b)
        return true;
    return a && b && *a == *b;
}

namespace {

PreparedExportScope makeScope(ExportContentScope kind, SharedRenderScene scene, bool colorFellBack) {
    PreparedExportScope scope;
    scope.scope = kind;
    if (!scene->omissions.empty())
        scope.notices.push_back(
            ExportNotice::omittedElements(static_cast<std::int64_t>(scene->omissions.size())));
    if (colorFellBack)
        scope.notices.push_back(ExportNotice::canvasColorFallback());
    // Kept apart from contentBounds because prepareDocument tells two cases by it: no element with
    // bounds is noExportableContent, while bounded elements without a usable union are
    // invalidBounds.
    scope.hasBoundedRecord =
        std::any_of(scene->elements.begin(), scene->elements.end(),
                    [](const RenderElement& element) { return element.visualBounds.has_value(); });
    if (scope.hasBoundedRecord)
        scope.contentBounds = RenderBounds::contentBounds(*scene);
    // Moved last, as the notices and bounds above are read through this pointer.
    scope.scene = std::move(scene);
    return scope;
}

} // namespace

PreparedExportSource prepareSource(const ExportPreparationRequest& request) {
    const SharedRenderScene scene = std::make_shared<const RenderScene>(
        ElementRenderBuilder::buildScene(request.snapshot.elements, {.executor = request.executor}));
    const std::optional<RenderColor> parsed =
        RenderStyleResolver::color(request.snapshot.settings.viewBackgroundColor.rawValue);
    const RenderColor canvas = parsed.value_or(RenderColor{1, 1, 1, 1});

    // The selection is filtered from the built scene rather than built again, so its elements keep
    // the drawing's order and are rendered alike in both scopes. Selected identifiers that match
    // nothing are ignored, and an empty selection gives an empty scene.
    RenderScene selected;
    for (const RenderElement& element : scene->elements)
        if (request.selectedIDs.contains(element.id))
            selected.elements.push_back(element);
    for (const RenderOmission& omission : scene->omissions)
        if (request.selectedIDs.contains(omission.elementID))
            selected.omissions.push_back(omission);

    PreparedExportSource source;
    source.canvasColor = canvas;
    source.entireDrawing = makeScope(ExportContentScope::entireDrawing, scene, !parsed);
    source.selection = makeScope(ExportContentScope::selection,
                                 std::make_shared<const RenderScene>(std::move(selected)), !parsed);
    source.scene = scene;
    return source;
}

std::expected<PreparedExportDocument, ExportFailure> prepareDocument(const ExportCommonOptions& options,
                                                                     const PreparedExportSource& source) {
    if (!ExportCommonOptions::isValidPadding(options.padding))
        return std::unexpected(ExportFailure::of(ExportFailure::Kind::invalidOptions));
    const PreparedExportScope& scope = source.scope(options.scope);
    if (!scope.hasBoundedRecord)
        return std::unexpected(ExportFailure::of(ExportFailure::Kind::noExportableContent));
    if (!scope.contentBounds)
        return std::unexpected(ExportFailure::of(ExportFailure::Kind::invalidBounds));
    const std::optional<Scalar> padding = Scalar::make(options.padding);
    // A padding that Scalar rejects leaves this empty and ends as invalidBounds below, like an
    // expansion that fails.
    const std::optional<Rect> grown = padding ? scope.contentBounds->expanded(*padding) : std::nullopt;
    // Flat content passes only with padding: bounds 50 wide and 0 high are refused at padding 0,
    // but at padding 10 they become 70 by 20.
    if (!grown || !(grown->width().value() > 0) || !(grown->height().value() > 0))
        return std::unexpected(ExportFailure::of(ExportFailure::Kind::invalidBounds));
    return PreparedExportDocument{options, scope.scene,  source.canvasColor, *scope.contentBounds,
                                  *grown,  scope.notices};
}

} // namespace ExportPreparation

// Written out because a defaulted comparison would compare the scene pointers, and two scopes
// prepared separately from one drawing would then differ.
bool PreparedExportScope::operator==(const PreparedExportScope& other) const {
    return scope == other.scope && ExportPreparation::sameScene(scene, other.scene) &&
           contentBounds == other.contentBounds && hasBoundedRecord == other.hasBoundedRecord &&
           notices == other.notices;
}

bool PreparedExportSource::operator==(const PreparedExportSource& other) const {
    return ExportPreparation::sameScene(scene, other.scene) && canvasColor == other.canvasColor &&
           entireDrawing == other.entireDrawing && selection == other.selection;
}

bool PreparedExportDocument::operator==(const PreparedExportDocument& other) const {
    return common == other.common && ExportPreparation::sameScene(scene, other.scene) &&
           canvasColor == other.canvasColor && contentBounds == other.contentBounds &&
           exportBounds == other.exportBounds && notices == other.notices;
}

} // namespace vantiro
