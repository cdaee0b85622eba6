// One section of the inspector: its heading and the rows of its shown fields, in the section's order.
#pragma once

#include "Vantiro/StylePanel/StylePanelSection.hpp"

#include <QVBoxLayout>
#include <QWidget>

namespace vantiro {

class StylePanelSectionView final : public QWidget {
    Q_OBJECT

public:
    explicit StylePanelSectionView(StylePanelSection section, QWidget* parent = nullptr);

    StylePanelSection section() const { return section_; }
    // Places a row at a position among the rows (after the heading).
    void insertRow(int position, QWidget* row);

private:
    StylePanelSection section_;
    QVBoxLayout* layout_ = nullptr;
};

} // namespace vantiro
