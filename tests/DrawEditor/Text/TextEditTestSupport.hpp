// Texts and labels for the text editing tests, stored as the editor would have stored them (laid out by
// the real engine over the bundled fonts), an engine that can be told to fail, and fixed providers.
#pragma once

#include "DrawEditor/BoundText/TextLayoutProducing.hpp"
#include "DrawEditor/Text/TextEditMode.hpp"
#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Values/ElementProviders.hpp"

#include <memory>
#include <string>

namespace vantiro {

namespace EditorTest {

// The shared engine, failing every layout while `fails` is set.
class SwitchableTextLayout final : public TextLayoutProducing {
public:
    bool fails = false;
    TextLayout layout(const TextLayoutRequest& request) const override;
};

std::shared_ptr<SwitchableTextLayout> switchableLayout();
// ed-1, ed-2, ...; the clock at 6000; every random number 31337.
ElementProviders editProviders();

// A left, top-aligned standalone text at (x, y) laid out from the source in the mode.
Element storedText(const std::string& identifier, const std::string& source, TextEditMode mode,
                   double x = 100, double y = 50);
// The label laid out in the container (which must name it and must not need to grow).
Element storedLabel(const std::string& identifier, const Element& container, const std::string& source);
// The element with its stored display text replaced, its typed text kept.
Element withDisplayText(const Element& text, const std::string& display);
Element withStamps(const Element& element, std::int64_t version, std::int64_t nonce, std::int64_t updated);
Element lockedCopy(const Element& element);
Element deletedCopy(const Element& element);

} // namespace EditorTest

} // namespace vantiro
