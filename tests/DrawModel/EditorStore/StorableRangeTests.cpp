// The store keeps live elements within the range of coordinates a document holds: an edit that would take
// one outside is refused whole, whichever edit it is, and a gesture keeps its last preview within it.
#include "tests/DrawModel/EditorStore/EditorStoreTestSupport.hpp"

#include "DrawModel/EditorStore/Store/EditorStore.hpp"
#include "DrawModel/EditorStore/Store/EditorStoreOperationErrors.hpp"
#include "DrawModel/Element/Bounds/StorableRange.hpp"
#include "DrawModel/Element/Edits/CommonEdits.hpp"
#include "DrawModel/Element/Factory/ElementFactory.hpp"
#include "DrawModel/Element/Payloads/TextElement.hpp"
#include "DrawModel/Element/Resize/ElementResize.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace vantiro {

using namespace StoreTest;

namespace {

// A free text, right-aligned, so that it grows to the left.
Element rightAlignedText(const std::string& identifier, double x, double y) {
    // x and y place the top left corner of a box 40 wide and 20 high. Without a container the text
    // stands free.
    const ElementFactory factory(providers());
    ElementFactory::TextContent content{
        .frame = *Rect::make(x, y, 40, 20),
        .text = "text",
        .originalText = std::nullopt,
        .fontSize = std::nullopt,
        .fontFamily = OpenInteger{5},
        .textAlign = TextAlign(TextAlign::Kind::right),
        .verticalAlign = VerticalAlign(VerticalAlign::Kind::top),
        .lineHeight = std::nullopt,
        .containerID = std::nullopt,
        .baseline = *Scalar::make(16),
        .autoResize = true,
        .extraProperties = JSONObject(),
    };
    const Element made = *factory.makeText(content, ElementFactoryOptions{});
    // The content passed to the factory has no place for an identifier, so the one the test looks
    // up is set afterwards, on a copy of the common record.
    ElementCommon common = made.common();
    common.id = id(identifier);
    return made.withCommon(std::move(common));
}

using Edit =
    std::function<std::expected<Element, ElementMutationError>(const Element&, const ElementProviders&)>;

// The distances are captured by value, because the edit runs long after this function has
// returned.
Edit by(double dx, double dy) {
    return [dx, dy](const Element& element, const ElementProviders& with) {
        return ElementEdits::translated(element, *Vector::make(dx, dy), with);
    };
}

} // namespace

TEST(StoreStorableRange, AnEditThatWouldLeaveTheRangeIsRefusedWhole) {
    constexpr double limit = StorableRange::maximumCoordinateMagnitude;
    // The left edge starts 50 inside the limit, so growing by 100 to the left ends 50 outside it.
    const Element grown = rightAlignedText("T", -limit + 50, 0);
    struct Case {
        const char* label;
        std::string target;
        Edit edit;
        bool refused;
    };
    // N starts at limit - 100, so a move by 200 puts it at limit + 100. W starts at -limit + 5: a
    // nudge by -10 passes the limit, while one by -5 lands exactly on it, which still counts as
    // within. F begins outside at limit + 500 and may move on to limit + 510, since the edit is
    // not what took it out.
    const Case cases[] = {
        {"a move past the right", "N", by(200, 0), true},
        {"a nudge past the left", "W", by(-10, 0), true},
        {"a nudge onto the limit", "W", by(-5, 0), false},
        {"a resize about the origin that carries the frame out", "S",
         [](const Element& element, const ElementProviders& with) {
             // Scaling about the origin moves a shape as well as enlarging it. With factor 4 the
             // left edge of S goes from 300,000 to 1,200,000, while factor 2 in the next row
             // brings it to 600,000.
             return ElementEdits::scaled(element, *Scalar::make(4), Point::zero(), with);
         },
         true},
        {"a resize that stays within", "S",
         [](const Element& element, const ElementProviders& with) {
             return ElementEdits::scaled(element, *Scalar::make(2), Point::zero(), with);
         },
         false},
        {"a line stretched across more than the extent", "L",
         [](const Element& element, const ElementProviders& with) {
             // The line grows from 70,000 to 84,000, far less than the 600,000 at which S is
             // accepted, so it is the tighter extent for lines that refuses it.
             return ElementEdits::scaled(element, *Scalar::make(1.2), Point::zero(), with);
         },
         true},
        {"a text that grows to the left past the limit", "T",
         [](const Element& element, const ElementProviders& with) {
             // The dereference holds because the row sends this edit to T, which is a text.
             const TextElement& text = *element.kind().asText();
             const Rect& frame = element.common().geometry.frame;
             // The left edge moves out by 100 and the width grows from 40 to 140, so the right
             // edge stays at -limit + 90, as suits a right-aligned text.
             return ElementEdits::applyingTextMetrics(
                 element, text,
                 ElementGeometry{*Rect::make(frame.minX().value() - 100, frame.minY().value(), 140, 20),
                                 Angle::zero()},
                 with);
         },
         true},
        {"an element already outside, moved", "F", by(10, 0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new store for each row, so that the undo count and the snapshot below speak for this
        // one edit.
        EditorStore store(
            sceneOf({rectangle("N", limit - 100, 0, 50, 50), rectangle("W", -limit + 5, 0, 50, 50),
                     rectangle("S", 300'000, 0, 100, 100), arrow("L", 0, 0, 70'000, 0), grown,
                     rectangle("F", limit + 500, 0, 50, 50)}),
            providers(), HistoryLimits::defaults());
        const SceneSnapshot before = store.snapshot();
        const auto result = store.perform("Edit", TransactionCapture::immediate, [&c](SceneTransaction& t) {
            return t.updateElement(id(c.target), c.edit);
        });
        if (!c.refused) {
            EXPECT_TRUE(result.has_value());
            continue;
        }
        ASSERT_FALSE(result.has_value());
        // The element's error is wrapped first as a transaction error and then as a perform error.
        // Refused rows share this one value, whichever edit they make.
        EXPECT_EQ(result.error(),
                  PerformError(SceneTransactionError(ElementMutationError::outsideStorableRange)));
        EXPECT_EQ(store.snapshot(), before);
        // A refused edit leaves no step in the history, so an undo cannot land on an entry that
        // changed nothing.
        EXPECT_EQ(store.historyState().undoCount, 0);
    }
}

TEST(StoreStorableRange, APasteThatWouldLandOutsideIsRefused) {
    constexpr double limit = StorableRange::maximumCoordinateMagnitude;
    EditorStore store(sceneOf({rectangle("A", 0, 0, 50, 50)}), providers(), HistoryLimits::defaults());
    // B starts at limit - 50 and is accepted, C starts 1 past the limit. The refusal of C has to
    // take B with it, because a perform is applied whole or not at all.
    const auto pasted = store.perform("Paste", TransactionCapture::immediate, [&](SceneTransaction& t) {
        if (auto inside = t.insert(rectangle("B", limit - 50, 0, 50, 50)); !inside)
            return inside;
        return t.insert(rectangle("C", limit + 1, 0, 50, 50));
    });
    ASSERT_FALSE(pasted.has_value());
    EXPECT_EQ(pasted.error(),
              PerformError(SceneTransactionError(ElementMutationError::outsideStorableRange)));
    EXPECT_EQ(order(store.snapshot()), "A");
}

// A drag keeps the last preview that stays within the range; a release beyond it commits nothing until the
// driver commits a state within it.
TEST(StoreStorableRange, AGestureKeepsItsLastPreviewWithinTheRange) {
    constexpr double limit = StorableRange::maximumCoordinateMagnitude;
    EditorStore store(sceneOf({rectangle("A", limit - 200, 0, 50, 50)}), providers(),
                      HistoryLimits::defaults());
    const GestureID gesture{5};
    ASSERT_TRUE(store.beginGesture(gesture, "Move", {GestureTarget::existing(id("A"))}).has_value());
    const ElementState committed = stateOf(store, "A");
    // Both states are measured from the committed element, not from the previous preview: from
    // limit - 200, a move by 100 gives limit - 100 and one by 300 gives limit + 100.
    const ElementState within{moved(committed.element, 100, 0), committed.position};
    const ElementState beyond{moved(committed.element, 300, 0), committed.position};
    const GestureOperationError refusal(ElementMutationError::outsideStorableRange);

    ASSERT_TRUE(store.updateGesture(gesture, {within}).has_value());
    // Kept so that the refused update can be shown to leave the preview revision alone as well as
    // the preview.
    const StoreRevision preview = store.previewRevision();
    EXPECT_EQ(store.updateGesture(gesture, {beyond}), std::unexpected(refusal));
    ASSERT_TRUE(store.gesturePreview().has_value());
    EXPECT_EQ(store.gesturePreview()->states, std::vector<ElementState>{within});
    EXPECT_EQ(store.previewRevision(), preview);

    EXPECT_EQ(store.commitGesture(gesture, {beyond}), std::unexpected(refusal));
    // The gesture must outlive the refused commit, or the second commit under the same identifier
    // could not succeed.
    EXPECT_TRUE(store.hasActiveGesture());
    EXPECT_EQ(store.snapshot().elements[0], committed.element);
    ASSERT_TRUE(store.commitGesture(gesture, {within}).has_value());
    EXPECT_EQ(stateOf(store, "A").element.common().geometry.frame.minX().value(), limit - 100);
}

TEST(StorableRange, HoldsWhatTheDocumentReaderKeeps) {
    constexpr double limit = StorableRange::maximumCoordinateMagnitude;
    const Element deletedOutside = [] {
        // Twice the limit is far outside, so the deleted flag alone can make this element hold.
        Element element = rectangle("D", 2 * StorableRange::maximumCoordinateMagnitude, 0, 10, 10);
        ElementCommon common = element.common();
        common.isDeleted = true;
        return element.withCommon(std::move(common));
    }();
    struct Case {
        const char* label;
        Element element;
        bool holds;
    };
    // The first shape has its top at the limit and is 10 high, so its far edge lies beyond it and
    // it still holds: the position and the size are each measured, not the far edge. Lines go by
    // their own extent, and a value equal to a limit is within it, while 1 more is not.
    const Case cases[] = {
        {"a shape on the limit", rectangle("A", -limit, limit, 10, 10), true},
        {"a shape past it", rectangle("A", 0, -limit - 1, 10, 10), false},
        {"a shape wider than the limit", rectangle("A", 0, 0, limit + 1, 10), false},
        {"a deleted shape anywhere", deletedOutside, true},
        {"a line as wide as the extent", arrow("L", 0, 0, StorableRange::maximumLinearExtent, 0), true},
        {"a line wider", arrow("L", 0, 0, StorableRange::maximumLinearExtent + 1, 0), false},
        {"a text within", rightAlignedText("T", limit - 40, 0), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(StorableRange::holds(c.element), c.holds);
    }
}

} // namespace vantiro
