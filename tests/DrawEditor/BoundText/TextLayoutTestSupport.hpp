// A text layout producer whose numbers are known: every character advances half the font size, lines
// wrap at spaces (a word longer than the width stands alone), each line is font size × line height tall
// and the last baseline lies one font size below the top of the last line. It can be told to fail the
// measuring or the drawing layout, or to measure a negative width. Linking it also
// points the real engine at the bundled fonts of the source tree.
#pragma once

#include "DrawEditor/BoundText/TextLayoutProducing.hpp"

#include <memory>

namespace vantiro {

namespace EditorTest {

class FixedAdvanceTextLayout final : public TextLayoutProducing {
public:
    bool failsMeasuring = false;
    bool failsPresentation = false;
    bool measuresNegativeWidth = false;

    TextLayout layout(const TextLayoutRequest& request) const override;
};

std::shared_ptr<FixedAdvanceTextLayout> fixedAdvanceLayout();

} // namespace EditorTest

} // namespace vantiro
