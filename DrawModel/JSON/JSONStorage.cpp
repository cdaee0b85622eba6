/*
 * Allocates and frees the reference-counted blocks that hold strings, arrays and object members. A
 * block comes from operator new by itself or as a slice of a Slab, and its slabOffset records
 * which. Callers fill the payload and set the count, then a Handle adopts the first reference.
 * When the last Handle lets go, destroy runs the payload's destructors and gives the memory back
 * by the matching route.
 */
#include "DrawModel/JSON/JSONStorage.hpp"

#include "DrawModel/JSON/JSONValue.hpp"

#include <cstring>
#include <new>

namespace vantiro {

namespace JSONStorage {

// The payload begins sizeof(Header) bytes into the block and an array's elements follow their
// view, so uneven sizes here would put objects at misaligned addresses.
static_assert(sizeof(Header) % alignof(JSONObject::Member) == 0);
static_assert(sizeof(Header) % alignof(JSONValue::Elements) == 0);
static_assert(sizeof(JSONValue::Elements) % alignof(JSONValue) == 0);
static_assert(alignof(Header) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

Header* allocate(BlockKind kind, std::size_t payloadBytes) {
    void* memory = ::operator new(sizeof(Header) + payloadBytes);
    return new (memory) Header{{1}, 0, kind, false, 0};
}

namespace {

// With an alignment of 8, 44 bytes become 48, so the next block in a slab starts aligned.
std::size_t roundedUp(std::size_t bytes) {
    return (bytes + alignof(Header) - 1) / alignof(Header) * alignof(Header);
}

} // namespace

// The first bytes of a slab: how many of its blocks are alive, plus one while a Slab still hands out
// blocks from it.
struct Slab::Start {
    std::atomic<std::size_t> live;
};

Slab::Slab(std::size_t slabBytes) : slabBytes_(slabBytes) {}

Slab::~Slab() {
    static_assert(sizeof(Start) % alignof(Header) == 0);
    release();
}

// Gives up the slab's own share of the count; if blocks are still alive, the last destroy frees
// the memory instead.
void Slab::release() noexcept {
    if (current_ != nullptr && current_->live.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        current_->~Start();
        ::operator delete(current_);
    }
    current_ = nullptr;
}

Header* Slab::allocate(BlockKind kind, std::size_t payloadBytes) {
    const std::size_t bytes = roundedUp(sizeof(Header) + payloadBytes);
    if (current_ == nullptr || used_ + bytes > slabBytes_) {
        release();
        current_ = new (::operator new(slabBytes_)) Start{{1}};
        // Blocks start behind the counter, so a slab block's offset is never 0, which destroy
        // takes to mean a separate allocation.
        used_ = roundedUp(sizeof(Start));
    }
    std::byte* memory = reinterpret_cast<std::byte*>(current_) + used_;
    Header* header = new (memory) Header{{1}, 0, kind, false, static_cast<std::uint32_t>(used_)};
    used_ += bytes;
    current_->live.fetch_add(1, std::memory_order_relaxed);
    return header;
}

void destroy(Header* header) noexcept {
    switch (header->kind) {
    case BlockKind::string:
        break;
    case BlockKind::array: {
        auto* elements =
            std::launder(reinterpret_cast<JSONValue*>(payload(header) + sizeof(JSONValue::Elements)));
        for (std::size_t i = 0; i < header->count; ++i)
            elements[i].~JSONValue();
    } break;
    case BlockKind::object: {
        auto* members = std::launder(reinterpret_cast<JSONObject::Member*>(payload(header)));
        for (std::size_t i = 0; i < header->count; ++i)
            members[i].~Member();
        break;
    }
    }
    // Read before the header is destroyed, because it decides below how the memory is freed.
    const std::uint32_t slabOffset = header->slabOffset;
    header->~Header();
    if (slabOffset == 0) {
        ::operator delete(header);
        return;
    }
    auto* start =
        std::launder(reinterpret_cast<Slab::Start*>(reinterpret_cast<std::byte*>(header) - slabOffset));
    if (start->live.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        start->~Start();
        ::operator delete(start);
    }
}

Handle makeString(std::string_view text) {
    if (text.empty())
        return Handle();
    Header* header = allocate(BlockKind::string, text.size());
    std::memcpy(payload(header), text.data(), text.size());
    header->count = text.size();
    return Handle(header);
}

} // namespace JSONStorage

} // namespace vantiro
