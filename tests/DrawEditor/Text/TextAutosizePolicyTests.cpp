/*
 * Checks how a text's frame and payload are derived from a layout. The geometry tests call
 * resizeKeepingAnchor directly and compare one scene point before and after. The derivation tests
 * run the whole path from source text through a layout producer to a new element, using the shared
 * engine for results and a scripted producer for failures. Fixed providers supply known stamps, so
 * the tests can tell kept values from fresh ones. The last test pins down how edit modes compare.
 */
#include "DrawEditor/Text/TextAutosizePolicy.hpp"
#include "DrawGeometry/ElementTransform.hpp"
#include "DrawModel/Values/FixedProviders.hpp"
#include "tests/DrawEditor/BoundText/TextLayoutTestSupport.hpp"
#include "tests/DrawEditor/EditorTestSupport.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

using namespace vantiro;
using namespace EditorTest;

namespace {
// Rect::make and Angle::make are dereferenced unchecked, so this takes only numbers they accept.
// The infinite width tested below is therefore handed to the policy itself.
ElementGeometry autosizeGeometry(double x, double y, double width, double height, double angle) {
    return ElementGeometry{*Rect::make(x, y, width, height), *Angle::make(angle)};
}

// fx and fy are fractions of the frame: 0 is the left or top edge, 1 the right or bottom. They are
// scaled to local coordinates, which start at the frame's top-left corner, and then carried into
// the scene with the rotation applied.
Point autosizeScenePoint(const ElementGeometry& geometry, double fx, double fy) {
    const ElementTransform transform = *ElementTransform::make(geometry.frame, geometry.angle);
    return *transform.toWorld(
        point(fx * geometry.frame.width().value(), fy * geometry.frame.height().value()));
}
} // namespace

TEST(TextAutosizePolicy, ResizeKeepsTheAnchorPointInTheScene) {
    struct Case {
        const char* label;
        ElementGeometry old;
        double width, height, fx, fy;
        double x, y;
    };
    // This is pi / 2 radians, a quarter turn. In the rotated case the corner lies at (-50, -10)
    // from the centre (50, 10) and turns to the scene point (60, -40). At width 200 it lies at
    // (-100, -10) from the new centre, which must then be (50, 60), so the unrotated origin is
    // (-50, 50).
    const double halfTurn = std::numbers::pi / 2;
    // In the first case the middle of the top edge is at 100 + 40 = 140, so a width of 120 starts
    // at 140 - 60 = 80. In the last the centre is (30, 30), and half of 10 by 90 taken off it
    // gives (25, -15).
    const Case cases[] = {
        {"centred, top: the middle of the top edge stays", autosizeGeometry(100, 50, 80, 25, 0), 120, 25, 0.5,
         0, 80, 50},
        {"rotated a quarter turn, top-left kept", autosizeGeometry(0, 0, 100, 20, halfTurn), 200, 20, 0, 0,
         -50, 50},
        {"centre kept at any angle", autosizeGeometry(10, 10, 40, 40, 1.0), 10, 90, 0.5, 0.5, 25, -15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto resized = TextAutosizePolicy::resizeKeepingAnchor(c.old, c.width, c.height, c.fx, c.fy);
        ASSERT_TRUE(resized);
        EXPECT_NEAR(resized->frame.origin().x.value(), c.x, 1e-9);
        EXPECT_NEAR(resized->frame.origin().y.value(), c.y, 1e-9);
        EXPECT_EQ(resized->frame.width().value(), c.width);
        EXPECT_EQ(resized->angle, c.old.angle);
        // For a rotated frame the origin is not the visible corner, so the kept point itself is
        // mapped through both geometries and compared.
        const Point before = autosizeScenePoint(c.old, c.fx, c.fy);
        const Point after = autosizeScenePoint(*resized, c.fx, c.fy);
        EXPECT_NEAR(before.x.value(), after.x.value(), 1e-9);
        EXPECT_NEAR(before.y.value(), after.y.value(), 1e-9);
    }
    // A size or an anchor fraction that is not finite comes back as an error value, not as a
    // frame.
    const double infinity = std::numeric_limits<double>::infinity();
    EXPECT_EQ(TextAutosizePolicy::resizeKeepingAnchor(autosizeGeometry(0, 0, 10, 10, 0), infinity, 10, 0, 0),
              std::unexpected(TextAutosizeError::invalidGeometry));
    EXPECT_EQ(
        TextAutosizePolicy::resizeKeepingAnchor(autosizeGeometry(0, 0, 10, 10, 0), 10, 10, std::nan(""), 0),
        std::unexpected(TextAutosizeError::invalidGeometry));
}

namespace {

// A producer that answers through a function and counts its calls.
class ScriptedLayout final : public TextLayoutProducing {
public:
    explicit ScriptedLayout(std::function<TextLayout(const TextLayoutRequest&)> answer)
        : answer_(std::move(answer)) {}
    // layout is const in the interface, so the counter has to be mutable.
    mutable int calls = 0;
    TextLayout layout(const TextLayoutRequest& request) const override {
        ++calls;
        return answer_(request);
    }

private:
    std::function<TextLayout(const TextLayoutRequest&)> answer_;
};

// The payload is stored with auto-resize off, so the intrinsic cases below show that derive turns
// it on and does not just copy it.
Element autosizeText(double x, double y, const std::string& align, std::int64_t nonce, std::int64_t updated) {
    const Element plain = text("t", x, y);
    ElementCommon common = plain.common();
    common.versionNonce = nonce;
    common.updated = updated;
    const TextElement& payload = *plain.kind().asText();
    const TextElement aligned = *TextElement::make(
        payload.text(), payload.originalText(), payload.fontSize(), payload.fontFamily(),
        TextAlign::fromRawString(align), VerticalAlign(VerticalAlign::Kind::top), payload.lineHeight(),
        std::nullopt, payload.baseline(), false, payload.extraProperties());
    return Element(common, ElementKind::text(aligned), JSONObject());
}

// The time 777 and nonce 4242 differ from the stamps the tests give their elements, which shows
// where a resulting stamp came from.
ElementProviders autosizeProviders() {
    return ElementProviders{FixedProviders::countingIDs("as-"), FixedProviders::fixedClock(777),
                            FixedProviders::sequence({4242})};
}

} // namespace

TEST(TextAutosizePolicy, DerivesThePayloadAndFrameFromTheLayout) {
    const auto engine = TextLayoutEngineProducer::shared();
    struct Case {
        const char* label;
        std::string align;
        TextEditMode mode;
        bool autoResize;
        double keptFraction; // of the width: the point of the top edge that stays
    };
    // The text starts at x = 100 and is 40 wide, so the kept point is at 100, 120 or 140. The
    // right-aligned case keeps 140 as its right edge, and with a width of 60 its frame starts at
    // 80.
    const Case cases[] = {
        {"intrinsic left keeps the top-left corner", "left", TextEditMode::intrinsic(), true, 0.0},
        {"intrinsic centred keeps the middle of the top edge", "center", TextEditMode::intrinsic(), true,
         0.5},
        {"constrained right keeps the top-right corner", "right", TextEditMode::constrained(60), false, 1.0},
    };
    const std::string source = "one two three four\tfive";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Element before = autosizeText(100, 50, c.align, 9, 8);
        const auto derived = TextAutosizePolicy::derive(
            before, source, c.mode, TextMutationMetadata::transient, *engine, autosizeProviders());
        ASSERT_TRUE(derived);
        const TextElement& payload = *derived->element.kind().asText();
        // The source is kept as typed, tab included, while the text field takes the layout's
        // display form with its line breaks.
        EXPECT_EQ(payload.originalText(), source);
        EXPECT_EQ(payload.text(), derived->layout.displayText);
        EXPECT_EQ(payload.autoResize(), c.autoResize);
        EXPECT_EQ(payload.baseline().value(), derived->layout.finalBaseline);
        EXPECT_EQ(derived->presentation, derived->layout);
        EXPECT_FALSE(derived->container);
        const Rect& frame = derived->element.common().geometry.frame;
        EXPECT_EQ(frame.size(), derived->layout.frame.size());
        // A constrained frame is exactly as wide as asked; an intrinsic mode has no width here and
        // skips these checks.
        if (const auto width = c.mode.constrainedWidth()) {
            EXPECT_EQ(frame.width().value(), *width);
            EXPECT_NE(payload.text().find('\n'), std::string::npos) << "wraps at the width";
        }
        EXPECT_NEAR(frame.minX().value() + c.keptFraction * frame.width().value(), 100 + c.keptFraction * 40,
                    1e-9);
        EXPECT_EQ(frame.minY().value(), 50);
    }
}

// Both kinds of edit raise the version by one and keep the identifier. Only the durable one takes
// its nonce and time from the providers; the transient one keeps 9 and 8.
TEST(TextAutosizePolicy, TransientKeepsTheStampsDurableTakesTheProviders) {
    const auto engine = TextLayoutEngineProducer::shared();
    const Element before = autosizeText(0, 0, "left", 9, 8);
    const auto transient =
        TextAutosizePolicy::autosizedElement(before, "changed", TextEditMode::intrinsic(),
                                             TextMutationMetadata::transient, *engine, autosizeProviders());
    ASSERT_TRUE(transient);
    EXPECT_EQ(transient->id(), before.id());
    EXPECT_EQ(transient->common().version, before.common().version + 1);
    EXPECT_EQ(transient->common().versionNonce, 9);
    EXPECT_EQ(transient->common().updated, 8);
    const auto durable =
        TextAutosizePolicy::autosizedElement(before, "changed", TextEditMode::intrinsic(),
                                             TextMutationMetadata::durable, *engine, autosizeProviders());
    ASSERT_TRUE(durable);
    EXPECT_EQ(durable->id(), before.id());
    EXPECT_EQ(durable->common().version, before.common().version + 1);
    EXPECT_EQ(durable->common().versionNonce, 4242);
    EXPECT_EQ(durable->common().updated, 777);
}

TEST(TextAutosizePolicy, FailuresComeInTheOrderOfTheSteps) {
    const auto real = TextLayoutEngineProducer::shared();
    // The returned lambda copies the baseline, since the parameter is gone by the time the
    // producer runs. The engine pointer may be held by reference because it outlives the cases.
    const auto withBaseline = [&](double baseline) {
        return [&real, baseline](const TextLayoutRequest& request) {
            TextLayout layout = real->layout(request);
            layout.finalBaseline = baseline;
            return layout;
        };
    };
    // The width given here is finite; it is the infinite anchor that has to make the geometry step
    // fail after the layout succeeded.
    const auto withFrame = [&](double width) {
        return [&real, width](const TextLayoutRequest& request) {
            TextLayout layout = real->layout(request);
            layout.frame = *Rect::make(0, 0, width, layout.frame.height().value());
            layout.anchor = TextAutosizeAnchor{std::numeric_limits<double>::infinity(), 0};
            return layout;
        };
    };
    // The anchor stays as the engine made it, so the geometry can be worked out and the refusal
    // comes from the later range check.
    const auto wider = [&](double width) {
        return [&real, width](const TextLayoutRequest& request) {
            TextLayout layout = real->layout(request);
            layout.frame = *Rect::make(0, 0, width, layout.frame.height().value());
            return layout;
        };
    };
    struct Case {
        const char* label;
        Element element;
        std::function<TextLayout(const TextLayoutRequest&)> answer;
        // The count shows how far derive got: 0 means it stopped before asking for a layout, 1
        // that it asked once and did not try again.
        int calls;
        TextAutosizeDerivationError error;
    };
    const Case cases[] = {
        {"a rectangle is not text and lays nothing out", rectangle("r", 0, 0, 10, 10),
         [&](const TextLayoutRequest& r) { return real->layout(r); }, 0, TextAutosizeError::notText},
        {"a failed layout", autosizeText(0, 0, "left", 1, 1),
         [](const TextLayoutRequest& r) {
             return TextLayout::failed(r, TextLayoutStatus::failed(TextLayoutFailure::unusableShapingResult),
                                       TextFontResolution{});
         },
         1, TextAutosizeError::layoutFailed},
        {"a final baseline of 0", autosizeText(0, 0, "left", 1, 1), withBaseline(0), 1,
         TextAutosizeError::layoutFailed},
        {"a final baseline that is not finite", autosizeText(0, 0, "left", 1, 1), withBaseline(std::nan("")),
         1, TextAutosizeError::layoutFailed},
        {"an anchor that is not finite", autosizeText(0, 0, "left", 1, 1), withFrame(10), 1,
         TextAutosizeError::invalidGeometry},
        // Typed or pasted text a document could not store: refused before it reaches the store.
        {"wider than the coordinates a document holds", autosizeText(0, 0, "left", 1, 1), wider(1'000'001), 1,
         ElementMutationError::outsideStorableRange},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new producer for each case starts the count at 0.
        const ScriptedLayout engine(c.answer);
        const auto derived =
            TextAutosizePolicy::derive(c.element, "abc", TextEditMode::intrinsic(),
                                       TextMutationMetadata::transient, engine, autosizeProviders());
        ASSERT_FALSE(derived);
        EXPECT_EQ(derived.error(), c.error);
        EXPECT_EQ(engine.calls, c.calls);
    }
}

TEST(TextEditMode, ComparesWidthsAsDoubles) {
    EXPECT_EQ(TextEditMode::intrinsic(), TextEditMode::intrinsic());
    EXPECT_EQ(TextEditMode::constrained(10), TextEditMode::constrained(10));
    EXPECT_NE(TextEditMode::constrained(10), TextEditMode::constrained(11));
    // A width of 0 is still a constraint and differs from having none.
    EXPECT_NE(TextEditMode::constrained(0), TextEditMode::intrinsic());
    // NaN is unequal to itself, so a mode holding it does not even equal itself. Code that
    // compares modes to detect a change would see one every time.
    const TextEditMode unknown = TextEditMode::constrained(std::nan(""));
    EXPECT_FALSE(unknown == unknown);
}
