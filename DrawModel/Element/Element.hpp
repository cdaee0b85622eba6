// The one record every layer exchanges: an element's common fields, its kind with payload, and the keys of
// the stored element object that the system does not model. Elements are values, but their three parts
// are immutable and shared (the JSON object shares its members by itself), so copying an element, and a
// scene's list of thousands, copies three pointers each; an edit builds the part it changes and leaves
// the old one to whoever still holds it.
#pragma once

#include "DrawModel/Element/ElementCommon.hpp"
#include "DrawModel/Element/ElementKind.hpp"
#include "DrawModel/JSON/JSONValue.hpp"
#include "DrawModel/Values/ElementID.hpp"

#include <memory>
#include <utility>

namespace vantiro {

class Element {
public:
    // Unchecked: the builders (restore, factory, copies, edits) keep the invariants.
    Element(ElementCommon common, ElementKind kind, JSONObject extraProperties);

    const ElementCommon& common() const { return *common_; }
    const ElementKind& kind() const { return *kind_; }
    const JSONObject& extraProperties() const { return extraProperties_; }
    const ElementID& id() const { return common_->id; }

    // The same element with one part replaced; the other two stay shared with this one.
    Element withCommon(ElementCommon common) const;

    // Changes the common record through edit(ElementCommon&), for a caller that owns this element and
    // edits it where it stands (a load re-keying thousands of fresh elements). A record that no other
    // element holds is changed where it is, with no copy and no allocation; one that others share is
    // copied first, so they keep what they had. Whatever recognises records by address holds an element
    // with the record (keeping it shared), so an edit in place never passes for an unchanged record.
    template <class Edit> void editCommon(Edit&& edit) {
        if (ElementCommon* owned = commonOwnedAlone()) {
            edit(*owned);
            return;
        }
        auto copy = std::make_shared<ElementCommon>(*common_);
        edit(*copy);
        common_ = std::move(copy);
    }
    Element withKind(ElementKind kind) const;
    Element withExtraProperties(JSONObject extraProperties) const;

    // True when both hold the very same parts, as an edit that changed nothing returns; equal elements
    // built apart are equal (==) without sharing storage.
    bool sharesStorage(const Element& other) const {
        return common_ == other.common_ && kind_ == other.kind_ &&
               extraProperties_.members().data() == other.extraProperties_.members().data();
    }

    friend bool operator==(const Element& a, const Element& b);

private:
    // The record, writable, when this element is its only holder; null when it is shared.
    ElementCommon* commonOwnedAlone();

    Element(std::shared_ptr<const ElementCommon> common, std::shared_ptr<const ElementKind> kind,
            JSONObject extraProperties)
        : common_(std::move(common)), kind_(std::move(kind)), extraProperties_(std::move(extraProperties)) {}

    std::shared_ptr<const ElementCommon> common_;
    std::shared_ptr<const ElementKind> kind_;
    JSONObject extraProperties_;
};

} // namespace vantiro

template <> struct std::hash<vantiro::Element> {
    std::size_t operator()(const vantiro::Element& element) const {
        return vantiro::detail::ModelHash::of(element.common(), element.kind(), element.extraProperties());
    }
};
