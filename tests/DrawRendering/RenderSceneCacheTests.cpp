/*
 * Feeds a RenderSceneCache one frame after another and checks how many elements were reused,
 * rebuilt, skipped as deleted, shown or culled, and in many frames also that the scene equals one
 * ElementRenderBuilder makes from scratch. The helpers make elements with fixed edit stamps, and
 * the tests edit copies so that one stamp, label, flag or position in the list differs from the
 * frame before. A cache keeps its entries between prepare calls, so the steps of a test depend on
 * their order and their expected counts follow from what the previous step left stored. The last
 * test feeds the same frames to a multi-threaded and a serial cache and expects equal results.
 */
#include "DrawModel/Element/Element.hpp"
#include "DrawRendering/Build/ElementRenderBuilder.hpp"
#include "DrawRendering/Cache/RenderSceneCache.hpp"
#include "Platform/Concurrency/Executor.hpp"
#include "tests/Common/ElementRecords.hpp"
#include "tests/Common/Rendering/RenderBuildTestSupport.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantiro {
namespace {

// Each element starts at version 1 and nonce 100, so a test that wants a rebuild has to change one
// of these stamps itself. The arguments must form a valid rectangle, because the result of
// Rect::make is dereferenced unchecked.
ElementCommon cacheCommon(const std::string& id, double x, double y, double width = 40, double height = 30) {
    return TestElements::common(id,
                                {.geometry = ElementGeometry{*Rect::make(x, y, width, height), Angle::zero()},
                                 .seed = 1,
                                 .version = 1,
                                 .versionNonce = 100,
                                 .updated = 0});
}

// The label argument only records an id; no such element has to exist. A label binding needs both
// sides: this reference from the container and the container id that cacheLabel stores in the
// text.
Element cacheRectangle(const std::string& id, double x, double y, std::optional<std::string> label = {}) {
    ElementCommon common = cacheCommon(id, x, y);
    if (label)
        common.relationships.boundElements =
            std::vector<BoundElement>{{*ElementID::fromRawValue(*label), OpenString{"text"}, JSONObject()}};
    return Element(common, ElementKind::rectangle(), JSONObject());
}

Element cacheLabel(const std::string& id, const std::string& container, double x, double y) {
    const TextElement text = *TextElement::make(
        "hi", "hi", Scalar::constant(20), OpenInteger{5}, TextAlign(TextAlign::Kind::center),
        VerticalAlign(VerticalAlign::Kind::middle), Scalar::constant(1.25),
        *ElementID::fromRawValue(container), Scalar::constant(18), false, JSONObject());
    return Element(cacheCommon(id, x, y, 20, 25), ElementKind::text(text), JSONObject());
}

// Works on a copy of the common fields, so the original stays usable for later frames. Stamps are
// left alone unless the change sets them.
Element cacheEdited(const Element& element, auto change) {
    ElementCommon common = element.common();
    change(common);
    return element.withCommon(common);
}

SceneSnapshot cacheSnapshot(std::vector<Element> elements) {
    SceneSnapshot snapshot;
    snapshot.elements = ElementList(std::move(elements));
    return snapshot;
}

// The struct puts culled before visible, while here culled comes last so that it can default to 0.
// The fourth field is fixed at 0. For example, (2, 0, 0, 1, 1) means two hits, one element visible
// and one culled.
RenderPreparationStatistics cacheCounts(std::int64_t hits, std::int64_t misses, std::int64_t tombstones,
                                        std::int64_t visible, std::int64_t culled = 0) {
    return RenderPreparationStatistics{hits, misses, tombstones, 0, culled, visible};
}

// One cache lives through all the blocks, and edits to the list persist from block to block. The
// box and the label name each other, so the box depends on the label's state as well as its own;
// the third element is bound to neither and shows what must stay untouched.
TEST(RenderSceneCache, ReusesEntriesByEditStampsAndLabelReference) {
    const Element box = cacheRectangle("box", 0, 0, "label");
    const Element label = cacheLabel("label", "box", 10, 2);
    const Element other = cacheRectangle("other", 100, 0);
    std::vector<Element> elements{box, label, other};

    RenderSceneCache cache;
    // The fresh build takes no overrides, so it is a fair comparison only for frames without them.
    // The override block therefore calls the cache directly.
    const auto prepare = [&](const std::vector<Element>& list, const BoundLabelMap& overrides = {}) {
        const RenderScenePreparation prepared = cache.prepare(cacheSnapshot(list), std::nullopt, overrides);
        // Whatever was reused, the frame is what a fresh build gives.
        EXPECT_EQ(prepared.scene, ElementRenderBuilder::buildScene(std::span<const Element>(list)));
        return prepared.statistics;
    };

    EXPECT_EQ(prepare(elements), cacheCounts(0, 3, 0, 3));
    EXPECT_EQ(prepare(elements), cacheCounts(3, 0, 0, 3));

    {
        SCOPED_TRACE("a new nonce alone rebuilds that element");
        // The version stays at 1, so this shows that the nonce is compared on its own and not just
        // as a tie-breaker.
        elements[2] = cacheEdited(other, [](ElementCommon& c) { c.versionNonce = 7; });
        EXPECT_EQ(prepare(elements), cacheCounts(2, 1, 0, 3));
    }
    {
        SCOPED_TRACE("a label that moved rebuilds its container, whose own version is unchanged");
        elements[1] = cacheEdited(label, [](ElementCommon& c) {
            c.geometry.frame = *Rect::make(12, 3, 20, 25);
            c.version = 2;
        });
        EXPECT_EQ(prepare(elements), cacheCounts(1, 2, 0, 3)); // the label and its container
        EXPECT_EQ(prepare(elements), cacheCounts(3, 0, 0, 3));
    }
    {
        SCOPED_TRACE("an override of the label's reference rebuilds the container on every differing frame");
        BoundLabelMap overrides;
        // Overrides are keyed by the container's id. The label element itself is unchanged and
        // still hits; only the box sees a different reference, which gives two hits and one miss.
        overrides.emplace(box.id(), BoundLabelReference{label.id(), 9, 9, *Rect::make(0, 0, 5, 5)});
        const RenderPreparationStatistics withOverride =
            cache.prepare(cacheSnapshot(elements), std::nullopt, overrides).statistics;
        EXPECT_EQ(withOverride, cacheCounts(2, 1, 0, 3));
        // The entry was stored with the overridden reference, so the same override hits. Dropping
        // the override afterwards is again a difference, and the box is rebuilt once more.
        EXPECT_EQ(cache.prepare(cacheSnapshot(elements), std::nullopt, overrides).statistics,
                  cacheCounts(3, 0, 0, 3));
        EXPECT_EQ(prepare(elements), cacheCounts(2, 1, 0, 3));
    }
    {
        SCOPED_TRACE("deleted elements are tombstones and lose their entries at once");
        std::vector<Element> withDeleted = elements;
        withDeleted.push_back(
            cacheEdited(cacheRectangle("d1", 0, 50), [](ElementCommon& c) { c.isDeleted = true; }));
        // This element had an entry, while d1 never did; both count as tombstones. Since the entry
        // is dropped, bringing the element back with its old stamps is a miss in the last frame of
        // this block.
        withDeleted[2] = cacheEdited(elements[2], [](ElementCommon& c) { c.isDeleted = true; });
        EXPECT_EQ(prepare(withDeleted), cacheCounts(2, 0, 2, 2));
        EXPECT_EQ(cache.entryCount(), 2u);
        EXPECT_EQ(prepare(elements), cacheCounts(2, 1, 0, 3));
    }
    {
        SCOPED_TRACE("an element gone from the snapshot loses its entry");
        // Absence is not deletion: the missing element adds nothing to the tombstone count, yet
        // its entry goes all the same.
        EXPECT_EQ(prepare({elements[0], elements[1]}), cacheCounts(2, 0, 0, 2));
        EXPECT_EQ(cache.entryCount(), 2u);
    }
    {
        SCOPED_TRACE("after removeAll every live element is a miss");
        cache.removeAll();
        EXPECT_EQ(cache.entryCount(), 0u);
        EXPECT_EQ(prepare(elements), cacheCounts(0, 3, 0, 3));
    }
}

// Frames that break the last frame's order take the hashed lookup and must count exactly as frames that
// keep it; each step's counts follow from the entries the cache holds per id.
TEST(RenderSceneCache, CountsTheSameWhenTheElementOrderChanges) {
    // None of these rectangles has a label, so a miss can only come from an element's own stamps
    // or from a lacking entry.
    const Element a = cacheRectangle("a", 0, 0);
    const Element b = cacheRectangle("b", 50, 0);
    const Element c = cacheRectangle("c", 100, 0);
    const Element d = cacheRectangle("d", 150, 0);
    const Element e = cacheRectangle("e", 200, 0);
    // Both variants keep the id "a", which lets one frame hold several elements with the same id.
    const Element aRestamped = cacheEdited(a, [](ElementCommon& common) { common.versionNonce = 5; });
    const Element aDeleted = cacheEdited(a, [](ElementCommon& common) { common.isDeleted = true; });
    // The entries field is the number of stored entries after the step. It can be lower than the
    // number of elements, since an id has at most one entry.
    struct Step {
        const char* label;
        std::vector<Element> elements;
        RenderPreparationStatistics counts;
        std::size_t entries;
    };
    // Each row starts from the entries of the row above. With {c, a, b, aRestamped} the first
    // three hit and the fourth misses and replaces the entry of "a", leaving 3 entries for 4
    // elements; the plain a then misses in the next row. Order matters for deletion too: a
    // tombstone before the live copy drops the entry, so the copy misses and is stored again (3
    // entries), while a tombstone after it lets the copy hit first and then drops the entry (2
    // left).
    const std::vector<Step> steps{
        {"first frame", {a, b, c}, cacheCounts(0, 3, 0, 3), 3},
        {"reordered", {c, a, b}, cacheCounts(3, 0, 0, 3), 3},
        {"the new order again", {c, a, b}, cacheCounts(3, 0, 0, 3), 3},
        {"inserted in the middle", {c, d, a, b}, cacheCounts(3, 1, 0, 4), 4},
        {"appended", {c, d, a, b, e}, cacheCounts(4, 1, 0, 5), 5},
        {"gone from the middle", {c, a, b, e}, cacheCounts(4, 0, 0, 4), 4},
        {"gone from the end", {c, a}, cacheCounts(2, 0, 0, 2), 2},
        {"back after it was dropped", {c, a, b}, cacheCounts(2, 1, 0, 3), 3},
        {"a repeated id with other stamps replaces the entry",
         {c, a, b, aRestamped},
         cacheCounts(3, 1, 0, 4),
         3},
        {"the first stamps are then a miss", {c, a, b}, cacheCounts(2, 1, 0, 3), 3},
        {"deleted before its live copy", {c, aDeleted, a, b}, cacheCounts(2, 1, 1, 3), 3},
        {"deleted after its live copy", {c, a, b, aDeleted}, cacheCounts(3, 0, 1, 3), 2},
        {"after that removal", {c, a, b}, cacheCounts(2, 1, 0, 3), 3},
    };

    RenderSceneCache cache;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        const RenderScenePreparation prepared = cache.prepare(cacheSnapshot(step.elements), std::nullopt);
        EXPECT_EQ(prepared.statistics, step.counts);
        EXPECT_EQ(cache.entryCount(), step.entries);
        EXPECT_EQ(prepared.scene, ElementRenderBuilder::buildScene(std::span<const Element>(step.elements)));
    }
}

// The container names "late" first; while no element has that id, its label is "label".
TEST(RenderSceneCache, LabelsFollowEveryEditThatChangesThemAcrossWarmFrames) {
    Element box = cacheRectangle("box", 0, 0, "label");
    ElementCommon boxCommon = box.common();
    // Replaces the single reference set by cacheRectangle, because the test needs two in a fixed
    // order.
    boxCommon.relationships.boundElements =
        std::vector<BoundElement>{{*ElementID::fromRawValue("late"), OpenString{"text"}, JSONObject()},
                                  {*ElementID::fromRawValue("label"), OpenString{"text"}, JSONObject()}};
    box = box.withCommon(boxCommon);
    const std::vector<Element> base{box, cacheLabel("label", "box", 10, 2), cacheRectangle("other", 100, 0)};
    const auto moved = [](ElementCommon& c) {
        c.geometry.frame = *Rect::make(150, 0, 40, 30);
        c.version = 2;
    };

    struct Case {
        const char* label;
        std::vector<Element> edited;
        RenderPreparationStatistics expected;
    };
    // When the third element becomes a rectangle named "late", it misses, and so does the box,
    // because the id it names first now exists but is no label; only the old label hits, giving
    // (1, 2, 0, 3). When the label is deleted, it is a tombstone, the box is rebuilt without it
    // and the third element hits, giving (1, 1, 1, 2).
    const Case cases[] = {
        {"a shape that moved leaves the labels",
         {base[0], base[1], cacheEdited(base[2], moved)},
         cacheCounts(2, 1, 0, 3)},
        {"a shape that took the id named first takes the label away",
         {base[0], base[1], cacheRectangle("late", 100, 0)},
         cacheCounts(1, 2, 0, 3)},
        {"a label that became a shape leaves its container",
         {base[0], cacheEdited(cacheRectangle("label", 10, 2), [](ElementCommon& c) { c.version = 2; }),
          base[2]},
         cacheCounts(1, 2, 0, 3)},
        {"a label that names another container leaves its old one",
         {base[0], cacheEdited(cacheLabel("label", "other", 10, 2), [](ElementCommon& c) { c.version = 2; }),
          base[2]},
         cacheCounts(1, 2, 0, 3)},
        {"a deleted label leaves its container",
         {base[0], cacheEdited(base[1], [](ElementCommon& c) { c.isDeleted = true; }), base[2]},
         cacheCounts(1, 1, 1, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new cache per case keeps the cases independent, so the base frame starts with three
        // misses each time.
        RenderSceneCache cache;
        const auto prepare = [&](const std::vector<Element>& list) {
            const RenderScenePreparation prepared = cache.prepare(cacheSnapshot(list), std::nullopt);
            EXPECT_EQ(prepared.scene, ElementRenderBuilder::buildScene(std::span<const Element>(list)));
            return prepared.statistics;
        };
        EXPECT_EQ(prepare(base), cacheCounts(0, 3, 0, 3));
        EXPECT_EQ(prepare(c.edited), c.expected);
        // Going back to the base undoes the edit, so what was rebuilt or replaced is built again,
        // and a tombstoned element has no entry left. For the deleted label that is 1 + 1 = 2
        // misses: the box and the label.
        EXPECT_EQ(prepare(base).misses, c.expected.misses + c.expected.tombstones);
    }
}

// Culled elements still count as hits, so moving the visible rectangle costs no rebuild.
TEST(RenderSceneCache, CullsRenderedElementsOutsideTheVisibleRect) {
    // A rectangle and one far away; a rectangle that only touches the visible one is visible.
    const Element near = cacheRectangle("near", 100, 0);
    const Element far = cacheRectangle("far", 5000, 5000);
    const SceneSnapshot snapshot = cacheSnapshot({near, far});

    RenderSceneCache cache;
    const RenderScenePreparation all = cache.prepare(snapshot, std::nullopt);
    ASSERT_EQ(all.scene.elements.size(), 2u);
    // The edge is read from the built element's visual bounds and not from its frame, since
    // culling is tested against what is drawn.
    const Rect nearBounds = *all.scene.elements[0].visualBounds;

    // Starts exactly at the right edge of the near element, so the two share an edge and no area.
    // The second rectangle below starts 0.001 further right, and then both elements are culled.
    const Rect touching = *Rect::make(nearBounds.maxX().value(), 0, 100, 100);
    const RenderScenePreparation culled = cache.prepare(snapshot, touching);
    EXPECT_EQ(culled.statistics, cacheCounts(2, 0, 0, 1, 1));
    ASSERT_EQ(culled.scene.elements.size(), 1u);
    EXPECT_EQ(culled.scene.elements[0].id, near.id());

    const Rect beside = *Rect::make(nearBounds.maxX().value() + 0.001, 0, 100, 100);
    EXPECT_EQ(cache.prepare(snapshot, beside).statistics, cacheCounts(2, 0, 0, 0, 2));
}

// Frames with many elements the cache lacks build on several threads: each frame, cold or warm, with
// repeated ids, label overrides or culling, is the one a serial cache prepares.
TEST(RenderSceneCache, ParallelBuildsPrepareTheSerialFrames) {
    using BuildTest::idOf;
    const std::vector<Element> six = BuildTest::mixedScene(6);
    const std::vector<Element> twelve = BuildTest::mixedScene(12);
    // This refers into the vector six, which must stay alive and unmodified; the helper below
    // appends to its own copy for that reason.
    const Element& box = six[0];
    const Element boxMoved = cacheEdited(box, [](ElementCommon& c) {
        c.geometry.frame = *Rect::make(40, 40, 30, 30);
        c.version = 9;
    });
    const auto with = [](std::vector<Element> elements, std::initializer_list<Element> more) {
        elements.insert(elements.end(), more);
        return elements;
    };
    const BoundLabelMap overrides{
        {idOf("line1"), BoundLabelReference::forLabel(BuildTest::text(
                            "label1", "edit", BuildTest::rect(20, -10, 60, 20), 9, {}, idOf("line1")))}};
    // A cold frame empties both caches first; any other frame builds on the entries of the one
    // before it.
    struct Frame {
        const char* label;
        std::vector<Element> elements;
        bool cold = false;
        std::optional<Rect> visible = std::nullopt;
        BoundLabelMap labelOverrides = {};
    };
    // The repeated-id row alternates two stamps of one id, so the entry left at the end depends on
    // list order even when builds finish in another order. The last row leaves a single entry, for
    // the box, which is why the frame after the loop expects 12 * 8 - 1 = 95 misses.
    const std::vector<Frame> frames{
        {"first frame", six},
        {"warm", six},
        {"many appended among hits", twelve},
        {"cold with repeated ids", with(six, {boxMoved, box, boxMoved}), true},
        {"cold with culling", twelve, true, BuildTest::rect(0, 0, 700, 200)},
        {"cold with a label override", twelve, true, std::nullopt, overrides},
        {"deleted before its live copy",
         with({cacheEdited(box, [](ElementCommon& c) { c.isDeleted = true; })}, {box}), true},
    };

    // Declared before the cache that keeps a pointer to it, so it is destroyed after that cache.
    Executor executor(3);
    // The threshold is kept low so that scenes this small already take the parallel path.
    RenderSceneCache parallel({.minimumElements = 4, .executor = &executor});
    RenderSceneCache serial(RenderBuildParallelism::serial());
    for (const Frame& frame : frames) {
        SCOPED_TRACE(frame.label);
        if (frame.cold) {
            parallel.removeAll();
            serial.removeAll();
        }
        const SceneSnapshot snapshot = cacheSnapshot(frame.elements);
        const RenderScenePreparation prepared =
            parallel.prepare(snapshot, frame.visible, frame.labelOverrides);
        EXPECT_EQ(prepared, serial.prepare(snapshot, frame.visible, frame.labelOverrides));
        EXPECT_EQ(parallel.entryCount(), serial.entryCount());
        // The fresh build knows neither culling nor overrides, so such frames are compared with
        // the serial cache alone.
        if (!frame.visible && frame.labelOverrides.empty()) {
            EXPECT_EQ(prepared.scene,
                      ElementRenderBuilder::buildScene(std::span<const Element>(frame.elements)));
        }
    }
    // The next frame reuses what the parallel frames stored.
    EXPECT_EQ(parallel.prepare(cacheSnapshot(twelve), std::nullopt).statistics.misses, 12 * 8 - 1);
}

} // namespace
} // namespace vantiro
