// The save-changes question as Qt shows it: the document's name stays on one line where it fits.
#include "tests/VantiroWidgets/WindowTestSupport.hpp"

#include "Vantiro/DocumentManager/QtDocumentPrompts.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTextLayout>
#include <QTimer>

namespace vantiro {

namespace {

// The line of the label's text, wrapped at word boundaries to the label's width as the label wraps it,
// on which each character sits.
std::vector<int> lineOfEachCharacter(const QLabel& label) {
    QTextLayout layout(label.text(), label.font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    std::vector<int> lines(static_cast<std::size_t>(label.text().size()), -1);
    layout.beginLayout();
    for (int line = 0;; ++line) {
        QTextLine textLine = layout.createLine();
        if (!textLine.isValid())
            break;
        textLine.setLineWidth(label.contentsRect().width() - 2 * label.margin());
        for (int at = textLine.textStart(); at < textLine.textStart() + textLine.textLength(); ++at)
            lines[static_cast<std::size_t>(at)] = line;
    }
    layout.endLayout();
    return lines;
}

// The name shown as it is (apart from the joiners and non-breaking spaces) between the quotation marks, its
// first and last characters on one line.
testing::AssertionResult keepsNameOnOneLine(const QLabel* label, const std::string& name) {
    if (label == nullptr)
        return testing::AssertionFailure() << "no message label";
    const QString shown = label->text();
    const qsizetype first = shown.indexOf(QChar(u'\u201C')) + 1;
    const qsizetype last = shown.indexOf(QChar(u'\u201D')) - 1;
    if (first <= 0 || last <= first)
        return testing::AssertionFailure() << "no quoted name in " << shown.toStdString();
    if (shown.mid(first, last - first + 1)
            .remove(QChar(0x2060))
            .replace(QChar(0x00A0), QChar(u' '))
            .toStdString() != name)
        return testing::AssertionFailure() << "the name is shown as " << shown.toStdString();
    const std::vector<int> lines = lineOfEachCharacter(*label);
    if (lines[static_cast<std::size_t>(first)] != lines[static_cast<std::size_t>(last)])
        return testing::AssertionFailure()
               << "the name is broken across lines " << lines[static_cast<std::size_t>(first)] << " and "
               << lines[static_cast<std::size_t>(last)];
    return testing::AssertionSuccess();
}

} // namespace

TEST(SaveQuestion, KeepsTheDocumentsNameOnOneLine) {
    const std::string names[] = {
        "040-k8s-breakglass.excalidraw",
        "2024-05-17-quarterly-review-platform-team.excalidraw",
        "plan - draft 3.excalidraw",
    };
    int screenshot = 0;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        QtDocumentPrompts prompts;
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr)
                return;
            seen = true;
            WindowTest::saveScreenshot(*box, "save-question-" + std::to_string(++screenshot));
            EXPECT_TRUE(keepsNameOnOneLine(box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")), name));
            box->button(QMessageBox::Cancel)->click();
        });
        EXPECT_EQ(prompts.askToSaveChanges(name), SaveChangesChoice::cancel);
        EXPECT_TRUE(seen);
    }
}

} // namespace vantiro
