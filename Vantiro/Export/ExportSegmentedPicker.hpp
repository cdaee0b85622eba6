// A row of joined toggle buttons of which exactly one is chosen: the export dialog's segmented pickers for
// the content, the background and the scale presets. Entries carry a tag; only the user's clicks are
// reported, so showing the model's value never writes it back.
#pragma once

#include <QButtonGroup>
#include <QString>
#include <QWidget>

#include <utility>
#include <vector>

class QHBoxLayout;

namespace vantiro {

class ExportSegmentedPicker : public QWidget {
    Q_OBJECT

public:
    explicit ExportSegmentedPicker(QWidget* parent = nullptr);

    // Replaces the entries when they differ from the current ones; tags are 0 or more.
    void setEntries(const std::vector<std::pair<QString, int>>& entries);
    // Checks the entry with the tag, or none when no entry has it.
    void setCurrentTag(int tag);
    int currentTag() const;
    // The button of an entry, found by its title; for tests and tooltips.
    QAbstractButton* button(const QString& title) const;

signals:
    // The user clicked the entry with the tag.
    void chosen(int tag);

private:
    QHBoxLayout* layout_;
    QButtonGroup group_;
    std::vector<std::pair<QString, int>> entries_;
};

} // namespace vantiro
