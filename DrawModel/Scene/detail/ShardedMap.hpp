// A hash map value whose storage is shared between copies: the scene's position index. Copying one costs
// a pointer; adding or changing one entry of a copy copies one shard (a small slice of the entries) and
// the table of shards, never the whole map.
#pragma once

#include "DrawModel/Scene/detail/SharedStorage.hpp"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace vantiro {

// One shard: open addressing with linear probing over a flat array whose slots hold the key, the value and
// the key's hash, so that a lookup reads one short run of adjacent slots instead of following list nodes
// spread over the heap, and copying a shard is one allocation. Entries are never removed.
template <class Key, class Value, class Hash> class FlatShard {
    struct Slot {
        std::size_t hash = 0;
        std::optional<std::pair<Key, Value>> entry;
    };

public:
    std::size_t size() const { return size_; }

    const Value* find(const Key& key, std::size_t hash) const {
        if (slots_.empty())
            return nullptr;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const Slot& slot = slots_[i];
            if (!slot.entry)
                return nullptr;
            if (slot.hash == hash && slot.entry->first == key)
                return &slot.entry->second;
        }
    }

    // True when the key was not there before.
    bool insertOrAssign(const Key& key, Value value, std::size_t hash) {
        return insert(key, std::move(value), hash, true);
    }
    // Leaves an entry already under the key alone; true when there was none.
    bool insertIfAbsent(const Key& key, Value value, std::size_t hash) {
        return insert(key, std::move(value), hash, false);
    }

    // Room for the count without growing, as growth would leave it.
    void reserve(std::size_t count) {
        const std::size_t wanted = std::bit_ceil(std::max<std::size_t>(8, count * 2));
        if (wanted > slots_.size())
            resize(wanted);
    }

    template <class Visit> void forEach(Visit&& visit) const {
        for (const Slot& slot : slots_)
            if (slot.entry)
                visit(slot.entry->first, slot.entry->second, slot.hash);
    }

private:
    template <class K> bool insert(K&& key, Value value, std::size_t hash, bool assign) {
        // At most half full, so probes stay short and always reach an empty slot.
        if ((size_ + 1) * 2 > slots_.size())
            resize(std::max<std::size_t>(8, slots_.size() * 2));
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            Slot& slot = slots_[i];
            if (!slot.entry) {
                slot.hash = hash;
                slot.entry.emplace(std::forward<K>(key), std::move(value));
                ++size_;
                return true;
            }
            if (slot.hash == hash && slot.entry->first == key) {
                if (assign)
                    slot.entry->second = std::move(value);
                return false;
            }
        }
    }

    void resize(std::size_t slotCount) {
        std::vector<Slot> old = std::move(slots_);
        slots_ = std::vector<Slot>(slotCount);
        size_ = 0;
        for (Slot& slot : old)
            if (slot.entry)
                insert(std::move(slot.entry->first), std::move(slot.entry->second), slot.hash, true);
    }

    std::vector<Slot> slots_;
    std::size_t size_ = 0;
};

// Entries are spread over a power-of-two number of shards by their hash. Shards and the table are shared
// between copies and copied on the first write by a copy that does not own them alone; a map that owns its
// storage alone is written in place. The shard count follows the entry count, so a shard stays small.
template <class Key, class Value, class Hash = std::hash<Key>> class ShardedMap {
    using Shard = FlatShard<Key, Value, Hash>;
    using Table = std::vector<std::shared_ptr<Shard>>;

    static constexpr std::size_t targetShardSize = 64;
    static constexpr std::size_t largestShardCount = std::size_t{1} << 14;

public:
    ShardedMap() = default;

    // Sized for about expectedCount entries: each shard starts with room for its share.
    explicit ShardedMap(std::size_t expectedCount) {
        const std::size_t shardCount = shardCountFor(expectedCount);
        allocate(shardCount);
        if (expectedCount > shardCount)
            for (const auto& shard : *table_)
                shard->reserve(expectedCount / shardCount);
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    const Value* find(const Key& key) const {
        if (!table_)
            return nullptr;
        const std::size_t hash = Hash{}(key);
        return (*table_)[shardOf(hash)]->find(key, hash);
    }
    bool contains(const Key& key) const { return find(key) != nullptr; }

    // Inserts the entry or replaces the value under an existing key.
    void set(const Key& key, Value value) { insert(key, std::move(value), true); }

    // Inserts the entry unless the key is there already; true when it was not. One hash and one probe
    // where contains and set would take two of each.
    bool insertIfAbsent(const Key& key, Value value) { return insert(key, std::move(value), false); }

    // Visits every entry once, in no particular order.
    template <class Visit> void forEach(Visit&& visit) const {
        if (!table_)
            return;
        for (const auto& shard : *table_)
            shard->forEach([&](const Key& key, const Value& value, std::size_t) { visit(key, value); });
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
    bool insert(const Key& key, Value value, bool assign) {
        if (!table_)
            allocate(1);
        const std::size_t hash = Hash{}(key);
        Shard& shard = ownShard(shardOf(hash));
        const bool inserted = assign ? shard.insertOrAssign(key, std::move(value), hash)
                                     : shard.insertIfAbsent(key, std::move(value), hash);
        if (inserted) {
            ++size_;
            if (size_ > table_->size() * targetShardSize * 4 && table_->size() < largestShardCount)
                redistribute(shardCountFor(size_));
        }
        return inserted;
    }

    static std::size_t shardCountFor(std::size_t count) {
        return std::clamp<std::size_t>(std::bit_ceil(std::max<std::size_t>(1, count / targetShardSize)), 1,
                                       largestShardCount);
    }

    // The high bits of a multiplicative scramble, so that the shard and the slot inside the shard (which
    // the shard takes from the low bits) do not depend on the same bits of the hash.
    std::size_t shardOf(std::size_t hash) const {
        const std::size_t count = table_->size();
        if (count == 1)
            return 0;
        const std::uint64_t scrambled = static_cast<std::uint64_t>(hash) * 0x9E3779B97F4A7C15ull;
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
            shard->forEach([&](const Key& key, const Value& value, std::size_t hash) {
                (*table_)[shardOf(hash)]->insertOrAssign(key, value, hash);
            });
    }

    Shard& ownShard(std::size_t index) {
        if (!detail::SharedStorage::ownedAlone(table_))
            table_ = std::make_shared<Table>(*table_);
        std::shared_ptr<Shard>& shard = (*table_)[index];
        if (!detail::SharedStorage::ownedAlone(shard))
            shard = std::make_shared<Shard>(*shard);
        return *shard;
    }

    std::shared_ptr<Table> table_;
    std::size_t size_ = 0;
};

} // namespace vantiro
