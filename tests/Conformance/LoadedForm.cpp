/*
 * Rebuilds from each stored JSON object the values its loaded element should have, and appends a
 * violation to a shared list for each difference. Elements and stored objects are paired by
 * position, so the counts must agree before any pair is compared; settings, files and
 * document-level keys follow. Within a pair the fields common to the kinds come first, then a
 * branch chosen by the stored type. Known keys are filtered out through the sets below, and what
 * remains is the expected set of unknown keys. Many reads of the stored side are unchecked, so the
 * generated objects must hold those keys with the right JSON types.
 */
#include "LoadedForm.hpp"

#include <algorithm>
#include <cmath>
#include <set>

namespace vantiro {

namespace Conformance::LoadedForm {

namespace {

// A key listed here is taken out of the expected unknown keys, so adding one without also
// comparing it in compareElement would let its loss on load go unnoticed.
const std::set<std::string> commonKeys{"id",
                                       "type",
                                       "index",
                                       "x",
                                       "y",
                                       "width",
                                       "height",
                                       "angle",
                                       "strokeColor",
                                       "backgroundColor",
                                       "fillStyle",
                                       "strokeWidth",
                                       "strokeStyle",
                                       "roughness",
                                       "roundness",
                                       "opacity",
                                       "seed",
                                       "version",
                                       "versionNonce",
                                       "updated",
                                       "groupIds",
                                       "frameId",
                                       "boundElements",
                                       "customData",
                                       "link",
                                       "locked",
                                       "isDeleted"};
// Both flags are listed although a line uses polygon and an arrow elbowed; compareElement puts the
// one that fits the type back into the expected extras.
const std::set<std::string> linearKeys{"points",     "startArrowhead", "endArrowhead", "startBinding",
                                       "endBinding", "polygon",        "elbowed"};
// These are removed for text elements alone. On a rectangle, a stored "baseline" counts as an
// unknown key and has to survive the load.
const std::set<std::string> textKeys{"text",       "originalText",  "fontSize",   "fontFamily",
                                     "textAlign",  "verticalAlign", "lineHeight", "containerId",
                                     "autoResize", "baseline"};
// "points" also stands in linearKeys because ink and lines each store it; the sets are combined
// per kind, so the overlap does no harm.
const std::set<std::string> inkKeys{"points", "pressures", "simulatePressure", "strokeOptions"};

// The stored object without the known keys of the given sets.
JSONObject without(const JSONObject& stored, std::initializer_list<const std::set<std::string>*> known) {
    JSONObject rest;
    // A member is kept when none of the given sets contains its key. The stored object itself is
    // left untouched, since the result is a new object.
    for (const auto& member : stored.members())
        if (std::ranges::none_of(known,
                                 [&](const auto* set) { return set->contains(std::string(member.key)); }))
            rest.setValue(member.value, std::string(member.key));
    return rest;
}

// Holds references to the stored object and the violation list, so both must outlive it. The name
// is put at the front of its messages to tell which element differed.
struct Reader {
    const JSONObject& stored;
    std::string name;
    Violations& out;

    // Gives null for an absent key. Callers that dereference the result directly rely on the key
    // being present.
    const JSONValue* operator[](std::string_view key) const { return stored[key]; }
    // An absent key and a value that is not a number both give the fallback, so an element stored
    // without "angle" is expected to load with angle 0.
    double number(std::string_view key, double fallback = 0) const {
        const JSONValue* value = stored[key];
        return value != nullptr && value->asNumber() ? value->asNumber()->value() : fallback;
    }
    // Absent, null and non-string values all become nullopt. Optional fields such as containerId
    // use this to mean "none", while callers that write *r.string(...) require a stored string.
    std::optional<std::string> string(std::string_view key) const {
        const JSONValue* value = stored[key];
        if (value == nullptr || !value->asString())
            return std::nullopt;
        return std::string(*value->asString());
    }
    // Records a difference and carries on, so one element can yield several violations. It does
    // not protect the lines after it: a caller that goes on to dereference a missing kind has to
    // return by itself.
    void expect(bool same, const std::string& field) const {
        if (!same)
            out.push_back({"loaded form", name + " loaded with another " + field + " than the file holds"});
    }
};

// The tolerance grows with the larger magnitude but does not shrink below 1e-9: values near 1000
// may differ by about 1e-6, values near 0.5 by 1e-9. Points need it because making them relative
// to a frame and adding the frame back can round.
bool close(double a, double b) {
    return std::abs(a - b) <= 1e-9 * std::max({1.0, std::abs(a), std::abs(b)});
}

// An absent or null binding means the end is free. Otherwise elementId must be a string that forms
// a valid identifier, because both steps are dereferenced unchecked.
std::optional<ElementBinding> storedBinding(const JSONValue* value) {
    if (value == nullptr || value->isNull())
        return std::nullopt;
    const JSONObject& object = *value->asObject();
    ElementBinding binding{*ElementID::fromRawValue(std::string(*object["elementId"]->asString())),
                           std::nullopt,
                           std::nullopt,
                           std::nullopt,
                           std::nullopt,
                           JSONObject()};
    // The optional parts are filled in when their key is present and stay nullopt otherwise, so a
    // loaded binding that invents a default gap would not compare equal.
    if (const JSONValue* focus = object["focus"])
        binding.focus = Scalar::make(focus->asNumber()->value());
    if (const JSONValue* gap = object["gap"])
        binding.gap = Scalar::make(gap->asNumber()->value());
    // The pair is stored as a two-number array, x first; it is taken over as it stands, without
    // adding any element position.
    if (const JSONValue* point = object["fixedPoint"]) {
        const auto& pair = *point->asArray();
        binding.fixedPoint = Point::make(pair[0].asNumber()->value(), pair[1].asNumber()->value());
    }
    if (const JSONValue* mode = object["mode"])
        binding.mode = OpenString{std::string(*mode->asString())};
    static const std::set<std::string> bindingKeys{"elementId", "focus", "gap", "fixedPoint", "mode"};
    // Keys the binding does not know stay with the binding itself, so they take part in its
    // equality and their loss shows up as a different start or end binding.
    binding.extraProperties = without(object, {&bindingKeys});
    return binding;
}

// Points are stored as offsets from the element's x and y. With x = 100, y = 50 and a pair [10,
// -5], the scene position is (110, 45). The value must be an array of number pairs.
std::vector<Point> storedPoints(const JSONValue* value, double x, double y) {
    std::vector<Point> points;
    for (const JSONValue& pair : *value->asArray())
        points.push_back(*Point::make(x + (*pair.asArray())[0].asNumber()->value(),
                                      y + (*pair.asArray())[1].asNumber()->value()));
    return points;
}

// Scene positions of the element's points, through its frame origin (lines, arrows and ink keep them
// relative to it, and the angle turns them about the frame centre only when drawn).
std::vector<Point> loadedPoints(const Element& element, const std::vector<Point>& relative) {
    // The loaded offsets count from the corner of the bounds, not from the stored x and y. Stored
    // x = 100 with point offsets 0 and -20 gives scene positions 100 and 80, so the frame starts
    // at 80 and the loaded offsets are 20 and 0. Adding the frame origin makes both forms
    // comparable.
    std::vector<Point> points;
    const Rect& frame = element.common().geometry.frame;
    for (const Point& p : relative)
        points.push_back(
            *Point::make(frame.minX().value() + p.x.value(), frame.minY().value() + p.y.value()));
    return points;
}

// Order matters, and the sizes are compared first so that the loop can index both lists. Two empty
// lists are equal.
bool samePoints(const std::vector<Point>& a, const std::vector<Point>& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t k = 0; k < a.size(); ++k)
        if (!close(a[k].x.value(), b[k].x.value()) || !close(a[k].y.value(), b[k].y.value()))
            return false;
    return true;
}

// Frame of the points: their bounds.
void expectBoundsFrame(const Reader& r, const Element& element, const std::vector<Point>& points) {
    // Needs at least one point, because the first one seeds the bounds. A single point gives a
    // frame of zero width and height.
    double minX = points[0].x.value(), maxX = minX, minY = points[0].y.value(), maxY = minY;
    for (const Point& p : points) {
        minX = std::min(minX, p.x.value());
        maxX = std::max(maxX, p.x.value());
        minY = std::min(minY, p.y.value());
        maxY = std::max(maxY, p.y.value());
    }
    const Rect& frame = element.common().geometry.frame;
    r.expect(close(frame.minX().value(), minX) && close(frame.minY().value(), minY) &&
                 close(frame.width().value(), maxX - minX) && close(frame.height().value(), maxY - minY),
             "frame (the bounds of its points)");
}

// Differences are added to out and the comparison continues, except where the loaded element has
// the wrong kind; then the rest of that kind's fields cannot be read and the function returns.
void compareElement(const JSONObject& stored, const Element& element, bool damaged, Violations& out) {
    const Reader r{stored, "element " + std::string(stored["id"] ? *stored["id"]->asString() : "?"), out};
    const ElementCommon& c = element.common();
    // The identifier and order key can be demanded exactly only when nothing was repaired on load.
    if (!damaged) {
        r.expect(c.id.rawValue() == *r.string("id"), "identifier");
        r.expect(c.index && c.index->rawValue() == *r.string("index"), "order key");
    }
    // A damaged file's order keys are repaired, each replaced key with new edit stamps.
    const bool rekeyed =
        damaged && !(c.index && r.string("index") && c.index->rawValue() == *r.string("index"));
    // Read from the stored object rather than from the loaded kind, so that a wrongly chosen kind
    // is caught in the branches below.
    const std::string type = *r.string("type");
    const double x = r.number("x"), y = r.number("y");
    // Style.
    const ElementStyle& style = c.style;
    r.expect(style.strokeColor().rawValue == *r.string("strokeColor"), "stroke colour");
    r.expect(style.backgroundColor().rawValue == *r.string("backgroundColor"), "background colour");
    r.expect(style.fillStyle().rawString() == *r.string("fillStyle"), "fill style");
    // Plain stored numbers are compared exactly, without the tolerance used for points, because no
    // arithmetic is expected to touch them on the way in.
    r.expect(style.strokeWidth().value() == r.number("strokeWidth"), "stroke width");
    r.expect(style.strokeStyle().rawString() == *r.string("strokeStyle"), "stroke style");
    r.expect(static_cast<double>(style.roughness().rawValue) == r.number("roughness"), "roughness");
    r.expect(style.opacity().value().value() == r.number("opacity"), "opacity");
    {
        const JSONValue* roundness = r["roundness"];
        // An absent roundness and a stored null are both expected to load as no roundness.
        if (roundness == nullptr || roundness->isNull()) {
            r.expect(!style.roundness(), "roundness");
        } else {
            const JSONObject& o = *roundness->asObject();
            static const std::set<std::string> roundnessKeys{"type", "value"};
            // The optional value must match in presence as well as in number: stored {"type": 3}
            // without a value requires the loaded value to be empty too, and a stored value
            // requires an equal loaded one.
            const bool same =
                style.roundness() &&
                static_cast<double>(style.roundness()->type.rawValue) == o["type"]->asNumber()->value() &&
                (o["value"] ? style.roundness()->value &&
                                  style.roundness()->value->value() == o["value"]->asNumber()->value()
                            : !style.roundness()->value) &&
                style.roundness()->extraProperties == without(o, {&roundnessKeys});
            r.expect(same, "roundness");
        }
    }
    // Stamps, flags and links.
    r.expect(static_cast<double>(c.seed) == r.number("seed"), "seed");
    // These three stamps are skipped when a damaged file's element has a key that differs from the
    // stored one, or lacks one on either side. If a damaged file's key survived unchanged, they
    // must still match.
    if (!rekeyed) {
        // A version with less room to rise than anyone's edits could use is read as 1 (and reported).
        const double storedVersion = r.number("version");
        // The limit itself is still accepted: 4503599627370496 must load unchanged, while
        // 4503599627370497 is expected as 1.
        r.expect(static_cast<double>(c.version) ==
                     (storedVersion <= 4503599627370496.0 ? storedVersion : 1.0),
                 "version");
        r.expect(static_cast<double>(c.versionNonce) == r.number("versionNonce"), "version nonce");
        r.expect(static_cast<double>(c.updated) == r.number("updated"), "update time");
    }
    // The key must be present, but a value that is not a boolean counts as false. The deletion
    // flag on the next line follows the same rule.
    r.expect(c.locked == r["locked"]->asBoolean().value_or(false), "lock");
    r.expect(c.isDeleted == r["isDeleted"]->asBoolean().value_or(false), "deletion");
    {
        // The lists are compared in order and with duplicates, so a load that sorts or thins out
        // the groups is reported.
        std::vector<std::string> groups;
        for (const JSONValue& g : *r["groupIds"]->asArray())
            groups.emplace_back(*g.asString());
        std::vector<std::string> loaded;
        for (const GroupID& g : c.relationships.groupIDs)
            loaded.push_back(g.rawValue());
        r.expect(groups == loaded, "groups");
    }
    // The stored frameId is not consulted here; the loaded element is expected to have no frame
    // whatever the key holds.
    r.expect(!c.relationships.frameID, "frame");
    {
        const JSONValue* bound = r["boundElements"];
        // Keeps "no list" apart from "empty list": null or absent stays nullopt, while a stored []
        // becomes an empty vector, and the two do not compare equal.
        std::optional<std::vector<BoundElement>> entries;
        if (bound != nullptr && !bound->isNull()) {
            entries.emplace();
            static const std::set<std::string> entryKeys{"id", "type"};
            for (const JSONValue& entry : *bound->asArray()) {
                const JSONObject& o = *entry.asObject();
                entries->push_back(BoundElement{*ElementID::fromRawValue(std::string(*o["id"]->asString())),
                                                OpenString{std::string(*o["type"]->asString())},
                                                without(o, {&entryKeys})});
            }
        }
        r.expect(c.relationships.boundElements == entries, "back-references");
    }
    {
        // Null custom data counts as none, but a stored empty object must load as an empty object.
        const JSONValue* data = r["customData"];
        r.expect(data == nullptr || data->isNull() ? !c.customData
                                                   : c.customData && *c.customData == *data->asObject(),
                 "custom data");
        const auto link = r.string("link");
        r.expect(c.link == link, "link");
    }
    // Geometry and kind.
    const double angle = r.number("angle");
    // Exact equality also means the angle may not be reduced to a single turn: a stored 7 must
    // load as 7 radians.
    r.expect(c.geometry.angle.radians().value() == angle, "angle");
    // Each step down the nested objects tolerates a missing key or a value of another type by
    // passing null on, so an ordinary line with unrelated custom data simply comes out as
    // unmarked.
    const bool marked = [&] {
        const JSONValue* data = r["customData"];
        const JSONObject* o = data ? data->asObject() : nullptr;
        const JSONValue* mark = o ? (*o)["com.vantiro.mac"] : nullptr;
        const JSONObject* m = mark ? mark->asObject() : nullptr;
        const JSONValue* shape = m ? (*m)["shape"] : nullptr;
        return shape != nullptr && shape->asString() == std::string_view("triangle");
    }();
    const Rect& frame = c.geometry.frame;
    // For kinds whose frame is the stored x, y, width and height. Lines, arrows and ink use
    // expectBoundsFrame instead, because their frame follows from the points.
    auto expectStoredFrame = [&] {
        r.expect(frame.minX().value() == x && frame.minY().value() == y &&
                     frame.width().value() == r.number("width") &&
                     frame.height().value() == r.number("height"),
                 "frame");
    };
    if (type == "rectangle" || type == "ellipse" || type == "diamond") {
        // The enclosing condition admits three types, so whatever is neither rectangle nor ellipse
        // here is a diamond.
        const ElementKind::Case wanted = type == "rectangle" ? ElementKind::Case::rectangle
                                         : type == "ellipse" ? ElementKind::Case::ellipse
                                                             : ElementKind::Case::diamond;
        r.expect(element.kind().which() == wanted, "kind");
        expectStoredFrame();
        r.expect(element.extraProperties() == without(stored, {&commonKeys}), "unknown keys");
    } else if (type == "line" && marked) {
        // This branch has to stand before the general line branch, which would otherwise take the
        // marked line and demand a linear element.
        r.expect(element.kind().which() == ElementKind::Case::triangle,
                 "kind (a marked closed line is a triangle)");
        expectStoredFrame();
        static const std::set<std::string> polygon{"polygon"};
        // The linear keys are not expected among a triangle's unknown keys, and their stored
        // values are not compared either, since the frame describes the shape.
        r.expect(element.extraProperties() == without(stored, {&commonKeys, &linearKeys, &polygon}),
                 "unknown keys");
    } else if (type == "line" || type == "arrow") {
        const LinearElement* linear = element.kind().asLinear();
        r.expect(linear != nullptr &&
                     linear->type() == (type == "arrow" ? LinearElementType::arrow : LinearElementType::line),
                 "kind");
        // The missing kind is already recorded; returning keeps the checks below from
        // dereferencing null.
        if (linear == nullptr)
            return;
        // Both sides are brought to scene positions before comparing, because the stored and
        // loaded offsets may count from different origins.
        const std::vector<Point> points = storedPoints(r["points"], x, y);
        r.expect(samePoints(loadedPoints(element, linear->points()), points), "points");
        expectBoundsFrame(r, element, points);
        // A stored string must match the loaded arrowhead by its raw text; null or absence
        // requires that there is none. The key doubles as the field name in the message.
        auto head = [&](const char* key, const std::optional<Arrowhead>& loaded) {
            const auto storedHead = r.string(key);
            r.expect(storedHead ? loaded && loaded->rawString() == *storedHead : !loaded, key);
        };
        head("startArrowhead", linear->startArrowhead());
        head("endArrowhead", linear->endArrowhead());
        // storedBinding builds the whole expected value, so one comparison covers the target,
        // focus, gap, fixed point, mode and extra keys.
        r.expect(linear->startBinding() == storedBinding(r["startBinding"]), "start binding");
        r.expect(linear->endBinding() == storedBinding(r["endBinding"]), "end binding");
        r.expect(!linear->lastCommittedPoint(), "last committed point");
        JSONObject extras = without(stored, {&commonKeys, &linearKeys});
        const char* flag = type == "arrow" ? "elbowed" : "polygon";
        // The flag for the type is expected among the extras even when the file lacks it, then as
        // false. An arrow storing polygon but no elbowed should thus load with elbowed false and
        // without polygon, which the filter above removed.
        extras.setValue(r[flag] ? *r[flag] : JSONValue::boolean(false), flag);
        r.expect(linear->extraProperties() == extras, "unknown keys (kept with the line)");
        // The unknown keys belong to the line or arrow; finding them on the element as well would
        // mean they are held twice.
        r.expect(element.extraProperties().empty(), "unknown keys on the element");
    } else if (type == "text") {
        const TextElement* text = element.kind().asText();
        r.expect(text != nullptr, "kind");
        if (text == nullptr)
            return;
        expectStoredFrame();
        r.expect(text->text() == *r.string("text"), "text");
        r.expect(text->originalText() == *r.string("originalText"), "original text");
        r.expect(text->fontSize().value() == r.number("fontSize"), "font size");
        r.expect(static_cast<double>(text->fontFamily().rawValue) == r.number("fontFamily"), "font family");
        r.expect(text->textAlign().rawString() == *r.string("textAlign"), "text alignment");
        r.expect(text->verticalAlign().rawString() == *r.string("verticalAlign"), "vertical alignment");
        r.expect(text->lineHeight().value() == r.number("lineHeight"), "line height");
        // A null containerId and a missing one both mean free text, so the loaded container must
        // then be empty.
        const auto container = r.string("containerId");
        r.expect(container ? text->containerID() && text->containerID()->rawValue() == *container
                           : !text->containerID(),
                 "container");
        // A value that is not a boolean counts as true here, unlike the lock and deletion flags,
        // which fall back to false.
        r.expect(text->autoResize() == r["autoResize"]->asBoolean().value_or(true), "auto-resize");
        r.expect(text->baseline().value() == r.number("baseline"), "baseline");
        r.expect(text->extraProperties() == without(stored, {&commonKeys, &textKeys}),
                 "unknown keys (kept with the text)");
        r.expect(element.extraProperties().empty(), "unknown keys on the element");
    } else if (type == "freedraw") {
        const FreeDrawElement* ink = element.kind().asFreeDraw();
        r.expect(ink != nullptr, "kind");
        if (ink == nullptr)
            return;
        // As with auto-resize, a non-boolean value is read as true. The result also decides below
        // whether the stored pressures are consulted.
        const bool simulate = r["simulatePressure"]->asBoolean().value_or(true);
        r.expect(ink->simulatePressure() == simulate, "pressure simulation");
        const std::vector<Point> points = storedPoints(r["points"], x, y);
        const std::vector<InkSample> samples = ink->path().allSamples();
        std::vector<Point> relative;
        for (const InkSample& sample : samples)
            relative.push_back(sample.point());
        // The stroke must load as one segment even though the samples are read across segments; a
        // load that split it would keep the same points and still be reported.
        r.expect(ink->path().segments.size() == 1 && samePoints(loadedPoints(element, relative), points),
                 "ink points");
        // A differing count was reported just above, and skipping keeps the loop from indexing the
        // stored pressures by a sample that has no counterpart.
        if (samples.size() == points.size()) {
            bool same = true;
            for (std::size_t k = 0; k < samples.size(); ++k) {
                // With simulated pressure a sample must carry none, and the stored array is not
                // read. Otherwise each sample needs a pressure equal to the entry at its own
                // index, so the array must be as long as the points.
                const auto pressure = samples[k].pressure();
                if (simulate)
                    same &= !pressure;
                else
                    same &=
                        pressure && pressure->value() == (*r["pressures"]->asArray())[k].asNumber()->value();
            }
            r.expect(same, "pressures");
        }
        expectBoundsFrame(r, element, points);
        // The options object must be present. Its own unknown keys are compared separately from
        // those of the ink.
        const JSONObject& options = *r["strokeOptions"]->asObject();
        static const std::set<std::string> optionKeys{"variability", "streamline"};
        r.expect(ink->strokeOptions().variability().rawValue() == *options["variability"]->asString() &&
                     ink->strokeOptions().streamline().value() ==
                         options["streamline"]->asNumber()->value() &&
                     ink->strokeOptions().extraProperties() == without(options, {&optionKeys}),
                 "stroke options");
        r.expect(ink->extraProperties() == without(stored, {&commonKeys, &inkKeys}),
                 "unknown keys (kept with the ink)");
    } else {
        // An unrecognised type must still report its original type string. The common fields above
        // were checked for it as well.
        const UnsupportedElement* raw = element.kind().asUnsupported();
        r.expect(raw != nullptr && raw->type == type, "kind (an unknown type kept whole)");
        if (raw == nullptr)
            return;
        // The raw object contains the identifier and order key, which a repair may rewrite, so
        // whole-object equality is asked of undamaged files alone.
        if (!damaged)
            r.expect(raw->rawObject == stored, "stored object");
        // The bounds are taken straight from the stored position and size and must be present,
        // even though the type is unknown.
        r.expect(raw->bestEffortBounds && raw->bestEffortBounds->minX().value() == x &&
                     raw->bestEffortBounds->minY().value() == y &&
                     raw->bestEffortBounds->width().value() == r.number("width") &&
                     raw->bestEffortBounds->height().value() == r.number("height"),
                 "bounds");
    }
}

} // namespace

void compare(const GeneratedDocument& document, const SceneSnapshot& loaded, bool damaged, Violations& out) {
    // With different counts, position k would no longer pair an element with its own stored
    // object, and each later message would mislead, so this one violation ends the comparison.
    if (loaded.elements.size() != document.elements.size()) {
        out.push_back({"loaded form", std::to_string(loaded.elements.size()) +
                                          " elements loaded from a file of " +
                                          std::to_string(document.elements.size())});
        return;
    }
    // Pairing by position also checks the order: two elements swapped on load show up as
    // differences in both.
    for (std::size_t k = 0; k < document.elements.size(); ++k)
        compareElement(document.elements[k], loaded.elements[k], damaged, out);
    const JSONObject& app = document.appState;
    if (loaded.settings.viewBackgroundColor.rawValue != *app["viewBackgroundColor"]->asString())
        out.push_back({"loaded form", "the background colour differs from the file"});
    const JSONValue* grid = app["gridSize"];
    // A null or absent grid size means no grid, so the loaded setting must be empty rather than 0.
    const bool gridSame =
        grid == nullptr || grid->isNull()
            ? !loaded.settings.gridSize
            : loaded.settings.gridSize && loaded.settings.gridSize->value() == grid->asNumber()->value();
    if (!gridSame)
        out.push_back({"loaded form", "the grid size differs from the file"});
    // The two settings compared above are filtered out; other keys of the stored state must come
    // back unchanged.
    static const std::set<std::string> settingsKeys{"viewBackgroundColor", "gridSize"};
    if (!(loaded.settings.extraProperties == without(app, {&settingsKeys})))
        out.push_back({"loaded form", "the unknown keys of the settings differ from the file"});
    if (!(loaded.files == document.files))
        out.push_back({"loaded form", "the files differ from the file"});
    if (!(loaded.envelopeExtraProperties == document.envelopeExtras))
        out.push_back({"loaded form", "the document's unknown keys differ from the file"});
}

} // namespace Conformance::LoadedForm

} // namespace vantiro
