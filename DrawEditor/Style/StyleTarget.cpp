#include "DrawEditor/Style/StyleTarget.hpp"

#include "DrawModel/Relationships/Groups/BoundLabels.hpp"

#include <algorithm>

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
} // namespace

std::vector<StyleTarget> StyleTarget::collect(const SceneSnapshot& snapshot,
                                              const std::unordered_set<ElementID>& selectedIDs) {
    std::vector<StyleTarget> targets;
    if (selectedIDs.empty())
        return targets;
    targets.reserve(std::min(selectedIDs.size(), snapshot.elements.size()));
    BoundLabels labels(snapshot);
    for (const Element& element : snapshot.elements) {
        const ElementCommon& common = element.common();
        if (common.isDeleted || common.locked || element.kind().which() == ElementKind::Case::unsupported ||
            !selectedIDs.contains(element.id()))
            continue;
        if (element.kind().asText() != nullptr) {
            if (labels.isBoundLabel(element))
                continue;
            targets.push_back(StyleTarget{element, StyleWriteTarget{element, std::nullopt}});
            continue;
        }
        std::optional<StyleWriteTarget> text;
        if (std::optional<Element> label = labels.boundText(element);
            label && !label->common().locked && !label->common().isDeleted)
            text = StyleWriteTarget{std::move(*label), element};
        targets.push_back(StyleTarget{element, std::move(text)});
    }
    return targets;
}

StyleTarget::Writes StyleTarget::writes(StyleField field) const {
    const ElementKind::Case kind = element.kind().which();
    if (kind == ElementKind::Case::unsupported)
        return Writes::nothing;
    const bool shape = isShape(element);
    const bool linear = kind == ElementKind::Case::linear;
    const bool freeDraw = kind == ElementKind::Case::freeDraw;
    const bool label = text && text->container;
    const bool labelOnArrow = label && isArrow(*text->container);
    auto when = [](bool condition, Writes writes) { return condition ? writes : Writes::nothing; };
    switch (field) {
    case StyleField::strokeColor:
        return Writes::element;
    case StyleField::backgroundColor:
    case StyleField::fillStyle:
        return when(shape || freeDraw, Writes::element);
    case StyleField::strokeWidth:
        return when(shape || linear || freeDraw, Writes::element);
    case StyleField::strokeStyle:
        return when(shape || linear, Writes::element);
    case StyleField::opacity:
        return Writes::elementThenLabel;
    case StyleField::freeDrawVariability:
        return when(freeDraw, Writes::element);
    case StyleField::textColor:
        return when(label, Writes::text);
    case StyleField::textSize:
    case StyleField::textFont:
        return when(text.has_value(), Writes::text);
    case StyleField::textAlign:
        return when(text.has_value() && !labelOnArrow, Writes::text);
    case StyleField::verticalAlign:
        return when(label && !labelOnArrow, Writes::text);
    case StyleField::startArrowhead:
    case StyleField::endArrowhead:
        return when(linear, Writes::element);
    }
    return Writes::nothing;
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
    if (targets.empty())
        return false;
    for (const StyleTarget& target : targets)
        if (!target.text || target.text->container)
            return false;
    return true;
}

} // namespace vantiro
