/*
 * Lays out the export options in a two-column grid and keeps them in step with a shared model. A
 * user's edit goes to a model setter; when the model emits changed, showModel() writes the model's
 * state back into the controls, so the model and not the widgets holds the truth. The combo box,
 * check boxes and text fields are connected through signals that fire for user input but not for
 * values set by code, which keeps that write-back from looping. Setting rows for all formats are
 * built in the constructor, and later changes just show, hide and refill them.
 */
#include "Vantiro/Export/ExportAccessoryView.hpp"

#include "Vantiro/Document/MainThread.hpp"
#include "Vantiro/Export/ExportMessages.hpp"
#include "Vantiro/Export/ExportSegmentedPicker.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace vantiro {

namespace {

constexpr Qt::Alignment labelAlignment = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment controlAlignment = Qt::AlignLeft | Qt::AlignVCenter;

QString text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// Changes one role in a copy of the widget's palette and puts it back, so its other colors stay as
// they were.
void setForeground(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

// Reads a role that setForeground() leaves alone. A label that has been turned red therefore still
// yields the dim color here.
QColor secondaryColor(const QWidget* widget) {
    return widget->palette().color(QPalette::PlaceholderText);
}

QLabel* secondaryLabel(const QString& title, QWidget* parent) {
    auto* label = new QLabel(title, parent);
    setForeground(label, secondaryColor(label));
    return label;
}

// Adding the parts to the layout makes the row their parent, so hiding the row hides them
// together. The stretch at the end takes the spare width and keeps them packed to the left.
QWidget* controlRow(std::initializer_list<QWidget*> parts, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    for (QWidget* part : parts)
        layout->addWidget(part, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    return row;
}

// A scale row's values as the model holds them; the setting's default when it holds none.
ExportSettingField::Scale scaleValues(const ExportSheetModel& model, const ExportSettingDescriptor& setting) {
    const std::optional<ExportSettingField> field = model.field(setting.id);
    if (field && field->asScale())
        return *field->asScale();
    // Also reached when the model holds a field of another kind. The setting itself must be a
    // scale, as std::get throws otherwise.
    return {false, std::get<ExportSettingKind::Scale>(setting.kind.value).defaultValue, ""};
}

// The picker knows its entries by integer tags. The handlers connected to it cast the tag back, so
// both directions must use the same enum.
constexpr int scopeTag(ExportContentScope scope) {
    return static_cast<int>(scope);
}
constexpr int backgroundTag(ExportBackgroundMode mode) {
    return static_cast<int>(mode);
}

} // namespace

// The widgets of one setting of one format. A boolean setting fills toggle and control; a scale
// fills the others and leaves toggle null, and these null pointers are how showSettingRow() tells
// the kinds apart. Qt's parent tree owns the widgets, not this struct. The signal handlers keep a
// pointer to the row, so it must stay at one address for as long as they are connected.
struct ExportAccessoryView::SettingRow {
    ExportFormatID format;
    ExportSettingDescriptor setting;
    QLabel* label = nullptr;
    QWidget* control = nullptr;
    QCheckBox* toggle = nullptr;
    ExportSegmentedPicker* scale = nullptr;
    QLineEdit* custom = nullptr;
    QGraphicsOpacityEffect* dimming = nullptr;

    // For scale rows only: std::get throws on a boolean setting.
    const std::vector<double>& presets() const {
        return std::get<ExportSettingKind::Scale>(setting.kind.value).presets;
    }
    // One past the last preset's index, so it cannot clash with a preset's tag: with presets 1, 2
    // and 3 the tags are 0, 1 and 2, and Custom is 3.
    int customTag() const { return static_cast<int>(presets().size()); }
};

std::string ExportAccessoryView::scaleLabel(double preset) {
    // Whole values print without a fraction, 2.0 as "2×". The limit keeps the cast within the
    // range of long long; larger values take the path below.
    if (std::isfinite(preset) && preset == std::trunc(preset) && std::abs(preset) < 1e15)
        return std::to_string(static_cast<long long>(preset)) + "×";
    char buffer[64];
    // Gives the shortest digits that read back as the same number, with a point in any locale: 1.5
    // becomes "1.5×". It writes no terminating null, so the string is built up to written.ptr.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, preset);
    return std::string(buffer, written.ptr) + "×";
}

// Builds the controls from top to bottom, with row counting the grid rows used so far. The first
// showModel() has to come last, because it touches all of the controls made here.
ExportAccessoryView::ExportAccessoryView(std::shared_ptr<ExportSheetModel> model, QWidget* parent)
    : QWidget(parent), model_(std::move(model)), grid_(new QGridLayout(this)) {
    MainThread::require("ExportAccessoryView");
    setObjectName("export.accessory");
    grid_->setHorizontalSpacing(8);
    grid_->setVerticalSpacing(10);
    grid_->setContentsMargins(20, 12, 20, 12);
    grid_->setColumnStretch(1, 1);
    setFixedWidth(width);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    int row = 0;

    format_ = new QComboBox(this);
    format_->setObjectName("export.format");
    format_->setAccessibleName("Format:");
    format_->setToolTip("The file format this export writes.");
    format_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    format_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The format's identifier is kept as item data, so choosing and finding a format do not depend
    // on the order of the list.
    for (const AnyExportFormatBackend& backend : model_->registry().backends())
        format_->addItem(text(backend.descriptor().displayName), text(backend.descriptor().id.rawValue));
    // activated fires when the user picks an item, not when showModel() sets the index.
    QObject::connect(format_, &QComboBox::activated, this, [this](int index) {
        model_->setFormatID(ExportFormatID{format_->itemData(index).toString().toStdString()});
    });
    grid_->addWidget(new QLabel("Format:", this), row, 0, labelAlignment);
    grid_->addWidget(format_, row++, 1, controlAlignment);

    scope_ = new ExportSegmentedPicker(this);
    scope_->setObjectName("export.scope");
    scope_->setAccessibleName("Content:");
    scope_->setEntries({{"Selection", scopeTag(ExportContentScope::selection)},
                        {"Entire Drawing", scopeTag(ExportContentScope::entireDrawing)}});
    QObject::connect(scope_, &ExportSegmentedPicker::chosen, this,
                     [this](int tag) { model_->setScope(static_cast<ExportContentScope>(tag)); });
    grid_->addWidget(new QLabel("Content:", this), row, 0, labelAlignment);
    grid_->addWidget(scope_, row++, 1, controlAlignment);

    // Its entries are filled in by showModel(), since they depend on the backgrounds the current
    // format supports.
    background_ = new ExportSegmentedPicker(this);
    background_->setObjectName("export.background");
    background_->setAccessibleName("Background:");
    background_->setToolTip(
        "Paint the drawing's canvas color behind the content, or leave the page transparent.");
    QObject::connect(background_, &ExportSegmentedPicker::chosen, this,
                     [this](int tag) { model_->setBackground(static_cast<ExportBackgroundMode>(tag)); });
    grid_->addWidget(new QLabel("Background:", this), row, 0, labelAlignment);
    grid_->addWidget(background_, row++, 1, controlAlignment);

    padding_ = new QLineEdit(this);
    padding_->setObjectName("export.padding");
    padding_->setAccessibleName("Padding");
    padding_->setFixedWidth(72);
    // The text is handed over as typed, without parsing, so a half-typed number reaches the model
    // too.
    QObject::connect(padding_, &QLineEdit::textEdited, this,
                     [this](const QString& typed) { model_->setPaddingText(typed.toStdString()); });
    grid_->addWidget(new QLabel("Padding:", this), row, 0, labelAlignment);
    grid_->addWidget(controlRow({padding_, secondaryLabel("units", this)}, this), row++, 1, controlAlignment);

    // addSettingRows() takes row by reference and moves it on, which puts the status line below
    // the rows of all formats. Rows that are hidden take no height in the grid.
    for (const AnyExportFormatBackend& backend : model_->registry().backends())
        addSettingRows(backend.descriptor(), row);

    status_ = new QLabel(this);
    status_->setObjectName("export.status");
    status_->setWordWrap(true);
    QFont caption = status_->font();
    caption.setPointSizeF(caption.pointSizeF() * 0.85);
    status_->setFont(caption);
    // Room for two lines whatever the status says, so that the dialog does not jump as the user types.
    status_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    status_->setMinimumHeight(2 * QFontMetrics(caption).lineSpacing());
    grid_->addWidget(status_, row++, 1);

    // With this as the context object the connection ends when the view is destroyed, even if
    // others still hold the model. The direct call fills the controls for the first time, without
    // waiting for a change.
    QObject::connect(model_.get(), &ExportSheetModel::changed, this, [this] { showModel(); });
    showModel();
}

// Defined here, where SettingRow is a complete type, as destroying the rows requires.
ExportAccessoryView::~ExportAccessoryView() = default;

// Every format's rows are made once and only the chosen format's are shown: switching formats and back
// finds the same widgets, as the model keeps every format's values.
void ExportAccessoryView::addSettingRows(const ExportFormatDescriptor& descriptor, int& row) {
    for (const ExportSettingDescriptor& setting : descriptor.settings) {
        auto entry = std::make_unique<SettingRow>(SettingRow{.format = descriptor.id, .setting = setting});
        const QString identifier = text("export.setting." + setting.id.rawValue);
        // The handlers capture this pointer and not entry, which is moved from at the end of the
        // loop. The row lives on the heap, so its address survives that move and any growth of
        // settingRows_.
        SettingRow* const settingRow = entry.get();
        // A check box carries its own title, so the label column stays empty for it.
        if (std::holds_alternative<ExportSettingKind::Boolean>(setting.kind.value)) {
            entry->toggle = new QCheckBox(text(setting.title), this);
            entry->toggle->setObjectName(identifier);
            QObject::connect(entry->toggle, &QCheckBox::clicked, this, [this, settingRow](bool on) {
                model_->setField(ExportSettingField::boolean(on), settingRow->setting.id);
            });
            entry->control = entry->toggle;
        } else {
            entry->label = new QLabel(text(setting.title + ":"), this);
            entry->scale = new ExportSegmentedPicker(this);
            entry->scale->setObjectName(identifier);
            entry->scale->setAccessibleName(text(setting.title));
            std::vector<std::pair<QString, int>> entries;
            // A preset's tag is its index in the list; the chosen handler and showSettingRow()
            // both rely on that.
            for (std::size_t i = 0; i < entry->presets().size(); ++i)
                entries.emplace_back(text(scaleLabel(entry->presets()[i])), static_cast<int>(i));
            entries.emplace_back("Custom", entry->customTag());
            entry->scale->setEntries(entries);
            QObject::connect(entry->scale, &ExportSegmentedPicker::chosen, this, [this, settingRow](int tag) {
                // The parts of the value the user did not touch are read back from the model and
                // kept. With presets 1, 2, 3 and "2.5" typed, picking tag 1 stores preset 2 and
                // keeps "2.5"; picking Custom, tag 3, then stores preset 2 and "2.5" again with
                // isCustom set.
                const ExportSettingField::Scale values = scaleValues(*model_, settingRow->setting);
                const bool isCustom = tag == settingRow->customTag();
                const double preset = isCustom ? values.preset : settingRow->presets().at(tag);
                model_->setField(ExportSettingField::scale(isCustom, preset, values.customText),
                                 settingRow->setting.id);
            });
            entry->custom = new QLineEdit(this);
            entry->custom->setObjectName(identifier + ".custom");
            entry->custom->setAccessibleName(text(setting.title));
            entry->custom->setFixedWidth(64);
            entry->dimming = new QGraphicsOpacityEffect(entry->custom);
            entry->custom->setGraphicsEffect(entry->dimming);
            QObject::connect(
                entry->custom, &QLineEdit::textEdited, this, [this, settingRow](const QString& typed) {
                    // Read at each keystroke and not captured when the row is made, so typing
                    // keeps the latest preset and custom choice.
                    const ExportSettingField::Scale values = scaleValues(*model_, settingRow->setting);
                    model_->setField(
                        ExportSettingField::scale(values.isCustom, values.preset, typed.toStdString()),
                        settingRow->setting.id);
                });
            entry->control = controlRow({entry->scale, entry->custom, secondaryLabel("×", this)}, this);
            grid_->addWidget(entry->label, row, 0, labelAlignment);
        }
        grid_->addWidget(entry->control, row++, 1, controlAlignment);
        // Ownership moves to the view here, so entry must not be used after this line.
        settingRows_.push_back(std::move(entry));
    }
}

// Writes the model's whole state into the controls, whatever it was that changed. It can be called
// at any time once the constructor has made them.
void ExportAccessoryView::showModel() {
    const ExportFormatDescriptor& descriptor = model_->currentDescriptor();
    {
        // Setting the index would emit currentIndexChanged, and the blocker keeps that silent. An
        // identifier the list does not hold gives index -1, which shows no format as chosen.
        const QSignalBlocker blocker(format_);
        format_->setCurrentIndex(format_->findData(text(descriptor.id.rawValue)));
    }

    const bool selectable = model_->isSelectionAvailable();
    scope_->setCurrentTag(scopeTag(model_->scope()));
    scope_->setEnabled(selectable);
    scope_->setToolTip(selectable ? "Export the selected elements or the whole drawing."
                                  : "Nothing is selected, so the whole drawing is exported.");

    // Built anew each time because the next format may support other backgrounds. The entries are
    // set before the current tag, which refers to one of them.
    std::vector<std::pair<QString, int>> backgrounds;
    for (const ExportBackgroundMode mode : descriptor.supportedBackgrounds)
        backgrounds.emplace_back(mode == ExportBackgroundMode::document ? "Document" : "Transparent",
                                 backgroundTag(mode));
    background_->setEntries(backgrounds);
    background_->setCurrentTag(backgroundTag(model_->background()));
    // With a single background there is nothing to choose, so the picker still shows it but is
    // disabled.
    background_->setEnabled(backgrounds.size() >= 2);

    // Only a change from elsewhere is written back, so the caret stays where the user is typing.
    if (const QString padding = text(model_->paddingText()); padding_->text() != padding)
        padding_->setText(padding);

    // Hidden first: showing a widget lays its parents out at once, and must see the final set of rows.
    for (const std::unique_ptr<SettingRow>& row : settingRows_)
        if (row->format != descriptor.id)
            showSettingRow(*row);
    for (const std::unique_ptr<SettingRow>& row : settingRows_)
        if (row->format == descriptor.id)
            showSettingRow(*row);
    showStatus();
}

// Shows or hides one row and fills it only when it is shown. A hidden row may hold old values,
// which are refreshed when its format is chosen again.
void ExportAccessoryView::showSettingRow(SettingRow& row) {
    const bool shown = row.format == model_->currentDescriptor().id;
    if (row.label != nullptr)
        row.label->setVisible(shown);
    row.control->setVisible(shown);
    if (!shown)
        return;
    if (row.toggle != nullptr) {
        // A missing field, or one that is not a boolean, falls back to the setting's default.
        const std::optional<ExportSettingField> field = model_->field(row.setting.id);
        const bool* on = field ? field->asBoolean() : nullptr;
        row.toggle->setChecked(
            on ? *on : std::get<ExportSettingKind::Boolean>(row.setting.kind.value).defaultValue);
        return;
    }
    const ExportSettingField::Scale values = scaleValues(*model_, row.setting);
    // Comparing exactly works because a picked preset is stored as the very number from this list.
    // A value outside it, such as 2.5 among 1, 2 and 3, gives tag -1, which no entry has.
    const auto preset = std::ranges::find(row.presets(), values.preset);
    row.scale->setCurrentTag(values.isCustom ? row.customTag()
                             : preset == row.presets().end()
                                 ? -1
                                 : static_cast<int>(preset - row.presets().begin()));
    if (const QString custom = text(values.customText); row.custom->text() != custom)
        row.custom->setText(custom);
    // The typed text stays visible but faded while a preset is in use, ready for when Custom is
    // picked again.
    row.custom->setEnabled(values.isCustom);
    row.dimming->setOpacity(values.isCustom ? 1.0 : 0.4);
}

// Shows one state at a time: a pending calculation first, then a failure, then the estimate.
void ExportAccessoryView::showStatus() {
    const ExportSheetModel::Validation validation = model_->validation();
    QString line;
    // Starts from the dim color on every call, so the red of an earlier failure does not stay on
    // the next message.
    QColor color = secondaryColor(status_);
    if (validation.isPending()) {
        line = ExportMessages::calculatingText;
    } else if (const ExportFailure* failure = validation.failure()) {
        line = text(ExportMessages::sheetStatusText(*failure));
        color = QColor(0xd7, 0x26, 0x1e);
    } else if (const std::optional<ExportOutputEstimate>* estimate = validation.estimate();
               estimate && *estimate) {
        // Two checks lead here: the pointer is null when the validation has no estimate to look
        // at, and the optional behind it can itself be empty.
        line = text(ExportMessages::sizeStatusText((*estimate)->pixelWidth, (*estimate)->pixelHeight,
                                                   (*estimate)->byteCount, QLocale()));
    } else {
        // Keeps the line's height when the format gives no estimate.
        line = " ";
    }
    status_->setText(line);
    setForeground(status_, color);
}

// The view has no parent yet, so the caller owns it. It is sized once its rows are shown or
// hidden, and so fits the current format.
std::unique_ptr<QWidget> makeExportAccessoryView(std::shared_ptr<ExportSheetModel> model) {
    auto view = std::make_unique<ExportAccessoryView>(std::move(model));
    view->adjustSize();
    return view;
}

} // namespace vantiro
