/*
 * Works out new stacking orders for a selection, either one step past the nearest visible element
 * or all the way to one end. The selection is first turned into ascending positions; a step then
 * moves each run of adjacent positions as a block, while a move to an edge rebuilds the list
 * around the selection. A list comes back just when the order really changes, and the two queries
 * rely on that by carrying out the move and asking for a result. Order keys are not touched, so
 * after a move they may disagree with the new order until they are repaired.
 */
#include "DrawModel/Ordering/ZOrderMoves.hpp"

#include <algorithm>

namespace vantiro {

namespace SceneOrdering {

namespace {

// The index of the first element of each identifier, ascending; no value when an identifier is missing.
std::optional<std::vector<std::size_t>> selectedPositions(const std::vector<Element>& elements,
                                                          const std::unordered_set<ElementID>& ids) {
    if (elements.empty() || ids.empty())
        return std::nullopt;
    std::vector<std::size_t> positions;
    positions.reserve(ids.size());
    std::unordered_set<ElementID> found;
    for (std::size_t i = 0; i < elements.size() && found.size() < ids.size(); ++i) {
        const ElementID& id = elements[i].id();
        // Of several elements with the same identifier, the first is taken; the later ones fail
        // the insert.
        if (ids.contains(id) && found.insert(id).second)
            positions.push_back(i);
    }
    // One unknown identifier voids the whole selection, so no part of it is moved alone.
    if (found.size() < ids.size())
        return std::nullopt;
    return positions;
}

// Both ends are inclusive; a single element has start equal to end.
struct Run {
    std::size_t start;
    std::size_t end;
};

// Needs ascending positions without repeats: 1, 2, 5 gives the runs 1 to 2 and 5 to 5.
std::vector<Run> runsOf(const std::vector<std::size_t>& positions) {
    std::vector<Run> runs;
    for (std::size_t position : positions) {
        if (!runs.empty() && runs.back().end + 1 == position)
            runs.back().end = position;
        else
            runs.push_back({position, position});
    }
    return runs;
}

bool isVisible(const Element& element) {
    return !element.common().isDeleted;
}

} // namespace

std::optional<std::vector<Element>> moveOneStep(const std::vector<Element>& elements,
                                                const std::unordered_set<ElementID>& ids, bool forward) {
    const std::optional<std::vector<std::size_t>> positions = selectedPositions(elements, ids);
    if (!positions)
        return std::nullopt;
    const std::vector<Run> runs = runsOf(*positions);
    std::vector<Element> list = elements;
    const auto at = [&list](std::size_t i) { return list.begin() + static_cast<std::ptrdiff_t>(i); };
    bool moved = false;
    // A run visits the list as the runs before it left it; its own indices are untouched by them, since
    // each rewrites only the slice between itself and the visible element it passes, on its far side.
    if (forward) {
        // The topmost run goes first, so that the run below it meets the element just passed and
        // not a selected one that is about to leave.
        for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
            std::size_t q = run->end + 1;
            while (q < list.size() && !isVisible(list[q]))
                ++q;
            // The run stays where it is when nothing visible lies above it, or when the next
            // visible element is selected too and could not move itself.
            if (q >= list.size() || ids.contains(list[q].id()))
                continue;
            // In A, B, d, C with B selected and d deleted, q is 3 and the rotation gives A, d, C,
            // B: B lands directly above C, and d slides down with it.
            std::rotate(at(run->start), at(run->end + 1), at(q + 1));
            moved = true;
        }
    } else {
        for (const Run& run : runs) {
            std::size_t below = run.start;
            while (below > 0 && !isVisible(list[below - 1]))
                --below;
            if (below == 0 || ids.contains(list[below - 1].id()))
                continue;
            // The mirror case: A, d, B with B selected and d deleted becomes B, A, d, so the run
            // lands directly below the visible element.
            std::rotate(at(below - 1), at(run.start), at(run.end + 1));
            moved = true;
        }
    }
    if (!moved)
        return std::nullopt;
    return list;
}

std::optional<std::vector<Element>> moveToEdge(const std::vector<Element>& elements,
                                               const std::unordered_set<ElementID>& ids, bool toFront) {
    const std::optional<std::vector<std::size_t>> positions = selectedPositions(elements, ids);
    if (!positions)
        return std::nullopt;
    // Marked by position and not by identifier, so a second element with a selected identifier is
    // kept among the rest and no element is lost or doubled.
    std::vector<bool> selected(elements.size(), false);
    for (std::size_t position : *positions)
        selected[position] = true;

    std::vector<Element> result;
    result.reserve(elements.size());
    const auto appendSelected = [&] {
        for (std::size_t position : *positions)
            result.push_back(elements[position]);
    };
    if (toFront) {
        const std::size_t lowest = positions->front();
        // Both parts keep their relative order: A, B, C, D with B and D selected becomes A, C, B,
        // D, or B, D, A, C when sent to the back.
        for (std::size_t i = 0; i < elements.size(); ++i)
            if (i < lowest || !selected[i])
                result.push_back(elements[i]);
        appendSelected();
    } else {
        const std::size_t highest = positions->back();
        appendSelected();
        for (std::size_t i = 0; i < elements.size(); ++i)
            if (i > highest || !selected[i])
                result.push_back(elements[i]);
    }
    // Both lists have the same length, since each position was copied once. A selection already at
    // the edge gives the same identifiers throughout, and so no value.
    for (std::size_t i = 0; i < elements.size(); ++i)
        if (!(result[i].id() == elements[i].id()))
            return result;
    return std::nullopt;
}

bool canMoveOneStep(const std::vector<Element>& elements, const std::unordered_set<ElementID>& ids,
                    bool forward) {
    // Costs as much as the move itself, including a copy of the list.
    return moveOneStep(elements, ids, forward).has_value();
}

bool canMoveToEdge(const std::vector<Element>& elements, const std::unordered_set<ElementID>& ids,
                   bool toFront) {
    return moveToEdge(elements, ids, toFront).has_value();
}

} // namespace SceneOrdering

} // namespace vantiro
