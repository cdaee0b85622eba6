/*
 * Translates the drawing defaults to and from the JSON record that is stored for them. Saving
 * builds a record from the defaults and encodes it; loading decodes the bytes and merges the
 * record over a base. Every field is optional, so a missing or mistyped one is dropped by itself
 * and the base keeps its value there. Neither decode nor merged checks the version for support; a
 * caller that cares has to ask hasSupportedVersion in between.
 */
#include "Vantiro/Defaults/DrawingDefaultsRecord.hpp"

#include "DrawModel/JSON/JSONValue.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace vantiro {

namespace {

// A missing key and a value of another type both give none. The text is copied because the record
// outlives the parsed JSON that the view points into.
std::optional<std::string> stringField(const JSONObject& object, std::string_view key) {
    const JSONValue* value = object[key];
    if (value == nullptr)
        return std::nullopt;
    const std::optional<std::string_view> text = value->asString();
    return text ? std::optional<std::string>(*text) : std::nullopt;
}

std::optional<double> numberField(const JSONObject& object, std::string_view key) {
    const JSONValue* value = object[key];
    if (value == nullptr)
        return std::nullopt;
    const std::optional<JSONNumber> number = value->asNumber();
    return number ? std::optional<double>(number->value()) : std::nullopt;
}

// A whole number within 64 bits; 2.0 is 2, 2.5 is mistyped.
std::optional<std::int64_t> integerField(const JSONObject& object, std::string_view key) {
    const std::optional<double> number = numberField(object, key);
    // The limits lie just inside the 64-bit range, which ends near 9.22e18, so the cast below is
    // defined. NaN fails the first comparison, as it differs from itself, and infinity fails the
    // range.
    if (!number || std::trunc(*number) != *number || *number < -9.2e18 || *number > 9.2e18)
        return std::nullopt;
    return static_cast<std::int64_t>(*number);
}

// An option without an arrowhead is written out as "none", which keeps it distinct from a missing
// field.
std::string arrowheadText(ArrowheadOption option) {
    const std::optional<Arrowhead> arrowhead = DrawingOptions::arrowhead(option);
    return arrowhead ? std::string(arrowhead->rawString()) : std::string("none");
}

std::optional<ArrowheadOption> arrowheadOption(const std::optional<std::string>& text) {
    if (!text)
        return std::nullopt;
    // Here none is a value and not an absence: the result holds ArrowheadOption::none, so merged
    // sets it, whereas missing text gives an empty optional and leaves the base's arrowhead.
    if (*text == "none")
        return ArrowheadOption::none;
    return DrawingOptions::arrowheadOption(Arrowhead::fromRawString(*text));
}

std::optional<StyleColor> color(const std::optional<std::string>& text) {
    return text ? StyleColor::fromStoredString(*text) : std::nullopt;
}

// The one rule of merging: a value that could not be read leaves the field as it was.
template <class Value> void take(Value& field, const std::optional<Value>& value) {
    if (value)
        field = *value;
}

} // namespace

// Stores what the options stand for, such as the stroke width as a number, and not the options
// themselves; merged looks up the matching option on the way back. Every field is filled, and the
// version is the current one whatever record the defaults were loaded from.
DrawingDefaultsRecord::DrawingDefaultsRecord(const DrawingDefaults& defaults)
    : version(currentVersion), strokeColor(defaults.strokeColor.hexString()),
      textColor(defaults.textColor.hexString()), backgroundColor(defaults.backgroundColor.hexString()),
      fillStyle(std::string(DrawingOptions::fillStyle(defaults.fillStyle).rawString())),
      strokeWidth(DrawingOptions::strokeWidth(defaults.strokeWidth).value()),
      strokeStyle(std::string(DrawingOptions::strokeStyle(defaults.strokeStyle).rawString())),
      opacity(defaults.opacity.value().value()), textSize(DrawingOptions::fontSize(defaults.textSize)),
      textFont(DrawingOptions::fontFamily(defaults.textFont)),
      textAlign(std::string(DrawingOptions::textAlign(defaults.textAlign).rawString())),
      lineStartArrowhead(arrowheadText(defaults.lineArrowheads.start)),
      lineEndArrowhead(arrowheadText(defaults.lineArrowheads.end)),
      arrowStartArrowhead(arrowheadText(defaults.arrowArrowheads.start)),
      arrowEndArrowhead(arrowheadText(defaults.arrowArrowheads.end)),
      freeDrawVariability(DrawingOptions::variability(defaults.freeDrawVariability).rawValue()) {}

// Fails as a whole only when the bytes are not JSON within the limits or the top value is not an
// object. For example, {"version":3,"opacity":"50"} gives a record with version 3 and no opacity,
// and {} gives one with no fields at all. Unknown keys are ignored.
std::optional<DrawingDefaultsRecord> DrawingDefaultsRecord::decode(std::string_view bytes) {
    const std::expected<JSONValue, JSONValueError> value =
        JSONValue::decode(bytes, JSONValue::Limits::defaults());
    if (!value)
        return std::nullopt;
    const JSONObject* object = value->asObject();
    if (object == nullptr)
        return std::nullopt;
    DrawingDefaultsRecord record;
    record.version = integerField(*object, "version");
    record.strokeColor = stringField(*object, "strokeColor");
    record.textColor = stringField(*object, "textColor");
    record.backgroundColor = stringField(*object, "backgroundColor");
    record.fillStyle = stringField(*object, "fillStyle");
    record.strokeWidth = numberField(*object, "strokeWidth");
    record.strokeStyle = stringField(*object, "strokeStyle");
    record.opacity = numberField(*object, "opacity");
    record.textSize = numberField(*object, "textSize");
    record.textFont = integerField(*object, "textFont");
    record.textAlign = stringField(*object, "textAlign");
    record.lineStartArrowhead = stringField(*object, "lineStartArrowhead");
    record.lineEndArrowhead = stringField(*object, "lineEndArrowhead");
    record.arrowStartArrowhead = stringField(*object, "arrowStartArrowhead");
    record.arrowEndArrowhead = stringField(*object, "arrowEndArrowhead");
    record.freeDrawVariability = stringField(*object, "freeDrawVariability");
    return record;
}

std::string DrawingDefaultsRecord::encode() const {
    std::vector<JSONObject::Member> members;
    // An unset field is left out rather than written as null, so it is unset again after decode.
    const auto addString = [&](std::string_view key, const std::optional<std::string>& value) {
        if (value)
            members.push_back({std::string(key), JSONValue::string(*value)});
    };
    const auto addNumber = [&](std::string_view key, std::optional<double> value) {
        if (!value)
            return;
        // A number that JSON cannot hold is left out like an unset one.
        if (const std::optional<JSONNumber> number = JSONNumber::from(*value))
            members.push_back({std::string(key), JSONValue::number(*number)});
    };
    const auto addInteger = [&](std::string_view key, std::optional<std::int64_t> value) {
        if (value)
            members.push_back({std::string(key), JSONValue::number(JSONNumber::integer(*value))});
    };
    addInteger("version", version);
    addString("strokeColor", strokeColor);
    addString("textColor", textColor);
    addString("backgroundColor", backgroundColor);
    addString("fillStyle", fillStyle);
    addNumber("strokeWidth", strokeWidth);
    addString("strokeStyle", strokeStyle);
    addNumber("opacity", opacity);
    addNumber("textSize", textSize);
    addInteger("textFont", textFont);
    addString("textAlign", textAlign);
    addString("lineStartArrowhead", lineStartArrowhead);
    addString("lineEndArrowhead", lineEndArrowhead);
    addString("arrowStartArrowhead", arrowStartArrowhead);
    addString("arrowEndArrowhead", arrowEndArrowhead);
    addString("freeDrawVariability", freeDrawVariability);
    // Strings from option tables and finite numbers: the writer has nothing to refuse.
    constexpr bool sortedKeys = true;
    // Sorted keys make the bytes independent of the order in which the members were added. The
    // fallback "{}" decodes to a record without fields, which merged turns into the plain base.
    return JSONValue::object(JSONObject(std::move(members)))
        .encode(sortedKeys, JSONValue::Formatting::compact, JSONValue::Limits::defaults())
        .value_or("{}");
}

// A record without a version counts as unsupported.
bool DrawingDefaultsRecord::hasSupportedVersion() const {
    return version && std::ranges::find(supportedVersions, *version) != supportedVersions.end();
}

// Starts from the base and replaces field by field, so one bad value does not cost the others. The
// caller's base is left unchanged.
DrawingDefaults DrawingDefaultsRecord::merged(const DrawingDefaults& base) const {
    DrawingDefaults result = base;
    take(result.strokeColor, color(strokeColor));
    take(result.backgroundColor, color(backgroundColor));
    // A readable text colour wins in any version. Without one, a version 2 record with a red
    // stroke gives red text, while a version 3 record, or one with no version, keeps the base's
    // text colour. A text colour that cannot be parsed is treated like a missing one.
    if (const std::optional<StyleColor> text = color(textColor))
        result.textColor = *text;
    else if (version && (*version == 1 || *version == 2) && color(strokeColor))
        // Before version 3 text was drawn in the stroke colour.
        result.textColor = *color(strokeColor);
    // Two steps, from the stored text to a style and from the style to the option offered for it.
    // A style for which no option is found leaves the base's choice; stroke style and text
    // alignment work the same way.
    if (fillStyle)
        take(result.fillStyle, DrawingOptions::fillStyleOption(FillStyle::fromRawString(*fillStyle)));
    // The stored number has to lead back to an option: a width for which strokeWidthOption finds
    // none is ignored. Text size and font follow the same rule.
    if (strokeWidth)
        take(result.strokeWidth, DrawingOptions::strokeWidthOption(*strokeWidth));
    if (strokeStyle)
        take(result.strokeStyle, DrawingOptions::strokeStyleOption(StrokeStyle::fromRawString(*strokeStyle)));
    // Opacity is a percentage, and a value outside the range is ignored, not clamped: 100 is
    // taken, 100.5 leaves the base's opacity.
    if (opacity && std::isfinite(*opacity) && *opacity >= 0.0 && *opacity <= 100.0)
        if (const std::optional<Scalar> value = Scalar::make(*opacity))
            take(result.opacity, Opacity::make(*value));
    if (textSize)
        take(result.textSize, DrawingOptions::textSizeOption(*textSize));
    if (textFont)
        take(result.textFont, DrawingOptions::textFontOption(*textFont));
    if (textAlign)
        take(result.textAlign, DrawingOptions::textAlignOption(TextAlign::fromRawString(*textAlign)));
    // Start and end are merged separately, so a record with just one readable end changes that end
    // alone.
    take(result.lineArrowheads.start, arrowheadOption(lineStartArrowhead));
    take(result.lineArrowheads.end, arrowheadOption(lineEndArrowhead));
    take(result.arrowArrowheads.start, arrowheadOption(arrowStartArrowhead));
    take(result.arrowArrowheads.end, arrowheadOption(arrowEndArrowhead));
    // An unset optional equals neither text, so a missing or unknown value falls through and keeps
    // the base's setting.
    if (freeDrawVariability == "variable")
        result.freeDrawVariability = FreeDrawVariabilityOption::variable;
    else if (freeDrawVariability == "constant")
        result.freeDrawVariability = FreeDrawVariabilityOption::constant;
    return result;
}

} // namespace vantiro
