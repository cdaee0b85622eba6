/*
 * Tests two containers whose copies share storage until one of them is written to: a list and a
 * hash map. The tests run the same edits on a container and on a standard one, take copies along
 * the way, and compare contents at the end. A write that leaked into a copy would make that copy
 * differ from its reference. Equality is also checked between containers built in different ways,
 * since it must depend on contents and not on shared storage.
 */
#include "DrawModel/Scene/detail/ChunkedList.hpp"
#include "DrawModel/Scene/detail/ShardedMap.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace vantiro {

namespace {

template <class T> std::vector<T> contents(const ChunkedList<T>& list) {
    return std::vector<T>(list.begin(), list.end());
}

// Gathers the entries into an unordered map so that the comparison does not depend on the order in
// which forEach visits them.
template <class K, class V> std::unordered_map<K, V> contents(const ShardedMap<K, V>& map) {
    std::unordered_map<K, V> entries;
    map.forEach([&entries](const K& key, const V& value) { entries.emplace(key, value); });
    return entries;
}

} // namespace

// Random edits on a family of copies, checked against plain vectors: writes to one copy never show in
// another, whether the storage was shared or owned alone at the time.
TEST(SceneStorageChunkedList, CopiesStayIndependentUnderRandomEdits) {
    // The fixed seed makes every run perform the same edits, so a failure can be repeated.
    std::mt19937 random(7);
    std::vector<ChunkedList<int>> lists(4);
    std::vector<std::vector<int>> expected(4);
    for (int step = 0; step < 4000; ++step) {
        const std::size_t which = random() % lists.size();
        ChunkedList<int>& list = lists[which];
        std::vector<int>& reference = expected[which];
        switch (random() % 5) {
        case 0:
            list.push_back(step);
            reference.push_back(step);
            break;
        case 1:
            if (!reference.empty()) {
                const std::size_t at = random() % reference.size();
                list.set(at, -step);
                reference[at] = -step;
            }
            break;
        case 2: {
            // One more than the size is allowed, so an insertion can also land at the end, and an
            // empty list can be inserted into.
            const std::size_t at = random() % (reference.size() + 1);
            list.insert(at, step);
            reference.insert(reference.begin() + static_cast<std::ptrdiff_t>(at), step);
            break;
        }
        case 3: {
            // Source and target may be the same list, which covers self-assignment. Otherwise the
            // two share storage from here on, and the next write to either has to separate them.
            const std::size_t from = random() % lists.size();
            lists[which] = lists[from];
            expected[which] = expected[from];
            break;
        }
        default:
            // About one step in 250 rebuilds the list from the plain vector, some 16 times in the
            // run. This gives it fresh storage that no other list shares.
            if (random() % 50 == 0) {
                lists[which] = ChunkedList<int>(reference);
            }
            break;
        }
    }
    for (std::size_t k = 0; k < lists.size(); ++k) {
        EXPECT_EQ(contents(lists[k]), expected[k]);
        EXPECT_EQ(lists[k].size(), expected[k].size());
        for (std::size_t i = 0; i < expected[k].size(); i += 37)
            EXPECT_EQ(lists[k][i], expected[k][i]);
        // A list shaped by many edits must equal one built in a single pass from the same values.
        EXPECT_EQ(lists[k], ChunkedList<int>(expected[k]));
    }
}

TEST(SceneStorageChunkedList, ComparesByContentsAndSharesUntilWritten) {
    std::vector<int> values(200);
    for (int i = 0; i < 200; ++i)
        values[static_cast<std::size_t>(i)] = i;
    const ChunkedList<int> list(values);
    ChunkedList<int> copy = list;
    EXPECT_TRUE(copy.sharesStorage(list));
    copy.set(130, -1);
    EXPECT_FALSE(copy.sharesStorage(list));
    EXPECT_NE(copy, list);
    // Each value equals its index, so this restores the original contents. The lists are then
    // equal although their storage was separated by the first write.
    copy.set(130, 130);
    EXPECT_EQ(copy, list);
    EXPECT_EQ(list.end() - list.begin(), 200);
    EXPECT_EQ(*(list.begin() + 70), 70);
    EXPECT_EQ(list.back(), 199);
    EXPECT_EQ(ChunkedList<int>(), ChunkedList<int>(std::vector<int>{}));
}

TEST(SceneStorageShardedMap, CopiesStayIndependentWhileTheMapGrows) {
    ShardedMap<std::string, int> map;
    std::unordered_map<std::string, int> reference;
    ShardedMap<std::string, int> snapshot;
    std::unordered_map<std::string, int> snapshotReference;
    for (int i = 0; i < 5000; ++i) {
        // Keys repeat after 3000 steps, so the first 2000 are written twice: k10 gets 10 and then
        // 3010.
        const std::string key = "k" + std::to_string(i % 3000);
        map.set(key, i);
        reference[key] = i;
        if (i == 1234) {
            // Taken after the write of step 1234, the copy holds 1235 entries. Later growth and
            // overwriting in map must not reach it.
            snapshot = map;
            snapshotReference = reference;
        }
    }
    EXPECT_EQ(map.size(), 3000u);
    EXPECT_EQ(contents(map), reference);
    EXPECT_EQ(contents(snapshot), snapshotReference);
    EXPECT_EQ(*map.find("k10"), 3010);
    EXPECT_EQ(map.find("absent"), nullptr);

    // Built with a size given up front and filled in another order, this map must still equal the
    // one that grew step by step.
    ShardedMap<std::string, int> sized(5000);
    for (const auto& [key, value] : reference)
        sized.set(key, value);
    EXPECT_EQ(sized, map);
    // The key exists already, so the sizes stay equal and only the value tells the maps apart.
    sized.set("k10", 0);
    EXPECT_NE(sized, map);
}

// insertIfAbsent keeps the entry already there, and a copy that inserts copies before it writes.
TEST(SceneStorageShardedMap, InsertIfAbsentKeepsTheFirstValue) {
    ShardedMap<std::string, int> map(300);
    for (int i = 0; i < 300; ++i)
        EXPECT_TRUE(map.insertIfAbsent("k" + std::to_string(i), i));
    const ShardedMap<std::string, int> copy = map;
    // A refused insertion returns false and leaves 7 in place; it does not overwrite as set()
    // would.
    EXPECT_FALSE(map.insertIfAbsent("k7", 70));
    EXPECT_TRUE(map.insertIfAbsent("new", 1));
    EXPECT_EQ(*map.find("k7"), 7);
    EXPECT_EQ(map.size(), 301u);
    EXPECT_EQ(copy.size(), 300u);
    EXPECT_EQ(copy.find("new"), nullptr);
}

// Keys whose hashes collide, or agree in the bits that pick a shard and a slot, share one run of slots:
// every lookup still finds its own entry, through growth and copies alike.
TEST(SceneStorageShardedMap, CollidingHashesKeepTheirOwnEntries) {
    struct FewHashes {
        // Only 0, 1024 and 2048 can come out, and these agree in their low ten bits. The 400 keys
        // therefore crowd together, and lookups have to compare the keys themselves.
        std::size_t operator()(const std::string& key) const { return key.size() % 3 * 1024; }
    };
    ShardedMap<std::string, int, FewHashes> map;
    std::unordered_map<std::string, int> reference;
    ShardedMap<std::string, int, FewHashes> early;
    for (int i = 0; i < 600; ++i) {
        // As 400 is a multiple of 5, the number fixes how many k's precede it, which leaves 400
        // distinct keys. Steps 400 to 599 overwrite the first 200.
        const std::string key =
            std::string(static_cast<std::size_t>(i % 5 + 1), 'k') + std::to_string(i % 400);
        map.set(key, i);
        reference[key] = i;
        if (i == 50)
            early = map;
    }
    EXPECT_EQ(map.size(), reference.size());
    for (const auto& [key, value] : reference) {
        ASSERT_NE(map.find(key), nullptr) << key;
        EXPECT_EQ(*map.find(key), value) << key;
    }
    // This key has six letters and so hashes to 0 like many stored keys; the search must pass over
    // them and still end with no match.
    EXPECT_EQ(map.find("absent"), nullptr);
    EXPECT_EQ(early.size(), 51u);
    // In map this key was overwritten with 400 later on, but the early copy keeps the value from
    // step 0.
    EXPECT_EQ(*early.find("k0"), 0);
    EXPECT_EQ(early.find("k399"), nullptr);
}

} // namespace vantiro
