/*
 * Stores a path as a compact byte string and unpacks it into components on request. The append
 * functions are the only writers and components() is the reader, so a change to the packing must
 * be made on both sides. For example, ["elements", 12, "locked"] takes 11 bytes: one for the key,
 * two for the position, eight for the field.
 */
#include "DrawPersistence/Codec/DocumentLocation.hpp"

#include <cstdint>

namespace vantiro {

namespace {

enum Tag : char { fieldTag = 'f', indexTag = 'i', elementsTag = 'e' };

constexpr std::string_view elementsKey = "elements";

// Lowest seven bits first, with the high bit set while more follow: 300 becomes 0xAC 0x02. Zero
// still writes one byte.
void appendNumber(std::string& packed, std::size_t number) {
    do {
        const auto digit = static_cast<unsigned char>(number & 0x7F);
        number >>= 7;
        packed += static_cast<char>(number != 0 ? digit | 0x80 : digit);
    } while (number != 0);
}

// Leaves `at` just past the number. There is no bounds check, so `at` must stand on a number
// written by appendNumber.
std::size_t readNumber(std::string_view packed, std::size_t& at) {
    std::size_t number = 0;
    for (int shift = 0;; shift += 7) {
        const auto digit = static_cast<unsigned char>(packed[at++]);
        number |= static_cast<std::size_t>(digit & 0x7F) << shift;
        if ((digit & 0x80) == 0)
            return number;
    }
}

} // namespace

DocumentLocation::DocumentLocation(const std::vector<Component>& components) {
    for (const Component& component : components) {
        if (component.isField())
            appendField(*component.fieldKey());
        else
            appendIndex(*component.indexPosition());
    }
}

DocumentLocation::DocumentLocation(std::initializer_list<Component> components)
    : DocumentLocation(std::vector<Component>(components)) {}

void DocumentLocation::appendField(std::string_view key) {
    // This key must always take the short form, or equal paths could differ in bytes and compare
    // unequal.
    if (key == elementsKey) {
        packed_ += elementsTag;
        return;
    }
    packed_ += fieldTag;
    // The length comes first, so a key may hold any bytes, tag letters included.
    appendNumber(packed_, key.size());
    packed_ += key;
}

void DocumentLocation::appendIndex(std::size_t position) {
    packed_ += indexTag;
    appendNumber(packed_, position);
}

std::vector<DocumentLocation::Component> DocumentLocation::components() const {
    std::vector<Component> components;
    for (std::size_t at = 0; at < packed_.size();) {
        switch (packed_[at++]) {
        case elementsTag:
            components.push_back(Component::field(std::string(elementsKey)));
            break;
        case indexTag:
            components.push_back(Component::index(readNumber(packed_, at)));
            break;
        default: {
            const std::size_t size = readNumber(packed_, at);
            components.push_back(Component::field(packed_.substr(at, size)));
            at += size;
        }
        }
    }
    return components;
}

DocumentLocation DocumentLocation::appendingIndex(std::size_t position) const {
    DocumentLocation location = *this;
    location.appendIndex(position);
    return location;
}

DocumentLocation DocumentLocation::appendingField(std::string_view key) const {
    DocumentLocation location = *this;
    location.appendField(key);
    return location;
}

} // namespace vantiro
