// The swatch every colour control draws: a 20-point rounded square in the colour (transparent shows a
// slash), its border, and a selection ring kept in the layout when hidden so selecting moves nothing.
// Without a colour it is the mixed swatch with an em dash. The whole frame is its click area.
#pragma once

#include "Vantiro/StyleInspector/StyleColorRowModel.hpp"

#include <QAbstractButton>

#include <optional>

namespace vantiro {

class ColorSquare final : public QAbstractButton {
    Q_OBJECT

public:
    explicit ColorSquare(std::optional<StyleColorSquarePresentation> presentation, QWidget* parent = nullptr);

    // None draws the mixed swatch.
    void setPresentation(std::optional<StyleColorSquarePresentation> presentation);
    const std::optional<StyleColorSquarePresentation>& presentation() const { return presentation_; }
    bool isSelected() const { return presentation_ && presentation_->isSelected; }

    QSize sizeHint() const override { return QSize(26, 26); }

protected:
    void paintEvent(QPaintEvent* event) override;
    // The checked state mirrors the selection; a click does not flip it.
    void nextCheckState() override {}

private:
    std::optional<StyleColorSquarePresentation> presentation_;
};

} // namespace vantiro
