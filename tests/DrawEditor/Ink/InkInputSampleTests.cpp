/*
 * Follows pointer input from Qt events to readings and on to the samples a stroke is built from. A
 * reading keeps the view position, raw pressure and time of one event. Turning readings into
 * samples then merges the current one with the queue, removes repeats, sorts by time, maps
 * positions into the scene and settles the pressure for the device. Input that cannot be
 * represented, such as a position that overflows, is left out instead of being passed on.
 */
#include "DrawEditor/Ink/InkInputSample.hpp"
#include "DrawEditor/Ink/QtInkPointerReading.hpp"
#include "tests/DrawEditor/EditorTestSupport.hpp"

#include <QMouseEvent>
#include <QPointingDevice>
#include <QTabletEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace vantiro;
using namespace EditorTest;

namespace {

// NaN compares unequal to itself, so a reading that carries it is found to be a repeat only if the
// comparison treats two NaNs as equal.
const double inkSampleNaN = std::numeric_limits<double>::quiet_NaN();
const double inkSampleInfinity = std::numeric_limits<double>::infinity();

InkPointerReading inkReading(double x, double y, double seconds,
                             InkPointerSubtype subtype = InkPointerSubtype::mouse, double pressure = 1.0) {
    return InkPointerReading{point(x, y), subtype, pressure, seconds, GestureModifiers::none()};
}

// With no offset and a zoom of 1, scene coordinates equal view coordinates, so tests can read
// positions off directly.
ViewportTransform inkIdentityTransform() {
    return ViewportTransform(viewport(0, 0, 1), metrics(0, 0, 800, 600));
}

// The tests give readings distinct x values, which makes this list a record of which samples
// survived and in what order.
std::vector<double> inkSampleXs(const std::vector<InkInputSample>& samples) {
    std::vector<double> xs;
    for (const InkInputSample& sample : samples)
        xs.push_back(sample.point.x.value());
    return xs;
}

} // namespace

TEST(InkInputSample, RepeatedReadingsCountOnceAndComeOutStablySortedByTime) {
    const ViewportTransform transform = inkIdentityTransform();
    const InkPointerReading current = inkReading(5, 0, 2.0);

    // The current event repeated in the queue, with a NaN pressure that must still equal itself.
    const InkPointerReading pen{point(1, 1), InkPointerSubtype::tabletPoint, inkSampleNaN, 1.0, {}};
    const std::vector<InkPointerReading> repeated{pen, pen};
    EXPECT_EQ(InkInputSample::samples(pen, repeated, InkDeviceKind::stylus, transform).size(), 1u);
    EXPECT_EQ(
        InkInputSample::samples(current, std::vector{current}, InkDeviceKind::simulated, transform).size(),
        1u);

    // Out of order in the queue; the ties at 2.0 keep arrival order, the current reading after the queue.
    const std::vector<InkPointerReading> queued{inkReading(3, 0, 3.0), inkReading(1, 0, 2.0),
                                                inkReading(0, 0, 1.0), inkReading(2, 0, 2.0),
                                                inkReading(1, 0, 2.0)};
    const std::vector<InkInputSample> samples =
        InkInputSample::samples(current, queued, InkDeviceKind::simulated, transform);
    // Dropping the second x = 1 and adding the current reading last gives 3, 1, 0, 2, 5. Sorting
    // by time puts 0 first and 3 last, while 1, 2 and 5 share time 2.0 and must keep their order,
    // which an unstable sort would not guarantee.
    EXPECT_EQ(inkSampleXs(samples), (std::vector<double>{0, 1, 2, 5, 3}));
    EXPECT_EQ(samples[0].timestamp, 1.0);
}

TEST(InkInputSample, PressureIsClampedForAPenAndDroppedForAnyOtherDevice) {
    struct Case {
        const char* label;
        InkDeviceKind device;
        double raw;
        std::optional<double> pressure;
    };
    // Finite values are clamped to the range 0 to 1. Values that are not finite become 0.5, so
    // minus infinity does not end up at 0 as -0.2 does.
    const Case cases[] = {
        {"above the range", InkDeviceKind::stylus, 1.7, 1.0},
        {"below the range", InkDeviceKind::stylus, -0.2, 0.0},
        {"not a number", InkDeviceKind::stylus, inkSampleNaN, 0.5},
        {"infinite", InkDeviceKind::stylus, -inkSampleInfinity, 0.5},
        {"inside the range", InkDeviceKind::stylus, 0.3, 0.3},
        {"a mouse records none", InkDeviceKind::simulated, 1.0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto samples =
            InkInputSample::samples(inkReading(1, 2, 0.5, InkPointerSubtype::tabletPoint, c.raw), {},
                                    c.device, inkIdentityTransform());
        ASSERT_EQ(samples.size(), 1u);
        ASSERT_EQ(samples[0].pressure.has_value(), c.pressure.has_value());
        if (c.pressure) {
            EXPECT_EQ(samples[0].pressure->value(), *c.pressure);
        }
    }
}

TEST(InkInputSample, ReadingsMapIntoTheSceneAndUnmappableOnesAreDropped) {
    const ViewportTransform transform(viewport(-50, 20, 2), metrics(10, 10, 800, 600));
    const auto samples =
        InkInputSample::samples(inkReading(110, 60, 0), {}, InkDeviceKind::simulated, transform);
    ASSERT_EQ(samples.size(), 1u);
    // The view origin (10, 10) is subtracted first, then the zoom divides and the viewport origin
    // is added: (110 - 10) / 2 - 50 = 0 and (60 - 10) / 2 + 20 = 45.
    EXPECT_EQ(samples[0].point, point(0, 45));

    // At a tiny zoom a far reading leaves the finite range and only the near one stays.
    const ViewportTransform tiny(viewport(0, 0, 1e-10), metrics(0, 0, 800, 600));
    const auto kept = InkInputSample::samples(inkReading(1, 0, 1), std::vector{inkReading(1e300, 0, 0)},
                                              InkDeviceKind::simulated, tiny);
    ASSERT_EQ(kept.size(), 1u);
    // The queued reading maps to 1e300 / 1e-10 = 1e310, beyond the range of a double, while the
    // current one maps to 1e10. The timestamp shows which of them was kept.
    EXPECT_EQ(kept[0].timestamp, 1.0);
}

TEST(InkInputSample, TheDeviceOfAStrokeFollowsThePressReadingsSubtype) {
    for (const InkPointerSubtype subtype : inkPointerSubtypes) {
        // Both tablet subtypes count as a pen; every other subtype in the list falls back to a
        // simulated device.
        const bool pen =
            subtype == InkPointerSubtype::tabletPoint || subtype == InkPointerSubtype::tabletProximity;
        EXPECT_EQ(inkReading(0, 0, 0, subtype).deviceKind(),
                  pen ? InkDeviceKind::stylus : InkDeviceKind::simulated);
    }
}

TEST(InkInputSample, QtTabletAndMouseEventsBecomeReadings) {
    // The events hold a pointer to their device, so the device must be declared first and outlive
    // them.
    const QPointingDevice pen("pen", 7, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
                              QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);
    QTabletEvent tablet(QEvent::TabletMove, &pen, QPointF(12.5, 30), QPointF(12.5, 30), inkSampleNaN, 0, 0, 0,
                        0, 0, Qt::ShiftModifier | Qt::ControlModifier, Qt::LeftButton, Qt::LeftButton);
    // Qt timestamps are in milliseconds and readings use seconds, so 1500 becomes 1.5.
    tablet.setTimestamp(1500);
    const std::optional<InkPointerReading> penReading = inkPointerReading(tablet);
    ASSERT_TRUE(penReading);
    EXPECT_EQ(penReading->viewPoint, point(12.5, 30));
    EXPECT_EQ(penReading->subtype, InkPointerSubtype::tabletPoint);
    // The reading passes NaN through unchanged; the replacement by 0.5 happens later, when samples
    // are made. An equality check would fail here, since NaN equals nothing.
    EXPECT_TRUE(std::isnan(penReading->rawPressure));
    EXPECT_EQ(penReading->timestamp, 1.5);
    // Qt's control modifier becomes the command modifier, and further down its alt modifier
    // becomes option.
    EXPECT_EQ(penReading->modifiers, GestureModifiers::shift() | GestureModifiers::command());
    const auto penSamples =
        InkInputSample::samples(*penReading, {}, penReading->deviceKind(), inkIdentityTransform());
    ASSERT_EQ(penSamples.size(), 1u);
    EXPECT_EQ(penSamples[0].pressure, Scalar::make(0.5));

    QTabletEvent proximity(QEvent::TabletEnterProximity, &pen, QPointF(1, 1), QPointF(1, 1), 0.4, 0, 0, 0, 0,
                           0, Qt::NoModifier, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(inkPointerReading(proximity)->subtype, InkPointerSubtype::tabletProximity);
    EXPECT_EQ(inkPointerReading(proximity)->rawPressure, 0.4);

    const QPointingDevice mouse("mouse", 8, QInputDevice::DeviceType::Mouse,
                                QPointingDevice::PointerType::Generic, QInputDevice::Capability::Position, 1,
                                3);
    // A move is not caused by a button, so the button argument is NoButton and the held left
    // button appears in the button state after it.
    QMouseEvent drag(QEvent::MouseMove, QPointF(4, 5), QPointF(4, 5), QPointF(4, 5), Qt::NoButton,
                     Qt::LeftButton, Qt::AltModifier, &mouse);
    drag.setTimestamp(250);
    const std::optional<InkPointerReading> mouseReading = inkPointerReading(drag);
    ASSERT_TRUE(mouseReading);
    EXPECT_EQ(mouseReading->subtype, InkPointerSubtype::mouse);
    EXPECT_EQ(mouseReading->deviceKind(), InkDeviceKind::simulated);
    EXPECT_EQ(mouseReading->timestamp, 0.25);
    EXPECT_EQ(mouseReading->modifiers, GestureModifiers::option());

    QMouseEvent lost(QEvent::MouseMove, QPointF(inkSampleInfinity, 5), QPointF(0, 0), QPointF(0, 0),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier, &mouse);
    // An infinite coordinate cannot form a point, so the conversion returns no reading at all.
    EXPECT_FALSE(inkPointerReading(lost));
}
