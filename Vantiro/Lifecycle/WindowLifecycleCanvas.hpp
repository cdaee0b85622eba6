// A window's canvas as its lifecycle coordinator sees it: settle what runs for a deactivation or a close,
// and the two teardowns. The canvas view answers with the editor's lifecycle contracts.
#pragma once

#include "DrawEditor/Lifecycle/EditorCanvasLifecycle.hpp"

namespace vantiro {

class WindowLifecycleCanvas {
public:
    virtual ~WindowLifecycleCanvas() = default;

    virtual EditorCanvasDeactivationOutcome deactivate() = 0;
    virtual EditorCanvasClosePreparation prepareForClose() = 0;
    // After its window went through a successful close preparation.
    virtual void tearDownAfterClose() = 0;
    // Without one: also ends a text edit.
    virtual void tearDownInteractions() = 0;
};

} // namespace vantiro
