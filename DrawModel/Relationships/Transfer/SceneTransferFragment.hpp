// A piece of a scene on its way through copy, paste or duplicate: elements in z-order (back to front) with
// the embedded files they may reference. Only a checked fragment exists: it holds at least one element,
// no identifier twice, no deleted element and no empty file key.
#pragma once

#include "DrawModel/Element/Element.hpp"
#include "DrawModel/JSON/JSONValue.hpp"
#include "DrawModel/Relationships/Transfer/SceneTransferError.hpp"

#include <expected>
#include <vector>

namespace vantiro {

class SceneTransferFragment {
public:
    // Checks in this order and reports the first offence: no elements; then, element by element, an
    // identifier seen before or else a deleted element; then an empty file key.
    static std::expected<SceneTransferFragment, SceneTransferError> make(std::vector<Element> elements,
                                                                         JSONObject files);

    const std::vector<Element>& elements() const { return elements_; }
    // The embedded files by file identifier, as in a scene's files.
    const JSONObject& files() const { return files_; }

    bool operator==(const SceneTransferFragment&) const = default;

private:
    SceneTransferFragment(std::vector<Element> elements, JSONObject files)
        : elements_(std::move(elements)), files_(std::move(files)) {}

    std::vector<Element> elements_;
    JSONObject files_;
};

} // namespace vantiro
