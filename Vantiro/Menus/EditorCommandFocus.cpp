/*
 * Ties a registry, a context and a menu state together and runs commands by their identifier. The
 * menu state is a snapshot from the time of make, while run goes to the command itself with the
 * stored context. The grid interval rule is handed to the default registry when that is built.
 */
#include "Vantiro/Menus/EditorCommandFocus.hpp"

#include "DrawEditor/Commands/EditorCommandTelemetry.hpp"
#include "DrawEditor/Gestures/GridLattice.hpp"

namespace vantiro {

EditorCommandFocus EditorCommandFocus::make(std::shared_ptr<const EditorCommandRegistry> registry,
                                            const EditorCommandContext& context) {
    // Taken before the return, because std::move(registry) empties the local pointer that
    // commands() is read through.
    EditorMenuState state = EditorMenuState::make(registry->commands(), context);
    return EditorCommandFocus{std::move(registry), context, std::move(state)};
}

std::optional<CommandOutcome> EditorCommandFocus::run(const EditorCommandID& id) const {
    const EditorCommand* command = registry->command(id);
    if (command == nullptr)
        return std::nullopt;
    std::expected<CommandOutcome, EditorCommandError> outcome = command->run(context);
    if (!outcome) {
        EditorCommandTelemetry::recordFailure(id);
        return std::nullopt;
    }
    return *outcome;
}

GridIntervalSource gridLatticeInterval() {
    return [](std::optional<double> gridSize, double zoom) -> std::optional<double> {
        const std::optional<Scalar> zoomScalar = Scalar::make(zoom);
        if (!zoomScalar)
            return std::nullopt;
        // No grid size and a size that Scalar::make rejects both reach GridLattice::make as an
        // empty size.
        const std::optional<Scalar> size = gridSize ? Scalar::make(*gridSize) : std::nullopt;
        const std::optional<GridLattice> lattice = GridLattice::make(size, *zoomScalar);
        if (!lattice)
            return std::nullopt;
        return lattice->sceneInterval().value();
    };
}

std::shared_ptr<const EditorCommandRegistry> makeDefaultCommandRegistry() {
    return std::make_shared<const EditorCommandRegistry>(gridLatticeInterval());
}

} // namespace vantiro
