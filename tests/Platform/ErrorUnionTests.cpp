/*
 * Checks how an error travels from a std::expected with a small ErrorUnion into callers whose
 * unions hold more. inner fails with a leaf or a payload; flat and nested pass that on through
 * VANTIRO_TRY, where flat stores the alternative directly and nested stores the whole InnerError.
 * The first test compares both callers' results, the second converts unions directly and inspects
 * what they hold.
 */
#include "Platform/ErrorUnion.hpp"
#include "Platform/Expected.hpp"

#include <gtest/gtest.h>

#include <expected>
#include <string>

namespace vantiro {
namespace {

enum class LeafError { refused, overflow };
struct PayloadError {
    std::string key;
    bool operator==(const PayloadError&) const = default;
};
enum class OtherLeafError { broken };

struct InnerError : ErrorUnion<LeafError, PayloadError> {
    using ErrorUnion::ErrorUnion;
};
// Holds the inner union's alternatives flat, beside one of its own.
struct FlatError : ErrorUnion<LeafError, PayloadError, OtherLeafError> {
    using ErrorUnion::ErrorUnion;
};
// Holds the inner union itself as an alternative.
struct NestedError : ErrorUnion<InnerError, OtherLeafError> {
    using ErrorUnion::ErrorUnion;
};

// Input 0 gives the leaf error, 1 the payload error, and any other number comes back as the value.
std::expected<int, InnerError> inner(int which) {
    if (which == 0)
        return std::unexpected(LeafError::overflow);
    if (which == 1)
        return std::unexpected(PayloadError{"k"});
    return which;
}
std::expected<int, FlatError> flat(int which) {
    // Decided before inner is called, because inner(3) would succeed with 3.
    if (which == 3)
        return std::unexpected(OtherLeafError::broken);
    // On failure VANTIRO_TRY returns from here with the error converted to FlatError, so nothing
    // is added. On success inner's 5 becomes 6, which shows that the value passed through.
    return VANTIRO_TRY(inner(which)) + 1;
}
std::expected<int, NestedError> nested(int which) {
    if (which == 3)
        return std::unexpected(OtherLeafError::broken);
    return VANTIRO_TRY(inner(which)) + 1;
}

TEST(ErrorUnion, PropagatesThroughTryIntoFlatAndNestedUnions) {
    struct Case {
        const char* label;
        int which;
        std::expected<int, FlatError> flat;
        std::expected<int, NestedError> nested;
    };
    const Case cases[] = {
        {"a leaf lands in the same leaf, or in the nested union", 0, std::unexpected(LeafError::overflow),
         std::unexpected(InnerError(LeafError::overflow))},
        {"a payload keeps its payload", 1, std::unexpected(PayloadError{"k"}),
         std::unexpected(InnerError(PayloadError{"k"}))},
        {"the caller's own error", 3, std::unexpected(OtherLeafError::broken),
         std::unexpected(OtherLeafError::broken)},
        {"success passes the value", 5, 6, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(flat(c.which), c.flat);
        EXPECT_EQ(nested(c.which), c.nested);
    }
}

TEST(ErrorUnion, FlattensASmallerUnionIntoTheAlternativeItHolds) {
    const FlatError fromPayload = InnerError(PayloadError{"x"});
    ASSERT_TRUE(fromPayload.holds<PayloadError>());
    EXPECT_EQ(fromPayload.get<PayloadError>().key, "x");
    EXPECT_EQ(fromPayload.getIf<LeafError>(), nullptr);
    EXPECT_EQ(FlatError(InnerError(LeafError::refused)), FlatError(LeafError::refused));
    EXPECT_NE(FlatError(LeafError::refused), FlatError(LeafError::overflow));
    EXPECT_NE(FlatError(LeafError::refused), FlatError(OtherLeafError::broken));

    // InnerError is itself an alternative here, so it is kept whole and the payload is reached in
    // two steps.
    const NestedError nestedPayload = InnerError(PayloadError{"x"});
    ASSERT_TRUE(nestedPayload.holds<InnerError>());
    EXPECT_TRUE(nestedPayload.get<InnerError>().holds<PayloadError>());
    // The size shows which type the visitor received: the inner union, not the PayloadError inside
    // it.
    EXPECT_EQ(nestedPayload.visit([](const auto& error) { return sizeof(error); }), sizeof(InnerError));
}

} // namespace
} // namespace vantiro
