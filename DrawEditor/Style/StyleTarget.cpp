/*
 * Turns a selection into the elements a style change may rewrite, and decides for each field which
 * part of a target that is. collect pairs each accepted element with its text part, and overlay
 * can then swap in the versions a gesture is previewing. writes combines a rule table built at
 * compile time with the pair and gives one of four outcomes, which forEachWriteTarget turns into
 * visits and writeTargets into a list. Targets hold their elements by value, so a later snapshot
 * needs a new collect.
 */
#include "DrawEditor/Style/StyleTarget.hpp"

#include "DrawEditor/Style/StyleFieldRows.hpp"
#include "DrawModel/Relationships/Groups/BoundLabels.hpp"

#include <algorithm>
#include <unordered_map>

namespace vantiro {

namespace {
bool isShape(const Element& element) {
    switch (element.kind().which()) {
    case ElementKind::Case::rectangle:
    case ElementKind::Case::ellipse:
    case ElementKind::Case::diamond:
    case ElementKind::Case::triangle:
        return true;
    default:
        return false;
    }
}

bool isArrow(const Element& element) {
    const LinearElement* linear = element.kind().asLinear();
    return linear != nullptr && linear->type() == LinearElementType::arrow;
}

// The write rule of each field, at the field's position; read for every target and field the inspector
// folds.
constexpr std::array<StyleWriteRule, StyleFields::allCases.size()> writeRules = [] {
    // Starts from default rules, so a field without a row keeps one. An enum value beyond the
    // array would stop compilation, because the table is filled in constant evaluation.
    std::array<StyleWriteRule, StyleFields::allCases.size()> rules{};
    StyleFieldRows::forEach(
        [&rules]<class Row>(Row) { rules[static_cast<std::size_t>(Row::field)] = Row::writes; });
    return rules;
}();
} // namespace

std::vector<StyleTarget> StyleTarget::collect(const SceneSnapshot& snapshot,
                                              const std::unordered_set<ElementID>& selectedIDs) {
    std::vector<StyleTarget> targets;
    if (selectedIDs.empty())
        return targets;
    // An upper bound: with 10 selected identifiers in 5000 elements, room for 10 is reserved.
    // Fewer may be kept, as identifiers can name skipped elements or none.
    targets.reserve(std::min(selectedIDs.size(), snapshot.elements.size()));
    BoundLabels labels(snapshot);
    for (const Element& element : snapshot.elements) {
        const ElementCommon& common = element.common();
        if (common.isDeleted || common.locked || element.kind().which() == ElementKind::Case::unsupported ||
            !selectedIDs.contains(element.id()))
            continue;
        if (element.kind().asText() != nullptr) {
            // A label selected without its container yields no target at all; with its container
            // selected too, it arrives once, as that container's text part.
            if (labels.isBoundLabel(element))
                continue;
            targets.push_back(StyleTarget{element, StyleWriteTarget{element, std::nullopt}});
            continue;
        }
        std::optional<StyleWriteTarget> text;
        // A locked or deleted label leaves the text part empty, but its container remains a target
        // and can still be restyled.
        if (std::optional<Element> label = labels.boundText(element);
            label && !label->common().locked && !label->common().isDeleted)
            text = StyleWriteTarget{std::move(*label), element};
        targets.push_back(StyleTarget{element, std::move(text)});
    }
    return targets;
}

void StyleTarget::overlay(std::vector<StyleTarget>& targets, const std::vector<ElementState>& states) {
    if (states.empty())
        return;
    std::unordered_map<ElementID, const Element*> previewed;
    previewed.reserve(states.size());
    // emplace keeps the first state when an identifier occurs twice. The map points into the
    // states, which outlive it.
    for (const ElementState& state : states)
        previewed.emplace(state.element.id(), &state.element);
    const auto replace = [&previewed](Element& element) {
        if (const auto found = previewed.find(element.id()); found != previewed.end())
            element = *found->second;
    };
    // One element can be stored in up to three places here. Replacing them together keeps a label
    // from being laid out in a container that no longer matches the preview.
    for (StyleTarget& target : targets) {
        replace(target.element);
        if (!target.text)
            continue;
        replace(target.text->element);
        if (target.text->container)
            replace(*target.text->container);
    }
}

StyleTarget::Writes StyleTarget::writes(StyleField field) const {
    const ElementKind::Case kind = element.kind().which();
    if (kind == ElementKind::Case::unsupported)
        return Writes::nothing;
    const StyleWriteRule& rule = writeRules[static_cast<std::size_t>(field)];
    // The linear flag covers plain lines and arrows alike; arrows are told apart below, and just
    // for their labels.
    const bool writesElement = (rule.element.shape && isShape(element)) ||
                               (rule.element.linear && kind == ElementKind::Case::linear) ||
                               (rule.element.freeDraw && kind == ElementKind::Case::freeDraw) ||
                               (rule.element.text && kind == ElementKind::Case::text);
    const bool label = text && text->container;
    const bool labelOnArrow = label && isArrow(*text->container);
    bool writesText = false;
    switch (rule.text) {
    case StyleTextPart::none:
        break;
    case StyleTextPart::labelAfterElement:
    case StyleTextPart::label:
        writesText = label;
        break;
    case StyleTextPart::anyText:
        writesText = text.has_value();
        break;
    // A standalone text passes, because labelOnArrow needs a container; labelNotOnArrow below
    // turns it away.
    case StyleTextPart::anyTextNotOnArrow:
        writesText = text.has_value() && !labelOnArrow;
        break;
    case StyleTextPart::labelNotOnArrow:
        writesText = label && !labelOnArrow;
        break;
    }
    // A standalone text is both element and text part, so it can match twice and give
    // elementThenLabel. forEachWriteTarget skips the second visit when there is no container, and
    // the text is written once.
    if (writesElement)
        return writesText ? Writes::elementThenLabel : Writes::element;
    return writesText ? Writes::text : Writes::nothing;
}

std::vector<StyleWriteTarget> StyleTarget::writeTargets(StyleField field) const {
    std::vector<StyleWriteTarget> list;
    forEachWriteTarget(field, [&list](const Element& written, const Element* container) {
        list.push_back(
            StyleWriteTarget{written, container ? std::optional<Element>(*container) : std::nullopt});
    });
    return list;
}

bool StyleTarget::allStandaloneTexts(const std::vector<StyleTarget>& targets) {
    // Without this check the loop would find no objection in an empty selection and answer true.
    if (targets.empty())
        return false;
    for (const StyleTarget& target : targets)
        if (!target.text || target.text->container)
            return false;
    return true;
}

} // namespace vantiro
