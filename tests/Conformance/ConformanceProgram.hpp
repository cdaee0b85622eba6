// One conformance run written down: the recipes of the starting scene and the steps taken on it. Every
// choice inside a recipe or step is drawn from its own seed against the state it meets, so dropping any
// recipe or step leaves a program that still runs; that is what lets a failing run shrink to a few lines
// that read back as an ordinary regression test.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantiro {

namespace Conformance {

enum class StepKind : std::uint8_t {
    // Edits, each a named transaction of the store (or a direct scene mutation where no store is used).
    insertElement,
    editStyle,
    translate,
    rotate,
    deleteElements,
    undeleteElements,
    bringForward,
    sendBackward,
    bringToFront,
    sendToBack,
    updateSettings,
    insertFile,
    bindArrow,
    unbindArrow,
    group,
    ungroup,
    lock,
    setLinkAndData,
    editText,
    resize,
    paste,
    compound,
    // The store only: an edit that keeps no history, live gestures, history and persistence.
    performWithoutHistory,
    gestureMove,
    gestureDrawArrow,
    gestureRebindArrow,
    gestureDrawElement,
    gestureRestyle,
    undoRun,
    redoRun,
    replayAudit,
    saveAndLoad,
};

inline constexpr std::string_view stepKindNames[] = {
    "insertElement",
    "editStyle",
    "translate",
    "rotate",
    "deleteElements",
    "undeleteElements",
    "bringForward",
    "sendBackward",
    "bringToFront",
    "sendToBack",
    "updateSettings",
    "insertFile",
    "bindArrow",
    "unbindArrow",
    "group",
    "ungroup",
    "lock",
    "setLinkAndData",
    "editText",
    "resize",
    "paste",
    "compound",
    "performWithoutHistory",
    "gestureMove",
    "gestureDrawArrow",
    "gestureRebindArrow",
    "gestureDrawElement",
    "gestureRestyle",
    "undoRun",
    "redoRun",
    "replayAudit",
    "saveAndLoad",
};

inline std::string_view name(StepKind kind) {
    return stepKindNames[static_cast<std::size_t>(kind)];
}

struct Step {
    StepKind kind;
    std::uint64_t seed;
    bool operator==(const Step&) const = default;
};

struct Program {
    // The document-level choices of the starting scene: settings, files, envelope extras.
    std::uint64_t documentSeed = 0;
    // One seed per element of the starting scene, bottom to top.
    std::vector<std::uint64_t> elements;
    // One seed per relationship laid over those elements: a binding, a label, a group, a deletion.
    std::vector<std::uint64_t> links;
    std::vector<Step> steps;

    bool operator==(const Program&) const = default;
};

// The program as C++ source for a regression test.
std::string describe(const Program& program);

} // namespace Conformance

} // namespace vantiro
