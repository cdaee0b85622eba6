/*
 * Checks the two models behind a colour row without widgets, a store or a window. The row model
 * turns a role and a field state into a title, a command and an invocation; the picker model is
 * built from such a row and adds a selected family, a shade number and a hex draft. Picks and
 * commits return an invocation for the caller to dispatch, so the tests compare returned values. A
 * pick moves the picker ahead of its row, and update() with a row brings the two back together.
 */
#include "Vantiro/StyleInspector/StyleColorPickerModel.hpp"

#include <gtest/gtest.h>

namespace vantiro {

namespace {

using HexEditState = StyleColorPickerModel::HexEditState;

// The optional is dereferenced unchecked, so the text must be a readable colour.
StyleColor colourHex(const char* text) {
    return *StyleColor::fromStoredString(text);
}

StyleColorRowModel colourRow(StyleColorRole role, StyleFieldState<StyleColor> state,
                             bool representsText = false) {
    return StyleColorRowModel{role, state, representsText};
}

StyleFieldState<StyleColor> uniformColour(StyleColor color, bool isFallback = false) {
    return StyleFieldState<StyleColor>::uniform(color, isFallback);
}

TEST(StyleColorRowModel, TitlesFieldsAndInvocations) {
    struct Case {
        const char* label;
        StyleColorRole role;
        bool representsText;
        const char* title;
        const char* commandID;
        StyleCommandInvocation invocation;
    };
    const StyleColor red = colourHex("#e03131");
    // The flag turns the stroke row's title into "Text Color" while its command stays
    // style.color.stroke; the fill row keeps its title although its flag is set.
    const Case cases[] = {
        {"stroke", StyleColorRole::stroke, false, "Stroke Color", "style.color.stroke",
         StyleCommandInvocation::strokeColor(red)},
        {"stroke standing for text", StyleColorRole::stroke, true, "Text Color", "style.color.stroke",
         StyleCommandInvocation::strokeColor(red)},
        {"fill", StyleColorRole::fill, true, "Background Color", "style.color.background",
         StyleCommandInvocation::backgroundColor(red)},
        {"text", StyleColorRole::text, false, "Text Color", "style.color.text",
         StyleCommandInvocation::textColor(red)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The state is mixed in each case, which shows that title, command and invocation come
        // from the role and the flag and need no colour in the row.
        const StyleColorRowModel row =
            colourRow(c.role, StyleFieldState<StyleColor>::mixed(), c.representsText);
        EXPECT_EQ(row.title(), c.title);
        EXPECT_EQ(row.commandID().rawValue, c.commandID);
        EXPECT_EQ(row.invocation(red), c.invocation);
    }
}

TEST(StyleColorPickerModel, SynchronisesWithTheRow) {
    struct Case {
        const char* label;
        StyleColorRowModel row;
        std::optional<StyleColor> committed;
        std::optional<StyleColorFamily> family;
        int shade;
        const char* draft;
        bool showsMixed;
    };
    // Where the colour gives no shade, a fill row expects shade 2 and a stroke or text row shade
    // 5: #123456 on a stroke and black on text both end at 5.
    const Case cases[] = {
        {"mixed background", colourRow(StyleColorRole::fill, StyleFieldState<StyleColor>::mixed()),
         std::nullopt, std::nullopt, 2, "", true},
        {"mixed stroke", colourRow(StyleColorRole::stroke, StyleFieldState<StyleColor>::mixed()),
         std::nullopt, std::nullopt, 5, "", true},
        {"transparent background", colourRow(StyleColorRole::fill, uniformColour(StyleColor::transparent())),
         StyleColor::transparent(), StyleColorFamily::transparent, 2, "", false},
        {"outside the palette", colourRow(StyleColorRole::stroke, uniformColour(colourHex("#123456"))),
         colourHex("#123456"), std::nullopt, 5, "#123456", false},
        {"a fallback like any uniform value",
         colourRow(StyleColorRole::fill, uniformColour(colourHex("#a5d8ff"), true)), colourHex("#a5d8ff"),
         StyleColorFamily::blue, 2, "#a5d8ff", false},
        {"black has no shade", colourRow(StyleColorRole::text, uniformColour(colourHex("#1e1e1e"))),
         colourHex("#1e1e1e"), StyleColorFamily::black, 5, "#1e1e1e", false},
        {"not applicable never reads mixed",
         colourRow(StyleColorRole::fill, StyleFieldState<StyleColor>::unavailable()), std::nullopt,
         std::nullopt, 2, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        StyleColorPickerModel model(c.row);
        EXPECT_EQ(model.committedColor(), c.committed);
        EXPECT_EQ(model.selectedFamily(), c.family);
        EXPECT_EQ(model.shadeNumber(), c.shade);
        EXPECT_EQ(model.hexDraft(), c.draft);
        EXPECT_EQ(model.showsMixed(), c.showsMixed);
        // Nothing has been typed yet, so the draft counts as clean even where it already holds the
        // row's hex.
        EXPECT_EQ(model.hexEditState(), HexEditState::clean);
    }
}

TEST(StyleColorPickerModel, CommitsTypedHexOnlyWhileEditingReadableText) {
    struct Case {
        const char* label;
        const char* typed;
        std::optional<StyleColor> dispatched;
        const char* draftAfter;
        HexEditState stateAfter;
        std::optional<StyleColorFamily> familyAfter;
    };
    // " #ABC " loses its spaces and has each digit doubled to give #aabbcc, and 228be6 gains its
    // missing hash. Five digits cannot be read, so the text stays as typed and the edit stays
    // open.
    const Case cases[] = {
        {"short form with spaces", " #ABC ", colourHex("#aabbcc"), "#aabbcc", HexEditState::committed,
         std::nullopt},
        {"transparent", "transparent", StyleColor::transparent(), "", HexEditState::committed,
         StyleColorFamily::transparent},
        {"a palette shade", "228be6", colourHex("#228be6"), "#228be6", HexEditState::committed,
         StyleColorFamily::blue},
        {"five digits", "#12345", std::nullopt, "#12345", HexEditState::editing, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Starting from a mixed row means no colour or family is set, so whatever is found after
        // the commit came from the typed text.
        StyleColorPickerModel model(colourRow(StyleColorRole::stroke, StyleFieldState<StyleColor>::mixed()));
        model.setHexDraft(c.typed);
        EXPECT_EQ(model.hexEditState(), HexEditState::editing);
        EXPECT_FALSE(model.showsMixed());
        const std::optional<StyleCommandInvocation> invocation = model.commitHexDraft();
        if (c.dispatched) {
            ASSERT_TRUE(invocation.has_value());
            EXPECT_EQ(*invocation, StyleCommandInvocation::strokeColor(*c.dispatched));
            // A hex commit moves the committed colour at once, before a new row arrives; a family
            // pick leaves it alone.
            EXPECT_EQ(model.committedColor(), c.dispatched);
        } else {
            EXPECT_FALSE(invocation.has_value());
        }
        EXPECT_EQ(model.hexDraft(), c.draftAfter);
        EXPECT_EQ(model.hexEditState(), c.stateAfter);
        EXPECT_EQ(model.selectedFamily(), c.familyAfter);
    }

    // Clean, committed and cancelled drafts are not submitted, readable or not.
    StyleColorPickerModel model(colourRow(StyleColorRole::stroke, uniformColour(colourHex("#e03131"))));
    EXPECT_FALSE(model.commitHexDraft());
    model.setHexDraft("#abc");
    ASSERT_TRUE(model.commitHexDraft());
    // The first commit already took the draft out of the editing state, so a repeated Return
    // yields no second invocation.
    EXPECT_FALSE(model.commitHexDraft());
    model.cancelHexEdit();
    EXPECT_FALSE(model.commitHexDraft());
}

TEST(StyleColorPickerModel, EscapePutsTheCommittedColourBack) {
    StyleColorPickerModel model(colourRow(StyleColorRole::fill, uniformColour(colourHex("#ffc9c9"))));
    model.setHexDraft("#0000");
    model.cancelHexEdit();
    // The draft is refilled from the committed colour, so the typed text is gone after a cancel.
    EXPECT_EQ(model.hexDraft(), "#ffc9c9");
    EXPECT_EQ(model.hexEditState(), HexEditState::cancelled);
}

TEST(StyleColorPickerModel, FamiliesAndShades) {
    StyleColorPickerModel model(colourRow(StyleColorRole::fill, uniformColour(colourHex("#ffc9c9"))));
    ASSERT_EQ(model.shadeNumber(), 2);
    // #ffc9c9 is red at shade 2. Choosing a family keeps the shade number, so blue is taken at
    // shade 2, which is #a5d8ff.
    EXPECT_EQ(model.selectFamily(StyleColorFamily::blue),
              StyleCommandInvocation::backgroundColor(colourHex("#a5d8ff")));
    EXPECT_EQ(model.shadeNumber(), 2);
    EXPECT_EQ(model.hexDraft(), "#a5d8ff");
    // The row's colour stays the committed one until an update, although family and draft already
    // show the pick.
    EXPECT_EQ(model.committedColor(), colourHex("#ffc9c9"));
    EXPECT_EQ(model.hexEditState(), HexEditState::cancelled);

    // The shade applies to the family just picked, not to the committed red: blue at shade 4 is
    // #228be6.
    const auto shade4 = model.selectShade(4);
    ASSERT_TRUE(shade4.has_value());
    EXPECT_EQ(*shade4, StyleCommandInvocation::backgroundColor(colourHex("#228be6")));
    EXPECT_EQ(model.shadeNumber(), 4);

    EXPECT_EQ(model.selectFamily(StyleColorFamily::white),
              StyleCommandInvocation::backgroundColor(colourHex("#ffffff")));
    model.setHexDraft("#12");
    // White has no shades, so there is nothing to dispatch. The refused pick still ends the hex
    // edit, and the draft returns to the committed #ffc9c9 rather than to white.
    EXPECT_FALSE(model.selectShade(3).has_value());
    EXPECT_EQ(model.hexDraft(), "#ffc9c9");
    EXPECT_EQ(model.hexEditState(), HexEditState::cancelled);
    EXPECT_FALSE(model.selectShade(6).has_value());

    // A refused dispatch: synchronising with the model's own row puts the row's colour back.
    model.update(model.row());
    // The row was not changed by the picks above, so the family goes from white back to red at
    // shade 2.
    EXPECT_EQ(model.selectedFamily(), StyleColorFamily::red);
    EXPECT_EQ(model.shadeNumber(), 2);
    EXPECT_EQ(model.hexDraft(), "#ffc9c9");
    EXPECT_EQ(model.hexEditState(), HexEditState::clean);

    StyleColorPickerModel mixed(colourRow(StyleColorRole::stroke, StyleFieldState<StyleColor>::mixed()));
    // A mixed row has no family selected, and a shade number alone names no colour.
    EXPECT_FALSE(mixed.selectShade(1).has_value());
}

} // namespace

} // namespace vantiro
