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

struct PreparedExportScope {
    ExportContentScope scope = ExportContentScope::entireDrawing;
    RenderScene scene;
    // The union of the elements' visual bounds; nothing when none has bounds or the union is not finite.
    std::optional<Rect> contentBounds;
    bool hasBoundedRecord = false;
    // omittedElements when the scope has omissions, then canvasColorFallback.
    std::vector<ExportNotice> notices;

    bool operator==(const PreparedExportScope&) const = default;
};

struct PreparedExportSource {
    RenderScene scene;
    RenderColor canvasColor;
    PreparedExportScope entireDrawing;
    PreparedExportScope selection;

    const PreparedExportScope& scope(ExportContentScope scope) const {
        return scope == ExportContentScope::selection ? selection : entireDrawing;
    }

    bool operator==(const PreparedExportSource&) const = default;
};

struct PreparedExportDocument {
    ExportCommonOptions common;
    RenderScene scene;
    RenderColor canvasColor;
    Rect contentBounds;
    // The content bounds grown by the padding on every side; never empty.
    Rect exportBounds;
    std::vector<ExportNotice> notices;

    bool operator==(const PreparedExportDocument&) const = default;
};

namespace ExportPreparation {

// Never fails: an unreadable canvas colour becomes white with a notice, undrawable elements omissions.
PreparedExportSource prepareSource(const ExportPreparationRequest& request);
// invalidOptions, noExportableContent or invalidBounds, checked in that order.
std::expected<PreparedExportDocument, ExportFailure> prepareDocument(const ExportCommonOptions& options,
                                                                     const PreparedExportSource& source);

} // namespace ExportPreparation

} // namespace vantiro
