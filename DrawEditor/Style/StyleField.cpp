/*
 * Answers run-time questions about a style field by dispatching to its compile-time row and
 * reading a static member there. The dispatch indexes by enum value, so a compile-time check ties
 * the row order to the enum.
 */
#include "DrawEditor/Style/StyleField.hpp"

#include "DrawEditor/Style/StyleFieldRows.hpp"

namespace vantiro {

namespace StyleFields {

StyleCommandID commandID(StyleField field) {
    return StyleCommandID{
        std::string(StyleFieldRows::visit(field, []<class Row>(Row) { return Row::commandID; }))};
}

// The view refers to a string literal in the row, so it stays valid after the call.
std::string_view title(StyleField field) {
    return StyleFieldRows::visit(field, []<class Row>(Row) { return Row::title; });
}

bool applies(StyleField field, ToolID tool) {
    return StyleFieldRows::visit(field, [tool]<class Row>(Row) { return Row::tools.contains(tool); });
}

namespace {
// Each row sits at its field's position.
constexpr bool rowsInFieldOrder() {
    bool ordered = true;
    std::size_t position = 0;
    StyleFieldRows::forEach([&]<class Row>(Row) {
        // With strokeColor at 0 and backgroundColor at 1, swapping them in allCases alone would
        // stop compilation.
        ordered = ordered && static_cast<std::size_t>(Row::field) == position &&
                  StyleFields::allCases[position] == Row::field;
        ++position;
    });
    return ordered && position == allCases.size();
}
static_assert(rowsInFieldOrder());
} // namespace

} // namespace StyleFields

} // namespace vantiro
