/*
 * Works in two stages: a scan describes the runs that need keys as index groups, then an
 * assignment asks FractionalIndex for as many keys as a group has members and hands them out in
 * order. BoundScan carries the bounds from element to element while indexGroups looks for misfits;
 * movedIndexGroups goes by identifier instead. Both the copying and the in-place assignment end in
 * rekeyInPlace, so they stamp elements alike. Groups hold positions, so the list must keep its
 * order and length between the two stages. When a group's keys cannot be made, control passes to
 * reassignAllIndices.
 */
#include "DrawModel/Ordering/OrderKeyRepair.hpp"

#include "DrawModel/FractionalIndex/FractionalIndexAlgebra.hpp"
#include "Platform/Expected.hpp"

#include <limits>
#include <optional>

namespace vantiro {

namespace SceneOrdering {

namespace {

const FractionalIndex* keyOf(const Element& element) {
    // Bound by reference because the returned pointer refers to the optional's own content. It
    // holds while the element lives and its index is not replaced.
    const std::optional<FractionalIndex>& index = element.common().index;
    return index ? &*index : nullptr;
}

// The key edit of rekeyed made on the element itself; false, and nothing changed, when the element
// already has the key. Draws the nonce before the time, as every form of the repair does.
bool rekeyInPlace(Element& element, FractionalIndex key, const ClockProvider& clock,
                  const RandomProvider& random) {
    const FractionalIndex* current = keyOf(element);
    // Comparing before anything is drawn means an element that keeps its key uses up neither a
    // random number nor a clock reading.
    if (current != nullptr && current->rawValue() == key.rawValue())
        return false;
    // A version at the largest value has no successor, and adding 1 would overflow; such an
    // element takes the key without a stamp.
    const bool stamped = element.kind().which() != ElementKind::Case::unsupported &&
                         element.common().version != std::numeric_limits<std::int64_t>::max();
    element.editCommon([&](ElementCommon& common) {
        // From here on current must not be read, since the index it points to has been replaced.
        common.index = std::move(key);
        if (stamped) {
            common.version += 1;
            common.versionNonce = random.nextInt();
            common.updated = clock.now();
        }
    });
    return true;
}

// A key that may bound or keep a place: present and valid. Anything else is treated as absent.
const FractionalIndex* usableKeyOf(const Element& element) {
    const FractionalIndex* key = keyOf(element);
    if (key == nullptr || !FractionalIndexAlgebra::isValidOrderKey(key->rawValue()))
        return nullptr;
    return key;
}

// The usable keys of a whole list, looked up once: the group scan reads each many times.
std::vector<const FractionalIndex*> usableKeys(const std::vector<Element>& elements) {
    // An unusable key is stored as null and not left out, so that position i here is always
    // element i. The pointers refer into the list, which must stay unedited as long as they are in
    // use.
    std::vector<const FractionalIndex*> keys;
    keys.reserve(elements.size());
    for (const Element& element : elements)
        keys.push_back(usableKeyOf(element));
    return keys;
}

// A null bound leaves its side open. Both comparisons are strict, so a key equal to one of its
// bounds does not fit: a1 between a1 and a3 fails, which is how duplicates are caught.
bool fitsBetween(const FractionalIndex* key, const FractionalIndex* lower, const FractionalIndex* upper) {
    return key != nullptr && (lower == nullptr || *lower < *key) && (upper == nullptr || *key < *upper);
}

// The scan of indexGroups: the indices of the current lower and upper bounds, carried from one element to
// the next so that a list with fitting keys is tested in one pass.
class BoundScan {
public:
    explicit BoundScan(const std::vector<Element>& elements) : keys_(usableKeys(elements)) {}

    // Positions in the list, not keys. A value outside the list, such as -1 or count(), stands for
    // an open side, and keyAt turns it into the null that fitsBetween expects.
    struct Bounds {
        std::int64_t lowerIndex;
        std::int64_t upperIndex;
    };

    std::int64_t count() const { return static_cast<std::int64_t>(keys_.size()); }
    Bounds current() const { return {lowerIndex_, upperIndex_}; }
    // Kept apart from boundsFor so that indexGroups can look at an element's bounds and still
    // decide not to take them over.
    void store(Bounds bounds) {
        lowerIndex_ = bounds.lowerIndex;
        upperIndex_ = bounds.upperIndex;
    }

    // The bounds of element i, from the stored ones, without storing them.
    Bounds boundsFor(std::int64_t i) const { return {lowerIndexFor(i), upperIndexFor(i)}; }

    bool fits(std::int64_t i, Bounds bounds) const {
        return fitsBetween(keyAt(i), keyAt(bounds.lowerIndex), keyAt(bounds.upperIndex));
    }

private:
    const FractionalIndex* keyAt(std::int64_t i) const {
        return i >= 0 && i < count() ? keys_[static_cast<std::size_t>(i)] : nullptr;
    }

    // The lower bound never decreases: a candidate below the current bound's key is passed over.
    std::int64_t lowerIndexFor(std::int64_t i) const {
        // Nothing lies below the first element, so the starting value of -1 is kept.
        if (i == 0)
            return lowerIndex_;
        const FractionalIndex* candidate = keyAt(i - 1);
        const FractionalIndex* current = keyAt(lowerIndex_);
        // With keys a0, a5, a2, a6 the lower bound of the last element stays at a5 (position 1):
        // the candidate a2 is smaller, and taking it would let a later key below a5 pass as
        // fitting.
        if (candidate != nullptr && (current == nullptr || *current < *candidate))
            return i - 1;
        return lowerIndex_;
    }

    std::int64_t upperIndexFor(std::int64_t i) const {
        const std::int64_t u = upperIndex_;
        const FractionalIndex* atU = keyAt(u);
        // A usable bound that still lies ahead of i is reused, which spares a new search for each
        // element.
        if (atU != nullptr && i < u)
            return u;
        // No element is left to search. The result can lie beyond count(): for two elements
        // without keys the bound goes from 0 to 2 and then to 3. Readers therefore have to treat
        // each position from count() upwards as open, not just count() itself.
        if (u + 1 >= count())
            return u + 1;
        for (std::int64_t j = u + 1; j < count(); ++j) {
            const FractionalIndex* atJ = keyAt(j);
            // A key that is not above the previous upper bound is passed over, so an out-of-place
            // key does not become the bound. In a0, a5, a2, a6 the search that starts from a5
            // skips a2 and stops at a6.
            if (atJ != nullptr && (atU == nullptr || *atU < *atJ))
                return j;
        }
        return count();
    }

    std::vector<const FractionalIndex*> keys_;
    std::int64_t lowerIndex_ = -1;
    // Position 0 is not ahead of element 0, so the first call searches from position 1.
    std::int64_t upperIndex_ = 0;
};

const FractionalIndex* boundKey(const std::vector<Element>& elements, std::int64_t index,
                                bool requireUsable) {
    // A position outside the list means an open end, not an error.
    if (index < 0 || index >= static_cast<std::int64_t>(elements.size()))
        return nullptr;
    const Element& element = elements[static_cast<std::size_t>(index)];
    return requireUsable ? usableKeyOf(element) : keyOf(element);
}

std::expected<KeyAssignment, FractionalIndexError> assign(const std::vector<Element>& elements,
                                                          const std::vector<IndexGroup>& groups,
                                                          bool requireUsable, const ClockProvider& clock,
                                                          const RandomProvider& random) {
    // The result starts as a copy of the list, while bounds and members are read from the
    // original. Keys given to one group thus cannot shift the bounds of another.
    KeyAssignment result{elements, {}};
    for (const IndexGroup& group : groups) {
        if (group.members.empty())
            continue;
        const FractionalIndex* lower = boundKey(elements, group.lowerBound, requireUsable);
        const FractionalIndex* upper = boundKey(elements, group.upperBound, requireUsable);
        // A failure here discards the result, but the clock and random providers have already been
        // drawn on for the groups before it.
        const std::vector<FractionalIndex> keys =
            VANTIRO_TRY(FractionalIndex::keys(lower, upper, static_cast<int>(group.members.size())));
        for (std::size_t k = 0; k < keys.size(); ++k) {
            const auto position = static_cast<std::size_t>(group.members[k]);
            const Element& member = elements[position];
            Element updated = rekeyed(member, keys[k], clock, random);
            // rekeyed hands back the element itself when the key was already right; the copy then
            // shares its storage and stays out of the report.
            if (!updated.sharesStorage(member)) {
                result.report.push_back({member.id(), position});
                result.elements[position] = std::move(updated);
            }
        }
    }
    return result;
}

} // namespace

bool hasValidIndexOrder(const std::vector<Element>& elements) {
    const FractionalIndex* previous = nullptr;
    for (const Element& element : elements) {
        const FractionalIndex* key = usableKeyOf(element);
        // An equal key counts as out of order: a0, a2, a2 fails at the third element. A missing or
        // unusable key fails at once.
        if (key == nullptr || (previous != nullptr && !(*previous < *key)))
            return false;
        previous = key;
    }
    return true;
}

bool isValidIndex(const FractionalIndex* key, const FractionalIndex* lower, const FractionalIndex* upper) {
    // The key's form has to be tested here, since fitsBetween merely compares.
    if (key == nullptr || !FractionalIndexAlgebra::isValidOrderKey(key->rawValue()))
        return false;
    return fitsBetween(key, lower, upper);
}

std::vector<IndexGroup> indexGroups(const std::vector<Element>& elements) {
    std::vector<IndexGroup> groups;
    BoundScan scan(elements);
    std::int64_t i = 0;
    while (i < scan.count()) {
        const BoundScan::Bounds bounds = scan.boundsFor(i);
        // Stored before the test, so that a run opened at i continues from i's own bounds.
        scan.store(bounds);
        if (scan.fits(i, bounds)) {
            ++i;
            continue;
        }
        // The lower bound is fixed by the first member; the upper bound is a placeholder until the
        // run's end is known.
        IndexGroup group{bounds.lowerIndex, {i}, 0};
        std::int64_t j = i + 1;
        for (; j < scan.count(); ++j) {
            const BoundScan::Bounds next = scan.boundsFor(j);
            // The bounds of the element that ends the run are not stored, because the group still
            // needs those of its last member. In a0, a5, a2, a6 the run is position 2 with upper
            // bound 3; storing the bounds of a6 first would move that to 4, an open end.
            if (scan.fits(j, next))
                break;
            scan.store(next);
            group.members.push_back(j);
        }
        group.upperBound = scan.current().upperIndex;
        groups.push_back(std::move(group));
        // The element that ended the run is looked at again by the outer loop, which this time
        // stores its bounds.
        i = j;
    }
    return groups;
}

std::vector<IndexGroup> movedIndexGroups(const std::vector<Element>& elements,
                                         const std::unordered_set<ElementID>& moved) {
    std::vector<IndexGroup> groups;
    const auto count = static_cast<std::int64_t>(elements.size());
    std::int64_t i = 0;
    while (i < count) {
        if (!moved.contains(elements[static_cast<std::size_t>(i)].id())) {
            ++i;
            continue;
        }
        // A run at the start gets -1, an open lower end. With A, B, C, D and B and C moved, the
        // group has lower bound 0, members 1 and 2, and upper bound 3.
        IndexGroup group{i - 1, {}, 0};
        while (i < count && moved.contains(elements[static_cast<std::size_t>(i)].id()))
            group.members.push_back(i++);
        group.upperBound = i;
        groups.push_back(std::move(group));
    }
    return groups;
}

std::expected<KeyAssignment, FractionalIndexError> assignIndices(const std::vector<Element>& elements,
                                                                 const std::vector<IndexGroup>& groups,
                                                                 const ClockProvider& clock,
                                                                 const RandomProvider& random) {
    // With true, a bound whose key is missing or invalid leaves that side open.
    return assign(elements, groups, true, clock, random);
}

std::expected<KeyAssignment, FractionalIndexError> assignMovedIndices(const std::vector<Element>& elements,
                                                                      const std::vector<IndexGroup>& groups,
                                                                      const ClockProvider& clock,
                                                                      const RandomProvider& random) {
    // With false, an invalid neighbour key goes into key generation as it is, and the failure it
    // causes is what sends repairIndices on to the group repair.
    return assign(elements, groups, false, clock, random);
}

KeyAssignment reassignAllIndices(const std::vector<Element>& elements, const ClockProvider& clock,
                                 const RandomProvider& random) {
    KeyAssignment result{elements, {}};
    if (elements.empty())
        return result;
    // Keys between two open ends are a0, a1, ... and cannot fail for any list that fits in memory.
    auto keys = FractionalIndex::keys(nullptr, nullptr, static_cast<int>(elements.size()));
    if (!keys)
        return result;
    // An element that already holds the key of its place, such as a1 at position 1, keeps its
    // version and is not reported.
    for (std::size_t i = 0; i < elements.size(); ++i) {
        Element updated = rekeyed(elements[i], (*keys)[i], clock, random);
        if (!updated.sharesStorage(elements[i])) {
            result.report.push_back({elements[i].id(), i});
            result.elements[i] = std::move(updated);
        }
    }
    return result;
}

KeyAssignment repairInvalidIndices(const std::vector<Element>& elements, const ClockProvider& clock,
                                   const RandomProvider& random) {
    return repairInvalidIndices(elements, indexGroups(elements), clock, random);
}

KeyAssignment repairInvalidIndices(const std::vector<Element>& elements,
                                   const std::vector<IndexGroup>& groups, const ClockProvider& clock,
                                   const RandomProvider& random) {
    auto repaired = assignIndices(elements, groups, clock, random);
    if (repaired)
        return std::move(*repaired);
    // Starts again from the list as given; nothing of the failed attempt is carried over.
    return reassignAllIndices(elements, clock, random);
}

std::vector<RekeyedElement> repairInvalidIndicesInPlace(std::vector<Element>& elements,
                                                        const std::vector<IndexGroup>& groups,
                                                        const ClockProvider& clock,
                                                        const RandomProvider& random) {
    // Every group's keys first: they depend only on keys outside the groups, which no rekeying changes.
    // Should any group have none, the copying form repeats the whole repair with its own fallback, so
    // that the stamps it draws are the same.
    std::vector<std::vector<FractionalIndex>> keysByGroup;
    keysByGroup.reserve(groups.size());
    for (const IndexGroup& group : groups) {
        if (group.members.empty()) {
            // An empty entry keeps keysByGroup in step with groups, which the second loop reads by
            // the same index.
            keysByGroup.emplace_back();
            continue;
        }
        std::expected<std::vector<FractionalIndex>, FractionalIndexError> keys = FractionalIndex::keys(
            boundKey(elements, group.lowerBound, true), boundKey(elements, group.upperBound, true),
            static_cast<int>(group.members.size()));
        // No element has been edited and no stamp drawn at this point, so the copying repair
        // starts from the same state as if it had been called directly.
        if (!keys) {
            KeyAssignment repaired = repairInvalidIndices(elements, groups, clock, random);
            elements = std::move(repaired.elements);
            return std::move(repaired.report);
        }
        keysByGroup.push_back(std::move(*keys));
    }
    std::vector<RekeyedElement> report;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        std::vector<FractionalIndex>& keys = keysByGroup[g];
        // Each key is used once and moved out of its list. Members are edited in group order, as
        // in assign, which keeps the sequence of nonces and times equal.
        for (std::size_t k = 0; k < keys.size(); ++k) {
            const auto position = static_cast<std::size_t>(groups[g].members[k]);
            if (rekeyInPlace(elements[position], std::move(keys[k]), clock, random))
                report.push_back({elements[position].id(), position});
        }
    }
    return report;
}

std::vector<Element> repairIndices(const std::vector<Element>& elements,
                                   const std::unordered_set<ElementID>& moved, const ClockProvider& clock,
                                   const RandomProvider& random) {
    auto movedKeys = assignMovedIndices(elements, movedIndexGroups(elements, moved), clock, random);
    // New keys for the moved runs do not mend the others. With keys a3, a1 and nothing moved there
    // are no groups, the order test fails, and the group repair gives the second element a key
    // above a3.
    if (movedKeys && hasValidIndexOrder(movedKeys->elements))
        return std::move(movedKeys->elements);
    return repairInvalidIndices(elements, clock, random).elements;
}

Element rekeyed(const Element& element, const FractionalIndex& key, const ClockProvider& clock,
                const RandomProvider& random) {
    // The edit is made on a copy, so the caller's element is untouched.
    Element updated = element;
    if (!rekeyInPlace(updated, key, clock, random))
        return element;
    return updated;
}

} // namespace SceneOrdering

} // namespace vantiro
