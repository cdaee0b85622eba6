// A hash map value whose storage is shared between copies: the scene's position index. Copying one costs
// a pointer; adding or changing one entry of a copy copies one shard (a small slice of the entries) and
// the table of shards, never the whole map.
#pragma once

#include "DrawModel/Scene/Storage/SharedStorage.hpp"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

// Entries are spread over a power-of-two number of shards by their hash. Shards and the table are shared
// between copies and copied on the first write by a copy that does not own them alone; a map that owns its
// storage alone is written in place. The shard count follows the entry count, so a shard stays small.
template <class Key, class Value, class Hash = std::hash<Key>> class ShardedMap {
    using Shard = std::unordered_map<Key, Value, Hash>;
    using Table = std::vector<std::shared_ptr<Shard>>;

    static constexpr std::size_t targetShardSize = 64;
    static constexpr std::size_t largestShardCount = std::size_t{1} << 14;

public:
    ShardedMap() = default;

    // Sized for about expectedCount entries.
    explicit ShardedMap(std::size_t expectedCount) { allocate(shardCountFor(expectedCount)); }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    const Value* find(const Key& key) const {
        if (!table_)
            return nullptr;
        const Shard& shard = *(*table_)[shardOf(key)];
        const auto found = shard.find(key);
        return found == shard.end() ? nullptr : &found->second;
    }
    bool contains(const Key& key) const { return find(key) != nullptr; }

    // Inserts the entry or replaces the value under an existing key.
    void set(const Key& key, Value value) {
        if (!table_)
            allocate(1);
        Shard& shard = ownShard(shardOf(key));
        const auto [entry, inserted] = shard.insert_or_assign(key, std::move(value));
        (void)entry;
        if (inserted) {
            ++size_;
            if (size_ > table_->size() * targetShardSize * 4 && table_->size() < largestShardCount)
                redistribute(shardCountFor(size_));
        }
    }

    // Visits every entry once, in no particular order.
    template <class Visit> void forEach(Visit&& visit) const {
        if (!table_)
            return;
        for (const auto& shard : *table_)
            for (const auto& [key, value] : *shard)
                visit(key, value);
    }

    friend bool operator==(const ShardedMap& a, const ShardedMap& b) {
        if (a.size_ != b.size_)
            return false;
        if (a.table_ == b.table_)
            return true;
        bool equal = true;
        a.forEach([&](const Key& key, const Value& value) {
            if (equal) {
                const Value* other = b.find(key);
                equal = other != nullptr && *other == value;
            }
        });
        return equal;
    }

private:
    static std::size_t shardCountFor(std::size_t count) {
        return std::clamp<std::size_t>(std::bit_ceil(std::max<std::size_t>(1, count / targetShardSize)), 1,
                                       largestShardCount);
    }

    // The high bits of a multiplicative scramble, so that the shard and the bucket inside the shard (which
    // the unordered map takes from the low bits) do not depend on the same bits of the hash.
    std::size_t shardOf(const Key& key) const {
        const std::size_t count = table_->size();
        if (count == 1)
            return 0;
        const std::uint64_t scrambled = static_cast<std::uint64_t>(Hash{}(key)) * 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(scrambled >> (64 - std::countr_zero(count)));
    }

    void allocate(std::size_t shardCount) {
        auto table = std::make_shared<Table>();
        table->reserve(shardCount);
        for (std::size_t k = 0; k < shardCount; ++k)
            table->push_back(std::make_shared<Shard>());
        table_ = std::move(table);
    }

    void redistribute(std::size_t shardCount) {
        std::shared_ptr<Table> old = std::move(table_);
        allocate(shardCount);
        for (const auto& shard : *old)
            for (const auto& [key, value] : *shard)
                (*table_)[shardOf(key)]->insert_or_assign(key, value);
    }

    Shard& ownShard(std::size_t index) {
        if (!SharedStorage::ownedAlone(table_))
            table_ = std::make_shared<Table>(*table_);
        std::shared_ptr<Shard>& shard = (*table_)[index];
        if (!SharedStorage::ownedAlone(shard))
            shard = std::make_shared<Shard>(*shard);
        return *shard;
    }

    std::shared_ptr<Table> table_;
    std::size_t size_ = 0;
};
