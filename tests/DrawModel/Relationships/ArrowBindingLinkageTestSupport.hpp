// Linkages over a list of elements for the relationship tests, and a runner that checks a rule over every
// form of linkage, so that each test shows the same answers from each.
#pragma once

#include "DrawModel/Relationships/SceneLinkage.hpp"
#include "DrawModel/Relationships/SnapshotLinkage.hpp"
#include "DrawModel/Scene/ElementState.hpp"
#include "tests/DrawModel/Relationships/ArrowBindingTestSupport.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace vantiro {

namespace BindingFixtures {

inline SceneSnapshot snapshotOf(std::vector<Element> elements) {
    return SceneSnapshot{ElementList(std::move(elements)), DocumentSettings::defaults(), {}, {}};
}

// Runs the body over every form of linkage that a relationship rule meets: a
// snapshot scanned directly, a fresh index, and an index of stale states with
// the current ones overlaid (stale back-references that name every arrow, and
// half the elements missing, as if a gesture had inserted them).
template <class Body> void forEachLinkage(const std::vector<Element>& elements, Body body) {
    {
        SCOPED_TRACE("snapshot linkage");
        const SnapshotLinkage linkage{snapshotOf(elements)};
        body(linkage);
    }
    {
        SCOPED_TRACE("indexed linkage");
        const SceneLinkage linkage(snapshotOf(elements));
        body(linkage);
    }
    {
        SCOPED_TRACE("overlaid linkage");
        std::vector<BoundElement> namingAll;
        for (const Element& element : elements)
            namingAll.push_back(arrowEntry(element.id().rawValue()));
        std::vector<Element> stale;
        for (std::size_t i = 0; i < elements.size(); i += 2)
            stale.push_back(movedTo(withBoundElements(elements[i], namingAll), 7000, 7000));
        std::vector<ElementState> states;
        for (std::size_t i = 0; i < elements.size(); ++i)
            states.push_back(ElementState{elements[i], static_cast<std::int64_t>(i)});
        const SceneLinkage linkage = SceneLinkage(snapshotOf(stale)).overlaying(states);
        body(linkage);
    }
}

} // namespace BindingFixtures

} // namespace vantiro
