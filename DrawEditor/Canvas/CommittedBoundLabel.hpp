// The committed label of a container, as the bound-text link gives it over the committed scene. The
// canvas asks it for live states of containers (a gesture's preview, the selected elements) on every
// update: the projection answers from an index of the committed scene that it builds once per committed
// change, instead of scanning or indexing the scene per question. Asked only for containers that can hold
// a label and name a text, so that the index is built only when such a container shows.
#pragma once

#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Scene/SceneSnapshot.hpp"

#include <functional>
#include <optional>

namespace vantiro {

using CommittedBoundLabel = std::function<std::optional<Element>(const Element& container)>;

namespace CommittedBoundLabelLookup {

// The container can hold a label and one of its back-references is a text entry.
bool mayHaveBoundLabel(const Element& container);
// Lookups over the snapshot alone (scans, then an index once they become many); the snapshot must
// outlive the lookup.
CommittedBoundLabel overSnapshot(const SceneSnapshot& snapshot);

} // namespace CommittedBoundLabelLookup

} // namespace vantiro
