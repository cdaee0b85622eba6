// The drafts of one transaction keyed by element identifier, for edits of a few elements and of the whole
// scene alike: entries live in large blocks, so a bulk edit allocates nothing per element, keep their
// address once made (the transaction keeps pointers to them), and are found through a flat table of
// hashes, so a lookup touches one slot before it compares an identifier. Private to SceneTransaction.
#pragma once

#include "DrawModel/Values/ElementID.hpp"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

namespace vantiro::detail {

template <class Draft> class TransactionDraftMap {
public:
    using value_type = std::pair<const ElementID, Draft>;

private:
    using Block = std::vector<value_type>;

public:
    // In the order the entries were made.
    template <class Entry> class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Entry;
        using difference_type = std::ptrdiff_t;
        using pointer = Entry*;
        using reference = Entry&;

        Iterator() = default;
        Iterator(const std::vector<Block>* blocks, std::size_t block, std::size_t at)
            : blocks_(blocks), block_(block), at_(at) {}
        reference operator*() const { return const_cast<reference>((*blocks_)[block_][at_]); }
        pointer operator->() const { return &**this; }
        Iterator& operator++() {
            if (++at_ == (*blocks_)[block_].size()) {
                ++block_;
                at_ = 0;
            }
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Iterator& other) const { return block_ == other.block_ && at_ == other.at_; }

    private:
        const std::vector<Block>* blocks_ = nullptr;
        std::size_t block_ = 0;
        std::size_t at_ = 0;
    };
    using iterator = Iterator<value_type>;
    using const_iterator = Iterator<const value_type>;

    TransactionDraftMap() = default;
    // The table points into the blocks: a copy would point into the original's entries.
    TransactionDraftMap(const TransactionDraftMap&) = delete;
    TransactionDraftMap& operator=(const TransactionDraftMap&) = delete;
    TransactionDraftMap(TransactionDraftMap&&) noexcept = default;
    TransactionDraftMap& operator=(TransactionDraftMap&&) noexcept = default;

    // The entry of the identifier, made with a default draft when there was none; true when made.
    std::pair<value_type*, bool> try_emplace(const ElementID& id) {
        const std::size_t hash = std::hash<ElementID>()(id);
        if (value_type* found = lookup(id, hash))
            return {found, false};
        if ((size_ + 1) * 2 > slots_.size())
            rehash(std::max<std::size_t>(slots_.size() * 2, smallestTable));
        if (blocks_.empty() || blocks_.back().size() == blocks_.back().capacity()) {
            blocks_.emplace_back();
            blocks_.back().reserve(std::max(blockEntries, reserved_ > size_ ? reserved_ - size_ : 0));
        }
        value_type& made = blocks_.back().emplace_back(std::piecewise_construct, std::forward_as_tuple(id),
                                                       std::forward_as_tuple());
        place(Slot{hash, &made});
        ++size_;
        return {&made, true};
    }

    const value_type* find(const ElementID& id) const {
        return const_cast<TransactionDraftMap*>(this)->lookup(id, std::hash<ElementID>()(id));
    }
    bool contains(const ElementID& id) const { return find(id) != nullptr; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // Room for this many entries in all, without the table or the blocks growing again.
    void reserve(std::size_t count) {
        reserved_ = std::max(reserved_, count);
        if (count * 2 > slots_.size())
            rehash(std::bit_ceil(std::max<std::size_t>(count * 2, smallestTable)));
    }
    std::size_t capacity() const { return slots_.size() / 2; }

    iterator begin() { return {&blocks_, 0, 0}; }
    iterator end() { return {&blocks_, blocks_.size(), 0}; }
    const_iterator begin() const { return {&blocks_, 0, 0}; }
    const_iterator end() const { return {&blocks_, blocks_.size(), 0}; }

private:
    struct Slot {
        std::size_t hash = 0;
        value_type* entry = nullptr;
    };
    static constexpr std::size_t smallestTable = 16;
    static constexpr std::size_t blockEntries = 64;

    value_type* lookup(const ElementID& id, std::size_t hash) {
        if (slots_.empty())
            return nullptr;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
            const Slot& slot = slots_[at];
            if (slot.entry == nullptr)
                return nullptr;
            if (slot.hash == hash && slot.entry->first == id)
                return slot.entry;
        }
    }
    void place(Slot slot) {
        const std::size_t mask = slots_.size() - 1;
        std::size_t at = slot.hash & mask;
        while (slots_[at].entry != nullptr)
            at = (at + 1) & mask;
        slots_[at] = slot;
    }
    void rehash(std::size_t slotCount) {
        std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(slotCount));
        for (const Slot& slot : old)
            if (slot.entry != nullptr)
                place(slot);
    }

    // Each block keeps the capacity it was made with, so its entries never move.
    std::vector<Block> blocks_;
    std::vector<Slot> slots_;
    std::size_t size_ = 0;
    std::size_t reserved_ = 0;
};

} // namespace vantiro::detail
