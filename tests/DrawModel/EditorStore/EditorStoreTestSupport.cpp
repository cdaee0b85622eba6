/*
 * Builds elements, scenes and readable event text for the editor store tests. Elements start from
 * fixed metadata, then small helpers return altered copies, and sceneOf inserts them in order to
 * make a scene. Other helpers read results back, either as element states or as short strings that
 * a test can compare in one line. Most builders dereference optional results directly, so they
 * expect valid input from the test.
 */
#include "tests/DrawModel/EditorStore/EditorStoreTestSupport.hpp"

#include "DrawModel/Element/Edits/CommonEdits.hpp"
#include "DrawModel/Element/Factory/ElementFactory.hpp"
#include "DrawModel/Element/Payloads/LinearElement.hpp"
#include "DrawModel/Element/Payloads/TextElement.hpp"
#include "DrawModel/Element/Records/ElementBinding.hpp"
#include "DrawModel/Scene/DocumentSettings.hpp"
#include "DrawModel/Values/FixedProviders.hpp"
#include "tests/Common/ElementRecords.hpp"

#include <stdexcept>
#include <variant>

namespace vantiro {

namespace StoreTest {

namespace {

// Seed, version, nonce and time are fixed, so two elements built with the same arguments carry the
// same metadata.
ElementCommon common(const std::string& identifier, ElementGeometry geometry) {
    return TestElements::common(
        id(identifier), {.geometry = geometry, .seed = 7, .version = 1, .versionNonce = 0, .updated = 0});
}

// An absent target gives no binding, which lets arrow pass its two optional targets straight
// through.
std::optional<ElementBinding> centreBinding(const std::optional<std::string>& target) {
    if (!target)
        return std::nullopt;
    return ElementBinding{id(*target),           std::nullopt, std::nullopt,
                          Point::make(0.5, 0.5), std::nullopt, JSONObject()};
}

std::string revisionText(StoreRevision revision) {
    return std::to_string(revision.rawValue);
}

// Prints a dash when that side of the history has no entry.
std::string summaryText(const std::optional<HistoryEntrySummary>& summary) {
    return summary ? std::to_string(summary->id.rawValue) : "-";
}

// Linear points are stored relative to the frame's origin, so the origin is added back: origin
// (10, 20) and stored point (20, 30) give (30, 50). The element must be linear, and its angle is
// not applied, which suits the unturned arrows built here. An index past the last point throws.
Point endpoint(const Element& arrow, std::size_t index) {
    const LinearElement* linear = arrow.kind().asLinear();
    const Point origin = arrow.common().geometry.frame.origin();
    const Point local = linear->points().at(index);
    return *Point::make(origin.x.value() + local.x.value(), origin.y.value() + local.y.value());
}

} // namespace

// The text must be one that fromRawValue accepts, as the result is dereferenced unchecked.
ElementID id(const std::string& raw) {
    return *ElementID::fromRawValue(raw);
}

std::unordered_set<ElementID> ids(std::initializer_list<const char*> raws) {
    std::unordered_set<ElementID> set;
    for (const char* raw : raws)
        set.insert(id(raw));
    return set;
}

ElementProviders providers() {
    // The prefix tells generated IDs from those a test spells out, and the clock's 5000 differs
    // from the updated value of 0 that common sets.
    return ElementProviders{FixedProviders::countingIDs("new-"), FixedProviders::fixedClock(5000),
                            FixedProviders::counting(1)};
}

// Width and height may be negative, because Rect::make turns them round: x 10 with width -4 gives
// a frame from 6 to 10.
Element rectangle(const std::string& identifier, double x, double y, double width, double height) {
    // A named kind: moving the temporary draws a false maybe-uninitialized warning from GCC 12.
    static const ElementKind kind = ElementKind::rectangle();
    return Element(common(identifier, ElementGeometry{*Rect::make(x, y, width, height), Angle::zero()}), kind,
                   JSONObject());
}

// Takes absolute end points and splits them into a frame and relative points. Both parts must come
// from the same normalisation, or endpoint would no longer give back the positions passed in. Only
// the arrow's side of a binding is written; use naming to list the arrow on its target as well.
Element arrow(const std::string& identifier, double x1, double y1, double x2, double y2,
              const std::optional<std::string>& startTarget, const std::optional<std::string>& endTarget) {
    const std::vector<Point> points{*Point::make(x1, y1), *Point::make(x2, y2)};
    const NormalizedLinearGeometry geometry =
        *ElementFactory::normalizeLinearGeometry(points, std::nullopt, Angle::zero());
    LinearElement payload = *LinearElement::make(
        LinearElementType::arrow, geometry.relativePoints, std::nullopt, Arrowhead(Arrowhead::Kind::arrow),
        centreBinding(startTarget), centreBinding(endTarget), std::nullopt, JSONObject());
    return Element(common(identifier, geometry.geometry), ElementKind::linear(std::move(payload)),
                   JSONObject());
}

Element polylineArrow(const std::string& identifier, const std::vector<Point>& points) {
    const NormalizedLinearGeometry geometry =
        *ElementFactory::normalizeLinearGeometry(points, std::nullopt, Angle::zero());
    LinearElement payload = *LinearElement::make(LinearElementType::arrow, geometry.relativePoints,
                                                 std::nullopt, Arrowhead(Arrowhead::Kind::arrow),
                                                 std::nullopt, std::nullopt, std::nullopt, JSONObject());
    return Element(common(identifier, geometry.geometry), ElementKind::linear(std::move(payload)),
                   JSONObject());
}

// Sets the container on the text only. The container learns of its label through naming.
Element label(const std::string& identifier, const std::string& container, double x, double y, double width,
              double height) {
    TextElement payload =
        *TextElement::make("Label", "Label", *Scalar::make(20), OpenInteger{5},
                           TextAlign(TextAlign::Kind::center), VerticalAlign(VerticalAlign::Kind::middle),
                           *Scalar::make(1.25), id(container), *Scalar::make(18), false, JSONObject());
    return Element(common(identifier, ElementGeometry{*Rect::make(x, y, width, height), Angle::zero()}),
                   ElementKind::text(std::move(payload)), JSONObject());
}

// Appends to the entries already there and starts a new list when there is none. Repeated entries
// are kept, and the version stays as it was, so this sets up a state rather than imitating an
// edit.
Element naming(const Element& element, const std::vector<std::pair<std::string, std::string>>& entries) {
    ElementCommon changed = element.common();
    std::vector<BoundElement> bound =
        changed.relationships.boundElements.value_or(std::vector<BoundElement>{});
    for (const auto& [identifier, type] : entries)
        bound.push_back(BoundElement{id(identifier), OpenString{type}, JSONObject()});
    changed.relationships.boundElements = std::move(bound);
    return element.withCommon(std::move(changed));
}

// Runs the real translation edit with the given providers, unlike reframed, which only replaces
// the frame.
Element moved(const Element& element, double dx, double dy, const ElementProviders& providers) {
    return *ElementEdits::translated(element, *Vector::make(dx, dy), providers);
}

Element withVersion(const Element& element, std::int64_t version) {
    ElementCommon changed = element.common();
    changed.version = version;
    return element.withCommon(std::move(changed));
}

Element withKey(const Element& element, const std::string& key) {
    ElementCommon changed = element.common();
    // A dash stands for no key at all.
    changed.index = key == "-" ? std::nullopt : FractionalIndex::make(key);
    return element.withCommon(std::move(changed));
}

// Keeps the size and moves the origin. Since linear points are relative to that origin, an arrow
// moves as a whole.
Element reframed(const Element& element, double x, double y) {
    ElementCommon changed = element.common();
    const Rect frame = changed.geometry.frame;
    changed.geometry.frame = *Rect::make(x, y, frame.width().value(), frame.height().value());
    return element.withCommon(std::move(changed));
}

Scene sceneOf(const std::vector<Element>& elements) {
    Scene scene(DocumentSettings::defaults());
    const ElementProviders setup = providers();
    // Insertion follows the order of the vector. A refusal throws at once, because a scene lacking
    // an element would make later checks fail for a misleading reason.
    for (const Element& element : elements)
        if (!scene.insert(element, std::nullopt, setup))
            throw std::logic_error("test scene refused an element");
    // Hands back a scene rebuilt from the snapshot, not the one the inserts ran on.
    return *Scene::fromSnapshot(scene.snapshot());
}

// Pairs the element with its zero-based position in the snapshot. A missing element throws here,
// whereas findState returns nothing, so use that one to check for absence.
ElementState stateOf(const EditorStore& store, const std::string& identifier) {
    const SceneSnapshot& snapshot = store.snapshot();
    for (std::size_t i = 0; i < snapshot.elements.size(); ++i)
        if (snapshot.elements[i].id() == id(identifier))
            return ElementState{snapshot.elements[i], static_cast<std::int64_t>(i)};
    throw std::logic_error("no element " + identifier);
}

std::optional<ElementState> findState(const std::vector<ElementState>& states,
                                      const std::string& identifier) {
    for (const ElementState& state : states)
        if (state.element.id() == id(identifier))
            return state;
    return std::nullopt;
}

// Joins the IDs with single spaces and no trailing one, such as "a b c"; an empty list gives an
// empty string.
std::string order(const std::vector<ElementState>& states) {
    std::string text;
    for (const ElementState& state : states)
        text += (text.empty() ? "" : " ") + state.element.id().rawValue();
    return text;
}

std::string order(const SceneSnapshot& snapshot) {
    std::string text;
    for (const Element& element : snapshot.elements)
        text += (text.empty() ? "" : " ") + element.id().rawValue();
    return text;
}

Point startPoint(const Element& arrow) {
    return endpoint(arrow, 0);
}
// Reads index 1, which is the end of a two-point arrow. On a polyline with three points that is
// the middle one.
Point endPoint(const Element& arrow) {
    return endpoint(arrow, 1);
}

// Turns an event into one line of text, so a test can compare a whole sequence of events as
// strings. An undo might read "history undone 3 Move undo 2 redo 3 affected 1 pruned 0". Changing
// the wording or spacing breaks the tests that compare it.
std::string describe(const EditorStoreEvent& event) {
    return std::visit(
        [](const auto& payload) -> std::string {
            using Payload = std::decay_t<decltype(payload)>;
            // The choice is made at compile time because each branch reads members that the other
            // payload types need not have. The last branch catches every remaining type, so a new
            // event would print as "reset" until it gets its own branch.
            if constexpr (std::is_same_v<Payload, EditorStoreEvent::CommittedSceneChanged>)
                return "committed " + revisionText(payload.revision);
            else if constexpr (std::is_same_v<Payload, EditorStoreEvent::GesturePreviewChanged>)
                return "preview " + revisionText(payload.revision);
            else if constexpr (std::is_same_v<Payload, EditorStoreEvent::DurableDocumentChanged>)
                return "durable " + revisionText(payload.revision) + " " + payload.label;
            else if constexpr (std::is_same_v<Payload, EditorStoreEvent::HistoryChanged>) {
                const HistoryChange& change = payload.change;
                // Any kind other than committed or undone prints as redone.
                const char* reason = change.reason.kind == HistoryChangeReason::Kind::committed ? "committed"
                                     : change.reason.kind == HistoryChangeReason::Kind::undone  ? "undone"
                                                                                                : "redone";
                return std::string("history ") + reason + " " +
                       std::to_string(change.reason.entry.id.rawValue) + " " + change.reason.entry.label +
                       " undo " + summaryText(change.state.undo) + " redo " + summaryText(change.state.redo) +
                       " affected " + std::to_string(change.state.affectedElementCount) + " pruned " +
                       std::to_string(change.prunedUndoCount);
            } else
                return "reset";
        },
        event.value);
}

// The lambda copies the lines pointer rather than capturing this, so the callback does not refer
// to the EventLog object itself. Attaching one log to two stores mixes their events in a single
// list, in order of arrival.
EditorStoreObserverID EventLog::attach(EditorStore& store) const {
    return store.addObserver(
        [lines = lines](const EditorStoreEvent& event) { lines->push_back(describe(event)); });
}

} // namespace StoreTest

} // namespace vantiro
