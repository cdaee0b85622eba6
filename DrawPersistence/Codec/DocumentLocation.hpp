// Where in a document a repair or a violated limit sits: a path of object keys and array positions from
// the document's top-level object, such as ["elements", 3, "points", 17]. The empty path is the top-level
// object itself. A key "2" and the position 2 are different components.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantiro {

class LocationPath;

class DocumentLocation {
public:
    class Component {
    public:
        static Component field(std::string key) { return Component(true, std::move(key), 0); }
        static Component index(std::size_t position) { return Component(false, {}, position); }

        bool isField() const { return isField_; }
        // Null when the component is an index.
        const std::string* fieldKey() const { return isField_ ? &key_ : nullptr; }
        // Nothing when the component is a field.
        std::optional<std::size_t> indexPosition() const {
            return isField_ ? std::nullopt : std::optional<std::size_t>(position_);
        }

        bool operator==(const Component&) const = default;

    private:
        Component(bool isField, std::string key, std::size_t position)
            : isField_(isField), key_(std::move(key)), position_(position) {}

        bool isField_;
        std::string key_;      // empty for an index
        std::size_t position_; // 0 for a field
    };

    // The top-level object.
    DocumentLocation() = default;
    explicit DocumentLocation(const std::vector<Component>& components);
    DocumentLocation(std::initializer_list<Component> components);

    std::vector<Component> components() const;

    DocumentLocation appendingField(std::string_view key) const;
    DocumentLocation appendingIndex(std::size_t position) const;

    bool operator==(const DocumentLocation&) const = default;

private:
    friend class LocationPath; // builds locations step by step
    void appendField(std::string_view key);
    void appendIndex(std::size_t position);

    // The components packed one after another: a field as its tag, its key's length and the key, a
    // position as its tag and the number, lengths and positions as base-128 digits; the common top-level
    // key "elements" is its tag alone. A load can report tens of thousands of repairs, and most of their
    // locations (["elements", 12, "locked"]) fit the string's own storage this way, with no allocation.
    // The packing of a path is unique, so equal paths have equal packings.
    std::string packed_;
};

} // namespace vantiro
