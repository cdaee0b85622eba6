// Reads one stored element object of a document or clipboard payload into an element, and writes one
// element back. Reading never rejects an element for a bad field: it repairs and reports each repair as
// a located diagnostic; only an element the model refuses fails. Writing layers the kept unknown keys,
// the kind's keys and the common keys, so that every unknown key travels through a load and save while
// every key the system understands comes from the model.
#pragma once

#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Values/ElementProviders.hpp"
#include "DrawPersistence/Codec/DocumentDiagnostic.hpp"
#include "DrawPersistence/Codec/ExcalidrawCodecError.hpp"
#include "DrawPersistence/Codec/ExcalidrawRestoreLimits.hpp"

#include <cstddef>
#include <expected>
#include <vector>

namespace vantiro {

struct ExcalidrawElementCodec {
    // Uses the coordinate magnitude and the linear extent; the counts are enforced before elements are
    // read.
    ExcalidrawRestoreLimits limits;

    // `index` is the object's position in the stored array; repairs are appended to `diagnostics`, located
    // under ["elements", index]. Fails only with elementInvariantViolation(index), keeping the
    // diagnostics found before. Polls no cancellation: the caller polls between elements.
    std::expected<Element, ExcalidrawCodecError>
    decodeElement(const JSONObject& object, std::size_t index, const ElementProviders& providers,
                  std::vector<DocumentDiagnostic>& diagnostics) const;

    // `index` is the element's position in the written array. Fails with integerNotExactlyRepresentable
    // for a common integer without an exact double value, or elementInvariantViolation(index) for a
    // stroke without samples or with non-finite coordinates; nothing is written then.
    std::expected<JSONObject, ExcalidrawCodecError> encodeElement(const Element& element,
                                                                  std::size_t index) const;
};

} // namespace vantiro
