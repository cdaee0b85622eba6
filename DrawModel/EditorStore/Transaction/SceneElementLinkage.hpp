// The linkage a transaction's commit runs its repair passes over: the answers of a snapshot linkage of the
// working scene, found through the scene's own position index instead of scans, so that committing an
// edit of a few elements costs the same in a drawing of any size. Holds the scene by reference: it lives
// only while one pass collects its repairs, before the pass changes the scene.
#pragma once

#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Relationships/LinkageScene.hpp"
#include "DrawModel/Scene/Scene.hpp"
#include "DrawModel/Values/ElementID.hpp"

#include <optional>
#include <unordered_set>
#include <vector>

class SceneElementLinkage {
public:
    explicit SceneElementLinkage(const Scene& scene) : scene_(scene) {}

    std::optional<Element> element(const ElementID& id) const { return scene_.element(id); }
    // In scene order, as the snapshot linkage answers.
    std::vector<Element> elements(const std::unordered_set<ElementID>& ids) const;
    // In scene order. The commit's passes never ask it; it scans the scene.
    std::vector<Element> namers(const ElementID& arrow) const;

private:
    const Scene& scene_;
};

static_assert(LinkageScene<SceneElementLinkage>);
