// The one gate through which elements read from a document or from clipboard JSON enter the system. The
// codec decodes one stored element object into typed fields; restore checks what a single element must
// satisfy, brings lines, arrows and ink into frame-relative form, gives a triangle its marker, and builds
// the element. It never calls a provider: identity, seed, version, nonce and time are taken as stored.
#pragma once

#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Element/ElementCommon.hpp"
#include "DrawModel/Element/ElementKind.hpp"
#include "DrawModel/Element/Restore/ElementRestoreError.hpp"
#include "DrawModel/JSON/JSONValue.hpp"

#include <expected>

namespace vantiro {

// The stored fields of one element as the codec typed them: the common record as stored, its order key
// unchecked (the scene restore repairs missing and invalid keys), the kind and the element's own kept
// keys. Points of lines and samples of ink are relative to the frame origin given, which for them is the
// stored x and y exactly as written, whatever the sign of the stored width and height; that size need not
// match the points and is replaced by theirs.
struct ElementRestoreFields {
    ElementCommon common;
    ElementKind kind;
    JSONObject extraProperties;
};

namespace ElementRestore {

std::expected<Element, ElementRestoreError> restoring(ElementRestoreFields fields);

} // namespace ElementRestore

} // namespace vantiro
