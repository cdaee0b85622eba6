/*
 * Exercises the history as two bounded stacks of transactions. Recording pushes onto the undo
 * stack, empties the redo stack and returns the ids it pruned, oldest first. A pop names the entry
 * it expects on top and hands over the transaction to put on the opposite stack, which may differ
 * from the one removed. Limits apply to the number of entries and to the changed elements they
 * hold together.
 */
#include "DrawModel/EditorStore/History/SceneHistory.hpp"
#include "tests/DrawModel/EditorStore/SceneDeltaTestSupport.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vantiro {

using namespace StoreTestSupport;

namespace {

// A delta of `count` element insertions; only its size matters to the history.
SceneDelta deltaOfSize(int count) {
    std::vector<ElementChange> changes;
    changes.reserve(static_cast<std::size_t>(count));
    const Element model = shape("e", "a0");
    for (int i = 0; i < count; ++i) {
        // Each insertion needs its own id, since a delta refuses two changes for one element. The
        // order key can stay the same for all of them, as building a delta does not compare keys.
        ElementCommon common = model.common();
        common.id = elementID("e" + std::to_string(i));
        changes.push_back(
            *ElementChange::make(common.id, std::nullopt, ElementState{model.withCommon(common), i}));
    }
    return *SceneDelta::make(std::move(changes), {}, std::nullopt);
}

// With the default of one element per transaction, the entry limit is reached long before the
// element limit.
HistoryTransaction transaction(std::uint64_t id, int affected = 1) {
    return HistoryTransaction{HistoryTransactionID{id}, "Edit " + std::to_string(id), deltaOfSize(affected)};
}

std::vector<std::uint64_t> rawIDs(const std::vector<HistoryTransactionID>& ids) {
    std::vector<std::uint64_t> raw;
    for (const HistoryTransactionID& id : ids)
        raw.push_back(id.rawValue);
    return raw;
}

std::vector<std::uint64_t> rawIDs(const std::vector<HistoryTransaction>& entries) {
    std::vector<std::uint64_t> raw;
    for (const HistoryTransaction& entry : entries)
        raw.push_back(entry.id.rawValue);
    return raw;
}

} // namespace

TEST(SceneHistory, PrunesTheOldestAndAlwaysKeepsTheNewest) {
    struct Case {
        const char* label;
        std::vector<int> affected; // per recorded transaction, ids 1, 2, ...
        std::vector<std::uint64_t> prunedByLast;
        std::vector<std::uint64_t> kept;
    };
    // The sums decide: 6,000 + 5,000 is over 10,000, so entry 1 goes, while 6,000 + 4,000 just
    // fits. An entry of 20,000 is over the limit alone and still stays, because the newest is
    // never pruned.
    const Case cases[] = {
        {"the first entry stays whatever its size", {20'000}, {}, {1}},
        {"6,000 then 5,000 element changes", {6'000, 5'000}, {1}, {2}},
        {"exactly at the element limit", {6'000, 4'000}, {}, {1, 2}},
        {"a huge entry prunes everything older", {10, 20, 30, 20'000}, {1, 2, 3}, {4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SceneHistory history(HistoryLimits::defaults());
        std::vector<HistoryTransactionID> pruned;
        std::uint64_t id = 0;
        // Each call overwrites `pruned`, so only the result of the last one is compared.
        for (int affected : c.affected)
            pruned = history.record(transaction(++id, affected));
        EXPECT_EQ(rawIDs(pruned), c.prunedByLast);
        EXPECT_EQ(rawIDs(history.undoEntries()), c.kept);
    }

    SceneHistory history(HistoryLimits::defaults());
    // A hundred entries of one element fill the entry limit without pruning; the next one pushes
    // out id 1.
    for (std::uint64_t id = 1; id <= 100; ++id)
        EXPECT_TRUE(history.record(transaction(id)).empty());
    EXPECT_EQ(rawIDs(history.record(transaction(101))), (std::vector<std::uint64_t>{1}));
    EXPECT_EQ(history.state().undoCount, 100);
    EXPECT_EQ(history.undoEntries().front().id.rawValue, 2u);
}

TEST(SceneHistory, PopsMoveStepsAndRecordingClearsRedo) {
    SceneHistory history(HistoryLimits(2, 10'000));
    EXPECT_EQ(history.state(), HistoryState{});
    history.record(transaction(1, 3));
    history.record(transaction(2, 4));

    HistoryTransaction undone = transaction(2, 5); // the step as actually undone
    // Entry 2 was recorded with 4 elements but goes onto the redo stack as `undone` with 5, so the
    // total becomes 8 and not 7.
    history.popUndo(HistoryTransactionID{2}, undone);
    EXPECT_EQ(history.state(), (HistoryState{
                                   .undo = HistoryEntrySummary{HistoryTransactionID{1}, "Edit 1"},
                                   .redo = HistoryEntrySummary{HistoryTransactionID{2}, "Edit 2"},
                                   .undoCount = 1,
                                   .redoCount = 1,
                                   .affectedElementCount = 3 + 5, // both stacks count
                               }));
    EXPECT_EQ(history.lastRedo(), undone);

    // Moves entry 2 back to undo and again to redo, now with 4 elements, so that the next
    // recording finds a redo entry to clear.
    history.popRedo(HistoryTransactionID{2}, transaction(2, 4));
    history.popUndo(HistoryTransactionID{2}, transaction(2, 4));
    EXPECT_EQ(history.state().redoCount, 1);
    // Pruning looks at the undo stack only, and recording empties redo even when nothing is pruned.
    EXPECT_TRUE(history.record(transaction(3, 1)).empty());
    EXPECT_EQ(history.state().redoCount, 0);
    // Entry 1 with 3 elements and entry 3 with 1 remain; the 4 of the cleared redo entry no longer
    // count.
    EXPECT_EQ(history.state().affectedElementCount, 3 + 1);
    EXPECT_FALSE(history.lastRedo().has_value());

    history.removeAll();
    EXPECT_EQ(history.state(), HistoryState{});
    EXPECT_EQ(history.limits(), HistoryLimits(2, 10'000));
}

TEST(SceneHistoryDeathTest, StopsOnBrokenPreconditions) {
    // Either limit must be above zero. The empty pattern accepts any message, so only the death
    // itself is checked.
    EXPECT_DEATH(HistoryLimits(0, 1), "");
    EXPECT_DEATH(HistoryLimits(1, 0), "");
    SceneHistory history(HistoryLimits::defaults());
    // Nothing is recorded yet, so there is no entry to pop. The statement dies in a child process,
    // and `history` stays usable here.
    EXPECT_DEATH(history.popUndo(HistoryTransactionID{1}, transaction(1)), "");
    history.record(transaction(1));
    // The top entry is 1, and a pop that names another id stops the program instead of moving the
    // wrong step.
    EXPECT_DEATH(history.popUndo(HistoryTransactionID{2}, transaction(2)), "");
}

} // namespace vantiro
