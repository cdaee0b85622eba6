// Builders for the style editing tests: elements restyled through their stored texts and numbers,
// standalone texts laid out by the real engine in the bundled fonts, and one window's editor (store,
// session, in-memory defaults) with its style command actions.
#pragma once

#include "DrawEditor/Defaults/DrawingDefaultsAccess.hpp"
#include "DrawEditor/Session/EditorSession.hpp"
#include "DrawEditor/Style/StyleCommandActions.hpp"
#include "DrawModel/EditorStore/Store/EditorStore.hpp"
#include "DrawModel/Element/Element.hpp"

#include <memory>
#include <string>
#include <vector>

namespace vantiro {

namespace EditorTest {

Element withStrokeColor(const Element& element, const std::string& stored);
Element withBackgroundColor(const Element& element, const std::string& stored);
Element withOpacity(const Element& element, double opacity);
// A left, top aligned standalone text at (x, y), laid out by the real engine: auto-resizing, or wrapped at
// the given width.
Element laidOutText(const std::string& identifier, double x, double y, const std::string& source,
                    std::optional<double> wrapWidth = std::nullopt);
const TextLayoutProducing& realEngine();

struct StyleWindow {
    std::shared_ptr<EditorStore> store;
    std::shared_ptr<EditorSession> session;
    DrawingDefaultsStore defaults;

    explicit StyleWindow(const std::vector<Element>& elements, ToolID tool = ToolID::select);
    StyleCommandActions actions() { return StyleCommandActions{*session, *store, defaults, realEngine()}; }
    const Element& element(const std::string& identifier) const;
    std::string undoLabel() const;
    int undoCount() const;
};

} // namespace EditorTest

} // namespace vantiro
