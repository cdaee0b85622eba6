// One section of the inspector: its heading and the rows of its shown fields, in the section's order.
#pragma once

#include "Vantiro/StyleInspector/StyleInspectorSection.hpp"

#include <QVBoxLayout>
#include <QWidget>

namespace vantiro {

class StyleInspectorSectionView final : public QWidget {
    Q_OBJECT

public:
    explicit StyleInspectorSectionView(StyleInspectorSection section, QWidget* parent = nullptr);

    StyleInspectorSection section() const { return section_; }
    // Places a row at a position among the rows (after the heading).
    void insertRow(int position, QWidget* row);

private:
    StyleInspectorSection section_;
    QVBoxLayout* layout_ = nullptr;
};

} // namespace vantiro
