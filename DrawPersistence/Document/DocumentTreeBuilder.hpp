// Builds the tree of a document being read and, on the same pass, the facts the limit scans need, so
// that a document within its limits is checked without a second walk over the tree.
#pragma once

#include "DrawModel/JSON/JSONTreeBuilder.hpp"
#include "DrawPersistence/Document/DocumentTreeFacts.hpp"

#include <cstddef>
#include <string_view>

namespace vantiro {

class DocumentTreeBuilder final : public JSONTreeBuilder {
public:
    // What the builder reads: whole documents, or entries of a document's "elements" array one at a
    // time, each as a text of its own (JSON::read at enclosing depth 2); every entry read then adds its
    // value and its ElementEntryCounts.
    enum class Reads : unsigned char { documents, elementEntries };
    explicit DocumentTreeBuilder(Reads reads = Reads::documents);

    bool beginArray() override;
    bool endArray(std::size_t count) override;
    bool beginObject() override;
    bool endObject(std::size_t count) override;
    bool key(std::string_view key) override;
    bool string(std::string_view text) override;
    bool number(double value) override;
    bool boolean(bool value) override;
    bool null() override;

    // Valid after a successful decode.
    DocumentTreeFacts facts() &&;
    // For element entries: the facts of the entries read since the last call, the builder starting
    // afresh for the next ones (it keeps its shared strings and slabs). Valid after successful reads.
    DocumentTreeFacts takeEntryFacts();
    // For element entries: whether the facts still describe every entry read since the last
    // takeEntryFacts exactly (no entry repeated a key or held a non-ASCII one).
    bool entryFactsExactSoFar() const { return !repeatedKey_ && !nonAsciiKey_; }
    // A number read was not finite (the tree holds null for it; a decode fails with nonFiniteNumber).
    bool sawNonFiniteNumber() const { return sawNonFinite_; }

private:
    enum class ElementMember : unsigned char { other, points, pressures };

    // A value other than an object begins at the current place.
    void otherValueBegins();

    // The element objects: the element readers take what they need from each and let it go, so that
    // these slabs are freed as the read goes on (an unsupported element keeps a copy of its own).
    JSONStorage::Slab elementObjects_{65536};
    DocumentTreeFacts facts_;
    bool repeatedKey_ = false;
    bool sawNonFinite_ = false;
    bool nonAsciiKey_ = false;
    std::size_t open_ = 0;                               // arrays and objects open around the next event
    bool rootKeyIsElements_ = false;                     // the current root member is "elements"
    bool inElements_ = false;                            // inside the root's "elements" array
    ElementMember elementMember_ = ElementMember::other; // the current member of the open element object
};

} // namespace vantiro
