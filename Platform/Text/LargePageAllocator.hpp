// The allocator of a shaped line's glyph lists. A line of millions of glyphs needs lists of megabytes,
// filled once right after they are made: asked for as large pages, the system clears and maps them two
// megabytes at a time instead of faulting in each 4 KiB page on its own, which costs more than shaping
// them. Smaller lists come from the ordinary heap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

#include <sys/mman.h>

namespace vantiro::Text {

template <class T> class LargePageAllocator {
public:
    using value_type = T;

    LargePageAllocator() noexcept = default;
    template <class U> LargePageAllocator(const LargePageAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        if (count > maximumCount())
            throw std::bad_array_new_length();
        const std::size_t bytes = count * sizeof(T);
        if (bytes < largeBytes)
            return std::allocator<T>().allocate(count);
        // Over-asked by one large page so that the list can start on a page boundary.
        const std::size_t mapped = mappedBytes(bytes) + pageBytes;
        void* mapping = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapping == MAP_FAILED)
            throw std::bad_alloc();
        auto* start = static_cast<std::byte*>(mapping);
        auto* aligned = reinterpret_cast<std::byte*>(
            (reinterpret_cast<std::uintptr_t>(start) + pageBytes - 1) / pageBytes * pageBytes);
        if (aligned > start)
            ::munmap(start, static_cast<std::size_t>(aligned - start));
        const std::size_t after = pageBytes - static_cast<std::size_t>(aligned - start);
        if (after > 0)
            ::munmap(aligned + mappedBytes(bytes), after);
        // Only advice: without large pages the list is mapped page by page as usual.
        ::madvise(aligned, mappedBytes(bytes), MADV_HUGEPAGE);
        return reinterpret_cast<T*>(aligned);
    }

    void deallocate(T* pointer, std::size_t count) noexcept {
        const std::size_t bytes = count * sizeof(T);
        if (bytes < largeBytes)
            std::allocator<T>().deallocate(pointer, count);
        else
            ::munmap(pointer, mappedBytes(bytes));
    }

    template <class U> bool operator==(const LargePageAllocator<U>&) const noexcept { return true; }

private:
    static constexpr std::size_t pageBytes = std::size_t{2} << 20;
    static constexpr std::size_t largeBytes = std::size_t{4} << 20;

    static constexpr std::size_t maximumCount() { return (~std::size_t{0} - 2 * pageBytes) / sizeof(T); }
    static constexpr std::size_t mappedBytes(std::size_t bytes) {
        return (bytes + pageBytes - 1) / pageBytes * pageBytes;
    }
};

} // namespace vantiro::Text
