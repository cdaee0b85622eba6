/*
 * Keeps the highlighted family, the shade and the hex text in step, and turns a choice into a
 * command that the caller must dispatch. Synchronising rebuilds all of them from the row's value;
 * the select and commit methods move ahead of the row, and the caller takes that back with update
 * when the command is refused.
 */
#include "Vantiro/StyleInspector/StyleColorPickerModel.hpp"

namespace vantiro {

StyleColorPickerModel::StyleColorPickerModel(StyleColorRowModel row, QObject* parent) : QObject(parent) {
    synchronise(std::move(row));
}

std::string StyleColorPickerModel::draftText(const std::optional<StyleColor>& color) {
    if (!color)
        return {};
    return color->rgbHexString().value_or(std::string());
}

void StyleColorPickerModel::setHexDraft(const std::string& text) {
    writeHexDraft(text);
}

void StyleColorPickerModel::writeHexDraft(const std::string& text) {
    // Writing the same text again still starts an edit but sends no signal.
    const bool differs = text != hexDraft_;
    hexDraft_ = text;
    if (!isReplacingHexDraft_)
        hexEditState_ = HexEditState::editing;
    if (differs)
        emit changed();
}

// The flag stays up while changed is emitted, so a view that writes the text back from its slot
// does not start an edit. The edit state is left for the caller to set.
void StyleColorPickerModel::replaceHexDraft(const std::string& text) {
    isReplacingHexDraft_ = true;
    writeHexDraft(text);
    isReplacingHexDraft_ = false;
}

void StyleColorPickerModel::update(StyleColorRowModel row) {
    synchronise(std::move(row));
}

void StyleColorPickerModel::synchronise(StyleColorRowModel row) {
    row_ = std::move(row);
    const std::optional<StyleColor> value = row_.state.value();
    committedColor_ = value;
    const int defaultShade = StyleColorPalette::defaultShadeNumber(row_.role);
    const std::optional<StyleColorMatch> match = value ? StyleColorPalette::match(*value) : std::nullopt;
    selectedFamily_ = match ? std::optional(match->family) : std::nullopt;
    // No match, or a match in a family without shades, falls back to the role's default, so the
    // number is usable when a shaded family is picked next.
    shadeNumber_ = match && match->shadeNumber ? *match->shadeNumber : defaultShade;
    replaceHexDraft(draftText(value));
    hexEditState_ = HexEditState::clean;
    // Sent even if the draft stayed the same, because the row, family or shade may have changed.
    emit changed();
}

bool StyleColorPickerModel::showsMixed() const {
    return row_.state.isMixed() && !selectedFamily_ && hexDraft_.empty();
}

void StyleColorPickerModel::cancelHexEdit() {
    replaceHexDraft(draftText(committedColor_));
    hexEditState_ = HexEditState::cancelled;
}

StyleCommandInvocation StyleColorPickerModel::selectFamily(StyleColorFamily family) {
    // Ends an edit first, so that a later focus loss does not commit the old draft over this
    // choice.
    cancelHexEdit();
    selectedFamily_ = family;
    // The shade number stays within 1 to 5, so a shaded family always has a colour.
    const StyleColor color = StyleColorFamilies::fixedColor(family)
                                 .or_else([&] { return StyleColorPalette::color(family, shadeNumber_); })
                                 .value_or(StyleColor::transparent());
    replaceHexDraft(draftText(color));
    emit changed();
    return row_.invocation(color);
}

std::optional<StyleCommandInvocation> StyleColorPickerModel::selectShade(int shadeNumber) {
    cancelHexEdit();
    if (!selectedFamily_)
        return std::nullopt;
    const std::optional<StyleColor> color = StyleColorPalette::color(*selectedFamily_, shadeNumber);
    if (!color)
        return std::nullopt;
    // Stored only after the lookup succeeded, so a number without a colour never replaces a valid
    // one.
    shadeNumber_ = shadeNumber;
    replaceHexDraft(draftText(color));
    emit changed();
    return row_.invocation(*color);
}

std::optional<StyleCommandInvocation> StyleColorPickerModel::commitHexDraft() {
    if (hexEditState_ != HexEditState::editing)
        return std::nullopt;
    const std::optional<StyleColor> color = StyleColor::fromUserInput(hexDraft_);
    if (!color)
        return std::nullopt;
    // Rewrites what the user typed in the model's own notation.
    replaceHexDraft(draftText(color));
    const std::optional<StyleColorMatch> match = StyleColorPalette::match(*color);
    selectedFamily_ = match ? std::optional(match->family) : std::nullopt;
    shadeNumber_ =
        match && match->shadeNumber ? *match->shadeNumber : StyleColorPalette::defaultShadeNumber(row_.role);
    committedColor_ = color;
    // A second call, such as from the focus loss that follows Return, now finds no edit and
    // returns nothing.
    hexEditState_ = HexEditState::committed;
    emit changed();
    return row_.invocation(*color);
}

} // namespace vantiro
