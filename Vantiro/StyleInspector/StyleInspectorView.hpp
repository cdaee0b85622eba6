// The style inspector panel beside the canvas: the styles of the selection, or of the active drawing
// tool's defaults, in sections of rows; "No Selection" or "No Editable Styles" when there is nothing to
// show. Each projection updates the panel in place; a row that disappears and comes back starts fresh.
// Escape and hiding the panel cancel a running opacity drag.
#pragma once

#include "DrawEditor/Style/StyleInspectorProjection.hpp"
#include "Vantiro/StyleInspector/StyleColorRow.hpp"
#include "Vantiro/StyleInspector/StyleInspectorInteraction.hpp"
#include "Vantiro/StyleInspector/StyleInspectorSectionView.hpp"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>

#include <array>
#include <memory>

namespace vantiro {

class StyleInspectorView final : public QScrollArea {
    Q_OBJECT

public:
    StyleInspectorView(std::shared_ptr<StyleInspectorInteraction> interaction,
                       StyleColorRow::SamplerFactory samplers, QWidget* parent = nullptr);

    void setProjection(const StyleInspectorProjection& projection);
    const StyleInspectorProjection& projection() const { return projection_; }

    // The row of a shown field, or none.
    QWidget* row(StyleField field) const { return rows_[static_cast<std::size_t>(field)]; }
    StyleInspectorSectionView* sectionView(StyleInspectorSection section) const {
        return sections_[static_cast<std::size_t>(section)];
    }
    // The empty state's label while one shows, else none.
    QLabel* emptyState() const { return emptyState_; }

    QSize sizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* makeRow(StyleField field, QWidget* parent);
    void showRow(StyleField field, QWidget* row);
    void showEmptyState(const char* title, const char* identifier);
    void removeSection(StyleInspectorSection section);

    std::shared_ptr<StyleInspectorInteraction> interaction_;
    StyleColorRow::SamplerFactory samplers_;
    StyleInspectorProjection projection_;
    QWidget* content_ = nullptr;
    QPointer<QLabel> emptyState_;
    std::array<QPointer<StyleInspectorSectionView>, 4> sections_{};
    std::array<QPointer<QWidget>, 14> rows_{};
};

} // namespace vantiro
