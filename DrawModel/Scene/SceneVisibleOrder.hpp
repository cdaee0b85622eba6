// The identifiers of a scene's elements that are not deleted, bottom to top: what is drawn and hit. A
// view over the scene's element list and the positions of its visible elements, valid until the scene
// changes; toVector() gives a list that outlives it.
#pragma once

#include "DrawModel/Scene/ElementList.hpp"
#include "DrawModel/Values/ElementID.hpp"

#include <cstddef>
#include <iterator>
#include <span>
#include <vector>

namespace vantiro {

class SceneVisibleOrder {
public:
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = ElementID;
        using difference_type = std::ptrdiff_t;
        using pointer = const ElementID*;
        using reference = const ElementID&;

        const_iterator() = default;
        reference operator*() const { return (*elements_)[*position_].id(); }
        pointer operator->() const { return &**this; }
        const_iterator& operator++() {
            ++position_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator previous = *this;
            ++position_;
            return previous;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) {
            return a.position_ == b.position_;
        }

    private:
        friend class SceneVisibleOrder;
        const_iterator(const ElementList* elements, const std::size_t* position)
            : elements_(elements), position_(position) {}

        const ElementList* elements_ = nullptr;
        const std::size_t* position_ = nullptr;
    };

    SceneVisibleOrder(const ElementList& elements, std::span<const std::size_t> positions)
        : elements_(&elements), positions_(positions) {}

    std::size_t size() const { return positions_.size(); }
    bool empty() const { return positions_.empty(); }
    const ElementID& operator[](std::size_t i) const { return (*elements_)[positions_[i]].id(); }

    const_iterator begin() const { return const_iterator(elements_, positions_.data()); }
    const_iterator end() const { return const_iterator(elements_, positions_.data() + positions_.size()); }

    // The array positions of the visible elements, ascending.
    std::span<const std::size_t> positions() const { return positions_; }

    std::vector<ElementID> toVector() const { return std::vector<ElementID>(begin(), end()); }

private:
    const ElementList* elements_;
    std::span<const std::size_t> positions_;
};

} // namespace vantiro
