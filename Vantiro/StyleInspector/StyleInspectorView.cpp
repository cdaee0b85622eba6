#include "Vantiro/StyleInspector/StyleInspectorView.hpp"

#include "Vantiro/StyleInspector/StyleOpacitySlider.hpp"
#include "Vantiro/StyleInspector/StyleOptionMenu.hpp"

#include <QKeyEvent>
#include <QVBoxLayout>

namespace vantiro {

namespace {

template <class Option> QString optionTitle(Option option) {
    return QString::fromUtf8(DrawingOptions::title(option).data());
}

template <class Option, std::size_t Count>
StyleOptionMenu* optionMenu(StyleField field, const std::array<Option, Count>& options,
                            std::function<StyleCommandInvocation(Option)> invocation,
                            const std::shared_ptr<StyleInspectorInteraction>& interaction, QWidget* parent) {
    return StyleOptionMenu::make<Option>(QString::fromUtf8(StyleFields::title(field).data()),
                                         std::span<const Option>(options), &optionTitle<Option>, invocation,
                                         interaction, parent);
}

template <class Option> void showMenu(QWidget* row, const StyleFieldState<Option>& state) {
    static_cast<StyleOptionMenu*>(row)->show<Option>(state, &optionTitle<Option>);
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
    setMinimumWidth(240);
    content_ = new QWidget;
    auto* layout = new QVBoxLayout(content_);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(16);
    layout->addStretch(1);
    setWidget(content_);
    showEmptyState("No Selection", "style.inspector.no-selection");
}

QSize StyleInspectorView::sizeHint() const {
    return QSize(280, QScrollArea::sizeHint().height());
}

void StyleInspectorView::showEmptyState(const char* title, const char* identifier) {
    for (StyleInspectorSection section : StyleInspectorSections::allCases)
        removeSection(section);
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
    for (StyleField field : StyleInspectorSections::fields(section))
        rows_[static_cast<std::size_t>(field)] = nullptr;
    delete view.data();
}

void StyleInspectorView::setProjection(const StyleInspectorProjection& projection) {
    projection_ = projection;
    if (projection_.isNoSelection()) {
        showEmptyState("No Selection", "style.inspector.no-selection");
        return;
    }
    if (projection_.hasNoEditableFields()) {
        showEmptyState("No Editable Styles", "style.inspector.no-editable-styles");
        return;
    }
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
        ++sectionPosition;
        int rowPosition = 0;
        for (StyleField field : fields) {
            QPointer<QWidget>& row = rows_[static_cast<std::size_t>(field)];
            if (!projection_.isEditable(field)) {
                delete row.data();
                continue;
            }
            if (!row) {
                row = makeRow(field, view);
                view->insertRow(rowPosition, row);
                row->show();
            } else {
                showRow(field, row);
            }
            ++rowPosition;
        }
    }
}

QWidget* StyleInspectorView::makeRow(StyleField field, QWidget* parent) {
    const StyleInspectorProjection& p = projection_;
    const auto& interaction = interaction_;
    QWidget* row = nullptr;
    switch (field) {
    case StyleField::strokeColor:
        return new StyleColorRow({StyleColorRole::stroke, p.strokeColor, p.strokeColorRepresentsText},
                                 interaction, samplers_, parent);
    case StyleField::backgroundColor:
        return new StyleColorRow({StyleColorRole::fill, p.backgroundColor, false}, interaction, samplers_,
                                 parent);
    case StyleField::textColor:
        return new StyleColorRow({StyleColorRole::text, p.textColor, false}, interaction, samplers_, parent);
    case StyleField::opacity:
        return new StyleOpacitySlider(p.opacity, p.opacitySeed, interaction, parent);
    case StyleField::fillStyle:
        row = optionMenu<FillStyleOption>(field, DrawingOptions::fillStyles,
                                          &StyleCommandInvocation::fillStyle, interaction, parent);
        break;
    case StyleField::strokeWidth:
        row = optionMenu<StrokeWidthOption>(field, DrawingOptions::strokeWidths,
                                            &StyleCommandInvocation::strokeWidth, interaction, parent);
        break;
    case StyleField::strokeStyle:
        row = optionMenu<StrokeStyleOption>(field, DrawingOptions::strokeStyles,
                                            &StyleCommandInvocation::strokeStyle, interaction, parent);
        break;
    case StyleField::freeDrawVariability:
        row = optionMenu<FreeDrawVariabilityOption>(field, DrawingOptions::freeDrawVariabilities,
                                                    &StyleCommandInvocation::freeDrawVariability, interaction,
                                                    parent);
        break;
    case StyleField::textSize:
        row = optionMenu<TextSizeOption>(field, DrawingOptions::textSizes, &StyleCommandInvocation::textSize,
                                         interaction, parent);
        break;
    case StyleField::textFont:
        row = optionMenu<TextFontOption>(field, DrawingOptions::textFonts, &StyleCommandInvocation::textFont,
                                         interaction, parent);
        break;
    case StyleField::textAlign:
        row = optionMenu<TextAlignOption>(field, DrawingOptions::textAligns,
                                          &StyleCommandInvocation::textAlign, interaction, parent);
        break;
    case StyleField::verticalAlign:
        row = optionMenu<VerticalAlignOption>(field, DrawingOptions::verticalAligns,
                                              &StyleCommandInvocation::verticalAlign, interaction, parent);
        break;
    case StyleField::startArrowhead:
        row = optionMenu<ArrowheadOption>(
            field, DrawingOptions::arrowheads,
            [](ArrowheadOption option) {
                return StyleCommandInvocation::arrowhead(ArrowheadEnd::start, option);
            },
            interaction, parent);
        break;
    case StyleField::endArrowhead:
        row = optionMenu<ArrowheadOption>(
            field, DrawingOptions::arrowheads,
            [](ArrowheadOption option) {
                return StyleCommandInvocation::arrowhead(ArrowheadEnd::end, option);
            },
            interaction, parent);
        break;
    }
    showRow(field, row);
    return row;
}

void StyleInspectorView::showRow(StyleField field, QWidget* row) {
    const StyleInspectorProjection& p = projection_;
    switch (field) {
    case StyleField::strokeColor:
        static_cast<StyleColorRow*>(row)->show(
            {StyleColorRole::stroke, p.strokeColor, p.strokeColorRepresentsText});
        return;
    case StyleField::backgroundColor:
        static_cast<StyleColorRow*>(row)->show({StyleColorRole::fill, p.backgroundColor, false});
        return;
    case StyleField::textColor:
        static_cast<StyleColorRow*>(row)->show({StyleColorRole::text, p.textColor, false});
        return;
    case StyleField::opacity:
        static_cast<StyleOpacitySlider*>(row)->show(p.opacity, p.opacitySeed);
        return;
    case StyleField::fillStyle:
        return showMenu(row, p.fillStyle);
    case StyleField::strokeWidth:
        return showMenu(row, p.strokeWidth);
    case StyleField::strokeStyle:
        return showMenu(row, p.strokeStyle);
    case StyleField::freeDrawVariability:
        return showMenu(row, p.freeDrawVariability);
    case StyleField::textSize:
        return showMenu(row, p.textSize);
    case StyleField::textFont:
        return showMenu(row, p.textFont);
    case StyleField::textAlign:
        return showMenu(row, p.textAlign);
    case StyleField::verticalAlign:
        return showMenu(row, p.verticalAlign);
    case StyleField::startArrowhead:
        return showMenu(row, p.startArrowhead);
    case StyleField::endArrowhead:
        return showMenu(row, p.endArrowhead);
    }
}

void StyleInspectorView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        (void)interaction_->cancelActiveOpacityGesture();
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
