// An element's primitives in draw order. The list is built once and never changes afterwards, so copies of
// a render element (the cache's into every frame, the export's) share it instead of copying each path's
// commands. Equality and hashing look at the contents; two lists built apart from equal primitives are
// equal.
#pragma once

#include "DrawRendering/Scene/RenderPrimitive.hpp"

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace vantiro {

class RenderPrimitiveList {
public:
    using value_type = RenderPrimitive;
    using const_iterator = std::vector<RenderPrimitive>::const_iterator;
    using iterator = const_iterator;

    RenderPrimitiveList() = default;
    RenderPrimitiveList(std::vector<RenderPrimitive> primitives)
        : storage_(primitives.empty()
                       ? nullptr
                       : std::make_shared<const std::vector<RenderPrimitive>>(std::move(primitives))) {}
    RenderPrimitiveList(std::initializer_list<RenderPrimitive> primitives)
        : RenderPrimitiveList(std::vector<RenderPrimitive>(primitives)) {}

    const_iterator begin() const { return items().begin(); }
    const_iterator end() const { return items().end(); }
    std::size_t size() const { return items().size(); }
    bool empty() const { return items().empty(); }
    const RenderPrimitive& operator[](std::size_t index) const { return items()[index]; }
    operator std::span<const RenderPrimitive>() const { return items(); }
    // A copy to edit; assign it back to replace the list.
    std::vector<RenderPrimitive> toVector() const { return items(); }

    friend bool operator==(const RenderPrimitiveList& a, const RenderPrimitiveList& b) {
        return a.storage_ == b.storage_ || a.items() == b.items();
    }

private:
    const std::vector<RenderPrimitive>& items() const {
        static const std::vector<RenderPrimitive> none;
        return storage_ ? *storage_ : none;
    }

    std::shared_ptr<const std::vector<RenderPrimitive>> storage_; // null for no primitives
};

} // namespace vantiro
