/*
 * Carries out one randomly drawn step against the store, either as operations on an open
 * transaction or as a planned live gesture. A transactional step reads the working scene, picks
 * its targets and edits them, counting edits in a version expectation that is compared with the
 * scene once the operation succeeds. A gesture step touches nothing itself: it returns a plan
 * whose state function computes the scene for a step number. Broken rules are appended to the
 * violations, while a refusal by the store is returned as an error. Finding nothing suitable to
 * act on counts as success.
 */
#include "StoreSteps.hpp"

#include "ErrorText.hpp"
#include "Extremes.hpp"
#include "PasteChecks.hpp"
#include "RandomEdits.hpp"
#include "SceneGenerator.hpp"
#include "StoredForm.hpp"

#include "DrawModel/Element/Edits/CommonEdits.hpp"
#include "DrawModel/Element/Edits/LinearEdits.hpp"
#include "DrawModel/Element/Factory/ElementFactory.hpp"
#include "DrawModel/Relationships/Groups/GroupMembership.hpp"
#include "DrawModel/Relationships/Transfer/SceneTransferPlanner.hpp"
#include "DrawPersistence/Clipboard/ExcalidrawClipboardCodec.hpp"

namespace vantiro {

namespace Conformance::StoreSteps {

namespace {

using Outcome = std::expected<void, SceneTransactionError>;

// Elements held as raw JSON answer asUnsupported with a non-null pointer; the other kinds answer
// null.
bool supported(const Element& element) {
    return element.kind().asUnsupported() == nullptr;
}

// Now and then an element held as raw JSON, which refuses most edits; otherwise a supported one.
std::optional<Element> pickForEdit(Random& random, const SceneSnapshot& snapshot) {
    // The draw is made once per call, outside the filter, so one call in twelve opens the choice
    // to the whole scene. Raw elements then compete with supported ones on equal terms, which
    // makes picking one rarer than one in twelve.
    const bool any = random.chance(1, 12);
    const auto candidates =
        RandomEdits::positions(snapshot, [&](const Element& element) { return any || supported(element); });
    // An empty result tells the caller to skip the step, for instance when the scene has no
    // elements.
    if (candidates.empty())
        return std::nullopt;
    return snapshot.elements[random.pick(candidates)];
}

// Asks for between one and `most` elements with no filter, so deleted elements and raw JSON ones
// can be part of the selection. An empty scene gives an empty set.
std::unordered_set<ElementID> pickIDs(Random& random, const SceneSnapshot& snapshot, std::size_t most) {
    const auto all = RandomEdits::positions(snapshot, [](const Element&) { return true; });
    std::unordered_set<ElementID> ids;
    for (std::size_t k : RandomEdits::choose(
             random, all, static_cast<std::size_t>(random.between(1, static_cast<std::int64_t>(most)))))
        ids.insert(snapshot.elements[k].id());
    return ids;
}

// Changes the binding at one end of a random live arrow, then brings the back-references of the
// old and new targets into line, so that the link stays two-sided. Each updateElement call is
// preceded by one count in the expectation; an edit added here without its count would show up as
// a version violation.
Outcome rebind(bool binding, Random& random, SceneTransaction& transaction, VersionExpectation& expectation) {
    const SceneSnapshot snapshot = transaction.working().snapshot();
    const LinkOracle oracle(snapshot);
    const auto arrows =
        RandomEdits::positions(snapshot, [](const Element& e) { return LinkOracle::isLiveArrow(e); });
    const auto targets =
        RandomEdits::positions(snapshot, [&](const Element& e) { return oracle.isBindableTarget(e); });
    // Unbinding needs an arrow but no target, so a lack of targets ends the step only when
    // binding.
    if (arrows.empty() || (binding && targets.empty()))
        return {};
    const Element arrow = snapshot.elements[random.pick(arrows)];
    const LinearElement& linear = *arrow.kind().asLinear();
    const bool start = random.chance(1, 2);
    const auto current = start ? linear.startBinding() : linear.endBinding();
    const auto other = start ? linear.endBinding() : linear.startBinding();
    // Stays empty when unbinding, and an empty binding is what clears the chosen end below.
    std::optional<ElementBinding> next;
    if (binding)
        next = RandomEdits::binding(random, snapshot.elements[random.pick(targets)].id());
    // Counted even if the chosen end was already unbound, because the update below is made
    // regardless.
    ++expectation.edits[arrow.id()];
    // The end that was not chosen is passed back with the binding it already has, since both ends
    // are replaced together.
    if (auto replaced = transaction.updateElement(arrow.id(),
                                                  [&](const Element& e, const ElementProviders& p) {
                                                      const LinearElement& l = *e.kind().asLinear();
                                                      return ElementEdits::replacingBindings(
                                                          e, start ? next : l.startBinding(),
                                                          start ? l.endBinding() : next, p);
                                                  });
        !replaced)
        return replaced;
    // Adds or removes this arrow's entry in the bound elements of one target. If the target is
    // missing, or already in the wanted state, it returns before counting, so the expectation
    // holds only edits that are really requested.
    auto namer = [&](const ElementID& id, bool add) -> Outcome {
        const auto element = transaction.working().element(id);
        if (!element || LinkOracle::namesArrow(*element, arrow.id()) == add)
            return {};
        ++expectation.edits[id];
        return transaction.updateElement(id, [&](const Element& e, const ElementProviders& p) {
            ElementRelationships relationships = e.common().relationships;
            auto list = relationships.boundElements.value_or(std::vector<BoundElement>{});
            // Earlier entries for this arrow go first in both cases, so adding cannot leave two of
            // them. Entries with another identifier or another type are kept.
            std::erase_if(list, [&](const BoundElement& entry) {
                return entry.id == arrow.id() && entry.type.rawValue == "arrow";
            });
            if (add)
                list.push_back(BoundElement{arrow.id(), OpenString{"arrow"}, JSONObject()});
            // Removing the last entry leaves an empty list, not an absent one.
            relationships.boundElements = list;
            return ElementEdits::replacingRelationships(e, relationships, p);
        });
    };
    // The old target loses its entry only if neither end points at it any more. With both ends on
    // A, unbinding the start must leave A's entry, because the end still relies on it; rebinding
    // the start from A to A must leave it too.
    if (current && !(other && other->elementID == current->elementID) &&
        !(next && next->elementID == current->elementID))
        if (auto done = namer(current->elementID, false); !done)
            return done;
    if (next)
        return namer(next->elementID, true);
    return {};
}

// A copied fragment travels as an Excalidraw clipboard payload, as copy and paste between documents do:
// what comes back must be the elements in their stored form, and need no repair.
std::optional<SceneTransferFragment> throughClipboard(const SceneTransferFragment& fragment,
                                                      const ElementProviders& providers, Violations& out) {
    const ExcalidrawClipboardCodec codec{ExcalidrawRestoreLimits::defaults()};
    auto bytes = codec.encode(fragment);
    // Elements that cannot be written exactly must make the encoder fail, so here a successful
    // encode is the violation. Either way there is no payload worth pasting, and the caller ends
    // its step.
    if (!Extremes::writable(fragment.elements())) {
        if (bytes)
            out.push_back(
                {"clipboard codec", "elements holding an integer no file can hold exactly were copied"});
        return std::nullopt;
    }
    if (!bytes) {
        out.push_back({"clipboard codec", "copying failed: " + errorText(bytes.error())});
        return std::nullopt;
    }
    auto decoded = codec.decode(*bytes, providers);
    // Such a line can be copied but not pasted: encoding has succeeded by now, and decoding has to
    // fail with exactly the deleted-member reason. Both a successful decode and a different error
    // are reported.
    if (Extremes::countBeyondLinearExtent(fragment.elements()) > 0) {
        if (decoded || !(decoded.error() == ClipboardDecodeFailureReason::deletedMember()))
            out.push_back({"clipboard codec", "a copied line beyond the linear extent a file holds was not "
                                              "refused as a deleted member on paste"});
        return std::nullopt;
    }
    if (!decoded) {
        out.push_back({"clipboard codec", "a copied payload does not paste: " + errorText(decoded.error())});
        return std::nullopt;
    }
    // A repair is recorded without stopping, so the comparisons below still run and can show what
    // it changed.
    if (!decoded->diagnostics.empty())
        out.push_back({"clipboard codec", "pasting a copied payload needed " +
                                              std::to_string(decoded->diagnostics.size()) + " repair(s)"});
    // The comparison works on scenes, so both element lists are wrapped in otherwise default
    // snapshots, leaving the elements as the only possible difference.
    SceneSnapshot copied;
    copied.elements = ElementList(fragment.elements());
    SceneSnapshot pasted;
    pasted.elements = ElementList(decoded->fragment.elements());
    if (const std::string difference = StoredForm::roundTripDifference(copied, pasted); !difference.empty())
        out.push_back({"clipboard codec", "copy and paste changed the elements: " + difference});
    // Only the files the elements reference travel, unchanged.
    JSONObject referenced;
    // A referenced identifier with no file in the fragment is skipped, as nothing could have
    // travelled for it. A file that no element references must be absent after the paste, so
    // comparing with the whole of fragment.files() would be wrong.
    for (const std::string& key : ExcalidrawClipboardCodec::referencedFileIDs(fragment.elements()))
        if (const JSONValue* file = fragment.files()[key])
            referenced.setValue(*file, key);
    if (!(decoded->fragment.files() == referenced))
        out.push_back({"clipboard codec", "copy and paste changed the referenced files"});
    // Differences have been reported but do not stop the step: the caller pastes what was decoded.
    return decoded->fragment;
}

// Copies a few live elements and inserts the copies into the same scene. It takes no version
// expectation because it edits no existing element, only inserts. A fragment or plan that is
// refused ends the step as a success with nothing inserted.
Outcome paste(Random& random, SceneTransaction& transaction, Violations& out) {
    const SceneSnapshot snapshot = transaction.working().snapshot();
    const LinkOracle oracle(snapshot);
    // An element in a one-sided link would pass the link on to its copy under new identifiers.
    const std::set<ElementID> broken = oracle.oneSidedParticipants();
    const auto live = RandomEdits::positions(
        snapshot, [&](const Element& e) { return !e.common().isDeleted && !broken.contains(e.id()); });
    std::vector<Element> elements;
    for (std::size_t k : RandomEdits::choose(random, live, static_cast<std::size_t>(random.between(1, 5))))
        elements.push_back(snapshot.elements[k]);
    JSONObject files;
    if (random.chance(1, 3))
        files.setValue(randomJSON(random, 2), "file-" + std::to_string(random.below(5)));
    auto fragment = SceneTransferFragment::make(elements, files);
    if (!fragment)
        return {};
    // Half the pastes go through the clipboard format and the rest use the fragment directly, so
    // the planner is exercised with both.
    if (random.chance(1, 2)) {
        auto pasted = throughClipboard(*fragment, transaction.providers(), out);
        if (!pasted)
            return {};
        // From here on the decoded fragment replaces the original, so the plan and its checks work
        // on what came out of the payload, including its reduced set of files.
        fragment = *pasted;
    }
    const Vector translation = *Vector::make(random.coordinate(50), random.coordinate(50));
    auto plan = SceneTransferPlanner::plan(*fragment, snapshot, translation, transaction.providers());
    if (!plan)
        return {};
    // Checked before the first insertion, against the same snapshot the plan was made from. Once
    // inserts begin, the working scene no longer matches that snapshot.
    PasteChecks::copies(*fragment, plan->elements, snapshot, translation, out);
    // Elements and positions are parallel lists: position k belongs to element k, and the inserts
    // follow the order of the plan.
    for (std::size_t k = 0; k < plan->elements.size(); ++k)
        if (auto inserted = transaction.insert(plan->elements[k], plan->positions[k]); !inserted)
            return inserted;
    for (const auto& [key, value] : plan->assetInsertions())
        if (auto inserted = transaction.insertFile(value, key); !inserted)
            return inserted;
    return {};
}

} // namespace

// The kinds a compound step draws its operations from. Compound itself is left out, so compounds
// do not nest, and so are gestures, which editOnce does not handle. A kind added here also needs a
// case in editOnce, or it falls to the default and silently does nothing.
const std::vector<StepKind>& editKinds() {
    static const std::vector<StepKind> kinds{
        StepKind::insertElement, StepKind::editStyle,      StepKind::translate,
        StepKind::rotate,        StepKind::deleteElements, StepKind::undeleteElements,
        StepKind::bringForward,  StepKind::sendBackward,   StepKind::bringToFront,
        StepKind::sendToBack,    StepKind::updateSettings, StepKind::insertFile,
        StepKind::bindArrow,     StepKind::unbindArrow,    StepKind::group,
        StepKind::ungroup,       StepKind::lock,           StepKind::setLinkAndData,
        StepKind::editText,      StepKind::resize,         StepKind::paste,
    };
    return kinds;
}

namespace {

// Performs one operation of the given kind. Cases that edit elements one by one raise the
// expectation themselves; reordering, settings, files, grouping and paste leave it untouched.
std::expected<void, SceneTransactionError> editOnce(StepKind kind, Random& random,
                                                    SceneTransaction& transaction,
                                                    VersionExpectation& expectation, Violations& out) {
    const SceneSnapshot snapshot = transaction.working().snapshot();
    switch (kind) {
    case StepKind::insertElement: {
        const Element element =
            RandomEdits::newElement(random, transaction.providers(), RandomEdits::near(snapshot));
        // Left empty, the position is for the transaction to decide. Otherwise the upper bound is
        // the element count itself, which stands for the place after the last element.
        std::optional<std::int64_t> position;
        if (random.chance(1, 2))
            position = random.between(0, static_cast<std::int64_t>(snapshot.elements.size()));
        return transaction.insert(element, position);
    }
    case StepKind::editStyle:
    case StepKind::translate:
    case StepKind::rotate:
    case StepKind::lock:
    case StepKind::setLinkAndData:
    case StepKind::editText:
    case StepKind::resize: {
        // Text edits go to texts, mostly labels, now and then to another kind (which refuses them).
        std::optional<Element> element;
        // Nine text edits in ten look for a text element, and if the scene has none the step does
        // nothing instead of falling back to another kind. The tenth goes through pickForEdit and
        // may land on anything.
        if (kind == StepKind::editText && !random.chance(1, 10)) {
            const auto texts = RandomEdits::positions(
                snapshot, [](const Element& e) { return e.kind().asText() != nullptr; });
            if (!texts.empty())
                element = snapshot.elements[random.pick(texts)];
        } else {
            element = pickForEdit(random, snapshot);
        }
        if (!element)
            return {};
        // Counted before the outcome is known. If the edit is refused, the error makes the caller
        // skip the version check, so the surplus count does no harm.
        ++expectation.edits[element->id()];
        return transaction.updateElement(element->id(), [&](const Element& e, const ElementProviders& p) {
            // Resize is handled by the default branch, so a kind added to the outer case list
            // without a branch here would be resized.
            switch (kind) {
            case StepKind::editStyle:
                return RandomEdits::restyle(random, e, p);
            case StepKind::translate:
                return RandomEdits::translate(random, e, p);
            case StepKind::rotate:
                return RandomEdits::rotate(random, e, p);
            case StepKind::lock:
                return RandomEdits::relocked(e, p);
            case StepKind::setLinkAndData:
                return RandomEdits::relinked(random, e, p);
            case StepKind::editText:
                return RandomEdits::retexted(random, e, p);
            default:
                return RandomEdits::resized(random, e, p);
            }
        });
    }
    case StepKind::deleteElements:
    case StepKind::undeleteElements: {
        const bool deleting = kind == StepKind::deleteElements;
        // Raw JSON elements are left out. When undeleting, each live element also has one chance
        // in eight of being a candidate, so undelete is tried on elements that were not deleted.
        const auto candidates = RandomEdits::positions(snapshot, [&](const Element& e) {
            return supported(e) &&
                   (deleting ? !e.common().isDeleted : e.common().isDeleted || random.chance(1, 8));
        });
        // The first refusal ends the loop, with the earlier deletions or restorations already made
        // in the transaction's working scene.
        for (std::size_t k :
             RandomEdits::choose(random, candidates, static_cast<std::size_t>(random.between(1, 3)))) {
            const ElementID id = snapshot.elements[k].id();
            ++expectation.edits[id];
            if (auto done = deleting ? transaction.deleteElement(id) : transaction.undeleteElement(id); !done)
                return done;
        }
        return {};
    }
    case StepKind::bringForward:
        return transaction.bringForward(pickIDs(random, snapshot, 3));
    case StepKind::sendBackward:
        return transaction.sendBackward(pickIDs(random, snapshot, 3));
    case StepKind::bringToFront:
        return transaction.bringToFront(pickIDs(random, snapshot, 3));
    case StepKind::sendToBack:
        return transaction.sendToBack(pickIDs(random, snapshot, 3));
    case StepKind::updateSettings: {
        // Starting from the current settings keeps whatever is not redrawn. The three changes are
        // drawn independently, so one time in six (1/2 × 1/2 × 2/3) the settings are written back
        // unchanged.
        DocumentSettings settings = snapshot.settings;
        if (random.chance(1, 2))
            settings.viewBackgroundColor = ColorString{random.chance(1, 2) ? "#ffffff" : "#1e1e1e"};
        // One grid change in three removes the grid size altogether; the others draw a whole
        // number, with zero as the lower bound.
        if (random.chance(1, 2))
            settings.gridSize =
                random.chance(1, 3) ? std::nullopt : Scalar::make(static_cast<double>(random.between(0, 40)));
        if (random.chance(1, 3))
            settings.extraProperties.setValue(randomJSON(random, 2), "x-keep-settings");
        return transaction.updateSettings(settings);
    }
    case StepKind::insertFile:
        // The name comes from the same pool of five that paste uses, so keys repeat and an
        // insertion can meet a file already stored under its name.
        return transaction.insertFile(randomJSON(random, 2), "file-" + std::to_string(random.below(5)));
    case StepKind::bindArrow:
    case StepKind::unbindArrow:
        return rebind(kind == StepKind::bindArrow, random, transaction, expectation);
    case StepKind::group:
    case StepKind::ungroup: {
        auto selection = pickIDs(random, snapshot, 5);
        // Ungrouping acts on a group the selection shares: mostly select the members of one group.
        const auto grouped = RandomEdits::positions(
            snapshot, [](const Element& e) { return !e.common().relationships.groupIDs.empty(); });
        if (kind == StepKind::ungroup && !grouped.empty() && random.chance(3, 4)) {
            // Any group of the chosen element may be taken, not just its innermost or outermost
            // one.
            const auto& groups = snapshot.elements[random.pick(grouped)].common().relationships.groupIDs;
            const GroupID group = groups[random.index(groups.size())];
            selection.clear();
            // Each member is left out one time in six, so partial selections occur too. For a
            // group of two, both members are selected in 25 cases out of 36, and neither in 1 out
            // of 36.
            for (const Element& element : snapshot.elements)
                if (std::ranges::find(element.common().relationships.groupIDs, group) !=
                        element.common().relationships.groupIDs.end() &&
                    !random.chance(1, 6))
                    selection.insert(element.id());
        }
        // The focused group is derived from the final selection, so this has to follow the
        // replacement above.
        const auto focused = random.chance(1, 3) ? GroupMembership::focusedGroup(selection, snapshot)
                                                 : std::optional<GroupID>();
        // Both calls return a value on success that the step has no use for; only the error is
        // passed on.
        auto result = kind == StepKind::group ? transaction.group(selection, focused)
                                              : transaction.ungroup(selection, focused);
        if (!result)
            return std::unexpected(result.error());
        return {};
    }
    case StepKind::paste:
        return paste(random, transaction, out);
    default:
        return {};
    }
}

// One operation on the transaction, with the versions it gives held to the edits it made.
std::expected<void, SceneTransactionError> checked(StepKind kind, Random& random,
                                                   SceneTransaction& transaction, Violations& out) {
    // Taken from the working scene, not the committed one, so inside a compound step each
    // operation is compared with the result of the one before it.
    const SceneSnapshot before = transaction.working().snapshot();
    VersionExpectation expectation;
    auto result = editOnce(kind, random, transaction, expectation, out);
    // After a refusal the expectation may count edits that never took effect, so versions are
    // compared only on success.
    if (result) {
        // Collected apart from `out` so that only these violations get the name of the operation,
        // which in a compound step tells which of several went wrong.
        Violations found;
        SceneChecks::versions(before, transaction.working().snapshot(), expectation, found);
        for (Violation& violation : found)
            out.push_back({violation.check, "in " + std::string(name(kind)) + ": " + violation.detail});
    }
    return result;
}

} // namespace

// Runs one step inside the caller's transaction. A compound step makes a few operations in a row
// in that same transaction and stops at the first refusal, returning its error; committing or
// abandoning what was done is left to the caller.
std::expected<void, SceneTransactionError> edit(StepKind kind, Random& random, SceneTransaction& transaction,
                                                Violations& out) {
    if (kind != StepKind::compound)
        return checked(kind, random, transaction, out);
    for (std::int64_t k = random.between(2, 4); k > 0; --k)
        if (auto done = checked(random.pick(editKinds()), random, transaction, out); !done)
            return done;
    return {};
}

// Builds the label, targets, expected edit counts and state function of one gesture. All
// randomness is drawn here and captured by value, so asking for the same step twice gives the same
// states. Step 0 is the starting state, and later steps are computed from the original elements,
// not from the previous step. If a gesture finds nothing to act on, the plan comes back without
// targets, and in some cases without a state function.
GesturePlan planGesture(StepKind kind, Random& random, const SceneSnapshot& snapshot,
                        const LinkOracle& oracle, const ElementProviders& providers) {
    GesturePlan plan;
    // The fallback of 0 is not reached by the rebind gesture, whose identifier comes from this
    // same snapshot.
    auto position = [&](const ElementID& id) -> std::int64_t {
        for (std::size_t k = 0; k < snapshot.elements.size(); ++k)
            if (snapshot.elements[k].id() == id)
                return static_cast<std::int64_t>(k);
        return 0;
    };
    const auto bindable =
        RandomEdits::positions(snapshot, [&](const Element& e) { return oracle.isBindableTarget(e); });
    auto centre = [&](std::size_t k) {
        const Rect& frame = snapshot.elements[k].common().geometry.frame;
        return *frame.center();
    };
    switch (kind) {
    case StepKind::gestureMove: {
        // Move a few live elements; deleted ones stay out, since the back-references of a deleted arrow
        // would be dropped by the reconciliation and come back one-sided on undelete.
        plan.label = "Move";
        const auto movable = RandomEdits::positions(
            snapshot, [](const Element& e) { return supported(e) && !e.common().isDeleted; });
        std::vector<std::pair<Element, std::int64_t>> moved;
        for (std::size_t k :
             RandomEdits::choose(random, movable, static_cast<std::size_t>(random.between(1, 3)))) {
            moved.emplace_back(snapshot.elements[k], static_cast<std::int64_t>(k));
            plan.targets.push_back(GestureTarget::existing(snapshot.elements[k].id()));
            // One edit is expected for the whole gesture, however many steps it shows, because
            // each state is a single translation of the committed element.
            plan.edits[snapshot.elements[k].id()] = 1;
        }
        const double dx = random.coordinate(30);
        const double dy = random.coordinate(30);
        // Offsets are measured from the start: with dx = 10, step 3 places an element 30 to the
        // right, not 10 + 20 + 30. An element whose translation is refused is shown where it was.
        plan.states = [moved, dx, dy, providers](int step) {
            std::vector<ElementState> states;
            for (const auto& [element, at] : moved) {
                auto translated =
                    ElementEdits::translated(element, *Vector::make(dx * step, dy * step), providers);
                states.push_back(ElementState{step == 0 || !translated ? element : *translated, at});
            }
            return states;
        };
        break;
    }
    case StepKind::gestureDrawArrow: {
        plan.label = "Add Arrow";
        ElementFactory::LinearContent content;
        // One time in three, or when nothing can be bound to, the arrow starts at a free point
        // near the scene; otherwise it starts at the centre of a bindable element.
        const Point start = bindable.empty() || random.chance(1, 3)
                                ? *Point::make(random.coordinate(400) + RandomEdits::near(snapshot).x.value(),
                                               random.coordinate(400) + RandomEdits::near(snapshot).y.value())
                                : centre(random.pick(bindable));
        const Point end =
            *Point::make(start.x.value() + random.coordinate(200), start.y.value() + random.coordinate(200));
        content.points = {start, end};
        content.endArrowhead = Arrowhead::fromRawString("arrow");
        // Bindings are drawn separately from the geometry, so the start may bind to a different
        // element from the one it was placed on, and both ends may bind to the same one.
        if (!bindable.empty() && random.chance(2, 3))
            content.startBinding =
                RandomEdits::binding(random, snapshot.elements[random.pick(bindable)].id());
        if (!bindable.empty() && random.chance(1, 2))
            content.endBinding = RandomEdits::binding(random, snapshot.elements[random.pick(bindable)].id());
        auto arrow = ElementFactory(providers).makeArrow(content, ElementFactoryOptions{});
        // If the factory refuses the content, the plan is returned with its label but no targets
        // and no state function.
        if (!arrow)
            return plan;
        plan.targets.push_back(GestureTarget::insertion(arrow->id()));
        const bool onTop = random.chance(2, 3);
        const std::int64_t at = onTop
                                    ? static_cast<std::int64_t>(snapshot.elements.size())
                                    : random.between(0, static_cast<std::int64_t>(snapshot.elements.size()));
        const double dx = random.coordinate(40);
        const double dy = random.coordinate(40);
        // The start stays fixed while the end moves away from its drawn place in proportion to the
        // step. If a move is refused, that step shows the arrow as first drawn.
        plan.states = [drawn = *arrow, start, end, at, dx, dy, providers](int step) {
            Element element = drawn;
            if (step > 0)
                if (auto moved = ElementEdits::movingEndpoints(
                        drawn, start, *Point::make(end.x.value() + dx * step, end.y.value() + dy * step),
                        providers))
                    element = *moved;
            return std::vector<ElementState>{ElementState{element, at}};
        };
        break;
    }
    case StepKind::gestureRebindArrow: {
        plan.label = "Move Endpoint";
        // Limited to arrows of two points, since the code below treats points 0 and 1 as the two
        // ends.
        const auto arrows = RandomEdits::positions(snapshot, [](const Element& e) {
            return LinkOracle::isLiveArrow(e) && e.kind().asLinear()->points().size() == 2;
        });
        if (arrows.empty())
            return plan;
        const Element arrow = snapshot.elements[random.pick(arrows)];
        const std::int64_t at = position(arrow.id());
        const bool atStart = random.chance(1, 2);
        // Stays empty when the end is dropped at a free point, which happens at least one time in
        // four; the gesture then unbinds that end.
        std::optional<ElementBinding> binding;
        const Point around = RandomEdits::near(snapshot);
        const double toX = random.coordinate(400);
        const double toY = random.coordinate(400);
        Point to = *Point::make(toX + around.x.value(), toY + around.y.value());
        if (!bindable.empty() && random.chance(3, 4)) {
            const std::size_t target = random.pick(bindable);
            binding = RandomEdits::binding(random, snapshot.elements[target].id());
            to = centre(target);
        }
        plan.targets.push_back(GestureTarget::existing(arrow.id()));
        // Two edits, because each state after step 0 is built by replacing the bindings and then
        // moving the endpoints. If that construction changes, this count must change with it.
        plan.edits[arrow.id()] = 2;
        const Rect frame = arrow.common().geometry.frame;
        const auto& points = arrow.kind().asLinear()->points();
        // Points are stored relative to the top-left corner of the frame, while movingEndpoints is
        // given scene coordinates. With the frame starting at x = 100, a point at x = 40 becomes
        // 140.
        const Point first = *Point::make(frame.minX().value() + points[0].x.value(),
                                         frame.minY().value() + points[0].y.value());
        const Point last = *Point::make(frame.minX().value() + points[1].x.value(),
                                        frame.minY().value() + points[1].y.value());
        const double dx = random.coordinate(20);
        const double dy = random.coordinate(20);
        plan.states = [arrow, at, atStart, binding, to, first, last, dx, dy, providers](int step) {
            // Returning early gives the committed arrow as the starting state and also keeps the
            // division by `step` below away from zero.
            if (step == 0)
                return std::vector<ElementState>{ElementState{arrow, at}};
            const LinearElement& linear = *arrow.kind().asLinear();
            Element element = arrow;
            if (auto rebound =
                    ElementEdits::replacingBindings(arrow, atStart ? binding : linear.startBinding(),
                                                    atStart ? linear.endBinding() : binding, providers))
                element = *rebound;
            // The offset shrinks as the step grows, so the end closes in on its destination: with
            // dx = 12, steps 1, 2 and 3 are 12, 6 and 4 away from it.
            const Point moved = *Point::make(to.x.value() + dx / step, to.y.value() + dy / step);
            // The end that is not being dragged is passed at its original scene position, so it
            // stays in place.
            if (auto placed = ElementEdits::movingEndpoints(element, atStart ? moved : first,
                                                            atStart ? last : moved, providers))
                element = *placed;
            return std::vector<ElementState>{ElementState{element, at}};
        };
        break;
    }
    case StepKind::gestureDrawElement: {
        // A shape, line, text or stroke drawn and dragged about before release, mostly on top.
        const Element drawn = RandomEdits::newElement(random, providers, RandomEdits::near(snapshot));
        // Lines and texts also get the shape label; only freehand strokes have their own.
        plan.label = drawn.kind().asFreeDraw() != nullptr ? "Add Stroke" : "Add Shape";
        plan.targets.push_back(GestureTarget::insertion(drawn.id()));
        const std::int64_t at = random.chance(2, 3)
                                    ? static_cast<std::int64_t>(snapshot.elements.size())
                                    : random.between(0, static_cast<std::int64_t>(snapshot.elements.size()));
        const double dx = random.coordinate(40);
        const double dy = random.coordinate(40);
        // The element is always translated from where it was first drawn, and a refused
        // translation shows it there.
        plan.states = [drawn, at, dx, dy, providers](int step) {
            auto moved = ElementEdits::translated(drawn, *Vector::make(dx * step, dy * step), providers);
            return std::vector<ElementState>{ElementState{step == 0 || !moved ? drawn : *moved, at}};
        };
        break;
    }
    case StepKind::gestureRestyle: {
        // The opacity slider dragged over a selection: every state is the committed element with the
        // slider's value, which no element holds yet.
        plan.label = "Opacity";
        const auto styled = RandomEdits::positions(
            snapshot, [](const Element& e) { return supported(e) && !e.common().isDeleted; });
        std::vector<std::pair<Element, std::int64_t>> targets;
        for (std::size_t k :
             RandomEdits::choose(random, styled, static_cast<std::size_t>(random.between(1, 4)))) {
            targets.emplace_back(snapshot.elements[k], static_cast<std::int64_t>(k));
            plan.targets.push_back(GestureTarget::existing(snapshot.elements[k].id()));
            plan.edits[snapshot.elements[k].id()] = 1;
        }
        // The eighth keeps the value off whole numbers: steps add multiples of 7.25, so the
        // fraction is .125, .375, .625 or .875. From a base of 60.125, step 5 gives 96.375. The
        // Opacity result is dereferenced unchecked, so the range of the base and the number of
        // steps must together stay within what Opacity accepts.
        const double base = static_cast<double>(random.between(0, 60)) + 0.125;
        plan.states = [targets, base, providers](int step) {
            std::vector<ElementState> states;
            for (const auto& [element, at] : targets) {
                const ElementStyle& was = element.common().style;
                // The style is rebuilt from the committed one with every argument but the opacity
                // carried over, so a style field added later has to be passed here too.
                const auto style =
                    ElementStyle::make(was.strokeColor(), was.backgroundColor(), was.fillStyle(),
                                       was.strokeWidth(), was.strokeStyle(), was.roughness(), was.roundness(),
                                       *Opacity::make(*Scalar::make(base + 7.25 * step)));
                // If the style cannot be built, the element itself stands in as the result, and
                // that step shows it unchanged.
                auto restyled = style ? ElementEdits::replacingStyle(element, *style, providers)
                                      : std::expected<Element, ElementMutationError>(element);
                states.push_back(ElementState{step == 0 || !restyled ? element : *restyled, at});
            }
            return states;
        };
        break;
    }
    default:
        break;
    }
    return plan;
}

// Tells a refusal the run provokes on purpose from a real failure. Raw JSON elements may refuse at
// any time, but a version overflow is accepted only if the committed scene holds a version near
// the largest; in an ordinary scene it counts as a failure. Errors that are not element mutation
// errors are never expected.
bool isExpectedGestureFailure(const GestureOperationError& error, const SceneSnapshot& committed) {
    const auto* element = error.getIf<ElementMutationError>();
    return element != nullptr &&
           (*element == ElementMutationError::unsupportedElement ||
            (*element == ElementMutationError::versionOverflow && Extremes::nearLargestVersion(committed)));
}

} // namespace Conformance::StoreSteps

} // namespace vantiro
