/*
 * Works out a paste without touching the scene it is meant for. The plan first fixes the
 * identities for the whole fragment, then makes the copies bottom to top, each with an order key
 * above the one before, and compares the files last. A failure in any step is returned at once and
 * the half-built plan is dropped, though identifiers and random numbers already drawn are not
 * given back.
 */
#include "DrawModel/Relationships/Transfer/SceneTransferPlanner.hpp"

#include "DrawModel/Element/Bounds/ElementBounds.hpp"
#include "DrawModel/FractionalIndex/FractionalIndexAlgebra.hpp"
#include "DrawModel/Relationships/Transfer/SceneTransferGraph.hpp"
#include "Platform/Expected.hpp"

#include <string>
#include <utility>

namespace vantiro {

namespace {

Rect elementBounds(const Element& element) {
    // The result has two levels: the outer one tells whether the bounds could be computed, the
    // inner one whether there are any. A miss at either level leads to the frame.
    const auto bounds = ElementBounds::bounds(element);
    if (bounds && *bounds)
        return **bounds;
    return element.common().geometry.frame;
}

} // namespace

namespace SceneTransferPlanner {

std::optional<Rect> bounds(const SceneTransferFragment& fragment) {
    std::optional<Rect> running;
    for (const Element& element : fragment.elements()) {
        const Rect rect = elementBounds(element);
        // The first element starts the union; starting from an empty rectangle would pull in a
        // spot that no element covers.
        if (!running) {
            running = rect;
            continue;
        }
        const std::optional<Rect> united = running->unionWith(rect);
        running = united ? *united : rect;
    }
    return running;
}

std::expected<SceneTransferPlan, SceneTransferError> plan(const SceneTransferFragment& fragment,
                                                          const SceneSnapshot& into, Vector translation,
                                                          const ElementProviders& providers) {
    SceneTransferPlan plan;
    plan.identities = VANTIRO_TRY(SceneTransferGraph::identities(fragment.elements(), providers));

    const auto count = static_cast<std::int64_t>(into.elements.size());
    // Stays empty when the scene has no elements or its last one has no key; the first new key
    // then has no lower bound.
    std::optional<std::string> lower;
    if (!into.elements.empty() && into.elements.back().common().index)
        lower = into.elements.back().common().index->rawValue();

    plan.elements.reserve(fragment.elements().size());
    plan.positions.reserve(fragment.elements().size());
    std::int64_t position = count;
    for (const Element& element : fragment.elements()) {
        // The upper side is open because the copies go on top. Since lower moves on to each new
        // key, the copies end up in fragment order.
        std::expected<std::string, FractionalIndexError> key = FractionalIndexAlgebra::keyBetween(
            lower ? std::optional<std::string_view>(*lower) : std::nullopt, std::nullopt);
        if (!key || key->empty())
            return std::unexpected(SceneTransferError::indexAllocationFailed());
        std::optional<FractionalIndex> index = FractionalIndex::make(*key);
        if (!index)
            return std::unexpected(SceneTransferError::indexAllocationFailed());
        plan.elements.push_back(VANTIRO_TRY(
            SceneTransferGraph::remap(element, plan.identities, std::move(*index), translation, providers)));
        // Each position counts the copies placed before it: pasting three elements into a scene of
        // five gives 5, 6, 7, which fits inserting them one after another in this order.
        plan.positions.push_back(position++);
        lower = std::move(*key);
    }

    plan.assets = VANTIRO_TRY(assetPlans(fragment.files(), into));
    return plan;
}

std::expected<std::vector<SceneTransferAssetPlan>, SceneTransferError> assetPlans(const JSONObject& files,
                                                                                  const SceneSnapshot& in) {
    std::vector<SceneTransferAssetPlan> plans;
    plans.reserve(files.size());
    // Members come in ascending key order, so a conflict reported here is the smallest one.
    for (const JSONObject::Member& member : files.members()) {
        // The lookup gives null for an absent identifier, which separates a missing file from a
        // stored one that differs.
        const JSONValue* present = in.files[member.key];
        if (!present)
            plans.push_back({member.key, SceneTransferAssetOutcome::insert(member.value)});
        else if (*present == member.value)
            plans.push_back({member.key, SceneTransferAssetOutcome::reuse()});
        else
            return std::unexpected(SceneTransferError::conflictingAsset(member.key));
    }
    return plans;
}

} // namespace SceneTransferPlanner

} // namespace vantiro
