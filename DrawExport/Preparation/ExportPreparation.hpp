// Turns the committed drawing into what a format backend renders, in two steps: the source, built once
// each time the export sheet opens (the whole drawing's render scene, the canvas colour, both scopes with
// their bounds and notices), and the document, fixed whenever the common options change (the chosen
// scope, the padding checked, the export bounds).
#pragma once

#include "DrawExport/Contracts/ExportFailure.hpp"
#include "DrawExport/Contracts/ExportOptions.hpp"
#include "DrawExport/Contracts/ExportReport.hpp"
#include "DrawGeometry/Rect.hpp"
#include "DrawModel/Scene/SceneSnapshot.hpp"
#include "DrawModel/Values/ElementID.hpp"
#include "DrawRendering/Scene/RenderColor.hpp"
#include "DrawRendering/Scene/RenderScene.hpp"
#include "Platform/Concurrency/Executor.hpp"

#include <expected>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

namespace vantiro {

struct ExportPreparationRequest {
    SceneSnapshot snapshot;
    std::unordered_set<ElementID> selectedIDs;
    // The threads a large drawing's render scene is built on; absent: the calling thread alone.
    Executor* executor = nullptr;
};

// A prepared scene is built once when the sheet opens and then only shared: the source, its scopes, every
// document prepared from them and every job made from those hold the same immutable scene, so preparing
// a document on each change of the options costs the same whatever the drawing's size. Records holding
// one compare the scenes themselves, not their addresses.
using SharedRenderScene = std::shared_ptr<const RenderScene>;

namespace ExportPreparation {
// The one empty scene that records start with, so that a scene is never absent.
const SharedRenderScene& emptyScene();
// Equal when both are the same scene or hold equal scenes.
bool sameScene(const SharedRenderScene& a, const SharedRenderScene& b);
} // namespace ExportPreparation

struct PreparedExportScope {
    ExportContentScope scope = ExportContentScope::entireDrawing;
    SharedRenderScene scene = ExportPreparation::emptyScene();
    // The union of the elements' visual bounds; nothing when none has bounds or the union is not finite.
    std::optional<Rect> contentBounds;
    bool hasBoundedRecord = false;
    // omittedElements when the scope has omissions, then canvasColorFallback.
    std::vector<ExportNotice> notices;

    bool operator==(const PreparedExportScope& other) const;
};

struct PreparedExportSource {
    // The whole drawing's scene; the entire-drawing scope holds the same one.
    SharedRenderScene scene = ExportPreparation::emptyScene();
    RenderColor canvasColor;
    PreparedExportScope entireDrawing;
    PreparedExportScope selection;

    const PreparedExportScope& scope(ExportContentScope scope) const {
        return scope == ExportContentScope::selection ? selection : entireDrawing;
    }

    bool operator==(const PreparedExportSource& other) const;
};

struct PreparedExportDocument {
    ExportCommonOptions common;
    // The chosen scope's scene, shared with the source.
    SharedRenderScene scene = ExportPreparation::emptyScene();
    RenderColor canvasColor;
    Rect contentBounds;
    // The content bounds grown by the padding on every side; never empty.
    Rect exportBounds;
    std::vector<ExportNotice> notices;

    bool operator==(const PreparedExportDocument& other) const;
};

namespace ExportPreparation {

// Never fails: an unreadable canvas colour becomes white with a notice, undrawable elements omissions.
PreparedExportSource prepareSource(const ExportPreparationRequest& request);
// invalidOptions, noExportableContent or invalidBounds, checked in that order.
std::expected<PreparedExportDocument, ExportFailure> prepareDocument(const ExportCommonOptions& options,
                                                                     const PreparedExportSource& source);

} // namespace ExportPreparation

} // namespace vantiro
