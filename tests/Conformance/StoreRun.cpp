/*
 * Runs a generated program against a real editor store and compares the store after every step
 * with a mirror kept here. The starting document is generated, written, loaded and put in a store
 * whose observer collects the events sent. Each step then edits, gestures, replays history or
 * saves and loads, while the mirror moves its own revisions and its undo and redo stacks as the
 * store should. Link and repair oracles check the resulting scene. The first violation ends the
 * run, and step methods must clear the collected events before they act, because the expected list
 * is compared whole.
 */
#include "StoreRun.hpp"

#include "ConformanceRandom.hpp"
#include "DocumentFiles.hpp"
#include "ErrorText.hpp"
#include "Extremes.hpp"
#include "LinkOracle.hpp"
#include "LoadedForm.hpp"
#include "RepairOracle.hpp"
#include "SceneGenerator.hpp"
#include "StoreSteps.hpp"
#include "StoredForm.hpp"

#include "DrawModel/EditorStore/Store/EditorStore.hpp"
#include "DrawModel/Values/FixedProviders.hpp"

#include <algorithm>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace vantiro {

namespace Conformance {

namespace {

// The last branch takes whatever payload the earlier ones did not, so a new kind of event would
// print as "historyReset" until it has a branch of its own. The text serves only the messages;
// events themselves are compared by value in expectEvents.
std::string eventText(const EditorStoreEvent& event) {
    return std::visit(
        [](const auto& payload) -> std::string {
            using Payload = std::decay_t<decltype(payload)>;
            if constexpr (std::is_same_v<Payload, EditorStoreEvent::CommittedSceneChanged>)
                return "committedSceneChanged(" + std::to_string(payload.revision.rawValue) + ")";
            else if constexpr (std::is_same_v<Payload, EditorStoreEvent::GesturePreviewChanged>)
                return "gesturePreviewChanged(" + std::to_string(payload.revision.rawValue) + ")";
            else if constexpr (std::is_same_v<Payload, EditorStoreEvent::DurableDocumentChanged>)
                return "durableDocumentChanged(" + std::to_string(payload.revision.rawValue) + ", " +
                       payload.label + ")";
            else if constexpr (std::is_same_v<Payload, EditorStoreEvent::HistoryChanged>)
                return "historyChanged(" + std::to_string(static_cast<int>(payload.change.reason.kind)) +
                       ", " + std::to_string(payload.change.reason.entry.id.rawValue) + ", pruned " +
                       std::to_string(payload.change.prunedUndoCount) + ")";
            else
                return "historyReset";
        },
        event.value);
}

// Gives "[]" for no events, and otherwise the texts in the order they arrived, which matters
// because a mere change of order is a mismatch too.
std::string eventsText(const std::vector<EditorStoreEvent>& events) {
    std::string text = "[";
    for (std::size_t k = 0; k < events.size(); ++k)
        text += (k ? ", " : "") + eventText(events[k]);
    return text + "]";
}

// Errors an edit may fail with for reasons of its own (an element held as raw JSON refuses edits, a file
// key may hold another value); anything else is a fault.
bool isExpectedFailure(const SceneTransactionError& error, const SceneSnapshot& scene) {
    // A version overflow is accepted only when the scene before the edit already held an element
    // near the largest version. On any other scene the same error counts as a fault.
    if (const auto* element = error.getIf<ElementMutationError>())
        return *element == ElementMutationError::unsupportedElement ||
               *element == ElementMutationError::incompatibleKind ||
               (*element == ElementMutationError::versionOverflow && Extremes::nearLargestVersion(scene));
    if (const auto* scene = error.getIf<SceneMutationError>())
        return std::holds_alternative<SceneMutationError::ConflictingFileValue>(scene->value);
    return false;
}

// Holds the store, the mirror of its state and the outcome for one run. It keeps a reference to
// the program and hands its own address to the store's observer, so the program must outlive it
// and the object must stay where it is once start has run.
class StoreRun {
public:
    explicit StoreRun(const Program& program) : program_(program) {}

    // Step 0 stands for the start, so program step k is reported as k + 1: a fault in the first
    // step gives 1. Only the first violation is reported, which makes the order in which the
    // checks run decide the name a failure gets.
    RunOutcome run() {
        Violations violations;
        if (!start(violations))
            return fail(0, "start", violations.empty() ? Violation{"start", "no store"} : violations.front());
        if (!violations.empty())
            return fail(0, "start", violations.front());
        for (std::size_t k = 0; k < program_.steps.size(); ++k) {
            const Step& step = program_.steps[k];
            violations.clear();
            // Each step draws from a generator seeded by itself, not from one shared by the run.
            // Taking a step out of the program therefore leaves the random draws of the remaining
            // steps as they were.
            Random random(step.seed);
            apply(step.kind, random, violations);
            // This runs after every kind of step, including those that did nothing, so a drift
            // between store and mirror shows at the step that caused it.
            checkStoreState(violations);
            if (!violations.empty())
                return fail(k + 1, std::string(name(step.kind)), violations.front());
            ++outcome_.cleanSteps;
        }
        return outcome_;
    }

private:
    // Entries keep both whole scenes, so an undo or redo can be held to the exact state recorded
    // and not to a delta worked out again.
    struct Entry {
        HistoryTransactionID id;
        std::string label;
        SceneSnapshot before;
        SceneSnapshot after;
        // The element changes of the entry's delta, counted from the two scenes.
        std::int64_t affected = 0;
    };

    // The element changes between two scenes: every element that came or went or changed in more than its
    // edit stamps, and every element the edit named that only moved in the list.
    static std::int64_t affectedCount(const SceneSnapshot& before, const SceneSnapshot& after,
                                      const std::unordered_set<ElementID>& named) {
        // Example: before is a, b, c, after is b, a, d, and only a is named. b is at another index
        // but unnamed, so it does not count; a is named and moved, 1; d is new, 2; c is left in
        // the map, 3. Without the named set, one insertion at the bottom would count every element
        // above it as changed.
        std::unordered_map<ElementID, std::size_t> was;
        for (std::size_t k = 0; k < before.elements.size(); ++k)
            was.emplace(before.elements[k].id(), k);
        std::int64_t count = 0;
        for (std::size_t k = 0; k < after.elements.size(); ++k) {
            const Element& element = after.elements[k];
            const auto found = was.find(element.id());
            if (found == was.end()) {
                ++count;
                continue;
            }
            if (!SceneChecks::equivalent(before.elements[found->second], element) ||
                (found->second != k && named.contains(element.id())))
                ++count;
            // Elements found again leave the map, so what remains after the loop is exactly what
            // the edit removed.
            was.erase(found);
        }
        return count + static_cast<std::int64_t>(was.size());
    }

    // Undo and redo are both summed, so a replay, which only moves an entry from one stack to the
    // other, leaves the total unchanged.
    std::int64_t mirroredAffectedCount() const {
        std::int64_t sum = 0;
        for (const Entry& entry : undo_)
            sum += entry.affected;
        for (const Entry& entry : redo_)
            sum += entry.affected;
        return sum;
    }

    void tally(const std::string& what) { ++outcome_.tallies[what]; }

    // Returns a copy of the outcome with the tallies and the count of clean steps gathered so far,
    // next to the failure.
    RunOutcome fail(std::size_t step, std::string stepName, Violation violation) {
        outcome_.failure = Failure{step, std::move(stepName), std::move(violation)};
        return outcome_;
    }

    // The starting scene is a document read by the document codec, as the application opens a file.
    bool start(Violations& out) {
        const bool damaged = Random(program_.documentSeed).chance(1, 3);
        const GeneratedDocument document = generateDocument(program_, damaged);
        auto bytes = JSONValue::object(document.root())
                         .encode(true, JSONValue::Formatting::compact, JSONValue::Limits::defaults());
        if (!bytes) {
            out.push_back({"generator", "the generated document cannot be written"});
            return false;
        }
        auto loaded = DocumentFiles::load(*bytes, loadProviders_);
        if (!loaded) {
            out.push_back({"document codec", "the generated document does not load: " + loaded.error()});
            return false;
        }
        // The scene the file holds, field by field, as the generator wrote it.
        LoadedForm::compare(document, loaded->scene.snapshot(), damaged, out);
        // The limits draw from a generator of their own, derived from the document seed, so the
        // same program gets the same limits again. Small ones, such as 1 to 6 transactions and 1
        // to 40 element changes, make pruning happen within a short run.
        Random limits(program_.documentSeed ^ 0x5EEDull);
        const HistoryLimits historyLimits = limits.chance(1, 3)
                                                ? HistoryLimits(limits.between(1, 6), limits.between(1, 40))
                                                : HistoryLimits::defaults();
        // Now and then a store that has seen so many edits of a few elements that their versions can rise
        // no further.
        Scene scene = loaded->scene;
        if (Random worn(program_.documentSeed ^ 0x7A11ull);
            worn.chance(1, 20) && !scene.snapshot().elements.empty()) {
            std::vector<Element> elements = scene.snapshot().elements.toVector();
            // Between one and three picks are made, and the same element may be picked twice. Each
            // gets a version 0 to 2 below the largest, so a few more edits or replays reach the
            // overflow that isExpectedFailure and replay allow for.
            for (std::int64_t k = worn.between(1, 3); k > 0; --k) {
                Element& element = elements[worn.index(elements.size())];
                ElementCommon common = element.common();
                common.version = Extremes::largestVersion - worn.between(0, 2);
                element = element.withCommon(std::move(common));
            }
            SceneSnapshot snapshot = scene.snapshot();
            snapshot.elements = ElementList(std::move(elements));
            // If the changed snapshot is not accepted as a scene, the loaded one stays in use and
            // the run goes on without worn versions.
            if (auto rebuilt = Scene::fromSnapshot(snapshot))
                scene = std::move(*rebuilt);
        }
        // The observer is added before the first step, so the mirror's counters start from the
        // state of a fresh store and every event of a step reaches events_.
        store_ = std::make_unique<EditorStore>(scene, providers_, historyLimits);
        store_->addObserver([this](const EditorStoreEvent& event) { events_.push_back(event); });
        const LinkOracle oracle(store_->snapshot());
        // What is one-sided in the file already is remembered, so that afterChange reports only
        // links that a later step made one-sided.
        SceneChecks::learnOneSidedLinks(oracle, knownOneSided_);
        SceneChecks::orderKeysAndIdentifiers(store_->snapshot(), out);
        SceneChecks::linkQueries(store_->snapshot(), oracle, out);
        SceneChecks::groupQueries(store_->snapshot(), oracle, out);
        return true;
    }

    // Every kind without a case of its own is taken as a named edit and recorded in the history. A
    // new kind that is not an edit therefore needs its own case here.
    void apply(StepKind kind, Random& random, Violations& out) {
        switch (kind) {
        case StepKind::performWithoutHistory:
            // The edit itself is drawn from the step's generator too, so the step runs any of the
            // named edits, with the one difference that its capture mode keeps it out of the
            // history.
            transaction(StoreSteps::editKinds()[random.index(StoreSteps::editKinds().size())], random,
                        TransactionCapture::never, out);
            break;
        case StepKind::gestureMove:
        case StepKind::gestureDrawArrow:
        case StepKind::gestureRebindArrow:
        case StepKind::gestureDrawElement:
        case StepKind::gestureRestyle:
            gesture(kind, random, out);
            break;
        case StepKind::undoRun:
        case StepKind::redoRun:
            // Makes one to four replays in a row and stops at the first violation. Going on would
            // compare later replays with a mirror that has already parted from the store.
            for (std::int64_t k = random.between(1, 4); k > 0 && out.empty(); --k)
                replay(kind == StepKind::undoRun, random, out);
            break;
        case StepKind::replayAudit:
            audit(random, out);
            break;
        case StepKind::saveAndLoad:
            saveAndLoad(random, out);
            break;
        default:
            transaction(kind, random, TransactionCapture::immediate, out);
            break;
        }
    }

    // ---- Named transactions ----

    void transaction(StepKind kind, Random& random, TransactionCapture capture, Violations& out) {
        const SceneSnapshot before = store_->snapshot();
        const LinkOracle beforeOracle(before);
        const std::string label = std::string(name(kind));
        // The working scene as the body leaves it: what the commit's repairs start from.
        std::optional<SceneSnapshot> edited;
        // The elements the body touched: what the commit's repairs look at.
        std::unordered_set<ElementID> touched;
        events_.clear();
        auto result = store_->perform(label, capture, [&](SceneTransaction& transaction) {
            auto done = StoreSteps::edit(kind, random, transaction, out);
            // The copy must be taken inside the body, because the working scene is at hand only
            // there. If the body never ran, edited stays empty and the checks of the repairs below
            // are skipped.
            edited = transaction.working().snapshot();
            for (const auto& [id, draft] : transaction.drafts())
                touched.insert(id);
            return done;
        });
        const SceneSnapshot after = store_->snapshot();
        // The scenes are compared by value, stamps included, so an edit that only raised a version
        // counts as a change.
        const bool changed = !(after == before);
        tally(label + (capture == TransactionCapture::never ? " (no history)" : "") + ": " +
              (!result               ? "failed"
               : result->has_value() ? "recorded"
               : changed             ? "applied"
                                     : "nothing"));
        if (!result) {
            const auto* failure = result.error().getIf<SceneTransactionError>();
            if (failure == nullptr || !isExpectedFailure(*failure, before))
                out.push_back({"transaction failed", label + " failed with " + errorText(result.error())});
            // A failure must leave no trace, whether it was an expected one or not: the scene has
            // to equal the copy taken before, and no event may have been sent.
            if (changed || !events_.empty())
                out.push_back({"failed transaction",
                               label + " failed but changed the scene or sent " + eventsText(events_)});
            return;
        }
        if (capture == TransactionCapture::never) {
            if (result->has_value())
                out.push_back(
                    {"history", "an edit kept out of the history returned a transaction identifier"});
            // Without capture only the committed revision rises. The durable one stays, and the
            // entries in both stacks no longer lead to the present scene, so the history is reset
            // and the mirror empties its stacks.
            if (changed) {
                ++committed_.rawValue;
                expectEvents(
                    {EditorStoreEvent::committedSceneChanged(committed_), EditorStoreEvent::historyReset()},
                    label, out);
                undo_.clear();
                redo_.clear();
            } else {
                expectEvents({}, label, out);
            }
        } else if (result->has_value()) {
            // Identifiers must follow each other without gaps. The count goes on through a history
            // reset, since neither an edit without history nor a replaced scene sets
            // lastTransaction_ back.
            const HistoryTransactionID id = **result;
            if (id.rawValue != lastTransaction_ + 1)
                out.push_back({"history", label + " was given transaction " + std::to_string(id.rawValue) +
                                              " after " + std::to_string(lastTransaction_)});
            lastTransaction_ = id.rawValue;
            if (!changed)
                out.push_back({"history", label + " recorded a transaction but the scene did not change"});
            // The touched elements are passed as the named ones, so an edit that only moves an
            // element in the list still counts it as affected.
            recordCommitted(id, label, before, after, affectedCount(before, after, touched), false, out);
        } else if (changed || !events_.empty()) {
            out.push_back({"history",
                           label + " recorded nothing but changed the scene or sent " + eventsText(events_)});
        }
        // Version checking is switched off here because it needs the scene as the body left it.
        // Measured from before, several edits of one element within the body would be mixed with
        // those of the repairs.
        afterChange(before, beforeOracle, VersionExpectation{}, true, false, out);
        // The repairs each make one edit per thing they change; the body's edits were checked as they ran.
        if (changed && edited)
            SceneChecks::versions(*edited, after, VersionExpectation{}, out);
        if (edited) {
            // Three states are told apart: before the edit, after the body and after the commit. A
            // group that lost members can thereby be traced either to the edit itself or to the
            // repairs that followed it.
            const LinkOracle working(*edited);
            const LinkOracle result(after);
            // The group repair also looks at the arrows and labels the repairs before it moved.
            std::unordered_set<ElementID> named = touched;
            // An element whose geometry or kind differs between the working scene and the result
            // was changed by a repair, so it joins the touched ones. Elements absent from the
            // working scene are passed over.
            for (const Element& element : after.elements)
                if (const Element* was = working.find(element.id());
                    was != nullptr && (!(was->common().geometry == element.common().geometry) ||
                                       !(was->kind() == element.kind())))
                    named.insert(element.id());
            SceneChecks::strippedGroups(beforeOracle, working, result, named, out);
            // The lookup goes to the working scene, not to the one before the edit, since that is
            // what the repairs had in front of them.
            RepairOracle::check({result, [&](const ElementID& id) { return working.find(id); }, touched},
                                label, out);
        }
    }

    // The bookkeeping of a change that entered the history: revisions, the events of a commit,
    // pruning and the mirror of the history.
    void recordCommitted(HistoryTransactionID id, const std::string& label, const SceneSnapshot& before,
                         const SceneSnapshot& after, std::int64_t affected, bool previewEnded,
                         Violations& out) {
        ++committed_.rawValue;
        ++durable_.rawValue;
        // Recording empties the redo stack and prunes the oldest undo entries while the stack holds more
        // transactions or more element changes than the limits allow, never the entry just recorded.
        const bool wasEmpty = undo_.empty();
        redo_.clear();
        undo_.push_back(Entry{id, label, before, after, affected});
        std::int64_t pruned = 0;
        const HistoryLimits limits = store_->historyLimits();
        // Example with limits of 2 transactions and 10 changes: a third small entry drops the
        // oldest, so pruned is 1. If instead the new entry alone holds 50 changes above two older
        // ones, both of those go, pruned is 2, and the loop stops because one entry is left.
        while (!wasEmpty) {
            if (static_cast<std::int64_t>(undo_.size()) <= limits.maxTransactions() &&
                mirroredAffectedCount() <= limits.maxAffectedElements())
                break;
            undo_.erase(undo_.begin());
            ++pruned;
            if (undo_.size() < 2)
                break;
        }
        // The expected event further down carries the same count, but this check comes first, so a
        // wrong count is reported as a pruning fault and not as a general mismatch of events.
        for (const EditorStoreEvent& event : events_)
            if (const auto* history = std::get_if<EditorStoreEvent::HistoryChanged>(&event.value);
                history != nullptr && history->change.prunedUndoCount != pruned)
                out.push_back({"history pruning",
                               label + " pruned " + std::to_string(history->change.prunedUndoCount) +
                                   " undo entries where the limits prune " + std::to_string(pruned)});
        std::vector<EditorStoreEvent> expected{EditorStoreEvent::committedSceneChanged(committed_)};
        // The position matters: the end of the preview is announced after the committed scene and
        // before the durable document.
        if (previewEnded) {
            ++preview_.rawValue;
            expected.push_back(EditorStoreEvent::gesturePreviewChanged(preview_));
        }
        expected.push_back(EditorStoreEvent::durableDocumentChanged(durable_, label));
        expected.push_back(EditorStoreEvent::historyChanged(HistoryChange{
            HistoryChangeReason::committed(HistoryEntrySummary{id, label}), currentHistoryState(), pruned}));
        expectEvents(expected, label, out);
    }

    // ---- Live gestures ----

    void gesture(StepKind kind, Random& random, Violations& out) {
        const SceneSnapshot before = store_->snapshot();
        const LinkOracle oracle(before);
        const GestureID id{++gestureCounter_};
        StoreSteps::GesturePlan plan = StoreSteps::planGesture(kind, random, before, oracle, providers_);
        if (plan.targets.empty())
            return;
        events_.clear();
        if (auto begun = store_->beginGesture(id, plan.label, plan.targets); !begun) {
            out.push_back({"gesture", plan.label + " could not begin: " + errorText(begun.error())});
            return;
        }
        // Beginning a gesture is silent. An event comes only once there is a preview, so a gesture
        // with no successful update has none to end either.
        expectEvents({}, "begin " + plan.label, out);
        const std::int64_t updates = random.between(0, 3);
        bool previewed = false;
        // Updates are numbered from 1 because plan.states(0) stands for the committed states. With
        // updates at 0 the gesture goes straight from its beginning to the cancel or the commit.
        for (std::int64_t u = 1; u <= updates && out.empty(); ++u) {
            events_.clear();
            const std::vector<ElementState> sent = plan.states(static_cast<int>(u));
            // A copy of the preview from before the call, so that a failed update can be shown to
            // have left the earlier preview in place.
            const std::optional<GesturePreview> shown = store_->gesturePreview();
            auto updated = store_->updateGesture(id, sent);
            if (!updated) {
                if (!StoreSteps::isExpectedGestureFailure(updated.error(), before))
                    out.push_back({"gesture", plan.label + " update failed: " + errorText(updated.error())});
                expectEvents({}, "failed update", out);
                // A failed update leaves the preview and the revisions as they were.
                if (!(store_->gesturePreview() == shown) || !(store_->previewRevision() == preview_))
                    out.push_back({"failed gesture", plan.label + " update failed but changed the preview"});
                continue;
            }
            // One successful update is enough to set this, and later failures do not take it back,
            // since the earlier preview is still there. It decides whether the end of the gesture
            // must announce a preview change.
            previewed = true;
            ++preview_.rawValue;
            expectEvents({EditorStoreEvent::gesturePreviewChanged(preview_)}, "update " + plan.label, out);
            checkPreview(id, plan, before, sent, out);
            // While the gesture runs, edits and history are refused and change nothing.
            if (random.chance(1, 4)) {
                events_.clear();
                // The edit does nothing, so the only possible reason for its refusal is the live
                // gesture. The undo may also find an empty stack; either way it must not succeed.
                auto refused = store_->perform(
                    "Refused", TransactionCapture::immediate,
                    [](SceneTransaction&) -> std::expected<void, SceneTransactionError> { return {}; });
                auto undone = store_->undo();
                if (refused || undone || !events_.empty())
                    out.push_back({"gesture", "an edit or undo ran during a live gesture"});
            }
        }
        if (!(store_->snapshot() == before))
            out.push_back({"gesture", "the committed scene changed during a live gesture"});
        events_.clear();
        const SceneSnapshot committedBefore = store_->snapshot();
        const LinkOracle beforeOracle(committedBefore);
        // One gesture in four is cancelled. If something was previewed, the cancel raises the
        // preview revision once and sends one event; otherwise it must be silent.
        if (random.chance(1, 4)) {
            tally(plan.label + ": cancelled");
            if (auto cancelled = store_->cancelGesture(id); !cancelled)
                out.push_back({"gesture", "cancel failed: " + errorText(cancelled.error())});
            if (previewed)
                ++preview_.rawValue;
            expectEvents(previewed ? std::vector{EditorStoreEvent::gesturePreviewChanged(preview_)}
                                   : std::vector<EditorStoreEvent>{},
                         "cancel " + plan.label, out);
            if (!(store_->snapshot() == before))
                out.push_back({"gesture", "a cancelled gesture changed the committed scene"});
            return;
        }
        // Now and then the final states are the committed ones (nothing to record), or those of the last
        // update (the commit must then install what the preview showed).
        const bool asPreviewed = previewed && random.chance(1, 3);
        // With 2 updates this gives 2 to submit the last update's states again, 0 for the
        // committed states, or 3 for states that no update has sent.
        const int final = asPreviewed           ? static_cast<int>(updates)
                          : random.chance(1, 8) ? 0
                                                : static_cast<int>(updates) + 1;
        const std::optional<GesturePreview> lastPreview = store_->gesturePreview();
        const std::vector<ElementState> sent = plan.states(final);
        auto committed = store_->commitGesture(id, sent);
        if (!committed) {
            if (!StoreSteps::isExpectedGestureFailure(committed.error(), before))
                out.push_back({"gesture", plan.label + " commit failed: " + errorText(committed.error())});
            // A failed commit changes nothing: the session and its preview stay, the scene and the history
            // too, and no event goes out.
            if (!(store_->snapshot() == committedBefore) || !store_->hasActiveGesture() ||
                !(store_->gesturePreview() == lastPreview) || !(store_->committedRevision() == committed_) ||
                !(store_->previewRevision() == preview_) || !events_.empty())
                out.push_back({"failed gesture", plan.label + " commit failed but changed something"});
            events_.clear();
            // The session is still live after a failed commit and has to be ended here, or
            // checkStoreState would report it. Ending it also drops the preview, hence one more
            // preview revision if there was one.
            store_->cancelGesture(id);
            if (previewed)
                ++preview_.rawValue;
            return;
        }
        tally(plan.label + ": " + (committed->has_value() ? "recorded" : "nothing") + " after " +
              std::to_string(updates) + " update(s)");
        if (store_->hasActiveGesture())
            out.push_back({"gesture", "the gesture is still live after its commit"});
        const SceneSnapshot after = store_->snapshot();
        if (committed->has_value()) {
            const HistoryTransactionID transaction = **committed;
            if (transaction.rawValue != lastTransaction_ + 1)
                out.push_back({"history", plan.label + " was given transaction " +
                                              std::to_string(transaction.rawValue) + " after " +
                                              std::to_string(lastTransaction_)});
            lastTransaction_ = transaction.rawValue;
            // No elements are named, so only real changes count. An unnamed element that merely
            // stands at another index, because one was inserted below it, adds nothing.
            recordCommitted(transaction, plan.label, committedBefore, after,
                            affectedCount(committedBefore, after, {}), previewed, out);
        } else {
            // A commit that records nothing may still end a preview, and that event is the only
            // one allowed.
            if (!(after == committedBefore))
                out.push_back({"gesture", plan.label + " recorded nothing but changed the scene"});
            if (previewed)
                ++preview_.rawValue;
            expectEvents(previewed ? std::vector{EditorStoreEvent::gesturePreviewChanged(preview_)}
                                   : std::vector<EditorStoreEvent>{},
                         "empty commit of " + plan.label, out);
        }
        if (asPreviewed && lastPreview)
            checkCommitMatchesPreview(*lastPreview, committedBefore, after, plan.label, out);
        // The plan's edits go with the version check, so each element is held to what this gesture
        // was meant to do to it.
        VersionExpectation expectation;
        expectation.edits = plan.edits;
        afterChange(committedBefore, beforeOracle, expectation, true, true, out);
        checkGestureRepairs(plan, sent, committedBefore, after, plan.label + " commit", out);
        sameAsTransaction(plan, sent, committedBefore, after, out);
        // Gestures never reorder: every element that was there keeps its place relative to the others.
        checkRelativeOrder(committedBefore, store_->snapshot(), plan.label, out);
    }

    // The same edit made as a named transaction on a second store over the same committed scene must give
    // the same scene up to edit stamps, except where the gesture reconciled back-references, which named
    // transactions leave alone.
    void sameAsTransaction(const StoreSteps::GesturePlan& plan, const std::vector<ElementState>& sent,
                           const SceneSnapshot& committed, const SceneSnapshot& result, Violations& out) {
        // If the back-references of any surviving element differ between the two scenes, the
        // comparison is given up without a report, because the transaction would not make that
        // change.
        const LinkOracle was(committed);
        for (const Element& element : result.elements)
            if (const Element* previous = was.find(element.id());
                previous != nullptr && !(previous->common().relationships.boundElements ==
                                         element.common().relationships.boundElements))
                return;
        auto scene = Scene::fromSnapshot(committed);
        if (!scene)
            return;
        // The second store has its own providers, so the comparison takes no identifiers or
        // counter values from the main store and the rest of the run stays the same. Times and
        // counters differ on purpose, as the comparison leaves edit stamps out.
        EditorStore twin(std::move(*scene),
                         ElementProviders{FixedProviders::countingIDs("twin-"),
                                          FixedProviders::fixedClock(1900000000000),
                                          FixedProviders::counting(70000)},
                         HistoryLimits::defaults());
        std::vector<ElementState> ordered = sent;
        // New elements must go in from the lowest position up. With inserts at 5 and 6, putting in
        // 6 first would let the later insert at 5 push it to 7. The sort is stable, so states with
        // equal positions keep the order in which they were sent.
        std::ranges::stable_sort(ordered, {}, &ElementState::position);
        auto done =
            twin.perform(plan.label, TransactionCapture::immediate,
                         [&](SceneTransaction& transaction) -> std::expected<void, SceneTransactionError> {
                             // Whether a state is a replacement or an insertion is asked of the
                             // working scene at that moment, so an element sent twice is inserted
                             // once and then replaced. The first failing step ends the body and
                             // its error goes to the caller.
                             for (const ElementState& state : ordered) {
                                 auto step = transaction.working().element(state.element.id())
                                                 ? transaction.replace(state.element)
                                                 : transaction.insert(state.element, state.position);
                                 if (!step)
                                     return step;
                             }
                             return {};
                         });
        if (!done) {
            out.push_back({"gesture and transaction",
                           plan.label + " as a transaction failed: " + errorText(done.error())});
            return;
        }
        tally(plan.label + ": compared with a transaction");
        // The last argument leaves edit stamps out of the comparison; they must differ here
        // because the two stores have different clocks and counters.
        if (const std::string difference = SceneChecks::snapshotDifference(result, twin.snapshot(), true);
            !difference.empty())
            out.push_back(
                {"gesture and transaction",
                 plan.label + " gives another scene as a gesture than as a transaction: " + difference});
    }

    // The repairs of a gesture start from the submitted states (else the committed ones) and look at the
    // targets and at every element the result changed.
    static void checkGestureRepairs(const StoreSteps::GesturePlan& plan,
                                    const std::vector<ElementState>& sent, const SceneSnapshot& committed,
                                    const SceneSnapshot& result, const std::string& what, Violations& out) {
        const LinkOracle was(committed);
        const LinkOracle now(result);
        // The map points into the list of sent states, so it is valid only while that list stands
        // unchanged, which holds for this call.
        std::unordered_map<ElementID, const Element*> submitted;
        for (const ElementState& state : sent)
            submitted.emplace(state.element.id(), &state.element);
        std::unordered_set<ElementID> touched;
        for (const GestureTarget& target : plan.targets)
            touched.insert(target.id);
        // Uses exact equality, so an element whose stamps alone changed is included as well. That
        // takes in neighbours that a repair altered although the gesture never named them as
        // targets.
        for (const Element& element : result.elements)
            if (const Element* previous = was.find(element.id());
                previous == nullptr || !(*previous == element))
                touched.insert(element.id());
        RepairOracle::check({now,
                             [&](const ElementID& id) -> const Element* {
                                 // A submitted state wins over the committed one, because the
                                 // repairs saw the element as the gesture sent it. For an element
                                 // in neither, the result is null.
                                 const auto found = submitted.find(id);
                                 return found != submitted.end() ? found->second : was.find(id);
                             },
                             touched},
                            what, out);
    }

    // Used for a preview that has just been updated, while the gesture is live. If it is missing
    // or has the wrong identifier or label, the other checks are skipped, as they would only
    // repeat that fault for each element.
    void checkPreview(GestureID id, const StoreSteps::GesturePlan& plan, const SceneSnapshot& committed,
                      const std::vector<ElementState>& sent, Violations& out) {
        const auto preview = store_->gesturePreview();
        if (!preview || !(preview->id == id) || preview->label != plan.label) {
            out.push_back({"gesture preview", "the preview is missing or carries another gesture"});
            return;
        }
        SceneChecks::overlayQueries(committed, preview->states, out);
        // The preview lists only some elements, so it is laid over the committed scene first. The
        // repairs can then be checked on a whole scene, in the same way as after a commit.
        checkGestureRepairs(plan, sent, committed, RepairOracle::laidOver(committed, preview->states),
                            plan.label + " preview", out);
        // The set does two jobs: a failed insert shows a duplicate, and the full set afterwards
        // shows whether a target was left out.
        std::set<ElementID> seen;
        for (const ElementState& state : preview->states) {
            if (!seen.insert(state.element.id()).second)
                out.push_back(
                    {"gesture preview", "the preview lists " + state.element.id().rawValue() + " twice"});
            if (state.position < 0)
                out.push_back({"gesture preview", "a preview state has a negative position"});
        }
        for (const GestureTarget& target : plan.targets)
            if (!seen.contains(target.id))
                out.push_back({"gesture preview", "the preview leaves out target " + target.id.rawValue()});
    }

    // Every element the commit changed is, up to edit stamps, the state the preview showed for it; and every
    // state the preview showed differently from the committed scene was committed.
    void checkCommitMatchesPreview(const GesturePreview& preview, const SceneSnapshot& before,
                                   const SceneSnapshot& after, const std::string& label, Violations& out) {
        const LinkOracle was(before);
        const LinkOracle now(after);
        for (const ElementState& state : preview.states) {
            const Element* committed = now.find(state.element.id());
            const Element* previous = was.find(state.element.id());
            if (committed == nullptr) {
                out.push_back({"gesture preview", label + " previewed " + state.element.id().rawValue() +
                                                      " but did not commit it"});
                continue;
            }
            // The commit gives a new element its order key; the preview shows it without one.
            Element shown = state.element;
            // Without this, each newly drawn element would differ from its preview by the order
            // key alone. The key is taken over only where the preview has none, so a key it does
            // show is still compared.
            if (!shown.common().index) {
                ElementCommon common = shown.common();
                common.index = committed->common().index;
                shown = shown.withCommon(std::move(common));
            }
            if (!SceneChecks::equivalent(*committed, shown) &&
                !(previous != nullptr && SceneChecks::equivalent(*previous, *committed) &&
                  SceneChecks::equivalent(*previous, shown)))
                out.push_back({"gesture preview", label + " committed " + state.element.id().rawValue() +
                                                      " differently from its preview: " +
                                                      SceneChecks::differingFields(shown, *committed)});
        }
        // The canvas draws the preview's states in the order of their positions: the commit must stack them
        // the same way.
        std::unordered_map<ElementID, std::size_t> stacked;
        for (std::size_t k = 0; k < after.elements.size(); ++k)
            stacked.emplace(after.elements[k].id(), k);
        // The previewed elements are walked from bottom to top, and their places in the committed
        // list must rise as well. If a and b are drawn at 1 and 2 but the commit puts them at 3
        // and 2, then b finds 2 below 3 and is reported. One report is enough, as a single
        // misplaced element can upset several after it.
        std::vector<ElementState> drawn = preview.states;
        std::ranges::stable_sort(drawn, {}, &ElementState::position);
        std::optional<std::size_t> below;
        for (const ElementState& state : drawn) {
            const auto found = stacked.find(state.element.id());
            // An element that is not in the committed scene was reported in the loop above and has
            // no place to compare.
            if (found == stacked.end())
                continue;
            if (below && found->second < *below) {
                out.push_back({"gesture preview", label + " previewed " + state.element.id().rawValue() +
                                                      " above an element that the commit stacks above it"});
                break;
            }
            below = found->second;
        }
        // The other direction: a change the preview did not show would surprise the user at
        // release. Exact equality is used, so even a change of stamps alone needs a previewed
        // state.
        for (const Element& element : after.elements) {
            const Element* previous = was.find(element.id());
            if (previous != nullptr && *previous == element)
                continue;
            const bool shown = std::ranges::any_of(preview.states, [&](const ElementState& state) {
                return state.element.id() == element.id();
            });
            if (!shown)
                out.push_back({"gesture preview", label + " committed a change of " +
                                                      element.id().rawValue() +
                                                      " that its preview did not show"});
        }
    }

    // ---- Undo and redo ----

    // One undo or redo, checked against the history's mirror: the scene returns to the recorded state up to
    // edit stamps, each installed element rises by exactly one version, and the events follow the table.
    // True when an entry moved (a refused call, with a wrong expected identifier, moves none).
    bool replay(bool undoing, Random& random, Violations& out) {
        // Bound to the two stacks by direction, so that the rest of the method is the same for
        // undo and redo. In both stacks the next entry to replay is at the back.
        std::vector<Entry>& from = undoing ? undo_ : redo_;
        std::vector<Entry>& to = undoing ? redo_ : undo_;
        const SceneSnapshot before = store_->snapshot();
        const LinkOracle beforeOracle(before);
        std::optional<HistoryTransactionID> expecting;
        bool wrong = false;
        // About one call in three names the right entry, and some of the others name one whose
        // number is 1000 too high. The rest pass no identifier, which replays whatever is on top.
        // With an empty stack nothing is drawn and the call must be refused.
        if (!from.empty() && random.chance(1, 3))
            expecting = from.back().id;
        else if (!from.empty() && random.chance(1, 10)) {
            expecting = HistoryTransactionID{from.back().id.rawValue + 1000};
            wrong = true;
        }
        events_.clear();
        auto result = undoing ? store_->undo(expecting) : store_->redo(expecting);
        const char* what = undoing ? "undo" : "redo";
        tally(std::string(what) + (from.empty() || wrong ? ": refused" : result ? ": replayed" : ": failed"));
        if (from.empty() || wrong) {
            if (result)
                out.push_back({"history", std::string(what) + " ran with " +
                                              (wrong ? "a wrong expected identifier" : "an empty stack")});
            // A refusal must be free of effects, so the mirror stays as it is and the caller
            // learns that no entry moved.
            if (!(store_->snapshot() == before) || !events_.empty())
                out.push_back({"history", std::string("a refused ") + what + " changed something"});
            return false;
        }
        if (!result) {
            // A replay that would raise an element past the largest version fails and keeps the history.
            const auto* history = result.error().getIf<HistoryError>();
            const auto* kept =
                history ? std::get_if<HistoryError::ApplicationFailed>(&history->value) : nullptr;
            // Three things must hold together: the history reports a failed application, its cause
            // is an overflow of metadata, and the scene really held an element near the largest
            // version. Anything else goes on to be reported as a broken replay.
            if (kept != nullptr &&
                std::holds_alternative<SceneDeltaError::MetadataOverflow>(kept->error.value) &&
                Extremes::nearLargestVersion(before)) {
                tally(std::string(what) + ": refused at the largest version");
                if (!(store_->snapshot() == before) || !events_.empty())
                    out.push_back({"failed replay", std::string(what) + " failed but changed something"});
                return false;
            }
            out.push_back({"exact replay", std::string(what) + " of " + from.back().label + " failed: " +
                                               errorText(result.error()) + " " + eventsText(events_)});
            return false;
        }
        // The mirror moves its entry only after the store has succeeded. The entry keeps its
        // identifier, label and affected count, so it can go back and forth between the stacks as
        // often as needed.
        Entry entry = from.back();
        from.pop_back();
        ++committed_.rawValue;
        ++durable_.rawValue;
        to.push_back(entry);
        const SceneSnapshot after = store_->snapshot();
        // An undo must lead to the scene before the entry and a redo to the one after it. Stamps
        // are left out, because a replay gives the elements new versions and does not bring back
        // the old ones.
        const SceneSnapshot& wanted = undoing ? entry.before : entry.after;
        if (const std::string difference = SceneChecks::snapshotDifference(wanted, after, true);
            !difference.empty())
            out.push_back({"exact replay", std::string(what) + " of " + entry.label + " (transaction " +
                                               std::to_string(entry.id.rawValue) + "): " + difference});
        const HistoryEntrySummary summary{entry.id, entry.label};
        // A replay changes the durable document like a commit does, but it must report 0 pruned
        // entries.
        expectEvents(
            {EditorStoreEvent::committedSceneChanged(committed_),
             EditorStoreEvent::durableDocumentChanged(durable_, entry.label),
             EditorStoreEvent::historyChanged(HistoryChange{undoing ? HistoryChangeReason::undone(summary)
                                                                    : HistoryChangeReason::redone(summary),
                                                            currentHistoryState(), 0})},
            what, out);
        // The check of touched groups is left out, since a replay installs recorded states and
        // makes no repairs. Versions are checked in the mode for replays.
        afterChange(before, beforeOracle, VersionExpectation{VersionExpectation::Mode::replay, {}}, false,
                    true, out);
        // By now the entry has moved. False at this point means that a check has failed, which
        // stops the loops of audit.
        return out.empty();
    }

    // Undoes the whole history, which must give back the scene at its start, redoes all of it, which must
    // give the scene at its top, and returns to where it was.
    void audit(Random& random, Violations& out) {
        const SceneSnapshot start = store_->snapshot();
        if (undo_.empty() && redo_.empty())
            return;
        // Example: of entries 1 to 4, the last two are undone, so undo_ holds 1, 2 and redo_ holds
        // 4, 3. The base is then the scene before 1 and the top is the scene after 4. With one
        // stack empty, the far end of the other gives the missing scene.
        const SceneSnapshot base = undo_.empty() ? redo_.back().before : undo_.front().before;
        const SceneSnapshot top = redo_.empty() ? undo_.back().after : redo_.front().after;
        // Must be taken before the replays, which empty and refill the stack. It says how many
        // undos lead from the top back to the present place.
        const std::size_t redoCount = redo_.size();
        while (!undo_.empty() && out.empty())
            if (!replay(true, random, out))
                return;
        if (!out.empty())
            return;
        if (const std::string difference = SceneChecks::snapshotDifference(base, store_->snapshot(), true);
            !difference.empty())
            out.push_back(
                {"exact replay", "undoing the whole history does not give back its start: " + difference});
        while (!redo_.empty() && out.empty())
            if (!replay(false, random, out))
                return;
        if (!out.empty())
            return;
        if (const std::string difference = SceneChecks::snapshotDifference(top, store_->snapshot(), true);
            !difference.empty())
            out.push_back({"exact replay", "redoing the whole history does not give its top: " + difference});
        // The count rises only when an entry has moved. A call refused for its wrong identifier is
        // not counted and is made again with a new draw.
        for (std::size_t k = 0; k < redoCount && out.empty();)
            if (replay(true, random, out))
                ++k;
        if (out.empty())
            if (const std::string difference =
                    SceneChecks::snapshotDifference(start, store_->snapshot(), true);
                !difference.empty())
                out.push_back(
                    {"exact replay", "the audit did not return to the scene it started from: " + difference});
    }

    // ---- The document codec ----

    // Each such line, deleted when saved, is a deleted stub after the load, with one repair; the rest of
    // the scene is not compared, as the stubs' links are repaired with it.
    static void linesReadBackDeleted(const SceneSnapshot& saved, const SceneSnapshot& back, std::size_t stubs,
                                     std::size_t repairs, Violations& out) {
        // There must be at least one repair for each such line. More are accepted, because links
        // to the stubs may need repairs of their own.
        if (repairs < stubs)
            out.push_back({"document codec", "lines beyond the linear extent a file holds loaded with " +
                                                 std::to_string(repairs) + " repair(s)"});
        // The first element with an identifier is the one kept, and the pointers refer to the
        // loaded snapshot, which outlives this call.
        std::unordered_map<ElementID, const Element*> loaded;
        for (const Element& element : back.elements)
            loaded.try_emplace(element.id(), &element);
        for (const Element& element : saved.elements) {
            if (!Extremes::beyondLinearExtent(element))
                continue;
            const auto found = loaded.find(element.id());
            if (found == loaded.end() || !found->second->common().isDeleted)
                out.push_back(
                    {"document codec",
                     element.id().rawValue() + " spans more than a file holds and did not load deleted"});
        }
    }

    // Goes from the scenes a file must refuse to those it must hold exactly. The order of the
    // checks counts: each one that returns settles its case, and those after it rely on that. Only
    // the replacement at the end changes the store.
    void saveAndLoad(Random& random, Violations& out) {
        const SceneSnapshot saved = store_->snapshot();
        auto bytes = DocumentFiles::save(saved);
        // An integer a file cannot hold exactly fails the save; nothing else may.
        if (!Extremes::writable(saved)) {
            tally("save and load: refused an integer a file cannot hold");
            if (bytes)
                out.push_back(
                    {"document codec", "a scene holding an integer no file can hold exactly was saved"});
            return;
        }
        // A live line beyond the linear extent would read back as a deleted stub: the save is refused,
        // naming the first, and nothing changes.
        if (const std::optional<std::size_t> live = Extremes::firstLiveBeyondLinearExtent(saved)) {
            tally("save and load: refused a live line beyond the linear extent");
            // The location expected in the error reads elements, then the index of the first such
            // line, then points. For a line at index 4 it is the points field of element 4.
            const DocumentLocation at{DocumentLocation::Component::field("elements"),
                                      DocumentLocation::Component::index(*live),
                                      DocumentLocation::Component::field("points")};
            // Empty when the save succeeded, as there is no error to ask. The branch for that case
            // comes first, so the error is read only where there is one.
            const std::optional<ExcalidrawRestoreLimitViolation> violation =
                bytes ? std::nullopt : bytes.error().violation();
            if (bytes)
                out.push_back({"document codec",
                               "a scene holding a live line beyond the linear extent a file "
                               "holds was saved"});
            else if (bytes.error().kind() != ExcalidrawCodecError::Kind::outputLimitExceeded || !violation ||
                     violation->kind != ExcalidrawRestoreLimitKind::linearExtent || violation->location != at)
                out.push_back(
                    {"document codec", "saving a scene holding a live line beyond the linear extent "
                                       "failed otherwise than for that line's extent: " +
                                           errorText(bytes.error())});
            if (!(store_->snapshot() == saved))
                out.push_back({"document codec", "a refused save changed the scene"});
            return;
        }
        if (!bytes) {
            out.push_back({"document codec", "saving failed: " + errorText(bytes.error())});
            return;
        }
        // Loading has providers of its own, so however many files a run loads, the store's
        // identifiers, clock and counters go on as if there had been none.
        auto loaded = DocumentFiles::load(*bytes, loadProviders_);
        if (!loaded) {
            out.push_back({"document codec", "a saved document does not load: " + loaded.error()});
            return;
        }
        // Live lines of this kind have returned above, so the ones counted here are deleted. Their
        // scenes get the narrower check and are not compared in full.
        if (const std::size_t stubs = Extremes::countBeyondLinearExtent(saved.elements); stubs > 0) {
            tally("save and load: deleted lines beyond the linear extent read back deleted");
            linesReadBackDeleted(saved, loaded->scene.snapshot(), stubs, loaded->repairs, out);
            return;
        }
        // A file written by the codec itself must load without a single repair, even if the
        // generated document it all began with was a damaged one.
        if (loaded->repairs != 0)
            out.push_back({"document codec", "loading a saved document needed " +
                                                 std::to_string(loaded->repairs) + " repair(s)"});
        const SceneSnapshot& back = loaded->scene.snapshot();
        if (const std::string difference = StoredForm::roundTripDifference(saved, back); !difference.empty())
            out.push_back({"document codec", "a save and load changed the scene: " + difference});
        // The first round trip is compared by the rules for stored forms, as a file need not hold
        // everything a scene does. The second starts from a scene that came out of a file, so it
        // must give back exactly the same one.
        auto again = DocumentFiles::save(back);
        auto reloaded = again ? DocumentFiles::load(*again, loadProviders_)
                              : std::expected<DocumentFiles::Loaded, std::string>(
                                    std::unexpected(errorText(again.error())));
        if (!reloaded || !(reloaded->scene.snapshot() == back))
            out.push_back({"document codec", "a second save and load changed the loaded scene"});
        // The scene is replaced only if everything so far agreed, and then in half the cases, so
        // that later steps run on loaded scenes as well as on edited ones.
        if (!out.empty() || !random.chance(1, 2))
            return;
        tally("save and load: replaced the scene");
        // Open the saved file in place of the current scene.
        events_.clear();
        if (auto replaced = store_->replaceScene(loaded->scene); !replaced) {
            out.push_back({"store", "replacing the scene failed: " + errorText(replaced.error())});
            return;
        }
        // Opening a file raises the committed revision but not the durable one, and both stacks
        // are emptied. The transaction count is left alone, so the next identifier follows the
        // last one given.
        ++committed_.rawValue;
        undo_.clear();
        redo_.clear();
        expectEvents({EditorStoreEvent::committedSceneChanged(committed_), EditorStoreEvent::historyReset()},
                     "replaceScene", out);
        // The links of the opened scene are learned at once, because afterChange is not called for
        // a replacement.
        SceneChecks::learnOneSidedLinks(LinkOracle(store_->snapshot()), knownOneSided_);
    }

    // ---- Checks ----

    void checkRelativeOrder(const SceneSnapshot& before, const SceneSnapshot& after, const std::string& what,
                            Violations& out) {
        std::unordered_map<ElementID, std::size_t> was;
        for (std::size_t k = 0; k < before.elements.size(); ++k)
            was.emplace(before.elements[k].id(), k);
        // Comparing each element with the one before it is enough, as rising neighbours mean a
        // rising list. From a, b, c to b, x, a: b was at 1, x is new and skipped, a was at 0,
        // which is below 1, so a is reported.
        std::optional<std::size_t> previous;
        for (const Element& element : after.elements) {
            const auto found = was.find(element.id());
            if (found == was.end())
                continue;
            if (previous && found->second < *previous) {
                out.push_back({"z-order", what + " reordered existing elements: " + element.id().rawValue() +
                                              " now stands above an element it was below"});
                return;
            }
            previous = found->second;
        }
    }

    // The checks common to all changes of the committed scene. repairsRan is false for replays,
    // and checkVersions is false where the caller compares versions from another starting scene.
    void afterChange(const SceneSnapshot& before, const LinkOracle& beforeOracle,
                     const VersionExpectation& expectation, bool repairsRan, bool checkVersions,
                     Violations& out) {
        // This is the scene now in the store, so the method must be called after the change and
        // before anything else alters it. An unchanged scene needs no check.
        const SceneSnapshot& after = store_->snapshot();
        if (after == before)
            return;
        const LinkOracle oracle(after);
        SceneChecks::orderKeysAndIdentifiers(after, out);
        SceneChecks::linkQueries(after, oracle, out, &before);
        SceneChecks::groupQueries(after, oracle, out, &before);
        // One-sided links of the earlier scene are learned first. In the other order, a link that
        // was already one-sided before the step would be reported as new.
        SceneChecks::learnOneSidedLinks(beforeOracle, knownOneSided_);
        SceneChecks::noNewOneSidedLinks(oracle, knownOneSided_, out);
        if (repairsRan)
            SceneChecks::touchedGroups(beforeOracle, oracle, out);
        if (checkVersions)
            SceneChecks::versions(before, after, expectation, out);
    }

    // The history state an event must carry: the store's own after the step. checkStoreState holds that
    // state to the mirror.
    HistoryState currentHistoryState() const { return store_->historyState(); }

    // Compares the whole list, in order, and then empties it, so that a mismatch is reported once
    // and not again by the next expectation.
    void expectEvents(const std::vector<EditorStoreEvent>& expected, const std::string& what,
                      Violations& out) {
        if (events_ != expected)
            out.push_back(
                {"events", what + " sent " + eventsText(events_) + " instead of " + eventsText(expected)});
        events_.clear();
    }

    // Compares the revisions and history of the store with the mirror. The mirror has to be fully
    // updated by then, which is why each step method adjusts its counters before it returns, also
    // on the paths where a gesture is cancelled or its commit fails.
    void checkStoreState(Violations& out) {
        if (store_->hasActiveGesture())
            out.push_back({"gesture", "a gesture is still live between steps"});
        if (!(store_->committedRevision() == committed_) || !(store_->durableRevision() == durable_) ||
            !(store_->previewRevision() == preview_))
            out.push_back(
                {"revisions",
                 "the store's revisions (committed " + std::to_string(store_->committedRevision().rawValue) +
                     ", durable " + std::to_string(store_->durableRevision().rawValue) + ", preview " +
                     std::to_string(store_->previewRevision().rawValue) +
                     ") are not the ones its events announced (" + std::to_string(committed_.rawValue) +
                     ", " + std::to_string(durable_.rawValue) + ", " + std::to_string(preview_.rawValue) +
                     ")"});
        const HistoryState state = store_->historyState();
        // The back of a stack is what the next undo or redo would take, so its identifier and
        // label must be what the store offers. An empty stack must offer nothing.
        auto summary = [](const std::vector<Entry>& entries) -> std::optional<HistoryEntrySummary> {
            if (entries.empty())
                return std::nullopt;
            return HistoryEntrySummary{entries.back().id, entries.back().label};
        };
        if (state.undoCount != static_cast<std::int64_t>(undo_.size()) ||
            state.redoCount != static_cast<std::int64_t>(redo_.size()) || state.undo != summary(undo_) ||
            state.redo != summary(redo_))
            out.push_back(
                {"history", "the store's history (" + std::to_string(state.undoCount) + " undo, " +
                                std::to_string(state.redoCount) + " redo) is not what its events built (" +
                                std::to_string(undo_.size()) + ", " + std::to_string(redo_.size()) + ")"});
        // At least one entry is always allowed, because the entry just recorded is never pruned.
        if (static_cast<std::int64_t>(undo_.size()) >
            std::max<std::int64_t>(1, store_->historyLimits().maxTransactions()))
            out.push_back({"history", "the undo stack holds more entries than its limit"});
        // The mirror counts from whole scenes, without using the store's deltas, so an error in
        // the store's own counting cannot hide in both numbers.
        if (state.affectedElementCount != mirroredAffectedCount())
            out.push_back(
                {"history count", "the store counts " + std::to_string(state.affectedElementCount) +
                                      " affected elements in its history, the changes recorded add up to " +
                                      std::to_string(mirroredAffectedCount())});
    }

    const Program& program_;
    // Identifiers are counted and the clock is fixed, so a run of the same program meets the same
    // values each time and a failure can be repeated.
    ElementProviders providers_ =
        ElementProviders{FixedProviders::countingIDs("s-"), FixedProviders::fixedClock(1800000000000),
                         FixedProviders::counting(5000)};
    ElementProviders loadProviders_ =
        ElementProviders{FixedProviders::countingIDs("load-"), FixedProviders::fixedClock(1750000000000),
                         FixedProviders::counting(9000)};
    std::unique_ptr<EditorStore> store_;
    // Holds what has been sent since the last clear. The observer only adds to it; emptying it is
    // up to the step methods and expectEvents.
    std::vector<EditorStoreEvent> events_;
    // The oldest entry is at the front, where pruning takes from, and the newest at the back,
    // where replays take from. In redo_ the front is the change furthest ahead of the present
    // scene.
    std::vector<Entry> undo_;
    std::vector<Entry> redo_;
    // Starts at 0, so the first transaction recorded must be given identifier 1.
    std::uint64_t lastTransaction_ = 0;
    std::uint64_t gestureCounter_ = 0;
    // The three revisions are raised by the run's own reckoning and are not copied from the store;
    // otherwise the comparison in checkStoreState would prove nothing.
    StoreRevision committed_;
    StoreRevision durable_;
    StoreRevision preview_;
    std::set<std::string> knownOneSided_;
    RunOutcome outcome_;
};

} // namespace

// Every call builds a new store and a new mirror, so no state passes from one run to the next and
// a program can be run again and again while it is being shrunk.
RunOutcome runOnStore(const Program& program) {
    return StoreRun(program).run();
}

const std::vector<StepKind>& storeStepKinds() {
    static const std::vector<StepKind> kinds = [] {
        std::vector<StepKind> all;
        // Relies on the kinds being numbered from 0 without gaps, with saveAndLoad as the last
        // that a store can run. A kind placed after it is left out, and one placed before it must
        // be handled in apply.
        for (std::size_t k = 0; k <= static_cast<std::size_t>(StepKind::saveAndLoad); ++k)
            all.push_back(static_cast<StepKind>(k));
        // Gestures and history steps come up more often than any single edit.
        for (StepKind extra :
             {StepKind::gestureMove, StepKind::gestureDrawArrow, StepKind::gestureRebindArrow,
              StepKind::undoRun, StepKind::redoRun, StepKind::undoRun})
            all.push_back(extra);
        return all;
    }();
    return kinds;
}

} // namespace Conformance

} // namespace vantiro
