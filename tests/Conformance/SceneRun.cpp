/*
 * Replays a program of seeded steps against one scene and stops at the first broken rule. The
 * start document is generated, read back, compared and loaded; then each step copies the scene,
 * applies its mutations and checks the result against that copy. Mutations report what they are
 * about to edit through a shared expectation, which the version check reads at the end of the
 * step. Links are judged by an oracle built anew from the snapshot on each side of a step, while
 * one-sided links already seen are remembered for the whole run. The scene has to be in place
 * before a step is applied or checked, since those methods use it without testing for it.
 */
#include "SceneRun.hpp"

#include "ConformanceRandom.hpp"
#include "LinkOracle.hpp"
#include "LoadedForm.hpp"
#include "PasteChecks.hpp"
#include "RandomEdits.hpp"
#include "SceneGenerator.hpp"
#include "StoreSteps.hpp"
#include "StoredForm.hpp"

#include "DrawModel/Element/Bounds/StorableRange.hpp"
#include "DrawModel/Element/Edits/CommonEdits.hpp"
#include "DrawModel/Element/Edits/LinearEdits.hpp"
#include "DrawModel/Relationships/Groups/GroupMembership.hpp"
#include "DrawModel/Relationships/Groups/GroupMutation.hpp"
#include "DrawModel/Relationships/Transfer/SceneTransferPlanner.hpp"
#include "DrawModel/Scene/Scene.hpp"
#include "DrawModel/Values/FixedProviders.hpp"

#include <unordered_set>

namespace vantiro {

namespace Conformance {

namespace {

// The store refuses an edit that would take a live element outside the range a document holds; a bare
// scene takes whatever it is given, so the run leaves out the edits, insertions and pastes the store would
// refuse.
class SceneRun {
public:
    // Keeps a reference to the program, so the program must outlive the run.
    explicit SceneRun(const Program& program) : program_(program) {}

    // Step 0 stands for everything before the first step; program step k is reported as k + 1.
    // That number is also how many steps must be kept to reach the failure: the fifth step has k =
    // 4, is reported as 5, and shrinking cuts the list to 5 entries.
    RunOutcome run() {
        const GeneratedDocument document = generateDocument(program_);
        auto snapshot = readSnapshot(document);
        if (!snapshot)
            return fail(0, "start", {"generator", snapshot.error()});
        // The loaded form is compared before a scene exists, so a fault in reading is reported as
        // such and not as a fault of the scene.
        Violations read;
        LoadedForm::compare(document, *snapshot, false, read);
        if (!read.empty())
            return fail(0, "start", read.front());
        auto scene = Scene::fromSnapshot(*snapshot);
        if (!scene)
            return fail(0, "start", {"generator", "the generated scene repeats an identifier"});
        scene_.emplace(std::move(*scene));
        const LinkOracle oracle(scene_->snapshot());
        // One-sided links that the start document already holds are learned here, so that later
        // steps are blamed only for the ones they add.
        SceneChecks::learnOneSidedLinks(oracle, knownOneSided_);
        Violations violations;
        SceneChecks::orderKeysAndIdentifiers(scene_->snapshot(), violations);
        SceneChecks::sceneIndex(*scene_, violations);
        SceneChecks::linkQueries(scene_->snapshot(), oracle, violations);
        SceneChecks::groupQueries(scene_->snapshot(), oracle, violations);
        const bool large = scene_->snapshot().elements.size() > SceneChecks::largeScene;
        // A large scene has only a sample of its elements round-tripped; in a smaller one the
        // sample stays empty and is not consulted, because the test below lets every element
        // through when the scene is not large.
        const auto sample =
            large ? SceneChecks::focus(scene_->snapshot(), nullptr) : std::unordered_set<ElementID>{};
        for (std::size_t k = 0; k < scene_->snapshot().elements.size(); ++k)
            if (!large || sample.contains(scene_->snapshot().elements[k].id()))
                StoredForm::elementRoundTrip(scene_->snapshot().elements[k], k, violations);
        if (!violations.empty())
            return fail(0, "start", violations.front());

        for (std::size_t k = 0; k < program_.steps.size(); ++k) {
            const Step& step = program_.steps[k];
            // This has to be a copy: the step changes the scene, and both the oracle and the
            // checks still need the state from before it.
            const SceneSnapshot before = scene_->snapshot();
            const LinkOracle beforeOracle(before);
            // Expected edits count for one step only. Counts carried over would let a later step
            // raise versions it has no reason to raise.
            expectation_ = VersionExpectation{};
            violations.clear();
            // Each step draws from its own seed, so removing another step does not shift this
            // one's random sequence. What it picks can still differ, because it draws against the
            // scene it meets.
            Random random(step.seed);
            apply(step.kind, random, beforeOracle, violations);
            check(before, beforeOracle, violations);
            // Only the first violation is kept, so the order of the checks decides which check
            // name a failure carries, and shrinking matches on that name.
            if (!violations.empty())
                return fail(k + 1, std::string(name(step.kind)), violations.front());
            ++outcome_.cleanSteps;
        }
        return outcome_;
    }

private:
    // Clean steps counted so far stay in the outcome that is returned with the failure.
    RunOutcome fail(std::size_t step, std::string stepName, Violation violation) {
        outcome_.failure = Failure{step, std::move(stepName), std::move(violation)};
        return outcome_;
    }

    // Runs one scene mutation and holds it to the scene's rule: a failure or a call that changes nothing
    // leaves the scene and its revision alone; a change raises the revision by exactly one.
    template <class Call> bool mutate(const char* what, Call call, Violations& out) {
        // The whole snapshot is compared, not just the element the call was aimed at, so a side
        // effect elsewhere in the scene counts as a change too.
        const SceneSnapshot before = scene_->snapshot();
        const std::uint64_t revision = scene_->revision().rawValue;
        const auto result = call(*scene_);
        const bool changed = !(scene_->snapshot() == before);
        const std::uint64_t now = scene_->revision().rawValue;
        // The order of the branches matters. A failed call that changed something is reported as
        // that, whatever the revision did; a failed call that changed nothing goes on to the
        // second test and must have left the revision alone. From revision 7, a successful change
        // has to end at 8 and a call without effect at 7.
        if (!result && changed)
            out.push_back({"failed mutation", std::string(what) + " failed but changed the scene"});
        else if (!changed && now != revision)
            out.push_back({"revisions", std::string(what) + " changed nothing but moved the revision"});
        else if (changed && now != revision + 1)
            out.push_back({"revisions", std::string(what) + " moved the revision by " +
                                            std::to_string(now - revision) + " for one change"});
        // Tells whether the call succeeded, not whether it changed anything; a successful call
        // without effect also gives true.
        return result.has_value();
    }

    // Counts attempts: callers record the edit before the mutation runs, whether or not it then
    // changes the element.
    void edited(const ElementID& id) { ++expectation_.edits[id]; }

    bool replace(const Element& element, Violations& out) {
        edited(element.id());
        return mutate(
            "replace", [&](Scene& scene) { return scene.replace(element, providers_); }, out);
    }

    // A step may end without touching the scene, for instance when there is nothing to pick or the
    // edit is left out. It is still checked afterwards and counts as clean if the checks pass.
    void apply(StepKind kind, Random& random, const LinkOracle& oracle, Violations& out) {
        const SceneSnapshot& snapshot = scene_->snapshot();
        // The filter accepts everything, so deleted and locked elements are picked as well.
        const std::vector<std::size_t> all =
            RandomEdits::positions(snapshot, [](const Element&) { return true; });
        auto pickOne = [&]() -> std::optional<Element> {
            if (all.empty())
                return std::nullopt;
            return snapshot.elements[random.pick(all)];
        };
        // Gives identifiers and not positions, because positions may no longer fit once a first
        // mutation has moved or replaced something.
        auto pickIDs = [&](std::size_t most) {
            std::unordered_set<ElementID> ids;
            for (std::size_t k : RandomEdits::choose(
                     random, all,
                     static_cast<std::size_t>(random.between(1, static_cast<std::int64_t>(most)))))
                ids.insert(snapshot.elements[k].id());
            return ids;
        };
        switch (kind) {
        case StepKind::insertElement: {
            Element element = RandomEdits::newElement(random, providers_, RandomEdits::near(snapshot));
            if (random.chance(1, 4) && !all.empty()) {
                // A key taken from an element already there: the scene must find the new one its own.
                ElementCommon common = element.common();
                common.index = snapshot.elements[random.pick(all)].common().index;
                element = element.withCommon(std::move(common));
            }
            // Without a position the scene chooses the place itself. With one, the upper bound is
            // the element count, which means after the last: in a scene of 3 elements, 3 is the
            // top.
            std::optional<std::int64_t> position;
            if (random.chance(1, 2))
                position = random.between(0, static_cast<std::int64_t>(snapshot.elements.size()));
            // There is no earlier form of a new element to compare with, hence the null; the edits
            // below pass the element as it was.
            if (StorableRange::leaves(nullptr, element))
                break;
            mutate(
                "insert", [&](Scene& scene) { return scene.insert(element, position, providers_); }, out);
            break;
        }
        case StepKind::editStyle:
        case StepKind::translate:
        case StepKind::rotate:
        case StepKind::lock:
        case StepKind::setLinkAndData:
        case StepKind::editText:
        case StepKind::resize: {
            const auto element = pickOne();
            if (!element)
                break;
            // The lambda is called on the spot so that each kind can return its edit directly. Its
            // default branch is resize, the one kind of the enclosing case group not named inside.
            auto edit = [&] {
                switch (kind) {
                case StepKind::editStyle:
                    return RandomEdits::restyle(random, *element, providers_);
                case StepKind::translate:
                    return RandomEdits::translate(random, *element, providers_);
                case StepKind::rotate:
                    return RandomEdits::rotate(random, *element, providers_);
                case StepKind::lock:
                    return RandomEdits::relocked(*element, providers_);
                case StepKind::setLinkAndData:
                    return RandomEdits::relinked(random, *element, providers_);
                case StepKind::editText:
                    return RandomEdits::retexted(random, *element, providers_);
                default:
                    return RandomEdits::resized(random, *element, providers_);
                }
            }();
            // An empty edit means the change could not be made to this element, and the step then
            // does nothing.
            if (edit && !StorableRange::leaves(&*element, *edit))
                replace(*edit, out);
            break;
        }
        case StepKind::deleteElements:
        case StepKind::undeleteElements: {
            const bool deleting = kind == StepKind::deleteElements;
            // Each element is its own call and so its own revision: three effective deletions
            // raise it by 3. Picking an element that is already in the wanted state is fine, as
            // long as a call without effect leaves the revision still.
            for (const ElementID& id : pickIDs(3)) {
                edited(id);
                mutate(
                    deleting ? "delete" : "undelete",
                    [&](Scene& scene) { return scene.setDeleted(id, deleting, providers_); }, out);
            }
            break;
        }
        case StepKind::bringForward:
        case StepKind::sendBackward:
        case StepKind::bringToFront:
        case StepKind::sendToBack: {
            const auto ids = pickIDs(3);
            // The whole selection moves in one call, so the revision rises by one however many
            // elements change place. No edit is recorded, which leaves new order keys as the only
            // reason for a version to rise.
            mutate(
                "z-order move",
                [&](Scene& scene) {
                    switch (kind) {
                    case StepKind::bringForward:
                        return scene.bringForward(ids, providers_);
                    case StepKind::sendBackward:
                        return scene.sendBackward(ids, providers_);
                    case StepKind::bringToFront:
                        return scene.bringToFront(ids, providers_);
                    default:
                        return scene.sendToBack(ids, providers_);
                    }
                },
                out);
            break;
        }
        case StepKind::updateSettings: {
            // Works on a copy and draws for each setting separately. All draws may miss or repeat
            // the present value, and the update must then leave the revision alone.
            DocumentSettings settings = snapshot.settings;
            if (random.chance(1, 2))
                settings.viewBackgroundColor = ColorString{random.chance(1, 2) ? "#ffffff" : "#1e1e1e"};
            if (random.chance(1, 2))
                settings.gridSize = random.chance(1, 3)
                                        ? std::nullopt
                                        : Scalar::make(static_cast<double>(random.between(0, 40)));
            if (random.chance(1, 3))
                settings.extraProperties.setValue(randomJSON(random, 2), "x-keep-settings");
            mutate(
                "settings", [&](Scene& scene) { return scene.updateSettings(settings); }, out);
            break;
        }
        case StepKind::insertFile: {
            // The small pool of names, shared with the files of a paste, makes later steps meet
            // keys that are already in use. The value is left empty now and then, so that call is
            // exercised too.
            const std::string key = "file-" + std::to_string(random.below(5));
            std::optional<JSONValue> value;
            if (random.chance(3, 4))
                value = randomJSON(random, 2);
            mutate(
                "file", [&](Scene& scene) { return scene.setFile(value, key); }, out);
            break;
        }
        case StepKind::bindArrow:
        case StepKind::unbindArrow:
            rebind(kind == StepKind::bindArrow, random, oracle, out);
            break;
        case StepKind::group:
        case StepKind::ungroup: {
            const auto selection = pickIDs(5);
            const auto focused = random.chance(1, 3) ? GroupMembership::focusedGroup(selection, snapshot)
                                                     : std::optional<GroupID>();
            const bool grouping = kind == StepKind::group;
            // The selected elements are recorded before the call; those found changed afterwards
            // are recorded again below. An element that is both selected and changed therefore
            // counts twice.
            for (const ElementID& id : selection)
                edited(id);
            const SceneSnapshot before = snapshot;
            const std::uint64_t revision = scene_->revision().rawValue;
            // Group mutations take the scene directly and may move the revision by more than one,
            // so they cannot go through mutate and the rule is spelled out here.
            auto result = grouping ? GroupMutation::group(selection, focused, *scene_, providers_)
                                   : GroupMutation::ungroup(selection, focused, *scene_, providers_);
            // Grouping installs one new list; ungrouping replaces each carrier on its own.
            std::uint64_t changes = 0;
            // The oracle still describes the state before the step, so its element is the old
            // form. Elements it does not know are not counted.
            for (const Element& element : scene_->snapshot().elements)
                if (const Element* was = oracle.find(element.id()); was != nullptr && !(*was == element)) {
                    ++changes;
                    edited(element.id());
                }
            // If three elements change, grouping must raise the revision by 1 and ungrouping by 3.
            // If the snapshot is unchanged, both must leave it where it was.
            const std::uint64_t expected = scene_->snapshot() == before ? 0 : grouping ? 1 : changes;
            if (!result && !(scene_->snapshot() == before))
                out.push_back({"failed mutation", std::string(name(kind)) + " failed but changed the scene"});
            else if (scene_->revision().rawValue - revision != expected)
                out.push_back({"revisions", std::string(name(kind)) + " moved the revision by " +
                                                std::to_string(scene_->revision().rawValue - revision) +
                                                " instead of " + std::to_string(expected)});
            break;
        }
        case StepKind::paste:
            paste(random, oracle, out);
            break;
        default:
            break;
        }
    }

    // Copies a few live elements (none that takes part in a one-sided link, which the copy would repeat
    // under new identifiers) and pastes them on top, with a file now and then.
    void paste(Random& random, const LinkOracle& oracle, Violations& out) {
        const SceneSnapshot snapshot = scene_->snapshot();
        const std::set<ElementID> broken = oracle.oneSidedParticipants();
        const auto live = RandomEdits::positions(
            snapshot, [&](const Element& e) { return !e.common().isDeleted && !broken.contains(e.id()); });
        std::vector<Element> elements;
        for (std::size_t k :
             RandomEdits::choose(random, live, static_cast<std::size_t>(random.between(1, 5))))
            elements.push_back(snapshot.elements[k]);
        JSONObject files;
        if (random.chance(1, 3))
            files.setValue(randomJSON(random, 2), "file-" + std::to_string(random.below(5)));
        // A selection that cannot form a fragment, or a fragment that cannot be planned, ends the
        // step with nothing pasted.
        auto fragment = SceneTransferFragment::make(elements, files);
        if (!fragment)
            return;
        const Vector translation = *Vector::make(random.coordinate(50), random.coordinate(50));
        auto plan = SceneTransferPlanner::plan(*fragment, snapshot, translation, providers_);
        if (!plan)
            return;
        // The plan is checked before the range test, so its copies are judged even when the paste
        // is then left out.
        PasteChecks::copies(*fragment, plan->elements, snapshot, translation, out);
        // One copy out of range drops the whole paste. Inserting only the others could leave links
        // and groups among the copies incomplete.
        for (const Element& element : plan->elements)
            if (StorableRange::leaves(nullptr, element))
                return;
        // Element k belongs to position k, so the two lists must be walked together. Each
        // insertion is a revision of its own: four copies and one new file raise it by 5.
        for (std::size_t k = 0; k < plan->elements.size(); ++k)
            mutate(
                "paste insert",
                [&](Scene& scene) { return scene.insert(plan->elements[k], plan->positions[k], providers_); },
                out);
        for (const auto& [key, value] : plan->assetInsertions())
            mutate(
                "paste file", [&](Scene& scene) { return scene.setFile(value, key); }, out);
    }

    // Binds (or unbinds) one arrow end and keeps the back-references of the old and new targets in step.
    void rebind(bool binding, Random& random, const LinkOracle& oracle, Violations& out) {
        const SceneSnapshot snapshot = scene_->snapshot();
        const auto arrows =
            RandomEdits::positions(snapshot, [](const Element& e) { return LinkOracle::isLiveArrow(e); });
        const auto targets =
            RandomEdits::positions(snapshot, [&](const Element& e) { return oracle.isBindableTarget(e); });
        // Unbinding needs only an arrow, and the end drawn for it may already be free.
        if (arrows.empty() || (binding && targets.empty()))
            return;
        // The arrow is held as a copy, so the bindings read from it below go on showing the old
        // targets after the scene has received the new arrow.
        const Element arrow = snapshot.elements[random.pick(arrows)];
        const LinearElement& linear = *arrow.kind().asLinear();
        const bool start = random.chance(1, 2);
        const auto& current = start ? linear.startBinding() : linear.endBinding();
        const auto& other = start ? linear.endBinding() : linear.startBinding();
        // Stays empty when unbinding, and an empty binding is what frees the end.
        std::optional<ElementBinding> next;
        if (binding)
            next = RandomEdits::binding(random, snapshot.elements[random.pick(targets)].id());
        auto edit = ElementEdits::replacingBindings(arrow, start ? next : linear.startBinding(),
                                                    start ? linear.endBinding() : next, providers_);
        // The targets are touched only once the arrow is in place. Otherwise a target could name
        // an arrow that does not bind it, a one-sided link made by the run itself.
        if (!edit || !replace(*edit, out))
            return;
        // Reads the target from the scene as it is now, not from the snapshot above, so that
        // changes made earlier in this step are not overwritten.
        auto updateNamer = [&](const ElementID& id, bool add) {
            const auto element = scene_->element(id);
            if (!element)
                return;
            ElementRelationships relationships = element->common().relationships;
            auto list = relationships.boundElements.value_or(std::vector<BoundElement>{});
            // Removes every entry for this arrow, repeated ones included, before one may be added
            // back. Entries of another type or for other elements stay. If none are left, the list
            // is stored empty and not taken away.
            std::erase_if(list, [&](const BoundElement& entry) {
                return entry.id == arrow.id() && entry.type.rawValue == "arrow";
            });
            if (add)
                list.push_back(BoundElement{arrow.id(), OpenString{"arrow"}, JSONObject()});
            relationships.boundElements = list;
            auto updated = ElementEdits::replacingRelationships(*element, relationships, providers_);
            if (updated)
                replace(*updated, out);
        };
        // The old target lets go unless the other end still binds it; the new one names the arrow once.
        if (current && !(other && other->elementID == current->elementID) &&
            !(next && next->elementID == current->elementID))
            updateNamer(current->elementID, false);
        // If the start moves from A to B while the end binds C, three elements are replaced: the
        // arrow, A losing its entry and B gaining one. If the end binds A as well, A keeps its
        // entry and only two are replaced. A target that already names the arrow is left as it is.
        if (next) {
            const auto target = scene_->element(next->elementID);
            if (target && !LinkOracle::namesArrow(*target, arrow.id()))
                updateNamer(next->elementID, true);
        }
    }

    void check(const SceneSnapshot& before, const LinkOracle& beforeOracle, Violations& out) {
        const SceneSnapshot& after = scene_->snapshot();
        const LinkOracle oracle(after);
        SceneChecks::orderKeysAndIdentifiers(after, out);
        SceneChecks::sceneIndex(*scene_, out);
        SceneChecks::linkQueries(after, oracle, out, &before);
        SceneChecks::groupQueries(after, oracle, out, &before);
        // Must come before the next check: links that were one-sided before the step are learned
        // first, so only those the step itself made are reported.
        SceneChecks::learnOneSidedLinks(beforeOracle, knownOneSided_);
        SceneChecks::noNewOneSidedLinks(oracle, knownOneSided_, out);
        SceneChecks::versions(before, after, expectation_, out);
        // The map points into the snapshot from before the step, which the caller keeps alive
        // during the check.
        std::unordered_map<ElementID, const Element*> previous;
        for (const Element& element : before.elements)
            previous.try_emplace(element.id(), &element);
        for (std::size_t k = 0; k < after.elements.size(); ++k) {
            const auto found = previous.find(after.elements[k].id());
            // Only new or changed elements are round-tripped again; the rest have the same form as
            // before the step. With 200 elements and one edit, that is one round trip.
            if (found == previous.end() || !(*found->second == after.elements[k]))
                StoredForm::elementRoundTrip(after.elements[k], k, out);
        }
    }

    const Program& program_;
    // Identifiers, time and numbers come from fixed sources that start afresh with each run, so
    // the same program gives the same result. Shrinking depends on this, as it runs candidates
    // again and again and compares their failures.
    ElementProviders providers_ =
        ElementProviders{FixedProviders::countingIDs("new-"), FixedProviders::fixedClock(1800000000000),
                         FixedProviders::counting(1000)};
    // Empty until the start document has been read and accepted.
    std::optional<Scene> scene_;
    // Grows over the whole run, unlike the expectation below, which is reset for each step.
    std::set<std::string> knownOneSided_;
    VersionExpectation expectation_;
    RunOutcome outcome_;
};

} // namespace

// Builds a new run for each call, so no scene, counter or learned link passes from one program to
// the next.
RunOutcome runOnScene(const Program& program) {
    return SceneRun(program).run();
}

// A bare scene takes the same edits as a store transaction.
const std::vector<StepKind>& sceneStepKinds() {
    return StoreSteps::editKinds();
}

} // namespace Conformance

} // namespace vantiro
