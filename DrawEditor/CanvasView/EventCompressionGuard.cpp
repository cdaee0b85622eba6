/*
 * Switches two application-wide Qt attributes off on construction and writes the recorded values
 * back on destruction.
 */
#include "DrawEditor/CanvasView/EventCompressionGuard.hpp"

#include <QCoreApplication>

namespace vantiro {

// Both values are read before the body clears them. Guards that overlap must end in reverse order,
// because a later one records false and would write that back last.
EventCompressionGuard::EventCompressionGuard()
    : restoredPointerCompression_(QCoreApplication::testAttribute(Qt::AA_CompressHighFrequencyEvents)),
      restoredTabletCompression_(QCoreApplication::testAttribute(Qt::AA_CompressTabletEvents)) {
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    QCoreApplication::setAttribute(Qt::AA_CompressTabletEvents, false);
}

EventCompressionGuard::~EventCompressionGuard() {
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, restoredPointerCompression_);
    QCoreApplication::setAttribute(Qt::AA_CompressTabletEvents, restoredTabletCompression_);
}

bool EventCompressionGuard::isPointerCompressionEnabled() {
    return QCoreApplication::testAttribute(Qt::AA_CompressHighFrequencyEvents);
}

} // namespace vantiro
