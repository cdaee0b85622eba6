// The state behind one colour row's expanded picker: the highlighted family and shade, the text of the
// hex field and whether the user is editing it. It never changes the drawing: each choice comes back as a
// style command for the row, and a refused one is undone by synchronising with the row again.
#pragma once

#include "Vantiro/StyleInspector/StyleColorRowModel.hpp"

#include <QObject>

#include <optional>
#include <string>

namespace vantiro {

class StyleColorPickerModel : public QObject {
    Q_OBJECT

public:
    enum class HexEditState {
        // The hex draft mirrors the row.
        clean,
        // The user changed the hex draft since the model last wrote it.
        editing,
        committed,
        // The hex draft was put back.
        cancelled
    };

    explicit StyleColorPickerModel(StyleColorRowModel row, QObject* parent = nullptr);

    const StyleColorRowModel& row() const { return row_; }
    const std::optional<StyleColor>& committedColor() const { return committedColor_; }
    HexEditState hexEditState() const { return hexEditState_; }
    const std::optional<StyleColorFamily>& selectedFamily() const { return selectedFamily_; }
    int shadeNumber() const { return shadeNumber_; }
    const std::string& hexDraft() const { return hexDraft_; }

    // The hex field's binding: a write from outside the model is the user editing.
    void setHexDraft(const std::string& text);

    // A new row state, or a refused dispatch (with the model's own row).
    void update(StyleColorRowModel row);
    // The row is mixed and nothing has been picked or typed yet.
    bool showsMixed() const;
    StyleCommandInvocation selectFamily(StyleColorFamily family);
    std::optional<StyleCommandInvocation> selectShade(int shadeNumber);
    // Only while editing, and only for readable text.
    std::optional<StyleCommandInvocation> commitHexDraft();
    void cancelHexEdit();

    // "#rrggbb", or empty for transparent and no colour.
    static std::string draftText(const std::optional<StyleColor>& color);

signals:
    // The family, shade, hex draft or row changed: the views redraw.
    void changed();

private:
    void synchronise(StyleColorRowModel row);
    void replaceHexDraft(const std::string& text);
    void writeHexDraft(const std::string& text);

    StyleColorRowModel row_;
    std::optional<StyleColor> committedColor_;
    HexEditState hexEditState_ = HexEditState::clean;
    bool isReplacingHexDraft_ = false;
    std::optional<StyleColorFamily> selectedFamily_;
    int shadeNumber_ = 1;
    std::string hexDraft_;
};

} // namespace vantiro
