// The drafts of a transaction: every entry stays where it was made while the table grows, is found again
// by its identifier, and comes back in the order the entries were made.
#include "DrawModel/EditorStore/Transaction/detail/TransactionDraftMap.hpp"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace vantiro {

namespace {

ElementID draftMapID(int i) {
    return *ElementID::fromRawValue("draft-" + std::to_string(i));
}

TEST(TransactionDraftMap, KeepsEveryEntryWhereItWasMadeAndFindsItAfterGrowing) {
    using Map = detail::TransactionDraftMap<int>;
    // Its table points into its own blocks: only a move may carry them to another map.
    static_assert(!std::is_copy_constructible_v<Map> && std::is_nothrow_move_constructible_v<Map>);
    constexpr int count = 2000;
    // Nothing reserved, too little, room taken half way through, room for all from the start.
    for (const std::size_t reserved : {std::size_t{0}, std::size_t{10}, std::size_t{5000}}) {
        SCOPED_TRACE(reserved);
        Map map;
        map.reserve(reserved);
        std::vector<Map::value_type*> made;
        for (int i = 0; i < count; ++i) {
            const auto [entry, inserted] = map.try_emplace(draftMapID(i));
            ASSERT_TRUE(inserted);
            entry->second = i;
            made.push_back(entry);
            if (i == count / 2)
                map.reserve(3 * count);
        }
        for (int i = 0; i < count; ++i) {
            const auto [entry, inserted] = map.try_emplace(draftMapID(i));
            EXPECT_FALSE(inserted);
            ASSERT_EQ(entry, made[static_cast<std::size_t>(i)]);
            EXPECT_EQ(entry->second, i);
        }
        EXPECT_EQ(map.size(), static_cast<std::size_t>(count));
        EXPECT_FALSE(map.contains(draftMapID(count)));
        EXPECT_TRUE(map.contains(draftMapID(count - 1)));

        int next = 0;
        for (const auto& [id, value] : std::as_const(map)) {
            EXPECT_EQ(id, draftMapID(next));
            EXPECT_EQ(value, next);
            ++next;
        }
        EXPECT_EQ(next, count);

        const Map moved = std::move(map);
        EXPECT_EQ(moved.find(draftMapID(7)), made[7]);
    }
}

} // namespace

} // namespace vantiro
