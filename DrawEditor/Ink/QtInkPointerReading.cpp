/*
 * Translates a Qt tablet or mouse event into the reading that the ink code works on. Each overload
 * settles the subtype and the pressure from its own event; inkReadingOfEvent then fills in
 * position, time and modifiers the same way for both. The subtype carries the most weight, since
 * deviceKind decides from it whether a stroke is a pen's.
 */
#include "DrawEditor/Ink/QtInkPointerReading.hpp"

#include <QMouseEvent>
#include <QPointingDevice>
#include <QTabletEvent>

namespace vantiro {

namespace {

std::optional<InkPointerReading> inkReadingOfEvent(const QSinglePointEvent& event, InkPointerSubtype subtype,
                                                   double rawPressure) {
    // Relative to the widget or item that receives the event, which is what makes it a view point.
    const QPointF position = event.position();
    const std::optional<Point> viewPoint = Point::make(position.x(), position.y());
    if (!viewPoint)
        return std::nullopt;
    return InkPointerReading{*viewPoint, subtype, rawPressure, GestureEventTime::seconds(event.timestamp()),
                             GestureModifiers::fromQt(event.modifiers())};
}

InkPointerSubtype inkSubtypeOfDevice(const QInputDevice* device) {
    if (!device)
        return InkPointerSubtype::unrecognized;
    switch (device->type()) {
    case QInputDevice::DeviceType::Mouse:
        return InkPointerSubtype::mouse;
    case QInputDevice::DeviceType::TouchScreen:
    case QInputDevice::DeviceType::TouchPad:
        return InkPointerSubtype::touch;
    // These give tabletPoint, which deviceKind reads as a stylus, so a stroke arriving as mouse
    // events from such a device still records pressure.
    case QInputDevice::DeviceType::Stylus:
    case QInputDevice::DeviceType::Airbrush:
    case QInputDevice::DeviceType::Puck:
        return InkPointerSubtype::tabletPoint;
    default:
        return InkPointerSubtype::unrecognized;
    }
}

} // namespace

std::optional<InkPointerReading> inkPointerReading(const QTabletEvent& event) {
    const bool proximity =
        event.type() == QEvent::TabletEnterProximity || event.type() == QEvent::TabletLeaveProximity;
    // The pressure belongs to the event's first point, so an event without points reads as 0.
    const double pressure = event.points().isEmpty() ? 0.0 : event.pressure();
    return inkReadingOfEvent(
        event, proximity ? InkPointerSubtype::tabletProximity : InkPointerSubtype::tabletPoint, pressure);
}

std::optional<InkPointerReading> inkPointerReading(const QMouseEvent& event) {
    const double pressure = event.points().isEmpty() ? 0.0 : event.points().first().pressure();
    return inkReadingOfEvent(event, inkSubtypeOfDevice(event.device()), pressure);
}

} // namespace vantiro
