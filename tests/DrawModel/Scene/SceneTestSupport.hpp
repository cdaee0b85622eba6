// Small builders for the scene, ordering and linkage tests: element lists written bottom to top as
// "A:a0 B:- C:a1(d)" (identifier, key or - for none, (d) for a deleted element), and back again.
#pragma once

#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Element/Payloads/TextElement.hpp"
#include "DrawModel/Element/Payloads/UnsupportedElement.hpp"
#include "DrawModel/Values/ElementProviders.hpp"
#include "DrawModel/Values/FixedProviders.hpp"
#include "tests/Common/ElementRecords.hpp"

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

namespace vantiro {

namespace SceneTestSupport {

inline ElementID id(const std::string& raw) {
    return *ElementID::fromRawValue(raw);
}

inline std::unordered_set<ElementID> ids(std::initializer_list<const char*> raws) {
    std::unordered_set<ElementID> set;
    for (const char* raw : raws)
        set.insert(id(raw));
    return set;
}

inline std::optional<FractionalIndex> key(const std::string& raw) {
    if (raw.empty() || raw == "-")
        return std::nullopt;
    return FractionalIndex::make(raw);
}

inline ElementCommon common(const std::string& identifier, const std::string& orderKey = "-",
                            bool deleted = false) {
    return TestElements::common(id(identifier), {.geometry = ElementGeometry{},
                                                 .seed = 7,
                                                 .version = 1,
                                                 .versionNonce = 0,
                                                 .updated = 0,
                                                 .index = key(orderKey),
                                                 .isDeleted = deleted});
}

// Built out of line (SceneTestSupport.cpp): inlined into a test body, the move of the kind variant draws
// a false maybe-uninitialized warning from GCC 12.
Element rectangle(const std::string& identifier, const std::string& orderKey = "-", bool deleted = false);
Element unsupported(const std::string& identifier, const std::string& orderKey = "-");

inline Element withVersion(const Element& element, std::int64_t version) {
    ElementCommon changed = element.common();
    changed.version = version;
    return element.withCommon(std::move(changed));
}

inline Element withDeleted(const Element& element, bool deleted) {
    ElementCommon changed = element.common();
    changed.isDeleted = deleted;
    return element.withCommon(std::move(changed));
}

inline Element withKey(const Element& element, const std::string& orderKey) {
    ElementCommon changed = element.common();
    changed.index = key(orderKey);
    return element.withCommon(std::move(changed));
}

// "A:a0 B:- C:a1(d)"; an entry without a colon has no key.
inline std::vector<Element> list(const std::string& description) {
    std::vector<Element> elements;
    std::istringstream words(description);
    std::string word;
    while (words >> word) {
        bool deleted = false;
        if (word.ends_with("(d)")) {
            deleted = true;
            word.resize(word.size() - 3);
        }
        const auto colon = word.find(':');
        const std::string identifier = word.substr(0, colon);
        const std::string orderKey = colon == std::string::npos ? "-" : word.substr(colon + 1);
        elements.push_back(rectangle(identifier, orderKey, deleted));
    }
    return elements;
}

inline std::string keyText(const Element& element) {
    return element.common().index ? element.common().index->rawValue() : "-";
}

// The inverse of list(): "A:a0 B:a0V".
template <class Elements> std::string describe(const Elements& elements) {
    std::string text;
    for (const Element& element : elements) {
        if (!text.empty())
            text += ' ';
        text += element.id().rawValue() + ':' + keyText(element);
        if (element.common().isDeleted)
            text += "(d)";
    }
    return text;
}

// Identifiers only, with (d) for deleted elements: "B(d) C A".
template <class Elements> std::string order(const Elements& elements) {
    std::string text;
    for (const Element& element : elements) {
        if (!text.empty())
            text += ' ';
        text += element.id().rawValue();
        if (element.common().isDeleted)
            text += "(d)";
    }
    return text;
}

// Counts every call, so that a test can tell whether a mutation drew from the providers.
struct CountingProviders {
    std::shared_ptr<int> clockCalls = std::make_shared<int>(0);
    std::shared_ptr<int> randomCalls = std::make_shared<int>(0);

    ElementProviders providers() const {
        auto clockCount = clockCalls;
        auto randomCount = randomCalls;
        return ElementProviders{
            FixedProviders::countingIDs("new-"),
            ClockProvider([clockCount] {
                ++*clockCount;
                return std::int64_t{1'000};
            }),
            RandomProvider([randomCount] { return std::int64_t{100} + ++*randomCount; }),
        };
    }
};

} // namespace SceneTestSupport

} // namespace vantiro
