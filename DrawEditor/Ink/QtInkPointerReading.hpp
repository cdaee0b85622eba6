// Where Qt's pointer and tablet events meet freehand ink: one reading per event. Qt keeps no history of
// the events it merged into a drag, so a drag's reading stands alone and its coalesced list is empty.
#pragma once

#include "DrawEditor/Ink/InkPointerReading.hpp"

#include <optional>

class QMouseEvent;
class QTabletEvent;

namespace vantiro {

// Nothing when the event's position in the view is not finite. A tablet event is a pen (proximity events
// included) with its reported pressure; a mouse event is a pen only when Qt made it from one.
std::optional<InkPointerReading> inkPointerReading(const QTabletEvent& event);
std::optional<InkPointerReading> inkPointerReading(const QMouseEvent& event);

} // namespace vantiro
