// One colour row of the inspector: the title above six one-click colours and the current colour, whose
// click opens the expanded picker in a popup. The row keeps its picker model for as long as it is shown.
#pragma once

#include "Vantiro/StyleInspector/ColorSquare.hpp"
#include "Vantiro/StyleInspector/ExpandedColorPicker.hpp"
#include "Vantiro/StyleInspector/StyleColorPickerModel.hpp"
#include "Vantiro/StyleInspector/StyleInspectorInteraction.hpp"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

namespace vantiro {

class StyleColorRow final : public QWidget {
    Q_OBJECT

public:
    using SamplerFactory = std::function<std::unique_ptr<ColorSampler>()>;

    StyleColorRow(StyleColorRowModel row, std::shared_ptr<StyleInspectorInteraction> interaction,
                  SamplerFactory samplers, QWidget* parent = nullptr);

    // A new projection's row; the picker follows only a change of the state.
    void show(StyleColorRowModel row);

    const StyleColorRowModel& row() const { return row_; }
    StyleColorPickerModel& picker() { return *picker_; }
    ColorSquare* quickPick(int index) const { return quickPicks_[static_cast<std::size_t>(index)]; }
    ColorSquare* currentColor() const { return current_; }
    // Opens the popover as the current-colour button does; the open one, or none.
    ExpandedColorPicker* openPicker();
    ExpandedColorPicker* expandedPicker() const { return expanded_; }
    QFrame* popover() const { return popover_; }

private:
    void refresh();
    void dispatchAndRepair(const StyleCommandInvocation& invocation);

    StyleColorRowModel row_;
    std::shared_ptr<StyleInspectorInteraction> interaction_;
    SamplerFactory samplers_;
    StyleColorPickerModel* picker_ = nullptr;
    QLabel* title_ = nullptr;
    std::array<ColorSquare*, 6> quickPicks_{};
    ColorSquare* current_ = nullptr;
    QPointer<QFrame> popover_;
    QPointer<ExpandedColorPicker> expanded_;
};

} // namespace vantiro
