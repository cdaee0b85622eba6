/*
 * Pins down the small types that the document codec's callers depend on: restore limits,
 * diagnostics, locations, cancellation, errors and the codec interface itself. Most tests compare
 * values that differ in a single part, to show that equality looks at that part. The interface is
 * tested through a minimal codec that only reacts to cancellation and empty input, so what the
 * shared two-argument decode does can be seen apart from any real parsing.
 */
#include "DrawPersistence/Codec/DocumentCodec.hpp"
#include "DrawPersistence/Codec/DocumentDiagnostic.hpp"
#include "DrawPersistence/Codec/ExcalidrawCodecError.hpp"
#include "DrawPersistence/Codec/ExcalidrawRestoreLimits.hpp"
#include "DrawPersistence/Codec/RestoreCancellation.hpp"
#include "DrawPersistence/Document/ExcalidrawCodec.hpp"
#include "DrawPersistence/PersistenceModule.hpp"
#include "tests/DrawPersistence/ElementCodecTestSupport.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace vantiro {

using namespace CodecTest;

TEST(PersistenceModule, NamesItselfAndTheModulesItBuildsOn) {
    EXPECT_EQ(PersistenceModule::name, "DrawPersistence");
    const std::span<const std::string_view> dependencies = PersistenceModule::dependencies();
    // Stops the test on a mismatch, since indexing a span past its end is undefined.
    ASSERT_EQ(dependencies.size(), 2u);
    EXPECT_EQ(dependencies[0], "DrawGeometry");
    EXPECT_EQ(dependencies[1], "DrawModel");
}

TEST(ExcalidrawRestoreLimits, DefaultsAreTheDocumentedNumbers) {
    // The numbers are written out here on purpose: comparing the defaults with themselves would
    // not notice a changed value.
    const std::optional<ExcalidrawRestoreLimits> built = ExcalidrawRestoreLimits::make(
        67108864, 10000, 10000, 100000, 10000, 100000, 8388608, 64, 1000000.0, 75000.0);
    ASSERT_TRUE(built.has_value());
    EXPECT_EQ(*built, ExcalidrawRestoreLimits::defaults());
    // A codec built without arguments must use the same limits.
    EXPECT_EQ(ExcalidrawCodec{}.limits, ExcalidrawRestoreLimits::defaults());
    EXPECT_EQ(ExcalidrawCodec::defaultSource, "com.vantiro.mac");
}

// Each row states one count, one magnitude and one extent, and a row is accepted only when all
// three are valid. The smallest legal count is 1, while the two doubles may lie below 1 as long as
// they are above 0.
TEST(ExcalidrawRestoreLimits, RefusesCountsBelowOneAndMagnitudesThatAreNotPositiveAndFinite) {
    struct Case {
        const char* label;
        std::int64_t count;
        double magnitude;
        double extent;
        bool accepted;
    };
    // Infinity and NaN need rows of their own. Infinity passes a test for being above zero, and
    // NaN compares false with everything, so a test for being zero or less would let it through.
    const double infinity = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {.label = "count 1 and magnitude 0.5", .count = 1, .magnitude = 0.5, .extent = 1.0, .accepted = true},
        {.label = "count 0", .count = 0, .magnitude = 1.0, .extent = 1.0, .accepted = false},
        {.label = "negative count", .count = -3, .magnitude = 1.0, .extent = 1.0, .accepted = false},
        {.label = "magnitude 0", .count = 1, .magnitude = 0.0, .extent = 1.0, .accepted = false},
        {.label = "negative extent", .count = 1, .magnitude = 1.0, .extent = -1.0, .accepted = false},
        {.label = "infinite magnitude", .count = 1, .magnitude = infinity, .extent = 1.0, .accepted = false},
        {.label = "NaN extent", .count = 1, .magnitude = 1.0, .extent = std::nan(""), .accepted = false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The count under test sits in each of the eight positions in turn.
        for (int position = 0; position < 8; ++position) {
            // The other seven counts stay at a valid 5, so a refusal in a count row can come only
            // from the position under test. With count 0 and position 2 the counts are 5, 5, 0, 5,
            // 5, 5, 5, 5.
            std::int64_t counts[8] = {5, 5, 5, 5, 5, 5, 5, 5};
            counts[position] = c.count;
            const bool made =
                ExcalidrawRestoreLimits::make(counts[0], counts[1], counts[2], counts[3], counts[4],
                                              counts[5], counts[6], counts[7], c.magnitude, c.extent)
                    .has_value();
            EXPECT_EQ(made, c.accepted) << "position " << position;
        }
    }
}

TEST(DocumentDiagnostic, ComparesCodeLocationAndDetails) {
    const ElementID a = *ElementID::fromRawValue("a");
    const ElementID b = *ElementID::fromRawValue("b");
    // All three diagnostics share this location and one code, which leaves the details as their
    // only difference.
    const DocumentLocation location = at({"elements", 2, "id"});
    const DocumentDiagnostic generatedA{DocumentDiagnosticCode::generatedElementID, location,
                                        DocumentDiagnosticDetails::generatedElementID(a)};
    const DocumentDiagnostic generatedB{DocumentDiagnosticCode::generatedElementID, location,
                                        DocumentDiagnosticDetails::generatedElementID(b)};
    const DocumentDiagnostic withoutDetails{DocumentDiagnosticCode::generatedElementID, location,
                                            std::nullopt};
    EXPECT_EQ(generatedA, generatedA);
    EXPECT_NE(generatedA, generatedB);
    EXPECT_NE(generatedA, withoutDetails);
    // The same element ID under another kind of detail is a different value.
    EXPECT_NE(DocumentDiagnosticDetails::fractionalIndexRepaired(a),
              DocumentDiagnosticDetails::generatedElementID(a));
    // The two IDs have separate roles, so swapping them must not compare equal.
    EXPECT_NE(DocumentDiagnosticDetails::duplicateElementIDReassigned(a, b),
              DocumentDiagnosticDetails::duplicateElementIDReassigned(b, a));
}

TEST(DocumentLocation, GivesBackEveryComponentAsGiven) {
    using Component = DocumentLocation::Component;
    struct Case {
        const char* label;
        std::vector<Component> components;
    };
    // The rows aim at what a compact or textual storage could mix up: positions on both sides of
    // 127 and at the largest size_t, an empty key, a key of 300 letters, and digits used as a key.
    // The field "7" has to come back as a field and not as position 7.
    const Case cases[] = {
        {"top", {}},
        {"a common repair", {Component::field("elements"), Component::index(12), Component::field("locked")}},
        {"large positions", {Component::index(127), Component::index(128), Component::index(SIZE_MAX)}},
        {"empty and long keys", {Component::field(""), Component::field(std::string(300, 'k'))}},
        {"elements deeper down", {Component::field("appState"), Component::field("elements")}},
        {"keys that look like tags and numbers",
         {Component::field("e"), Component::field("i"), Component::field("7")}},
        {"non-ASCII key", {Component::field("caf\u00e9"), Component::index(0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Built from the whole list at once, to be compared with the location grown one component
        // at a time below.
        const DocumentLocation location(c.components);
        EXPECT_EQ(location.components(), c.components);
        // Built step by step, the same location.
        DocumentLocation stepwise;
        // Appending returns a new location, so its result must be assigned. Each accessor is
        // dereferenced only after isField has told which one holds a value.
        for (const Component& component : c.components)
            stepwise = component.isField() ? stepwise.appendingField(*component.fieldKey())
                                           : stepwise.appendingIndex(*component.indexPosition());
        EXPECT_EQ(stepwise, location);
        EXPECT_EQ(stepwise.components(), c.components);
    }
    // A one-letter key must not pass for a longer common key that starts with it.
    EXPECT_NE(DocumentLocation({Component::field("e")}), DocumentLocation({Component::field("elements")}));
    // A location is not equal to its own prefix.
    EXPECT_NE(DocumentLocation({Component::index(1), Component::index(2)}),
              DocumentLocation({Component::index(1)}));
}

TEST(DocumentLocation, KeysAndPositionsAreDifferentComponents) {
    // The number 2 is a position and the text "2" is a key, even though they print alike.
    EXPECT_NE(at({"elements", 2}), at({"elements", "2"}));
    // Appending to a location gives the same value as writing the full path directly.
    EXPECT_EQ(at({"elements", 3}).appendingField("points"), at({"elements", 3, "points"}));
    EXPECT_EQ(DocumentLocation(), at({}));
}

TEST(RestoreCancellation, NeverAnswersTrueAndOthersAskTheirClosureEachTime) {
    for (int poll = 0; poll < 3; ++poll)
        EXPECT_FALSE(RestoreCancellation::never().isCancelled());
    int polls = 0;
    // The closure counts its own calls: they compare 1, 2 and 3 with 2, so the third is the first
    // to answer true. An implementation that remembered the first answer would fail on that third
    // call.
    const RestoreCancellation afterTwo([&polls] { return ++polls > 2; });
    EXPECT_FALSE(afterTwo.isCancelled());
    EXPECT_FALSE(afterTwo.isCancelled());
    EXPECT_TRUE(afterTwo.isCancelled());
}

namespace {

// A codec that answers from what it is given, to show the interface's own convenience.
class RecordingCodec : public DocumentCodec {
public:
    using DocumentCodec::decode;

    // Cancellation is looked at before the bytes, so a cancelled call reports that even for empty
    // input. Any other text gives an empty scene with default settings and is never parsed.
    std::expected<DocumentRestoreResult, ExcalidrawCodecError>
    decode(std::string_view bytes, const ElementProviders&,
           const RestoreCancellation& cancellation) const override {
        if (cancellation.isCancelled())
            return std::unexpected(ExcalidrawCodecError::cancelled());
        if (bytes.empty())
            return std::unexpected(ExcalidrawCodecError::rootNotObject());
        return DocumentRestoreResult{Scene(DocumentSettings::defaults()), {}};
    }
    // Ignores the snapshot; it is here because the interface requires an encode.
    std::expected<std::string, ExcalidrawCodecError> encode(const SceneSnapshot&) const override {
        return "{}";
    }
};

} // namespace

TEST(DocumentCodec, TheTwoArgumentDecodeIsNeverCancelled) {
    const RecordingCodec codec;
    // The call goes through the base type, so the two-argument decode under test is the
    // interface's own, which has to reach the override above.
    const DocumentCodec& held = codec;
    const std::expected<DocumentRestoreResult, ExcalidrawCodecError> loaded =
        held.decode("{}", FixedProviders::deterministic());
    // The result is dereferenced next, so a failure must end the test here.
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->scene.revision(), SceneRevision{});
    // The counterpart: the same codec does report cancellation when asked with a token that is
    // always cancelled, so the success above is due to the token the short form supplies.
    EXPECT_EQ(held.decode("{}", FixedProviders::deterministic(), RestoreCancellation([] { return true; })),
              std::unexpected(ExcalidrawCodecError::cancelled()));
}

TEST(ExcalidrawCodecError, CasesCompareWithTheirPayloads) {
    using Error = ExcalidrawCodecError;
    // A violation carries a location as well as its kind and numbers, and the error holding it
    // must still equal a copy of itself.
    const ExcalidrawRestoreLimitViolation violation{ExcalidrawRestoreLimitKind::pointsPerElement, 10, 11,
                                                    at({"elements", 0, "points"})};
    EXPECT_EQ(Error::elementInvariantViolation(3), Error::elementInvariantViolation(3));
    // The same index under another kind is a different error, and so is the same kind with another
    // index.
    EXPECT_NE(Error::elementInvariantViolation(3), Error::elementNotObject(3));
    EXPECT_NE(Error::elementInvariantViolation(3), Error::elementInvariantViolation(4));
    EXPECT_EQ(Error::restoreLimitExceeded(violation), Error::restoreLimitExceeded(violation));
    // The nested JSON error takes part in the comparison too, not only the outer kind.
    EXPECT_NE(Error::malformedJSON(JSONValueError::invalidData()),
              Error::malformedJSON(JSONValueError::nonFiniteNumber()));
    // Both errors carry the same location, so only their kind tells them apart.
    EXPECT_NE(Error::integerNotExactlyRepresentable(at({"elements", 0, "seed"})),
              Error::invalidGridSize(at({"elements", 0, "seed"})));
    EXPECT_EQ(Error::integerNotExactlyRepresentable(at({"elements", 0, "seed"})).location(),
              at({"elements", 0, "seed"}));
    EXPECT_EQ(Error::cancelled().kind(), Error::Kind::cancelled);
    // An error that concerns no particular element has no index, so callers must check before they
    // use it.
    EXPECT_FALSE(Error::cancelled().index().has_value());
}

} // namespace vantiro
