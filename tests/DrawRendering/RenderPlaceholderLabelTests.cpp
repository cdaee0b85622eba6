/*
 * Checks how a placeholder primitive becomes a label presentation: trimmed text, clip frame,
 * inset, font and baseline. The presentation is made from the primitive alone and looks up its
 * face in the shared font catalog, so the expected metrics are read from that same catalog. It
 * also has to work as a key in a hashed set.
 */
#include "DrawRendering/Fonts/TextFontCatalog.hpp"
#include "DrawRendering/Placeholder/RenderPlaceholderLabelPresentation.hpp"
#include "RenderingTestSupport.hpp"

#include <gtest/gtest.h>

#include <unordered_set>

namespace vantiro {
namespace {

// The stroke's grey is what the label's color is later compared with.
RenderPlaceholderPrimitive placeholderLabelled(std::string label, Rect frame = *Rect::make(10, 20, 100, 50)) {
    const RenderColor grey = RenderColor::make(0.5, 0.5, 0.5, 1);
    return RenderPlaceholderPrimitive{frame, std::move(label), RenderStroke{grey, 1, DashPattern{{4, 4}}}};
}

TEST(RenderPlaceholderLabel, PresentsTheTrimmedTypeInTheInterfaceFont) {
    const auto presentation = RenderPlaceholderLabelPresentation::make(placeholderLabelled("embeddable\n"));
    EXPECT_EQ(presentation.label, "embeddable");
    EXPECT_TRUE(presentation.hasLabel());
    EXPECT_EQ(presentation.clipFrame, *Rect::make(10, 20, 100, 50));
    EXPECT_EQ(presentation.inset, 2);
    EXPECT_EQ(presentation.pointSize, 11);
    EXPECT_EQ(presentation.fontCategory, TextFontCategory::sans);
    EXPECT_EQ(presentation.color, RenderColor::make(0.5, 0.5, 0.5, 1));

    // The interface face at 11 points: the catalog's stand-in for the sans category.
    const auto face = TextFontCatalog::shared()->fallbackFace(TextFontCategory::sans);
    const Text::Font font = presentation.font();
    EXPECT_EQ(&font.face(), face.get());
    EXPECT_EQ(font.size(), 11);
    EXPECT_EQ(presentation.fontPostScriptName(), face->postScriptName());
    const double ascent = face->ascentPerEm() * 11;
    EXPECT_GT(ascent, 0);
    // The inset of 2 moves the frame's corner from (10, 20) to (12, 22), and the baseline lies one
    // ascent below that.
    EXPECT_EQ(presentation.baselineOrigin(), Point::make(12, 22 + ascent));

    auto monospaced = presentation;
    monospaced.fontCategory = TextFontCategory::monospaced;
    EXPECT_EQ(monospaced.fontPostScriptName(),
              TextFontCatalog::shared()->fallbackFace(TextFontCategory::monospaced)->postScriptName());
    EXPECT_NE(monospaced, presentation);
    // Equal presentations must also hash alike, or the repeated one would be kept and the size
    // would be 3.
    const std::unordered_set<RenderPlaceholderLabelPresentation> set = {presentation, monospaced,
                                                                        presentation};
    EXPECT_EQ(set.size(), 2u);
}

TEST(RenderPlaceholderLabel, BlankLabelsWriteNothing) {
    // A no-break space counts as blank too, so trimming leaves nothing.
    for (const char* label : {"", "   ", "\n\t \u00a0"}) {
        SCOPED_TRACE(label);
        EXPECT_FALSE(RenderPlaceholderLabelPresentation::make(placeholderLabelled(label)).hasLabel());
    }
}

} // namespace
} // namespace vantiro
