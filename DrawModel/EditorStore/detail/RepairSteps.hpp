// The relationship repairs that every edit of the store runs, written once: a transaction over its working
// scene, a live gesture over the committed scene's linkage with its states laid over it, for each preview
// and at its commit. Each step collects, over a linkage, what the edit's changed elements touch; brings
// every collected element up to the edit's own state of it; computes the repaired element; and hands it,
// or the news that it stays as it is, to the edit's form, which keeps it wherever that edit keeps its
// elements. A form states only where the edits differ.
#pragma once

#include "DrawModel/Element/Edits/ElementMutationError.hpp"
#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Relationships/Arrows/ArrowBindingRepair.hpp"
#include "DrawModel/Relationships/Arrows/ArrowTerminalRepair.hpp"
#include "DrawModel/Relationships/BoundText/BoundTextRepair.hpp"
#include "DrawModel/Relationships/LinkageScene.hpp"
#include "DrawModel/Values/ElementID.hpp"
#include "DrawModel/Values/ElementProviders.hpp"
#include "Platform/Expected.hpp"

#include <concepts>
#include <expected>
#include <optional>
#include <utility>
#include <vector>

namespace vantiro {

namespace RepairSteps {

// What an edit tells the steps. collected is what the linkage held, rebased the same brought up to the edit's
// own states; a repaired or placed element is absent when the repair leaves it where it is.
template <class Form>
concept RepairForm = std::constructible_from<typename Form::Error, ElementMutationError> &&
    requires(Form& form, const Form& asked, const ElementID& id, const ArrowTerminalRepair& repair,
             const BoundTextRepair::LabelPair& pair, const Element& rebased,
             std::optional<Element> repaired) {
    // False for a form whose linkage already holds its edit's states: nothing is rebased.
    { Form::rebases } -> std::convertible_to<bool>;
    // The edit's own element of the identifier, or null.
    { asked.current(id) } -> std::same_as<const Element*>;
    // The element of the identifier as the scene held it before the edit, or null.
    { asked.former(id) } -> std::same_as<const Element*>;
    // Whether the form takes the arrow's repair at all: asked before it is computed.
    { asked.takesArrow(id) } -> std::same_as<bool>;
    {
        form.keepArrow(repair, rebased, std::move(repaired))
        } -> std::same_as<std::expected<void, typename Form::Error>>;
    { asked.takesLabel(pair) } -> std::same_as<bool>;
    // Whether the pair's label is placed, or only handed on as it stands.
    { asked.placesLabel(pair) } -> std::same_as<bool>;
    {
        form.keepLabel(pair, rebased, std::move(repaired))
        } -> std::same_as<std::expected<void, typename Form::Error>>;
};

template <RepairForm Form> ArrowTerminalRepair::Lookup lookupIn(const Form& form) {
    return [&form](const ElementID& id) -> std::optional<Element> {
        const Element* current = form.current(id);
        return current ? std::optional<Element>(*current) : std::nullopt;
    };
}

// Bound arrow ends: one repair per arrow among the changed elements or bound to one of them, in
// identifier order. visitChanged(visit) lends each changed element to visit.
template <RepairForm Form, LinkageScene Linkage, class VisitChanged>
std::expected<void, typename Form::Error> repairArrowBindings(VisitChanged&& visitChanged,
                                                              const Linkage& linkage, Form& form,
                                                              const ElementProviders& providers) {
    const std::vector<ArrowTerminalRepair> repairs =
        ArrowBindingRepair::terminalRepairsOf(std::forward<VisitChanged>(visitChanged), linkage);
    for (const ArrowTerminalRepair& collected : repairs) {
        if (!form.takesArrow(collected.arrow.id()))
            continue;
        std::optional<ArrowTerminalRepair> refreshed;
        if constexpr (Form::rebases)
            refreshed = collected.refreshed(lookupIn(form));
        const ArrowTerminalRepair& rebased = refreshed ? *refreshed : collected;
        std::optional<Element> repaired =
            VANTIRO_TRY(ArrowBindingRepair::repairedArrow(rebased, providers.clock, providers.random));
        VANTIRO_TRY(form.keepArrow(collected, rebased.arrow, std::move(repaired)));
    }
    return {};
}

// Bound labels: one pair per container among the changed elements, or of a changed label, in the
// container's identifier order.
template <RepairForm Form, LinkageScene Linkage, class VisitChanged>
std::expected<void, typename Form::Error> placeBoundLabels(VisitChanged&& visitChanged,
                                                           const Linkage& linkage, Form& form,
                                                           const ElementProviders& providers) {
    const std::vector<BoundTextRepair::LabelPair> pairs =
        BoundTextRepair::affectedLabelsOf(std::forward<VisitChanged>(visitChanged), linkage);
    for (const BoundTextRepair::LabelPair& collected : pairs) {
        if (!form.takesLabel(collected))
            continue;
        std::optional<BoundTextRepair::LabelPair> refreshed;
        if constexpr (Form::rebases) {
            refreshed = collected;
            if (const Element* container = form.current(collected.container.id()))
                refreshed->container = *container;
            if (const Element* label = form.current(collected.label.id()))
                refreshed->label = *label;
        }
        const BoundTextRepair::LabelPair& rebased = refreshed ? *refreshed : collected;
        std::optional<Element> placed;
        if (form.placesLabel(collected)) {
            const Element* formerContainer = form.former(collected.container.id());
            const Element* formerLabel = form.former(collected.label.id());
            if (formerContainer != nullptr && formerLabel != nullptr)
                placed = VANTIRO_TRY(BoundTextRepair::placeLabel(
                    rebased, BoundTextRepair::LabelPair{*formerContainer, *formerLabel}, providers.clock,
                    providers.random));
            else
                placed = VANTIRO_TRY(BoundTextRepair::placeLabel(rebased, providers.clock, providers.random));
        }
        VANTIRO_TRY(form.keepLabel(collected, rebased.label, std::move(placed)));
    }
    return {};
}

} // namespace RepairSteps

} // namespace vantiro
