/*
 * Builds a vertical box whose first item is the bold heading, and lets the panel insert rows
 * beneath it by row index.
 */
#include "Vantiro/StyleInspector/StyleInspectorSectionView.hpp"

#include <QLabel>

namespace vantiro {

StyleInspectorSectionView::StyleInspectorSectionView(StyleInspectorSection section, QWidget* parent)
    : QWidget(parent), section_(section) {
    setObjectName(QString::fromStdString(StyleInspectorSections::accessibilityIdentifier(section)));
    setAccessibleName(QString::fromUtf8(StyleInspectorSections::title(section).data()));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(10);
    auto* heading = new QLabel(QString::fromUtf8(StyleInspectorSections::title(section).data()), this);
    QFont headline = heading->font();
    headline.setWeight(QFont::DemiBold);
    heading->setFont(headline);
    layout_->addWidget(heading);
}

void StyleInspectorSectionView::insertRow(int position, QWidget* row) {
    // The heading holds layout index 0, so row 0 goes to index 1 and row 2 to index 3.
    layout_->insertWidget(1 + position, row);
}

} // namespace vantiro
