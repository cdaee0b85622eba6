/*
 * Maps handle kinds to one another. Mirroring goes through a grid of three columns and three rows:
 * a box kind is looked up as a place, its column or row is swapped, and the place is searched back
 * to a kind. The conversion to the general handle kinds goes by case number, while line ends are
 * matched by name.
 */
#include "DrawEditor/Handles/SelectionHandleKinds.hpp"

namespace vantiro {

namespace {

enum class HandleColumn { left, centre, right };
enum class HandleRow { top, middle, bottom };

struct HandlePlace {
    HandleColumn column;
    HandleRow row;
};

// Indexed by the box kind's case number.
constexpr std::array<HandlePlace, 8> handlePlaces{{
    {HandleColumn::left, HandleRow::top},
    {HandleColumn::centre, HandleRow::top},
    {HandleColumn::right, HandleRow::top},
    {HandleColumn::right, HandleRow::middle},
    {HandleColumn::right, HandleRow::bottom},
    {HandleColumn::centre, HandleRow::bottom},
    {HandleColumn::left, HandleRow::bottom},
    {HandleColumn::left, HandleRow::middle},
}};

// Reverses the table: the index of the matching place picks the kind, so
// allSelectionBoxHandleKinds must keep the order of handlePlaces.
SelectionBoxHandleKind boxKindAt(HandlePlace place) {
    for (std::size_t i = 0; i < handlePlaces.size(); ++i)
        if (handlePlaces[i].column == place.column && handlePlaces[i].row == place.row)
            return allSelectionBoxHandleKinds[i];
    // Only the centre of the box has no handle, and mirroring never reaches it from a handle.
    return SelectionBoxHandleKind::topLeft;
}

HandleColumn mirrored(HandleColumn column) {
    return column == HandleColumn::left    ? HandleColumn::right
           : column == HandleColumn::right ? HandleColumn::left
                                           : column;
}

HandleRow mirrored(HandleRow row) {
    return row == HandleRow::top ? HandleRow::bottom : row == HandleRow::bottom ? HandleRow::top : row;
}

} // namespace

SelectionBoxHandleKind opposite(SelectionBoxHandleKind kind) {
    return flipped(kind, true, true);
}

// Mirroring topLeft horizontally turns (left, top) into (right, top), which is topRight; top stays
// top, since the centre column mirrors to itself.
SelectionBoxHandleKind flipped(SelectionBoxHandleKind kind, bool horizontally, bool vertically) {
    HandlePlace place = handlePlaces[static_cast<std::size_t>(kind)];
    if (horizontally)
        place.column = mirrored(place.column);
    if (vertically)
        place.row = mirrored(place.row);
    return boxKindAt(place);
}

// The cast holds only while both enums give the eight box kinds the same case numbers.
SelectionHandleKind selectionHandleKind(SelectionBoxHandleKind kind) {
    return static_cast<SelectionHandleKind>(static_cast<int>(kind));
}

std::optional<LinearEndpoint> linearEndpoint(SelectionHandleKind kind) {
    if (kind == SelectionHandleKind::linearStart)
        return LinearEndpoint::start;
    if (kind == SelectionHandleKind::linearEnd)
        return LinearEndpoint::end;
    return std::nullopt;
}

SelectionHandleKind selectionHandleKind(LinearEndpoint endpoint) {
    return endpoint == LinearEndpoint::start ? SelectionHandleKind::linearStart
                                             : SelectionHandleKind::linearEnd;
}

} // namespace vantiro
