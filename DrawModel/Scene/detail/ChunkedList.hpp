// A list value whose storage is shared between copies: the scene's element list. Copying one costs a
// pointer, and changing one element of a copy costs a table of chunk pointers and one chunk, never the
// whole list, so the store can copy its committed scene for every transaction and edit it cheaply.
#pragma once

#include "DrawModel/Scene/detail/SharedStorage.hpp"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace vantiro {

// Elements live in chunks of chunkSize; every chunk but the last is full, so element i is always in chunk
// i / chunkSize. Chunks and the table of chunks are shared between copies and copied on the first write
// by a copy that does not own them alone; a list that owns its storage alone is written in place, so a
// run of edits on one copy costs one copy of each touched chunk.
template <class T> class ChunkedList {
public:
    static constexpr std::size_t chunkSize = 64;

    using value_type = T;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = const T&;
    using const_reference = const T&;

private:
    using Chunk = std::vector<T>;
    using Table = std::vector<std::shared_ptr<Chunk>>;

public:
    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using iterator_concept = std::random_access_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        const_iterator() = default;

        reference operator*() const { return (*(*table_)[position_ / chunkSize])[position_ % chunkSize]; }
        pointer operator->() const { return &**this; }
        reference operator[](difference_type offset) const { return *(*this + offset); }

        const_iterator& operator++() {
            ++position_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator previous = *this;
            ++position_;
            return previous;
        }
        const_iterator& operator--() {
            --position_;
            return *this;
        }
        const_iterator operator--(int) {
            const_iterator previous = *this;
            --position_;
            return previous;
        }
        const_iterator& operator+=(difference_type offset) {
            position_ = static_cast<std::size_t>(static_cast<difference_type>(position_) + offset);
            return *this;
        }
        const_iterator& operator-=(difference_type offset) { return *this += -offset; }
        friend const_iterator operator+(const_iterator it, difference_type offset) { return it += offset; }
        friend const_iterator operator+(difference_type offset, const_iterator it) { return it += offset; }
        friend const_iterator operator-(const_iterator it, difference_type offset) { return it -= offset; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
            return static_cast<difference_type>(a.position_) - static_cast<difference_type>(b.position_);
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) {
            return a.position_ == b.position_;
        }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b) {
            return a.position_ <=> b.position_;
        }

    private:
        friend class ChunkedList;
        const_iterator(const Table* table, std::size_t position) : table_(table), position_(position) {}

        const Table* table_ = nullptr;
        std::size_t position_ = 0;
    };
    using iterator = const_iterator;

    ChunkedList() = default;

    explicit ChunkedList(std::vector<T> values) : size_(values.size()) {
        if (values.empty())
            return;
        auto table = std::make_shared<Table>();
        table->reserve((values.size() + chunkSize - 1) / chunkSize);
        for (std::size_t start = 0; start < values.size(); start += chunkSize) {
            auto chunk = std::make_shared<Chunk>();
            const std::size_t end = std::min(values.size(), start + chunkSize);
            chunk->reserve(chunkSize);
            for (std::size_t i = start; i < end; ++i)
                chunk->push_back(std::move(values[i]));
            table->push_back(std::move(chunk));
        }
        table_ = std::move(table);
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    const T& operator[](std::size_t position) const {
        assert(position < size_);
        return (*(*table_)[position / chunkSize])[position % chunkSize];
    }
    const T& front() const { return (*this)[0]; }
    const T& back() const { return (*this)[size_ - 1]; }

    const_iterator begin() const { return const_iterator(table_.get(), 0); }
    const_iterator end() const { return const_iterator(table_.get(), size_); }

    std::vector<T> toVector() const { return std::vector<T>(begin(), end()); }

    // Replaces the element at a position inside the list.
    void set(std::size_t position, T value) {
        assert(position < size_);
        Chunk& chunk = ownChunk(position / chunkSize);
        chunk[position % chunkSize] = std::move(value);
    }

    void push_back(T value) {
        if (size_ % chunkSize == 0) {
            auto chunk = std::make_shared<Chunk>();
            chunk->reserve(chunkSize);
            chunk->push_back(std::move(value));
            ownTable().push_back(std::move(chunk));
        } else {
            ownChunk(size_ / chunkSize).push_back(std::move(value));
        }
        ++size_;
    }

    // Inserts before the element at position (at size(): appends). The elements after the position all
    // move up by one: each chunk from the one holding the position on passes its last element to the next.
    // Chunks this list owns alone are shifted in place, shared ones are copied first, so a run of
    // insertions into one copy copies each chunk at most once.
    void insert(std::size_t position, T value) {
        assert(position <= size_);
        if (position == size_) {
            push_back(std::move(value));
            return;
        }
        const std::size_t chunkCount = (size_ + chunkSize - 1) / chunkSize;
        std::size_t offset = position % chunkSize;
        T carried = std::move(value);
        for (std::size_t k = position / chunkSize; k < chunkCount; ++k, offset = 0) {
            Chunk& chunk = ownChunk(k);
            if (chunk.size() < chunkSize) {
                chunk.insert(chunk.begin() + static_cast<std::ptrdiff_t>(offset), std::move(carried));
                ++size_;
                return;
            }
            T last = std::move(chunk.back());
            chunk.pop_back();
            chunk.insert(chunk.begin() + static_cast<std::ptrdiff_t>(offset), std::move(carried));
            carried = std::move(last);
        }
        // Every chunk was full: the last element opens a new one.
        push_back(std::move(carried));
    }

    // Chunks that two lists share are equal without looking inside; chunk boundaries always fall at the
    // same positions, so the comparison can go chunk by chunk.
    friend bool operator==(const ChunkedList& a, const ChunkedList& b) {
        if (a.size_ != b.size_)
            return false;
        if (a.table_ == b.table_)
            return true;
        for (std::size_t k = 0; k < a.table_->size(); ++k) {
            const Chunk& left = *(*a.table_)[k];
            const Chunk& right = *(*b.table_)[k];
            if (&left != &right && !(left == right))
                return false;
        }
        return true;
    }

    // True when both lists use the very same storage: equal without comparing a single element.
    bool sharesStorage(const ChunkedList& other) const { return table_ == other.table_; }

private:
    Table& ownTable() {
        if (!table_)
            table_ = std::make_shared<Table>();
        else if (!detail::SharedStorage::ownedAlone(table_))
            table_ = std::make_shared<Table>(*table_);
        return *table_;
    }

    Chunk& ownChunk(std::size_t index) {
        std::shared_ptr<Chunk>& chunk = ownTable()[index];
        if (!detail::SharedStorage::ownedAlone(chunk)) {
            auto copy = std::make_shared<Chunk>();
            copy->reserve(chunkSize);
            copy->insert(copy->end(), chunk->begin(), chunk->end());
            chunk = std::move(copy);
        }
        return *chunk;
    }

    std::shared_ptr<Table> table_;
    std::size_t size_ = 0;
};

} // namespace vantiro
