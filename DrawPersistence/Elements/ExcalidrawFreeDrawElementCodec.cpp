/*
 * Turns the stored fields of a freehand stroke into an element and back. Reading filters the
 * points first, and each survivor carries its stored index, by which its pressure is then looked
 * up; a stroke left without points ends the read before its other fields are touched. Writing
 * moves the first sample out of the points and into the position, then replays the arithmetic of a
 * restore to see whether rounding would shift the stroke, and uses the frame origin as the
 * position if it would.
 */
#include "DrawPersistence/Elements/ExcalidrawFreeDrawElementCodec.hpp"

#include "DrawPersistence/Elements/LinearFieldsReader.hpp"
#include "Platform/Expected.hpp"

#include <algorithm>
#include <cmath>

namespace vantiro {

namespace {

using Code = DocumentDiagnosticCode;
using SurvivingPoint = ExcalidrawFreeDrawElementCodec::SurvivingPoint;

// The usable points together with the length of the whole stored array, dropped entries included,
// so that surplus pressures can be told from those of dropped points.
struct StoredPoints {
    std::vector<SurvivingPoint> survivors;
    std::size_t storedCount = 0;
};

// Filters "points" entry by entry. A missing or non-array field gives an empty result after one
// diagnostic. An unusable entry is reported at its own position and skipped: [[0, 0], null, [4,
// 5]] leaves survivors with indices 0 and 2 and a storedCount of 3.
StoredPoints points(const ExcalidrawFieldReader& element, double maximumMagnitude) {
    const JSONValue* stored = element.find("points");
    if (stored == nullptr) {
        element.report(Code::missingFieldDefaulted, "points");
        return {};
    }
    const JSONValue::Elements* entries = stored->asArray();
    if (entries == nullptr) {
        element.report(Code::invalidFieldRepaired, "points");
        return {};
    }
    StoredPoints result;
    result.storedCount = entries->size();
    result.survivors.reserve(entries->size());
    for (std::size_t k = 0; k < entries->size(); ++k) {
        if (const std::optional<Point> point =
                LinearFieldsReader::storedPoint((*entries)[k], maximumMagnitude))
            result.survivors.push_back(SurvivingPoint{k, *point});
        else
            element.report(Code::invalidFieldRepaired, "points", k);
    }
    return result;
}

// One pressure per surviving point, taken from the point's own stored position.
std::vector<Scalar> pressures(const ExcalidrawFieldReader& element, const StoredPoints& stored) {
    static const JSONValue::Elements none;
    // With no usable array the loop below runs against this empty one, so each survivor gets 0.5
    // and a diagnostic at its position, on top of the one for the field.
    const JSONValue::Elements* entries = &none;
    if (const JSONValue* value = element.find("pressures"); value == nullptr) {
        element.report(Code::missingFieldDefaulted, "pressures");
    } else if (const JSONValue::Elements* array = value->asArray(); array == nullptr) {
        element.report(Code::invalidFieldRepaired, "pressures");
    } else {
        entries = array;
    }
    const Scalar middle = Scalar::constant(0.5);
    std::vector<Scalar> result;
    result.reserve(stored.survivors.size());
    for (const SurvivingPoint& survivor : stored.survivors) {
        // The stored index picks the pressure, not the place among the survivors: with the second
        // of three points dropped, [0.2, 0.9, 0.4] gives 0.2 and 0.4.
        const std::size_t k = survivor.index;
        if (k >= entries->size()) {
            element.report(Code::missingFieldDefaulted, "pressures", k);
            result.push_back(middle);
        } else if (const std::optional<JSONNumber> number = (*entries)[k].asNumber()) {
            // A number out of range is clamped without a diagnostic: 1.7 becomes 1 and -0.2
            // becomes 0. InkSample::make in read relies on this range.
            result.push_back(VANTIRO_MUST(Scalar::make(std::clamp(number->value(), 0.0, 1.0))));
        } else {
            element.report(Code::invalidFieldRepaired, "pressures", k);
            result.push_back(middle);
        }
    }
    // Compared with the stored count, because the pressure of a dropped point is not surplus.
    // Three stored points, one of them dropped, accept three pressures; a fourth gives one
    // diagnostic for the field.
    if (stored.storedCount < entries->size())
        element.report(Code::invalidFieldRepaired, "pressures");
    return result;
}

// Works on an empty object when the stored one is missing or unusable, so its two fields are then
// reported as missing too. If the options cannot be made, they are tried again with streamline
// 0.5, and after that the defaults are returned, which receive neither the extra keys nor the
// variability read here.
FreeDrawStrokeOptions strokeOptions(const ExcalidrawFieldReader& element) {
    static const JSONObject empty;
    const JSONObject* stored = element.object("strokeOptions");
    const JSONObject& options = stored ? *stored : empty;
    // The reader holds a reference to this location, so it must be a named local that outlives the
    // reader; a temporary would dangle.
    const LocationPath location = element.location().field("strokeOptions");
    const ExcalidrawFieldReader reader(options, location, element.diagnostics());
    const std::optional<std::string> variability = reader.nonEmptyString("variability");
    const double streamline = reader.unitNumber("streamline").value_or(0.5);
    const FreeDrawVariability kind =
        variability ? FreeDrawVariability::fromRawValue(*variability) : FreeDrawVariability::variable();
    JSONObject extras = extraProperties(options, {&ElementKeySet::strokeOptions()});
    // The extra keys are not moved here, because the second try still needs them.
    if (std::optional<FreeDrawStrokeOptions> made =
            FreeDrawStrokeOptions::make(kind, VANTIRO_MUST(Scalar::make(streamline)), extras))
        return std::move(*made);
    if (std::optional<FreeDrawStrokeOptions> made =
            FreeDrawStrokeOptions::make(kind, Scalar::constant(0.5), std::move(extras)))
        return std::move(*made);
    return FreeDrawStrokeOptions::defaults();
}

// Whether a stroke held in frame-relative form (smallest x and y at 0), written at the given position with
// the given points, reads back at the same place: restore adds the position to every point and takes the
// smallest sums off again, and either sum may round.
bool readsBackInPlace(const std::vector<InkSample>& samples, const Rect& frame, Point position,
                      const std::vector<Point>& written) {
    // Needs at least one sample, which write has checked before calling.
    double minX = samples.front().point().x.value();
    double minY = samples.front().point().y.value();
    for (const InkSample& sample : samples) {
        minX = std::min(minX, sample.point().x.value());
        minY = std::min(minY, sample.point().y.value());
    }
    // A stroke that is not in frame-relative form cannot be compared this way, so it keeps the
    // position at its first sample.
    if (minX != 0.0 || minY != 0.0)
        return true;
    double originX = 0.0;
    double originY = 0.0;
    for (std::size_t k = 0; k < written.size(); ++k) {
        const double x = position.x.value() + written[k].x.value();
        const double y = position.y.value() + written[k].y.value();
        if (!std::isfinite(x) || !std::isfinite(y))
            return true;
        originX = k == 0 ? x : std::min(originX, x);
        originY = k == 0 ? y : std::min(originY, y);
    }
    // Compared exactly, since a single rounding step is what is being looked for. With frame
    // origin x 0.1 and sample x values 0.2 and 0, the position is 0.30000000000000004 and the
    // second written x is -0.2; their sum, 0.10000000000000003, is not 0.1, so the answer is
    // false.
    if (originX != frame.origin().x.value() || originY != frame.origin().y.value())
        return false;
    // The origin can match while a single sample is off, so the samples are compared too. Both
    // lists must hold the same samples in the same order.
    for (std::size_t k = 0; k < written.size(); ++k)
        if ((position.x.value() + written[k].x.value()) - originX != samples[k].point().x.value() ||
            (position.y.value() + written[k].y.value()) - originY != samples[k].point().y.value())
            return false;
    return true;
}

} // namespace

std::optional<FreeDrawElement>
ExcalidrawFreeDrawElementCodec::read(const ExcalidrawFieldReader& element) const {
    const StoredPoints stored = points(element, limits.maximumCoordinateMagnitude());
    if (stored.survivors.empty())
        return std::nullopt;
    // A missing or unusable flag means simulated pressure, and then the stored pressures are
    // neither read nor reported.
    const bool simulatePressure = element.boolean("simulatePressure").value_or(true);
    std::vector<Scalar> pressureValues;
    if (!simulatePressure)
        pressureValues = pressures(element, stored);
    FreeDrawStrokeOptions options = strokeOptions(element);

    std::vector<InkSample> samples;
    samples.reserve(stored.survivors.size());
    for (std::size_t s = 0; s < stored.survivors.size(); ++s) {
        // The pressures run parallel to the survivors, so s is the right index here and the stored
        // index is not. The list is empty when pressure is simulated, so the flag must be tested
        // first.
        const std::optional<Scalar> pressure =
            simulatePressure ? std::nullopt : std::optional(pressureValues[s]);
        // Pressures lie in [0, 1] by now.
        samples.push_back(VANTIRO_MUST(InkSample::make(stored.survivors[s].point, pressure)));
    }
    // Segments are not stored: write flattens the path into one list of samples, so a stroke comes
    // back as a single free segment.
    InkPath path{{VANTIRO_MUST(InkSegment::make(InkSegmentKind::free, std::move(samples)))}};
    return FreeDrawElement::make(
        std::move(path), simulatePressure, std::move(options),
        element.extraProperties({&ElementKeySet::common(), &ElementKeySet::freeDraw()}));
}

std::expected<Point, ExcalidrawCodecError>
ExcalidrawFreeDrawElementCodec::write(const FreeDrawElement& freeDraw, const Rect& frame, std::size_t index,
                                      StoredJSON::Members& members) const {
    const ExcalidrawCodecError invalid = ExcalidrawCodecError::elementInvariantViolation(index);
    const std::vector<InkSample> samples = freeDraw.path().allSamples();
    if (samples.empty())
        return std::unexpected(invalid);
    const Point first = samples.front().point();
    std::vector<Point> rebased;
    rebased.reserve(samples.size());
    JSONValue::Array pressures;
    for (const InkSample& sample : samples) {
        // Samples (2, 3) and (5, 7) become [0, 0] and [3, 4]; with the frame origin at (10, 20)
        // the position below is (12, 23). The difference of two finite numbers can still overflow,
        // hence the check.
        const std::optional<Point> point = Point::make(sample.point().x.value() - first.x.value(),
                                                       sample.point().y.value() - first.y.value());
        if (!point)
            return std::unexpected(invalid);
        rebased.push_back(*point);
        // With simulated pressure the array stays empty but is still written.
        if (!freeDraw.simulatePressure() && sample.pressure())
            pressures.push_back(StoredJSON::number(*sample.pressure()));
    }
    std::optional<Point> position =
        Point::make(frame.origin().x.value() + first.x.value(), frame.origin().y.value() + first.y.value());
    if (!position)
        return std::unexpected(invalid);
    // Placed at its first sample, a stroke can read back a unit in the last place away, and move again on
    // every save. Such a stroke is written at its frame origin with its samples as held, which reads back
    // exactly; its first point is then not [0, 0], which readers of the format accept.
    if (!readsBackInPlace(samples, frame, *position, rebased)) {
        position = frame.origin();
        for (std::size_t k = 0; k < samples.size(); ++k)
            rebased[k] = samples[k].point();
    }
    JSONValue::Array points;
    points.reserve(rebased.size());
    for (const Point& point : rebased)
        points.push_back(StoredJSON::point(point));

    const FreeDrawStrokeOptions& options = freeDraw.strokeOptions();
    StoredJSON::Members optionMembers;
    StoredJSON::appendKept(optionMembers, options.extraProperties());
    optionMembers.push_back({"variability", JSONValue::string(options.variability().rawValue())});
    optionMembers.push_back({"streamline", StoredJSON::number(options.streamline())});

    // Nothing is appended before the last failure return, so a failed write leaves the caller's
    // members as they were.
    members.push_back({"points", JSONValue::array(std::move(points))});
    members.push_back({"pressures", JSONValue::array(std::move(pressures))});
    members.push_back({"simulatePressure", JSONValue::boolean(freeDraw.simulatePressure())});
    members.push_back({"strokeOptions", JSONValue::object(std::move(optionMembers).build())});
    return *position;
}

} // namespace vantiro
