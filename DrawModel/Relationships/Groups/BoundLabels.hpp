// Bound labels asked about many times over one snapshot, as the group rules do: labels never count as
// group members of their own and join groups only with their containers. Most elements are settled
// without a lookup (only a text naming a container can be a label, only a container with a "text"
// back-reference can have one); the few questions that need lookups scan the snapshot, and once they
// become many a hash index of the snapshot answers the rest, so a pass over a whole scene stays linear.
#pragma once

#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Relationships/SceneLinkage.hpp"
#include "DrawModel/Relationships/SnapshotLinkage.hpp"
#include "DrawModel/Scene/SceneSnapshot.hpp"

#include <optional>

namespace vantiro {

class BoundLabels {
public:
    // The snapshot must outlive this object.
    explicit BoundLabels(const SceneSnapshot& snapshot) : snapshot_(snapshot) {}

    // The element is the label of a container in the snapshot.
    bool isBoundLabel(const Element& element);
    // The container's label in the snapshot, if it has one.
    std::optional<Element> boundText(const Element& container);

private:
    // Scans cost a pass each; past this many the index is built.
    static constexpr int scansBeforeIndex = 4;

    template <class Question> auto ask(Question&& question);

    const SceneSnapshot& snapshot_;
    int lookups_ = 0;
    std::optional<SnapshotLinkage> scanning_;
    std::optional<SceneLinkage> indexed_;
};

} // namespace vantiro
