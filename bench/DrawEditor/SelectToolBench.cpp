// One pointer event of a select-tool drag: the provider's draft and the store's preview of it with the
// dependent repairs (arrows bound to moved shapes re-routed, labels re-placed). The scene holds shapes each
// with an arrow bound to it; the move drags the first shapes, whose arrows follow through the store.
#include "DrawEditor/BoundText/TextLayoutProducing.hpp"
#include "DrawEditor/SelectTool/MultiSelectionResizeDraftProvider.hpp"
#include "DrawEditor/SelectTool/SelectionResizeDraftProvider.hpp"
#include "DrawEditor/SelectTool/SelectionRotationDraftProvider.hpp"
#include "DrawEditor/SelectTool/SelectionSnapAnchor.hpp"
#include "DrawEditor/SelectTool/SelectionTranslationDraftProvider.hpp"
#include "DrawModel/EditorStore/Store/EditorStore.hpp"
#include "DrawModel/Element/Factory/ElementFactory.hpp"
#include "DrawModel/Scene/DocumentSettings.hpp"
#include "DrawModel/Scene/Scene.hpp"
#include "DrawModel/Values/FixedProviders.hpp"
#include "DrawRendering/Fonts/RenderingResourceBundle.hpp"
#include "bench/Common/PlainElement.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace vantiro {

namespace {

// Namespace-scope initialisation runs the lambda before main, so the variable is set before a
// benchmark asks for fonts to lay out a label. The last argument, 0, keeps a value already present
// in the environment, so a run can point to another bundle. The returned true only gives the
// constant something to hold.
const bool selectBenchBundleFromSource = [] {
    setenv(std::string(RenderingResourceBundle::environmentVariable).c_str(), VANTIRO_RENDERING_BUNDLE_SOURCE,
           0);
    return true;
}();

ElementProviders selectBenchProviders() {
    return ElementProviders{FixedProviders::countingIDs("new-"), FixedProviders::fixedClock(5000),
                            FixedProviders::counting(1)};
}

// The result is dereferenced unchecked, so raw must be a string that fromRawValue accepts.
ElementID selectBenchID(const std::string& raw) {
    return *ElementID::fromRawValue(raw);
}

// Fifty frames to a row at a pitch of 200, each 100 square. The integer division i / 50 happens
// before the multiplication: i = 53 gives column 3 and row 1, so the origin is (600, 200). The gap
// of 100 between neighbours leaves room for the arrow of 80.
Rect selectBenchFrame(int i) {
    return *Rect::make(i % 50 * 200.0, i / 50 * 200.0, 100, 100);
}

// `count` elements: shapes, each followed by an arrow from its right side bound to it; with a label of
// `labelLength` characters in every shape when asked.
struct SelectBenchScene {
    std::shared_ptr<EditorStore> store;
    // Shape ids run from r-0 to r-(shapes - 1), and the matching arrow and label carry the same
    // index.
    int shapes = 0;
};

SelectBenchScene selectBenchScene(int count, int labelLength = 0) {
    const ElementFactory factory(selectBenchProviders());
    Scene scene(DocumentSettings::defaults());
    // A labelled shape takes three elements (shape, arrow, label), a plain one two. For 10,000
    // elements that is 3,333 labelled shapes, leaving one element to the filler loop, or 5,000
    // unlabelled shapes with nothing left to fill.
    const int shapes = labelLength > 0 ? count / 3 : count / 2;
    for (int i = 0; i < shapes; ++i) {
        const std::string id = "r-" + std::to_string(i);
        const Rect frame = selectBenchFrame(i);
        ElementCommon common = BenchElements::plainCommon(id, {frame, Angle::zero()});
        // The link is stored on both sides: the shape lists its arrow and label here, and they
        // name the shape in startBinding and containerID. The a- and t- ids are written before
        // those elements exist, so they must match the ids assigned further down.
        std::vector<BoundElement> bound{{selectBenchID("a-" + std::to_string(i)), OpenString{"arrow"}, {}}};
        if (labelLength > 0)
            bound.push_back({selectBenchID("t-" + std::to_string(i)), OpenString{"text"}, {}});
        common.relationships.boundElements = std::move(bound);
        (void)scene.insert(Element(std::move(common), ElementKind::rectangle(), JSONObject()), std::nullopt,
                           selectBenchProviders());
        ElementFactory::LinearContent line;
        // The arrow leaves the middle of the right side and runs 80 units right: for shape 0 from
        // (100, 50) to (180, 50), stopping 20 short of the next shape.
        line.points = {*Point::make(frame.maxX().value(), frame.minY().value() + 50),
                       *Point::make(frame.maxX().value() + 80, frame.minY().value() + 50)};
        // As fractions of the frame, (1, 0.5) is the right edge at half height, the same place as
        // the line's first point. Only the start is bound; the far end stays free.
        line.startBinding = ElementBinding{selectBenchID(id),    std::nullopt,        std::nullopt,
                                           *Point::make(1, 0.5), OpenString{"orbit"}, JSONObject()};
        Element arrow = *factory.makeArrow(line, {});
        ElementCommon arrowCommon = arrow.common();
        // Replaces the id the factory gave with the one already listed in the shape's
        // boundElements; otherwise the two sides of the binding would not refer to each other.
        arrowCommon.id = selectBenchID("a-" + std::to_string(i));
        (void)scene.insert(arrow.withCommon(std::move(arrowCommon)), std::nullopt, selectBenchProviders());
        if (labelLength > 0) {
            std::string text;
            // Each word carries the text's length so far, and the loop may overshoot before resize
            // cuts the end. A length of 20 builds "word0 word6 word12 word19 " (26 characters) and
            // keeps "word0 word6 word12 w".
            while (static_cast<int>(text.size()) < labelLength)
                text += "word" + std::to_string(text.size() % 97) + " ";
            text.resize(static_cast<std::size_t>(labelLength));
            // The frame is 90 by 25 inside the 100-wide shape whatever the length of the text, so
            // it is not a measured size.
            ElementFactory::TextContent content{
                .frame = *Rect::make(frame.minX().value() + 5, frame.minY().value() + 40, 90, 25),
                .text = text,
                .originalText = text,
                .fontSize = *Scalar::make(20),
                .fontFamily = OpenInteger{5},
                .textAlign = TextAlign(TextAlign::Kind::center),
                .verticalAlign = VerticalAlign(VerticalAlign::Kind::middle),
                .lineHeight = std::nullopt,
                .containerID = selectBenchID(id),
                .baseline = *Scalar::make(18),
                .autoResize = true,
                .extraProperties = JSONObject()};
            Element label = *factory.makeText(content, {});
            ElementCommon labelCommon = label.common();
            labelCommon.id = selectBenchID("t-" + std::to_string(i));
            (void)scene.insert(label.withCommon(std::move(labelCommon)), std::nullopt,
                               selectBenchProviders());
        }
    }
    // Plain shapes fill the scene up to its size.
    for (int i = static_cast<int>(scene.snapshot().elements.size()); i < count; ++i)
        (void)scene.insert(
            Element(BenchElements::plainCommon(
                        "p-" + std::to_string(i),
                        {*Rect::make(-2000 - i % 100 * 20.0, i / 100 * 20.0, 15, 15), Angle::zero()}),
                    ElementKind::ellipse(), JSONObject()),
            std::nullopt, selectBenchProviders());
    return {
        std::make_shared<EditorStore>(std::move(scene), selectBenchProviders(), HistoryLimits::defaults()),
        shapes};
}

// Pairs each element with its index in the scene, in the order of ids. An id the store does not
// hold is dropped silently, so the result can be shorter than ids, and callers that take front()
// depend on their shape being present.
std::vector<ElementState> selectBenchStates(const EditorStore& store, const std::vector<ElementID>& ids) {
    std::vector<ElementState> states;
    for (const ElementID& id : ids)
        if (const std::optional<std::size_t> position = store.committedPosition(id))
            states.push_back({store.snapshot().elements[*position], static_cast<std::int64_t>(*position)});
    return states;
}

// Begins the store gesture, then drafts and previews one pointer event per iteration, the pointer sweeping
// back and forth.
void runSelectBenchDrag(benchmark::State& state, EditorStore& store, GestureDraftProvider& provider,
                        Point origin) {
    const GestureID gesture{1};
    // The store has to accept the provider's targets before any preview. Returning here is enough,
    // as no gesture has begun that would need cancelling.
    if (!store.beginGesture(gesture, provider.label(), provider.targets())) {
        state.SkipWithError("begin failed");
        return;
    }
    std::int64_t step = 0;
    for (auto _ : state) {
        // The offset climbs from 5 to 50 in steps of 3 over sixteen events, then drops to 5 again;
        // y moves half as far. It is never zero, so each event is a real displacement from the
        // origin.
        const double offset = static_cast<double>(step % 16) * 3.0 + 5.0;
        const Point current = *Point::make(origin.x.value() + offset, origin.y.value() + offset * 0.5);
        auto draft = provider.draft(origin, current, {}, 0.0);
        // The draft is tested first, so a failed one is never dereferenced. SkipWithError does not
        // leave the loop by itself; break does, and still reaches cancelGesture, which ends the
        // gesture begun above.
        if (!draft || !store.updateGesture(gesture, std::move(*draft))) {
            state.SkipWithError("draft or preview failed");
            break;
        }
        ++step;
    }
    (void)store.cancelGesture(gesture);
}

void BM_SelectMoveEvent(benchmark::State& state) {
    const SelectBenchScene scene = selectBenchScene(static_cast<int>(state.range(0)));
    std::vector<ElementID> ids;
    for (int i = 0; i < state.range(1); ++i)
        ids.push_back(selectBenchID("r-" + std::to_string(i)));
    std::vector<ElementState> states = selectBenchStates(*scene.store, ids);
    const Point grab = *Point::make(2, 2);
    // Resolved before the provider is built, because states is moved into it. The grab point (2,
    // 2) lies inside r-0, the first id, so at least one shape must be selected.
    auto anchor = SelectionSnapAnchor::resolve(states, ids.front(), grab);
    SelectionTranslationDraftProvider provider = SelectionTranslationDraftProvider::move(
        std::move(states), selectBenchProviders(), anchor,
        GridSnapContext::make(true, std::nullopt, Scalar::constant(1.0)), scene.store->snapshot());
    runSelectBenchDrag(state, *scene.store, provider, grab);
    state.counters["selected"] = static_cast<double>(state.range(1));
    state.counters["elements"] = static_cast<double>(state.range(0));
}
// The arguments are scene size and shapes dragged. The first two rows change only the scene, the
// last three only the selection. The second value must stay within half the first, since ids of
// shapes that do not exist are dropped.
BENCHMARK(BM_SelectMoveEvent)
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Args({10000, 100})
    ->Args({10000, 1000})
    ->Unit(benchmark::kMillisecond);

void BM_SelectResizeLabelledEvent(benchmark::State& state) {
    const SelectBenchScene scene = selectBenchScene(10000, static_cast<int>(state.range(0)));
    const EditorStore& store = *scene.store;
    std::vector<ElementState> shape = selectBenchStates(store, {selectBenchID("r-0")});
    // Exists only because the scene was built with a label length above zero; with 0 this vector
    // would be empty and label.front() undefined.
    std::vector<ElementState> label = selectBenchStates(store, {selectBenchID("t-0")});
    auto provider = SelectionResizeDraftProvider::make(
        shape.front(), label.front(), SelectionBoxHandleKind::bottomRight, selectBenchProviders(),
        TextLayoutEngineProducer::shared(), GridSnapContext::disabled());
    runSelectBenchDrag(state, *scene.store, *provider, provider->grabScenePoint());
    state.counters["label characters"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_SelectResizeLabelledEvent)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_SelectGroupResizeEvent(benchmark::State& state) {
    const SelectBenchScene scene = selectBenchScene(10000, 20);
    const EditorStore& store = *scene.store;
    std::vector<ElementID> shapeIDs;
    std::vector<ElementID> labelIDs;
    for (int i = 0; i < state.range(0); ++i) {
        shapeIDs.push_back(selectBenchID("r-" + std::to_string(i)));
        labelIDs.push_back(selectBenchID("t-" + std::to_string(i)));
    }
    std::vector<ElementState> shapes = selectBenchStates(store, shapeIDs);
    // The shapes are unrotated, so the two opposite corners of each are enough to bound the
    // selection. A hundred shapes fill two rows, giving a box from (0, 0) to (9900, 300).
    std::vector<Point> corners;
    for (const ElementState& each : shapes) {
        corners.push_back(each.element.common().geometry.frame.origin());
        const Rect& frame = each.element.common().geometry.frame;
        corners.push_back(*Point::make(frame.maxX().value(), frame.maxY().value()));
    }
    auto provider = MultiSelectionResizeDraftProvider::make(
        shapes, selectBenchStates(store, labelIDs),
        ElementGeometry{*Rect::boundingPoints(corners), Angle::zero()}, SelectionBoxHandleKind::bottomRight,
        selectBenchProviders(), TextLayoutEngineProducer::shared(), GridSnapContext::disabled());
    runSelectBenchDrag(state, *scene.store, *provider, provider->grabScenePoint());
    state.counters["selected"] = static_cast<double>(state.range(0));
}
// The scene holds 3,333 labelled shapes, so the hundred selected here all exist.
BENCHMARK(BM_SelectGroupResizeEvent)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_SelectRotateEvent(benchmark::State& state) {
    const SelectBenchScene scene = selectBenchScene(10000);
    std::vector<ElementState> shape = selectBenchStates(*scene.store, {selectBenchID("r-0")});
    auto provider = SelectionRotationDraftProvider::make(shape.front(), selectBenchProviders());
    // The drag starts 30 units above the top edge of r-0, straight over its centre (50, 50). It
    // reaches at most (100, -5), about 42 degrees round as seen from that centre.
    runSelectBenchDrag(state, *scene.store, *provider, *Point::make(50, -30));
}
BENCHMARK(BM_SelectRotateEvent)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace vantiro
