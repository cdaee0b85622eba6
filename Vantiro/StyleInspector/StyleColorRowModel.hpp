// What one colour row of the inspector shows and writes: its role, the field's state across the selection
// and whether a stroke row stands for the colour of text, with the title, field and style command that
// follow from them. A plain value rebuilt from every projection.
#pragma once

#include "DrawEditor/Defaults/StyleColor.hpp"
#include "DrawEditor/Style/StyleColorPalette.hpp"
#include "DrawEditor/Style/StyleCommandInvocation.hpp"
#include "DrawEditor/Style/StyleField.hpp"
#include "DrawEditor/Style/StyleFieldState.hpp"

#include <string>

namespace vantiro {

struct StyleColorRowModel {
    StyleColorRole role = StyleColorRole::stroke;
    StyleFieldState<StyleColor> state = StyleFieldState<StyleColor>::notApplicable();
    bool representsText = false;

    // A stroke row that represents text is titled "Text Color" but still writes the stroke colour.
    std::string title() const;
    StyleField field() const;
    StyleCommandID commandID() const { return StyleFields::commandID(field()); }
    StyleCommandInvocation invocation(StyleColor color) const;

    bool operator==(const StyleColorRowModel&) const = default;
};

// One colour square as drawn.
struct StyleColorSquarePresentation {
    StyleColor color = StyleColor::transparent();
    bool isSelected = false;

    bool operator==(const StyleColorSquarePresentation&) const = default;
};

} // namespace vantiro
