#include "DrawModel/Element/Element.hpp"

#include <atomic>

namespace vantiro {

namespace {

// The four shapes have no payload: every rectangle shares one immutable kind instead of allocating its
// own, and likewise for the other three.
std::shared_ptr<const ElementKind> sharedKind(ElementKind kind) {
    static const std::shared_ptr<const ElementKind> shapes[] = {
        std::make_shared<const ElementKind>(ElementKind::rectangle()),
        std::make_shared<const ElementKind>(ElementKind::ellipse()),
        std::make_shared<const ElementKind>(ElementKind::diamond()),
        std::make_shared<const ElementKind>(ElementKind::triangle()),
    };
    switch (kind.which()) {
    case ElementKind::Case::rectangle:
    case ElementKind::Case::ellipse:
    case ElementKind::Case::diamond:
    case ElementKind::Case::triangle:
        return shapes[static_cast<std::size_t>(kind.which())];
    case ElementKind::Case::linear:
    case ElementKind::Case::text:
    case ElementKind::Case::freeDraw:
    case ElementKind::Case::unsupported:
        break;
    }
    return std::make_shared<const ElementKind>(std::move(kind));
}

} // namespace

// Every common record is made as a mutable object and only held through pointers to const, so that
// editCommon may change one that no other element holds.
Element::Element(ElementCommon common, ElementKind kind, JSONObject extraProperties)
    : common_(std::make_shared<ElementCommon>(std::move(common))), kind_(sharedKind(std::move(kind))),
      extraProperties_(std::move(extraProperties)) {}

Element Element::withCommon(ElementCommon common) const {
    return Element(std::make_shared<ElementCommon>(std::move(common)), kind_, extraProperties_);
}

ElementCommon* Element::commonOwnedAlone() {
    if (common_.use_count() != 1)
        return nullptr;
    // Nobody else holds the record, and nobody can gain it without going through this element.
    std::atomic_thread_fence(std::memory_order_acquire);
    return const_cast<ElementCommon*>(common_.get());
}

Element Element::withKind(ElementKind kind) const {
    return Element(common_, sharedKind(std::move(kind)), extraProperties_);
}

Element Element::withExtraProperties(JSONObject extraProperties) const {
    return Element(common_, kind_, std::move(extraProperties));
}

bool operator==(const Element& a, const Element& b) {
    // Shared parts are equal without looking inside; copies of one element share all three.
    // JSONObject's own equality takes the same shortcut for shared members.
    return (a.common_ == b.common_ || *a.common_ == *b.common_) &&
           (a.kind_ == b.kind_ || *a.kind_ == *b.kind_) && a.extraProperties_ == b.extraProperties_;
}

} // namespace vantiro
