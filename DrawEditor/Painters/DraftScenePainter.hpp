// Draws the store's live gesture preview through the same builder and renderer as the committed scene,
// so that a preview looks exactly like its result. The static layer hides the committed versions of the
// previewed elements meanwhile.
#pragma once

#include "DrawEditor/Canvas/CommittedBoundLabel.hpp"
#include "DrawEditor/Canvas/SceneBands.hpp"
#include "DrawEditor/Viewport/ViewportTransform.hpp"
#include "DrawModel/EditorStore/Gestures/GesturePreview.hpp"
#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Scene/SceneSnapshot.hpp"
#include "DrawRendering/Renderer/RenderReport.hpp"
#include "DrawRendering/Scene/RenderScene.hpp"

#include <cairo.h>

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace vantiro {

// The elements of the last preview built, with what each was built from, so that the next preview of a
// drag reuses their primitives where an element only moved. Kept by the caller across previews.
class DraftSceneMemo {
public:
    struct Entry {
        Element source;
        std::optional<Rect> label;
        RenderElement built;
        std::uint64_t pass = 0;
    };

    // The element built for `element` (with `label`): the remembered one moved when only its place
    // changed, else a new build; the outcome is remembered for the next pass.
    RenderElementOutcome build(const Element& element, const std::optional<Rect>& label);
    // Starts a pass over a preview; `finishPass` forgets the elements the pass did not build.
    void beginPass() { ++pass_; }
    void finishPass();
    std::size_t size() const { return entries_.size(); }
    void clear() { entries_.clear(); }

private:
    std::unordered_map<ElementID, Entry> entries_;
    std::uint64_t pass_ = 0;
    std::size_t builtInPass_ = 0;
};

// One element of a preview as it is built: the live state with the live frame of its bound label.
struct DraftSceneSource {
    Element element;
    std::optional<Rect> label;
};

namespace DraftScenePainter {

// The preview's live states in document order (stable by position), deleted ones left out, each with the
// live frame of its bound label (the preview's state of the label over the committed one).
std::vector<DraftSceneSource> sources(const GesturePreview& preview, const CommittedBoundLabel& boundText);
// The render scene of those sources; with a memo, elements that only moved since the memo's last pass
// keep their built primitives under their new transform.
RenderScene scene(const std::vector<DraftSceneSource>& sources, DraftSceneMemo* memo = nullptr);
// The preview's live states in document order (stable by position), deleted ones left out, each built
// with the live frame of its bound label (the preview's state of the label over the committed one).
RenderScene scene(const GesturePreview& preview, const SceneSnapshot& snapshot);
// The same with the containers' committed labels from a lookup the caller keeps, so that the cost follows
// the preview's size and not the scene's. With a memo, elements that only moved since the memo's last
// pass keep their built primitives under their new transform.
RenderScene scene(const GesturePreview& preview, const CommittedBoundLabel& boundText,
                  DraftSceneMemo* memo = nullptr);
// Nothing is drawn (an empty report) without a preview or states.
RenderReport paint(const std::optional<GesturePreview>& preview, const SceneSnapshot& snapshot,
                   const ViewportTransform& transform, cairo_t* context);
// `banding`, when given, spreads a large preview over threads in bands of the frame as the static layer
// draws the committed elements (SceneBands).
RenderReport paint(const std::optional<GesturePreview>& preview, const SceneSnapshot& snapshot,
                   const CommittedBoundLabel& boundText, const ViewportTransform& transform, cairo_t* context,
                   const SceneBands::Options* banding = nullptr);

// Draws a scene built by `scene` above.
RenderReport paint(const RenderScene& drawn, const SceneSnapshot& snapshot,
                   const ViewportTransform& transform, cairo_t* context,
                   const SceneBands::Options* banding = nullptr);

} // namespace DraftScenePainter

} // namespace vantiro
