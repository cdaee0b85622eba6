// The shared, immutable blocks behind JSON strings, arrays and objects: one allocation each (or a share
// of a slab, see Slab), holding a reference count, the element count and the payload, so that copying a
// value copies one pointer and a decoded document costs about one allocation per string and container.
// Internal to the JSON types.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

namespace vantiro {

namespace JSONStorage {

enum class BlockKind : std::uint8_t { string, array, object };

// Followed in the same allocation by the payload: the characters of a string, a view of the elements of
// an array followed by those elements, or the members of an object in ascending key order.
struct Header {
    std::atomic<std::size_t> references;
    std::size_t count; // characters, elements or members
    BlockKind kind;
    bool asciiKeys;             // objects: every key is ASCII, so keys compare by bytes
    std::uint32_t slabOffset{}; // bytes back to the start of the slab holding the block; 0 for none
};

// Destroys the payload and frees the block (or gives its share of the slab back).
void destroy(Header* header) noexcept;

// Hands out many small blocks from a few large allocations: a document holds tens of thousands of tiny
// number arrays (the points of lines and ink), and one allocation each would cost more than reading
// them. A slab is freed when the last of its blocks is destroyed, wherever and whenever that happens, so
// a block kept long after the read keeps at most one slab alive.
class Slab {
public:
    // Slabs of `slabBytes`, for payloads up to `largestBlock` bytes (at most a sixteenth of a slab, so
    // that little of one is ever left unused).
    explicit Slab(std::size_t slabBytes = 4096);
    Slab(const Slab&) = delete;
    Slab& operator=(const Slab&) = delete;
    ~Slab();

    std::size_t largestBlock() const { return slabBytes_ / 16; }

    // A block with room for `payloadBytes` (at most largestBlock()) after the header, with one reference.
    Header* allocate(BlockKind kind, std::size_t payloadBytes);

private:
    struct Start;
    friend void destroy(Header* header) noexcept;
    void release() noexcept;

    std::size_t slabBytes_;
    Start* current_ = nullptr;
    std::size_t used_ = 0;
};

// An owning reference to a block, or to nothing.
class Handle {
public:
    Handle() = default;
    // Takes over a block whose reference count already counts this handle.
    explicit Handle(Header* adopted) noexcept : header_(adopted) {}
    Handle(const Handle& other) noexcept : header_(other.header_) {
        if (header_ != nullptr)
            header_->references.fetch_add(1, std::memory_order_relaxed);
    }
    Handle(Handle&& other) noexcept : header_(std::exchange(other.header_, nullptr)) {}
    Handle& operator=(Handle other) noexcept {
        std::swap(header_, other.header_);
        return *this;
    }
    ~Handle() {
        if (header_ != nullptr && header_->references.fetch_sub(1, std::memory_order_acq_rel) == 1)
            destroy(header_);
    }

    Header* get() const { return header_; }
    explicit operator bool() const { return header_ != nullptr; }
    // The same block (or both nothing).
    bool operator==(const Handle& other) const { return header_ == other.header_; }

private:
    Header* header_ = nullptr;
};

// Allocates a block with room for `payloadBytes` after the header, with one reference.
Header* allocate(BlockKind kind, std::size_t payloadBytes);

inline std::byte* payload(Header* header) {
    return reinterpret_cast<std::byte*>(header) + sizeof(Header);
}
inline const std::byte* payload(const Header* header) {
    return reinterpret_cast<const std::byte*>(header) + sizeof(Header);
}

// A string block holding a copy of the text; nothing for the empty text.
Handle makeString(std::string_view text);
inline std::string_view stringOf(const Header* header) {
    if (header == nullptr)
        return {};
    return std::string_view(reinterpret_cast<const char*>(payload(header)), header->count);
}

} // namespace JSONStorage

} // namespace vantiro
