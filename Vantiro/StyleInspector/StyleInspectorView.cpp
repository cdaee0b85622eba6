/*
 * Keeps a scrolling column of sections and rows in step with the latest projection. setProjection
 * either swaps the column for an empty-state label or walks the sections and their fields in
 * order, creating, updating or deleting widgets until what remains matches the editable fields.
 * makeRow and showRow choose the widget by the field's row description. Sections, rows and label
 * are held in QPointers, so deleting a widget clears its slot, and an empty slot tells a later
 * pass to build anew.
 */
#include "Vantiro/StyleInspector/StyleInspectorView.hpp"

#include "DrawEditor/Style/StyleFieldRows.hpp"
#include "Vantiro/StyleInspector/StyleOpacitySlider.hpp"
#include "Vantiro/StyleInspector/StyleOptionMenu.hpp"

#include <QKeyEvent>
#include <QVBoxLayout>

namespace vantiro {

namespace {

template <class Option> QString optionTitle(Option option) {
    return QString::fromUtf8(DrawingOptions::title(option).data());
}

// The stroke colour row stands for the colour of text when the projection says so.
template <class Row> StyleColorRowModel colorRowState(const StyleInspectorProjection& projection) {
    // The flag needs both halves: when strokeColorRepresentsText is set, a colour row of another
    // field still gets false.
    return {Row::colorRole, Row::state(projection),
            Row::field == StyleField::strokeColor && projection.strokeColorRepresentsText};
}

} // namespace

StyleInspectorView::StyleInspectorView(std::shared_ptr<StyleInspectorInteraction> interaction,
                                       StyleColorRow::SamplerFactory samplers, QWidget* parent)
    : QScrollArea(parent), interaction_(std::move(interaction)), samplers_(std::move(samplers)) {
    setObjectName("style.inspector");
    setWidgetResizable(true);
    // The window's pane divider stands between the panel and the canvas.
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A click on the panel leaves the keyboard with the canvas.
    setFocusPolicy(Qt::NoFocus);
    setMinimumWidth(240);
    content_ = new QWidget;
    auto* layout = new QVBoxLayout(content_);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(16);
    // The stretch stays last, since the sections and the empty label are inserted before it, and
    // it takes the spare height so that they sit at the top.
    layout->addStretch(1);
    setWidget(content_);
    showEmptyState("No Selection", "style.inspector.no-selection");
}

// A width of 280 is preferred, above the minimum of 240 set in the constructor; the height is left
// to the scroll area.
QSize StyleInspectorView::sizeHint() const {
    return QSize(280, QScrollArea::sizeHint().height());
}

void StyleInspectorView::showEmptyState(const char* title, const char* identifier) {
    for (StyleInspectorSection section : StyleInspectorSections::allCases)
        removeSection(section);
    // Asking for the state already on display keeps its label; a different identifier replaces it.
    if (emptyState_ && emptyState_->objectName() == identifier)
        return;
    delete emptyState_.data();
    emptyState_ = new QLabel(title, content_);
    emptyState_->setObjectName(identifier);
    emptyState_->setAlignment(Qt::AlignCenter);
    emptyState_->setForegroundRole(QPalette::PlaceholderText);
    static_cast<QVBoxLayout*>(content_->layout())->insertWidget(0, emptyState_);
    emptyState_->show();
}

void StyleInspectorView::removeSection(StyleInspectorSection section) {
    QPointer<StyleInspectorSectionView>& view = sections_[static_cast<std::size_t>(section)];
    if (!view)
        return;
    // The rows are children of the section view, so the delete below destroys them too; an opacity
    // row in mid-drag cancels the drag in its destructor.
    for (StyleField field : StyleInspectorSections::fields(section))
        rows_[static_cast<std::size_t>(field)] = nullptr;
    delete view.data();
}

void StyleInspectorView::setProjection(const StyleInspectorProjection& projection) {
    // Stored first, because makeRow and showRow read projection_ rather than the argument.
    projection_ = projection;
    if (projection_.isNoSelection()) {
        showEmptyState("No Selection", "style.inspector.no-selection");
        return;
    }
    if (projection_.hasNoEditableFields()) {
        showEmptyState("No Editable Styles", "style.inspector.no-editable-styles");
        return;
    }
    // With the label gone, the first shown section has layout index 0 and sectionPosition matches
    // the layout.
    delete emptyState_.data();
    int sectionPosition = 0;
    for (StyleInspectorSection section : StyleInspectorSections::allCases) {
        const std::span<const StyleField> fields = StyleInspectorSections::fields(section);
        const bool shown = std::any_of(fields.begin(), fields.end(),
                                       [&](StyleField f) { return projection_.isEditable(f); });
        if (!shown) {
            removeSection(section);
            continue;
        }
        QPointer<StyleInspectorSectionView>& view = sections_[static_cast<std::size_t>(section)];
        if (!view) {
            view = new StyleInspectorSectionView(section, content_);
            static_cast<QVBoxLayout*>(content_->layout())->insertWidget(sectionPosition, view);
            view->show();
        }
        // Counts shown sections alone: with appearance and text shown, text is at 1; when stroke
        // appears it is inserted at 1 and text moves to 2.
        ++sectionPosition;
        int rowPosition = 0;
        for (StyleField field : fields) {
            QPointer<QWidget>& row = rows_[static_cast<std::size_t>(field)];
            if (!projection_.isEditable(field)) {
                // Clears the slot through the QPointer and leaves rowPosition as it is, so the
                // next row closes the gap: without fillStyle, opacity is row 2 instead of 3.
                delete row.data();
                continue;
            }
            if (!row) {
                row = makeRow(field, view);
                view->insertRow(rowPosition, row);
                row->show();
            } else {
                // Reusing the widget lets an opacity drag outlive the projections that arrive
                // while it runs.
                showRow(field, row);
            }
            ++rowPosition;
        }
    }
}

QWidget* StyleInspectorView::makeRow(StyleField field, QWidget* parent) {
    const StyleInspectorProjection& p = projection_;
    // Row describes the field at compile time, and a branch that does not fit it is not
    // instantiated, so a colour or opacity row needs no options.
    return StyleFieldRows::visit(field, [&]<class Row>(Row) -> QWidget* {
        if constexpr (Row::presentation == StyleRowPresentation::colorRow) {
            return new StyleColorRow(colorRowState<Row>(p), interaction_, samplers_, parent);
        } else if constexpr (Row::presentation == StyleRowPresentation::opacityRow) {
            return new StyleOpacitySlider(Row::state(p), p.opacitySeed, interaction_, parent);
        } else {
            using Option = typename Row::Value;
            StyleOptionMenu* menu = StyleOptionMenu::make<Option>(
                QString::fromUtf8(Row::title.data(), static_cast<qsizetype>(Row::title.size())),
                std::span<const Option>(Row::options), &optionTitle<Option>, &Row::invocation, interaction_,
                parent);
            menu->show<Option>(Row::state(p), &optionTitle<Option>);
            return menu;
        }
    });
}

// The casts hold because makeRow picks the widget by the same presentation tests; a change to one
// chain has to be made in both.
void StyleInspectorView::showRow(StyleField field, QWidget* row) {
    const StyleInspectorProjection& p = projection_;
    StyleFieldRows::visit(field, [&]<class Row>(Row) {
        if constexpr (Row::presentation == StyleRowPresentation::colorRow)
            static_cast<StyleColorRow*>(row)->show(colorRowState<Row>(p));
        else if constexpr (Row::presentation == StyleRowPresentation::opacityRow)
            static_cast<StyleOpacitySlider*>(row)->show(Row::state(p), p.opacitySeed);
        else
            static_cast<StyleOptionMenu*>(row)->show<typename Row::Value>(Row::state(p),
                                                                          &optionTitle<typename Row::Value>);
    });
}

void StyleInspectorView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        (void)interaction_->cancelActiveOpacityGesture();
        // Accepted whether or not a drag was running, so Escape goes no further up the parents.
        event->accept();
        return;
    }
    QScrollArea::keyPressEvent(event);
}

void StyleInspectorView::hideEvent(QHideEvent* event) {
    (void)interaction_->cancelActiveOpacityGesture();
    QScrollArea::hideEvent(event);
}

} // namespace vantiro
