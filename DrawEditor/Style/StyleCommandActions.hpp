// The window's executor of style commands: it decides what one invocation changes (the selection, or with
// nothing selected the active tool's drawing defaults), lands rewritten elements as one named undoable
// store transaction and hands new defaults to the defaults store; and it answers the inspector's
// projection. Holds references only and no state: every call reads the session, store and defaults afresh.
#pragma once

#include "DrawEditor/BoundText/TextLayoutProducing.hpp"
#include "DrawEditor/Defaults/DrawingDefaultsAccess.hpp"
#include "DrawEditor/Session/EditorSession.hpp"
#include "DrawEditor/Style/StyleCommandInvocation.hpp"
#include "DrawEditor/Style/StyleInspectorProjection.hpp"
#include "DrawEditor/Style/StyleMutationError.hpp"
#include "DrawEditor/Style/StyleMutationPlan.hpp"
#include "DrawModel/EditorStore/Store/EditorStore.hpp"
#include "DrawModel/EditorStore/Store/EditorStoreOperationErrors.hpp"
#include "Platform/ErrorUnion.hpp"

#include <expected>
#include <variant>

namespace vantiro {

class StyleCommandOutcome {
public:
    // A store transaction was recorded; the count is the number of replaced elements.
    struct Performed {
        int targetCount = 0;
        bool operator==(const Performed&) const = default;
    };
    // Nothing recorded, but the drawing defaults were written.
    struct UpdatedDefaults {
        bool operator==(const UpdatedDefaults&) const = default;
    };
    struct NoChange {
        bool operator==(const NoChange&) const = default;
    };

    static StyleCommandOutcome performed(int targetCount) { return {Performed{targetCount}}; }
    static StyleCommandOutcome updatedDefaults() { return {UpdatedDefaults{}}; }
    static StyleCommandOutcome noChange() { return {NoChange{}}; }

    const std::variant<Performed, UpdatedDefaults, NoChange>& value() const { return value_; }
    bool operator==(const StyleCommandOutcome&) const = default;

    StyleCommandOutcome(std::variant<Performed, UpdatedDefaults, NoChange> value) : value_(value) {}

private:
    std::variant<Performed, UpdatedDefaults, NoChange> value_;
};

// Planning failed, or the store refused or failed the transaction.
struct StyleCommandError : ErrorUnion<StylePlanError, PerformError> {
    using ErrorUnion::ErrorUnion;
};

struct StyleCommandActions {
    EditorSession& session;
    EditorStore& store;
    DrawingDefaultsAccess& defaults;
    const TextLayoutProducing& engine;

    // The committed snapshot, the selection, the active tool and the current defaults, projected.
    StyleInspectorProjection projection() const;
    // The same with the live gesture's preview over the selected elements, as the canvas shows them: the
    // inspector's values follow an opacity drag while it runs. The committed projection when none runs.
    StyleInspectorProjection previewedProjection() const;
    // The field is uniform or mixed in the current projection.
    bool isApplicable(const StyleCommandInvocation& invocation) const;
    // Changes nothing.
    std::expected<StyleMutationPlan, StylePlanError> prepare(const StyleCommandInvocation& invocation) const;
    // Logs a failure with the command identifier and passes it on; a failed command writes nothing.
    std::expected<StyleCommandOutcome, StyleCommandError>
    perform(const StyleCommandInvocation& invocation) const;
};

} // namespace vantiro
