/*
 * Derives a row's title, field and style command from its role, with one switch for each. The
 * switches have to agree, because a row is named after the command of its field but writes through
 * invocation; a new role needs a case in all three.
 */
#include "Vantiro/StyleInspector/StyleColorRowModel.hpp"

namespace vantiro {

std::string StyleColorRowModel::title() const {
    switch (role) {
    case StyleColorRole::stroke:
        return representsText ? "Text Color" : "Stroke Color";
    case StyleColorRole::fill:
        return "Background Color";
    case StyleColorRole::text:
        return "Text Color";
    }
    // Reached only by a role outside the three cases, which is treated as a stroke here and in the
    // switches below.
    return "Stroke Color";
}

StyleField StyleColorRowModel::field() const {
    switch (role) {
    case StyleColorRole::stroke:
        return StyleField::strokeColor;
    case StyleColorRole::fill:
        return StyleField::backgroundColor;
    case StyleColorRole::text:
        return StyleField::textColor;
    }
    return StyleField::strokeColor;
}

StyleCommandInvocation StyleColorRowModel::invocation(StyleColor color) const {
    switch (role) {
    case StyleColorRole::stroke:
        return StyleCommandInvocation::strokeColor(color);
    case StyleColorRole::fill:
        return StyleCommandInvocation::backgroundColor(color);
    case StyleColorRole::text:
        return StyleCommandInvocation::textColor(color);
    }
    return StyleCommandInvocation::strokeColor(color);
}

} // namespace vantiro
