// The faults the conformance runs have found, each as the smallest test that shows it, kept after the
// fault was mended in the module where it lived.
#include "ConformanceProgram.hpp"
#include "DocumentFiles.hpp"
#include "SceneRun.hpp"
#include "StoreRun.hpp"
#include "StoredForm.hpp"

#include "DrawModel/EditorStore/Store/EditorStore.hpp"
#include "DrawModel/Element/Edits/CommonEdits.hpp"
#include "DrawModel/Element/Factory/ElementFactory.hpp"
#include "DrawModel/JSON/JSONValue.hpp"
#include "DrawModel/Relationships/Transfer/SceneTransferFragment.hpp"
#include "DrawModel/Values/FixedProviders.hpp"
#include "DrawPersistence/Clipboard/ExcalidrawClipboardCodec.hpp"
#include "DrawPersistence/Codec/ExcalidrawRestoreLimits.hpp"
#include "DrawPersistence/Elements/ExcalidrawElementCodec.hpp"
#include "Platform/Expected.hpp"

#include <gtest/gtest.h>

namespace vantiro {

namespace Conformance {
namespace {

JSONObject object(std::string_view text) {
    auto value = JSONValue::decode(text, JSONValue::Limits::defaults());
    return *value->asObject();
}

Element read(const JSONObject& stored) {
    const ExcalidrawElementCodec codec{ExcalidrawRestoreLimits::defaults()};
    std::vector<DocumentDiagnostic> diagnostics;
    // There is no element to go on with when the read fails: the program stops, saying where.
    return VANTIRO_MUST(codec.decodeElement(stored, 0, FixedProviders::deterministic(), diagnostics));
}

JSONObject written(const Element& element) {
    const ExcalidrawElementCodec codec{ExcalidrawRestoreLimits::defaults()};
    auto stored = codec.encodeElement(element, 0);
    EXPECT_TRUE(stored.has_value());
    return stored ? *stored : JSONObject();
}

// Reading a line, arrow or stroke made every stored point absolute by adding the frame origin and relative
// again by taking the new origin off, so a frame origin with many digits rounded the points: the arrow
// below, moved by the editor and saved, loaded with the point (0, 63.999999999999986) instead of (0, 64)
// and a height to match. Found by the scene runs (element codec round trip after a translation). Element
// restore now keeps points that already start at 0 on both axes exactly as stored.
TEST(SaveAndLoad, KeepsTheGeometryOfLinesAndStrokesExactly) {
    const Element arrow = read(object(R"({"id": "a", "type": "arrow", "index": "a0", "x": -117.621364,
        "y": 122.425506, "width": 372.96304, "height": 64, "angle": 0, "points": [[0, 64], [372.96304, 0]],
        "version": 3, "seed": 1, "versionNonce": 2, "updated": 3, "elbowed": false})"));
    ASSERT_NE(arrow.kind().asLinear(), nullptr);
    EXPECT_EQ(arrow.kind().asLinear()->points()[0], *Point::make(0, 64));
    EXPECT_EQ(arrow.common().geometry.frame.height().value(), 64.0);
    EXPECT_EQ(read(written(arrow)), arrow);

    const Element stroke = read(object(R"({"id": "s", "type": "freedraw", "index": "a0", "x": 232,
        "y": 154.999647, "width": 27, "height": 107, "angle": 0, "points": [[0, 0], [27, 107]],
        "simulatePressure": true, "pressures": [], "version": 3, "seed": 1, "versionNonce": 2, "updated": 3,
        "strokeOptions": {"variability": "variable", "streamline": 0.5}})"));
    ASSERT_NE(stroke.kind().asFreeDraw(), nullptr);
    EXPECT_EQ(stroke.kind().asFreeDraw()->path().allSamples()[1].point(), *Point::make(27, 107));
    EXPECT_EQ(read(written(stroke)), stroke);
}

// Nothing keeps a line within the extent a file holds for a line's points (75000 with the default limits):
// resizes reach beyond it, and such a line reads back as a deleted stub with one unsafeGeometryRepaired, as
// the format's readers do. The element codec check expected every element the model holds to read back
// without repair and failed. Found by the long scene runs (seed 1797517412: a line resized to 17309.8 by
// 92682.7, the program below). The checks now hold such a line, on a save and load and on a paste, to
// what the reader owes it. Saving such a line live then succeeded and reopening the file lost it: the
// writer now refuses the save (outputLimitExceeded, linearExtent) while the line is live.
TEST(SaveAndLoad, ALineBeyondTheLinearExtentReadsBackAsTheDeletedStub) {
    ElementProviders providers = FixedProviders::deterministic();
    ElementFactory::LinearContent content;
    content.points = {*Point::make(-3860.4590332400003, 79682.82511359998),
                      *Point::make(13449.352259116, -12999.881199999996)};
    const Element drawn = *ElementFactory(providers).makeLine(content, ElementFactoryOptions{});
    ElementCommon placed = drawn.common();
    placed.index = FractionalIndex::make("a0");
    const Element line(std::move(placed), drawn.kind(), drawn.extraProperties());
    const ExcalidrawElementCodec codec{ExcalidrawRestoreLimits::defaults()};
    std::vector<DocumentDiagnostic> diagnostics;
    auto stub = codec.decodeElement(written(line), 0, providers, diagnostics);
    ASSERT_TRUE(stub.has_value());
    EXPECT_EQ(diagnostics, (std::vector<DocumentDiagnostic>{
                               {DocumentDiagnosticCode::unsafeGeometryRepaired,
                                DocumentLocation{DocumentLocation::Component::field("elements"),
                                                 DocumentLocation::Component::index(0)},
                                std::nullopt}}));
    EXPECT_TRUE(stub->common().isDeleted);
    Violations violations;
    StoredForm::elementRoundTrip(line, 0, violations);
    EXPECT_TRUE(violations.empty()) << violations.front().detail;

    // A document is not saved while it is live, and keeps it deleted once it is; a paste refuses it.
    SceneSnapshot saved;
    saved.elements = ElementList(std::vector<Element>{line});
    EXPECT_EQ(DocumentFiles::save(saved),
              std::unexpected(ExcalidrawCodecError::outputLimitExceeded(
                  {ExcalidrawRestoreLimitKind::linearExtent, 75000, 92683,
                   DocumentLocation{DocumentLocation::Component::field("elements"),
                                    DocumentLocation::Component::index(0),
                                    DocumentLocation::Component::field("points")}})));
    ElementCommon removed = line.common();
    removed.isDeleted = true;
    saved.elements = ElementList(std::vector<Element>{line.withCommon(std::move(removed))});
    auto loaded = DocumentFiles::load(*DocumentFiles::save(saved), providers);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->repairs, 1u);
    EXPECT_TRUE(loaded->scene.snapshot().elements[0].common().isDeleted);
    const ExcalidrawClipboardCodec clipboard{ExcalidrawRestoreLimits::defaults()};
    auto copied = clipboard.encode(*SceneTransferFragment::make({line}, JSONObject()));
    ASSERT_TRUE(copied.has_value());
    EXPECT_EQ(clipboard.decode(*copied, providers).error(), ClipboardDecodeFailureReason::deletedMember());

    const Program resizedPastTheExtent{
        .documentSeed = 0x0000000000000000ull,
        .elements = {0x811fa42187aef1c8ull},
        .links = {},
        .steps =
            {
                {StepKind::insertElement, 0x90c4035aef56cee3ull},
                {StepKind::sendToBack, 0x579506567b5bf9cfull},
                {StepKind::resize, 0xed77ef2ecfa6cb7full},
                {StepKind::resize, 0x8c1cf83ce34b0d1full},
                {StepKind::insertElement, 0x797c3bd459c21872ull},
                {StepKind::resize, 0xa3a01960a80dfca6ull},
                {StepKind::resize, 0x1557c128d3e8e3bcull},
                {StepKind::sendBackward, 0xd08617bda58506a7ull},
                {StepKind::insertElement, 0x9d6684dbb75a7995ull},
                {StepKind::insertElement, 0x0d53d35d0360dfedull},
                {StepKind::resize, 0x770980c7cb67dfe8ull},
            },
    };
    const RunOutcome outcome = runOnScene(resizedPastTheExtent);
    EXPECT_FALSE(outcome.failure.has_value()) << report(resizedPastTheExtent, *outcome.failure);
}

// Repeated resizes carried an arrow's frame to x = -1,015,436, beyond the coordinates a document holds: the
// writer wrote it and the reader repaired x to 0, so the arrow would have moved on save and reopen (the
// application's save, checking what it wrote, refused the document instead). Found by the long scene runs
// (seeds 1797642332, 1797657465, 1797728291 and 1797739935). The store now refuses any edit that would take
// a live element outside that range, and the scene runs leave out the edits the store would refuse.
TEST(SaveAndLoad, NoEditTakesAnElementBeyondTheCoordinatesADocumentHolds) {
    const Program resizedPastTheLimit{
        .documentSeed = 0xe98809598ee5a961ull,
        .elements = {0x86f0cdfabd3528b5ull},
        .links = {},
        .steps =
            {
                {StepKind::resize, 0xb7d663a3e571ed12ull},
                {StepKind::resize, 0xae43f8abc0795f60ull},
                {StepKind::resize, 0x21607d53dcb2bad9ull},
                {StepKind::resize, 0xb949bd80d03a224aull},
            },
    };
    for (const ProgramRunner& run : {ProgramRunner(runOnScene), ProgramRunner(runOnStore)}) {
        const RunOutcome outcome = run(resizedPastTheLimit);
        EXPECT_FALSE(outcome.failure.has_value()) << report(resizedPastTheLimit, *outcome.failure);
    }
}

// The file format places a stroke at its first sample: the written position is the frame origin plus that
// sample and the written points are taken relative to it. Where those sums round, the stroke read back
// stood a unit in the last place away, and for a few strokes it moved again on every save and load. Found
// by the long scene runs (seed 3006199: one translation, then the element codec round trip). The writer
// now places a stroke at its first sample only where it reads back in place, and at its frame origin
// otherwise.
TEST(SaveAndLoad, KeepsStrokesInPlaceWhereverTheirFirstSampleIs) {
    const Element stroke = read(object(R"({"id": "p0", "type": "freedraw", "index": "a0", "x": 30.018008,
        "y": -331, "width": 159.15697400000002, "height": 169.14585499999998, "angle": 0,
        "points": [[0, 0], [116.00000000000003, -88.64585499999998], [4.8152140000000045, -63.5],
                   [-43.156974, -18], [36.99999999999999, 80.5]],
        "pressures": [0.5, 0.32, 0.02, 0.15, 0.49], "simulatePressure": false, "version": 32, "seed": 1,
        "versionNonce": 1000, "updated": 3, "strokeOptions": {"streamline": 0, "variability": "jittery"}})"));
    ASSERT_NE(stroke.kind().asFreeDraw(), nullptr);
    const Element once = read(written(stroke));
    EXPECT_EQ(once, stroke);
    EXPECT_EQ(read(written(once)), once);
}

// A scene of two rectangles, R below T, in a store.
struct TwoRectangles {
    ElementProviders providers = FixedProviders::deterministic();
    ElementFactory factory{providers};
    Element r = factory.makeRectangle(*Rect::make(0, 0, 100, 100), ElementFactoryOptions{});
    Element t = factory.makeRectangle(*Rect::make(300, 0, 100, 100), ElementFactoryOptions{});
    std::unique_ptr<EditorStore> store;

    TwoRectangles() {
        Scene scene(DocumentSettings::defaults());
        EXPECT_TRUE(scene.insert(r, std::nullopt, providers));
        EXPECT_TRUE(scene.insert(t, std::nullopt, providers));
        store = std::make_unique<EditorStore>(scene, providers, HistoryLimits::defaults());
    }

    // An arrow drawn from R's right towards T, its end bound to T.
    Element arrowToT() const {
        ElementFactory::LinearContent content;
        content.points = {*Point::make(120, 50), *Point::make(280, 50)};
        content.endBinding =
            ElementBinding{t.id(), std::nullopt, std::nullopt, std::nullopt, std::nullopt, JSONObject()};
        return *factory.makeArrow(content, ElementFactoryOptions{});
    }

    std::vector<std::string> order() const {
        std::vector<std::string> ids;
        for (const Element& element : store->snapshot().elements)
            ids.push_back(element.id().rawValue());
        return ids;
    }
};

// The commit of a live gesture added the shapes whose back-references it corrects (and the arrows and labels
// it repairs) at their committed positions, although the gesture's own insertion had shifted every
// position above it. Drawing an arrow below a shape it binds to then failed (both claimed one slot) or
// silently swapped the shape with its neighbour. Found by the store runs (gestureDrawArrow with the arrow
// placed below the top; the z-order check and a TargetPositionCollision commit failure). The gesture
// repairs now give an added dependent the place it keeps once the submitted states are placed.
TEST(LiveGestures, DrawingBelowABoundShapeKeepsTheOrder) {
    {
        SCOPED_TRACE("the arrow at the bottom: T must stay above R");
        TwoRectangles scene;
        const Element arrow = scene.arrowToT();
        ASSERT_TRUE(
            scene.store->beginGesture(GestureID{1}, "Add Arrow", {GestureTarget::insertion(arrow.id())}));
        auto committed = scene.store->commitGesture(GestureID{1}, {ElementState{arrow, 0}});
        ASSERT_TRUE(committed.has_value());
        EXPECT_EQ(scene.order(), (std::vector<std::string>{arrow.id().rawValue(), scene.r.id().rawValue(),
                                                           scene.t.id().rawValue()}));
    }
    {
        SCOPED_TRACE("the arrow between R and T: T's committed slot is the arrow's");
        TwoRectangles scene;
        const Element arrow = scene.arrowToT();
        ASSERT_TRUE(
            scene.store->beginGesture(GestureID{1}, "Add Arrow", {GestureTarget::insertion(arrow.id())}));
        auto committed = scene.store->commitGesture(GestureID{1}, {ElementState{arrow, 1}});
        ASSERT_TRUE(committed.has_value());
        EXPECT_EQ(scene.order(), (std::vector<std::string>{scene.r.id().rawValue(), arrow.id().rawValue(),
                                                           scene.t.id().rawValue()}));
    }
}

// A gesture's update placed the labels of every arrow bound to what it moves, also of arrows that keep
// their ends (the preview lists those arrows unchanged), while its commit placed only the labels of arrows
// it changes. A label that was not where its arrow puts it jumped in the preview and stayed behind on
// release. Found by the store runs (commit of the last update's states against the preview; a loaded
// document whose arrow label was out of place, the arrow bound without a fixed point so its end stays).
// The update now places the labels of what the gesture changes only, as the commit does, and lists the
// labels of unchanged arrows as they are.
TEST(LiveGestures, CommitInstallsTheLabelsThePreviewShowed) {
    ElementProviders providers = FixedProviders::deterministic();
    const ElementFactory factory(providers);
    Element shape = factory.makeRectangle(*Rect::make(0, 0, 100, 100), ElementFactoryOptions{});
    ElementFactory::LinearContent line;
    line.points = {*Point::make(100, 50), *Point::make(300, 50)};
    line.startBinding =
        ElementBinding{shape.id(), std::nullopt, std::nullopt, std::nullopt, std::nullopt, JSONObject()};
    Element arrow = *factory.makeArrow(line, ElementFactoryOptions{});
    ElementFactory::TextContent text{
        .frame = *Rect::make(900, 900, 40, 20),
        .text = "label",
        .originalText = std::nullopt,
        .fontSize = std::nullopt,
        .fontFamily = OpenInteger{5},
        .textAlign = TextAlign::fromRawString("center"),
        .verticalAlign = VerticalAlign::fromRawString("middle"),
        .lineHeight = std::nullopt,
        .containerID = arrow.id(),
        .baseline = *Scalar::make(16),
        .autoResize = true,
        .extraProperties = JSONObject(),
    };
    const Element label = *factory.makeText(text, ElementFactoryOptions{});
    auto backReferences = [](const Element& element, std::vector<BoundElement> entries) {
        ElementCommon common = element.common();
        common.relationships.boundElements = std::move(entries);
        return element.withCommon(std::move(common));
    };
    shape = backReferences(shape, {BoundElement{arrow.id(), OpenString{"arrow"}, JSONObject()}});
    arrow = backReferences(arrow, {BoundElement{label.id(), OpenString{"text"}, JSONObject()}});
    Scene scene(DocumentSettings::defaults());
    for (const Element& element : {shape, arrow, label})
        ASSERT_TRUE(scene.insert(element, std::nullopt, providers));
    EditorStore store(scene, providers, HistoryLimits::defaults());

    const Element placed = *store.snapshot().elements.begin();
    const std::vector<ElementState> moved{
        ElementState{*ElementEdits::translated(placed, *Vector::make(10, 0), providers), 0}};
    ASSERT_TRUE(store.beginGesture(GestureID{1}, "Move", {GestureTarget::existing(placed.id())}));
    ASSERT_TRUE(store.updateGesture(GestureID{1}, moved));
    std::optional<Rect> previewed;
    const std::optional<GesturePreview> preview = store.gesturePreview();
    ASSERT_TRUE(preview.has_value());
    for (const ElementState& state : preview->states)
        if (state.element.id() == label.id())
            previewed = state.element.common().geometry.frame;
    ASSERT_TRUE(store.commitGesture(GestureID{1}, moved));
    const Element committed = store.snapshot().elements[2];
    ASSERT_TRUE(previewed.has_value());
    EXPECT_EQ(committed.common().geometry.frame, *previewed);
    EXPECT_EQ(committed.common().geometry.frame, label.common().geometry.frame);
}

// Not a fault of the system but of the runs' own judgement, kept so that it stays settled: deleting a
// container whose label listed a group the container did not left the label, now a free text, as the
// group's one member. The commit's group pass settles which groups it examines before it strips any, and
// no edit of the transaction entered or left that group, so it stays; the label changed only because the
// pass stripped it of another, stale group. Found by the long store runs (seed 4005842).
TEST(GroupRepairs, ALabelFreedByItsContainersDeletionTouchesNoOtherGroup) {
    const Program program{
        .documentSeed = 0x0000000000000000ull,
        .elements = {0x57a355d02c3dd8c1ull, 0x6b5414bcb7539c1dull, 0x5cf7fc2fdc7344ddull,
                     0x0b3a243e3bb2c145ull, 0xe11bbcf4ddc611bfull, 0x42595d463440e8d1ull,
                     0x51af79c299739b61ull},
        .links = {0x91c771b8a4086bd6ull, 0x6033cad0205d3db9ull, 0x7107e26581562557ull, 0x5cda20c32c677883ull,
                  0x95db204dd43c8655ull},
        .steps =
            {
                {StepKind::ungroup, 0x6243cb601d1b8840ull},
                {StepKind::gestureDrawElement, 0x23e190cc80749750ull},
                {StepKind::bringForward, 0xface596964339fd9ull},
                {StepKind::gestureDrawElement, 0x1751e5ba7e64743bull},
                {StepKind::undeleteElements, 0x14a4c7f06fc16b00ull},
                {StepKind::deleteElements, 0x42b842e77450dc74ull},
            },
    };
    const RunOutcome outcome = runOnStore(program);
    EXPECT_FALSE(outcome.failure.has_value()) << report(program, *outcome.failure);
    EXPECT_EQ(outcome.cleanSteps, program.steps.size());
}

// Not a fault of the system but of the runs' own judgement, kept so that it stays settled: undeleting a
// container made a free text that listed group G its label, and the commit then stripped G from the text
// and from G's one other member, although no edit of the transaction entered or left G. The label pass
// had moved the text into its new container, which makes the text one of the elements the transaction
// changed; a text that becomes a label leaves all its groups, so G was touched, and with the label no
// longer counting it was left with one member. Found by the group check that holds the repair both ways
// (seed 24 of the default store runs, while the check still looked at the body's edits alone).
TEST(GroupRepairs, ATextThatBecomesALabelLeavesItsGroups) {
    const Program program{
        .documentSeed = 0x0000000000000000ull,
        .elements = {0xd691884b8e29ea2dull, 0x416bd0230aed0cf4ull, 0x0930c441b860fea7ull,
                     0x50ae8a356fa2a0e9ull, 0x072fb4ca5b806c89ull, 0x1aedc0333e6a6916ull,
                     0x54d39fd1db03cfdaull, 0x3eb3257091276987ull, 0x3c921be190264875ull,
                     0xfa7fb5739fffef43ull},
        .links = {0x475b3a1c4580e1f1ull, 0x4802ae038e94d780ull, 0xd4610628c83513b6ull},
        .steps =
            {
                {StepKind::compound, 0x88b03448472ea853ull},
                {StepKind::paste, 0x0cdba87a10be38e8ull},
                {StepKind::sendToBack, 0x73d9279a8d76be03ull},
                {StepKind::group, 0x7f562b130321fb24ull},
                {StepKind::undeleteElements, 0xcde39eeba7c69064ull},
            },
    };
    const RunOutcome outcome = runOnStore(program);
    EXPECT_FALSE(outcome.failure.has_value()) << report(program, *outcome.failure);
    EXPECT_EQ(outcome.cleanSteps, program.steps.size());
}

// Undeleting a container made a free text its label without moving it (it was already in place), so the
// text got no change of its own and the commit did not look at its groups: the group it shared with one
// other element was left with that one member, still carried by both. Where the label had to move, the
// same undelete stripped the group. Found by the long store runs (seed 1799681854). The commit now counts
// a text that its container's return or new back-reference made a label as leaving its groups.
TEST(GroupRepairs, ATextThatBecomesALabelInPlaceLeavesItsGroups) {
    const Program program{
        .documentSeed = 0x0000000000000000ull,
        .elements = {0x8deab7959731530dull, 0x5898c362193a4f24ull, 0x8b0fea9a1cb1480eull,
                     0xa6c17f5326fb2585ull, 0xb6988318834b0a4dull, 0x24e401ee181f48f0ull},
        .links = {0xb4b26bfe88131b26ull, 0xd61803a204b15307ull, 0xbb52802229b63ea5ull, 0xc20c5b10165eae25ull},
        .steps =
            {
                {StepKind::bringToFront, 0x3b09d9a06f6451e2ull},
                {StepKind::setLinkAndData, 0xb22b59c4907973f7ull},
                {StepKind::deleteElements, 0x1bb8366c806deabcull},
                {StepKind::gestureRebindArrow, 0xfc29280b74e6004eull},
                {StepKind::editStyle, 0xcbacb7775b4269c3ull},
                {StepKind::undoRun, 0x7dd03ea956bbd420ull},
                {StepKind::sendToBack, 0x880e4ced0615f801ull},
                {StepKind::group, 0xf4206e8101ee5aa7ull},
                {StepKind::undeleteElements, 0x255d18015fb2cf9cull},
            },
    };
    const RunOutcome outcome = runOnStore(program);
    EXPECT_FALSE(outcome.failure.has_value()) << report(program, *outcome.failure);
    EXPECT_EQ(outcome.cleanSteps, program.steps.size());
}

// Not a fault of the system but of the runs' own judgement, kept so that it stays settled: an arrow's start
// bound without a mode to the top edge of a rotated text near (991176, -991911), its fixed point on the
// outline. The system takes that point as the outline's last crossing and stands the end off by the gap
// (7 units for a stroke of 4); the check, its local coordinates a rounding (5e-11) outside the outline,
// found no crossing and wanted the end on the point, without counting it doubtful as it does a point on an
// outline elsewhere. Found by the long store runs (seed 1799543753).
TEST(ArrowRepairs, AFixedPointOnTheOutlineIsLeftToTheSystemsRounding) {
    const Program program{
        .documentSeed = 0x3ae575d7ea86e250ull,
        .elements = {0x37341ec96f4967b8ull, 0xdbbd28acceeeaefaull, 0x55d7a37565995a78ull,
                     0x89656aacbbfec998ull, 0x3eaea2cb1ab96d7eull, 0xc2a4cb23a0839135ull,
                     0xaa1f7b7e6eaf7762ull, 0x6c0690fe95ab7ab2ull, 0x8a0aafde3bfba77bull,
                     0x2477d08f731c95afull, 0x80e198c72f12ebb0ull, 0x613694b3df45e7bfull,
                     0xf4e32bc1dcc4cefcull},
        .links = {},
        .steps =
            {
                {StepKind::group, 0xa6cad929282d6f6bull},
                {StepKind::group, 0x02abae5755dda1adull},
                {StepKind::gestureDrawArrow, 0xbaaeaf23b863911full},
                {StepKind::gestureDrawArrow, 0xb9e505b0d8bd8e97ull},
                {StepKind::sendToBack, 0xf7b9c4089a98cfbdull},
                {StepKind::resize, 0x9ca1f0f8c6fdca14ull},
                {StepKind::replayAudit, 0x0254a1d803142e0cull},
                {StepKind::gestureMove, 0x5de3eebe30e174dfull},
                {StepKind::gestureMove, 0x14aec9b6b059b3aeull},
                {StepKind::gestureRebindArrow, 0x410229d71229f0c6ull},
            },
    };
    const RunOutcome outcome = runOnStore(program);
    EXPECT_FALSE(outcome.failure.has_value()) << report(program, *outcome.failure);
    EXPECT_EQ(outcome.cleanSteps, program.steps.size());
}

} // namespace
} // namespace Conformance

} // namespace vantiro
