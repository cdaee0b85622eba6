/*
 * Follows the parse events with a count of open containers, which tells the root, the element
 * entries and their members apart. Each event records its facts and then goes to the base builder,
 * which makes the tree. A key event notes which member comes next, and the array events after it
 * rely on that note. The facts are taken once reading is done.
 */
#include "DrawPersistence/Document/DocumentTreeBuilder.hpp"

#include "DrawPersistence/Elements/ElementKeys.hpp"
#include "Platform/Unicode/Unicode.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vantiro {

namespace {

bool isAscii(std::string_view text) {
    return Unicode::isAscii(text);
}

} // namespace

// Depths: the root object's members are read with one container open, the entries of its "elements"
// array with two, and the members of an element object with three.

DocumentTreeBuilder::DocumentTreeBuilder(Reads reads) {
    // Starting at depth 2 lets a lone entry meet the same depth tests as one inside a whole
    // document.
    if (reads == Reads::elementEntries) {
        facts_.elements.emplace();
        inElements_ = true;
        open_ = 2;
    }
}

// Runs before open_ is raised, so only direct entries of "elements" add a record and records keep
// the array's positions. Resetting the member matters too: after an element ending in "points", an
// entry such as [[1,2]] would otherwise have its inner array counted as points.
void DocumentTreeBuilder::otherValueBegins() {
    if (inElements_ && open_ == 2) {
        facts_.elements->push_back(ElementEntryCounts{});
        elementMember_ = ElementMember::other;
    }
}

bool DocumentTreeBuilder::beginArray() {
    otherValueBegins();
    ++facts_.containers;
    // A repeated "elements" array starts the list anew.
    if (open_ == 1 && rootKeyIsElements_) {
        facts_.elements.emplace();
        inElements_ = true;
    }
    ++open_;
    return JSONTreeBuilder::beginArray();
}

bool DocumentTreeBuilder::endArray(std::size_t count) {
    --open_;
    // Depth 3 after closing means the array was an element's direct member. For
    // "points":[[0,0],[5,5]] the inner pairs close to depth 4 and are passed over, then the outer
    // array closes to 3 and records 2.
    if (inElements_ && open_ == 3) {
        if (elementMember_ == ElementMember::points)
            facts_.elements->back().points = static_cast<std::int64_t>(count);
        else if (elementMember_ == ElementMember::pressures)
            facts_.elements->back().pressures = static_cast<std::int64_t>(count);
    }
    if (inElements_ && open_ == 1)
        inElements_ = false;
    return JSONTreeBuilder::endArray(count);
}

bool DocumentTreeBuilder::beginObject() {
    if (inElements_ && open_ == 2) {
        facts_.elements->push_back(ElementEntryCounts{.isObject = true});
        elementMember_ = ElementMember::other;
    }
    ++facts_.containers;
    ++open_;
    return JSONTreeBuilder::beginObject();
}

bool DocumentTreeBuilder::endObject(std::size_t count) {
    --open_;
    // Element objects hold mostly the keys the element readers know, in whatever order their writer
    // kept: those are put in order by the keys' known ranks.
    const bool element = inElements_ && open_ == 2;
    if (!endObjectIn(count, element ? &elementObjects_ : nullptr,
                     element ? &ElementKeys::ascendingRank : nullptr))
        return false;
    // The tree keeps one member per key; fewer members than were read means a key repeated.
    if (last().asObject()->size() != count)
        repeatedKey_ = true;
    return true;
}

bool DocumentTreeBuilder::key(std::string_view key) {
    facts_.longestString = std::max(facts_.longestString, key.size());
    if (open_ == 1) {
        rootKeyIsElements_ = key == "elements";
        nonAsciiKey_ = nonAsciiKey_ || !isAscii(key);
    } else if (inElements_ && open_ == 3) {
        // Keys of objects nested deeper in an element don't reach this branch, so a "points" array
        // inside one leaves the counts alone.
        elementMember_ = key == "points"      ? ElementMember::points
                         : key == "pressures" ? ElementMember::pressures
                                              : ElementMember::other;
        nonAsciiKey_ = nonAsciiKey_ || !isAscii(key);
    }
    return JSONTreeBuilder::key(key);
}

bool DocumentTreeBuilder::string(std::string_view text) {
    otherValueBegins();
    facts_.longestString = std::max(facts_.longestString, text.size());
    return JSONTreeBuilder::string(text);
}

bool DocumentTreeBuilder::number(double value) {
    otherValueBegins();
    sawNonFinite_ = sawNonFinite_ || !std::isfinite(value);
    return JSONTreeBuilder::number(value);
}

bool DocumentTreeBuilder::boolean(bool value) {
    otherValueBegins();
    return JSONTreeBuilder::boolean(value);
}

bool DocumentTreeBuilder::null() {
    otherValueBegins();
    return JSONTreeBuilder::null();
}

DocumentTreeFacts DocumentTreeBuilder::takeEntryFacts() {
    DocumentTreeFacts taken = std::exchange(facts_, DocumentTreeFacts{});
    taken.exact = !repeatedKey_ && !nonAsciiKey_;
    // The exchange left no list, and the next entry is pushed without a check, so one must exist
    // again. Ask sawNonFiniteNumber before this call, which clears its flag.
    facts_.elements.emplace();
    repeatedKey_ = false;
    nonAsciiKey_ = false;
    sawNonFinite_ = false;
    return taken;
}

DocumentTreeFacts DocumentTreeBuilder::facts() && {
    facts_.exact = !repeatedKey_ && !nonAsciiKey_;
    return std::move(facts_);
}

} // namespace vantiro
