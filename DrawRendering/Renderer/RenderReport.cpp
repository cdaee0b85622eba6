/*
 * Restores drawing order by sorting issues on their element's index in the scene, looked up in a
 * map built for each call.
 */
#include "DrawRendering/Renderer/RenderReport.hpp"

#include "DrawRendering/Scene/RenderScene.hpp"

#include <algorithm>
#include <unordered_map>

namespace vantiro {

void orderIssuesAsDrawn(std::vector<RenderReport::Issue>& issues, const RenderScene& scene) {
    if (issues.empty())
        return;
    std::unordered_map<ElementID, std::size_t> order;
    // For an id that occurs twice, emplace keeps the first index.
    for (std::size_t index = 0; index < scene.elements.size(); ++index)
        order.emplace(scene.elements[index].id, index);
    std::stable_sort(issues.begin(), issues.end(),
                     [&](const RenderReport::Issue& a, const RenderReport::Issue& b) {
                         return order[a.elementID] < order[b.elementID];
                     });
}

} // namespace vantiro
