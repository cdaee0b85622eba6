/*
 * Builds a section as a vertical layout whose first item is the heading; rows are inserted below
 * it.
 */
#include "Vantiro/StylePanel/StylePanelSectionView.hpp"

#include <QLabel>

namespace vantiro {

StylePanelSectionView::StylePanelSectionView(StylePanelSection section, QWidget* parent)
    : QWidget(parent), section_(section) {
    setObjectName(QString::fromStdString(StylePanelSections::accessibilityIdentifier(section)));
    // Reading data() as a C string works because title() returns views of whole, null-terminated
    // literals; a view of part of a string would run past its end.
    setAccessibleName(QString::fromUtf8(StylePanelSections::title(section).data()));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(10);
    auto* heading = new QLabel(QString::fromUtf8(StylePanelSections::title(section).data()), this);
    QFont headline = heading->font();
    headline.setWeight(QFont::DemiBold);
    heading->setFont(headline);
    layout_->addWidget(heading);
}

void StylePanelSectionView::insertRow(int position, QWidget* row) {
    // The heading holds layout index 0, so row 0 goes to index 1.
    layout_->insertWidget(1 + position, row);
}

} // namespace vantiro
