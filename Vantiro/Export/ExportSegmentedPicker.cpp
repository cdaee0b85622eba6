/*
 * Builds one checkable button per entry in an exclusive QButtonGroup, with the tag as the button's
 * id. A click travels through idClicked to chosen(), while setCurrentTag() checks buttons by code,
 * which does not emit that signal. After setEntries() has replaced the entries, nothing is checked
 * until setCurrentTag() or a click.
 */
#include "Vantiro/Export/ExportSegmentedPicker.hpp"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QToolButton>

namespace vantiro {

ExportSegmentedPicker::ExportSegmentedPicker(QWidget* parent)
    : QWidget(parent), layout_(new QHBoxLayout(this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    group_.setExclusive(true);
    QObject::connect(&group_, &QButtonGroup::idClicked, this, &ExportSegmentedPicker::chosen);
}

void ExportSegmentedPicker::setEntries(const std::vector<std::pair<QString, int>>& entries) {
    if (entries == entries_)
        return;
    entries_ = entries;
    // buttons() returns its own list, so removing from the group inside the loop does not disturb
    // the iteration.
    for (QAbstractButton* button : group_.buttons()) {
        group_.removeButton(button);
        delete button;
    }
    for (const auto& [title, tag] : entries_) {
        auto* button = new QToolButton(this);
        button->setText(title);
        button->setCheckable(true);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        group_.addButton(button, tag);
        layout_->addWidget(button);
    }
}

// With tags 0, 1 and 2, passing 1 checks that button and the group unchecks the previous one;
// passing 7 finds none and clears the row.
void ExportSegmentedPicker::setCurrentTag(int tag) {
    if (QAbstractButton* button = group_.button(tag)) {
        button->setChecked(true);
        return;
    }
    // An exclusive group cannot uncheck its last button by itself.
    group_.setExclusive(false);
    for (QAbstractButton* button : group_.buttons())
        button->setChecked(false);
    group_.setExclusive(true);
}

// Gives -1 when nothing is checked, so a tag of -1 could not be told from no choice.
int ExportSegmentedPicker::currentTag() const {
    return group_.checkedId();
}

QAbstractButton* ExportSegmentedPicker::button(const QString& title) const {
    for (QAbstractButton* button : group_.buttons())
        if (button->text() == title)
            return button;
    return nullptr;
}

} // namespace vantiro
