// One inspector row that picks an option from a pull-down menu: the title, and a button reading the
// current option's title ("—" when mixed) whose menu lists every option; a choice is dispatched as is,
// the row showing the change only when the next projection arrives. The button has room for its longest
// title, and its menu opens towards the panel and on the screen.
#pragma once

#include "DrawEditor/Style/StyleFieldState.hpp"
#include "Vantiro/StyleInspector/StyleInspectorInteraction.hpp"

#include <QMenu>
#include <QToolButton>
#include <QWidget>

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace vantiro {

class StyleOptionMenu final : public QWidget {
    Q_OBJECT

public:
    // The field the invocations write names the menu; each choice dispatches its option's invocation.
    StyleOptionMenu(const QString& title, std::vector<QString> optionTitles,
                    std::vector<StyleCommandInvocation> invocations,
                    std::shared_ptr<StyleInspectorInteraction> interaction, QWidget* parent = nullptr);

    template <class Option>
    static StyleOptionMenu* make(const QString& title, std::span<const Option> options,
                                 const std::function<QString(Option)>& optionTitle,
                                 const std::function<StyleCommandInvocation(Option)>& invocation,
                                 std::shared_ptr<StyleInspectorInteraction> interaction, QWidget* parent) {
        std::vector<QString> titles;
        std::vector<StyleCommandInvocation> invocations;
        for (Option option : options) {
            titles.push_back(optionTitle(option));
            invocations.push_back(invocation(option));
        }
        return new StyleOptionMenu(title, std::move(titles), std::move(invocations), std::move(interaction),
                                   parent);
    }

    // The state's one value (a fallback counts the same) reads as its title, anything else "—".
    template <class Option>
    void show(const StyleFieldState<Option>& state, const std::function<QString(Option)>& optionTitle) {
        const std::optional<Option> value = state.value();
        setCurrentTitle(value ? optionTitle(*value) : QString::fromUtf8("—"));
    }

    void setCurrentTitle(const QString& title);
    QString currentTitle() const;
    QToolButton* button() const { return button_; }
    // The choice at the position, as the menu's button runs it.
    void choose(int position);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Wide enough for the longest of the titles beside the menu's arrow.
    int buttonWidth(const std::vector<QString>& titles) const;
    void placeMenu(QMenu& menu) const;

    std::vector<StyleCommandInvocation> invocations_;
    std::shared_ptr<StyleInspectorInteraction> interaction_;
    QToolButton* button_ = nullptr;
};

} // namespace vantiro
