/*
 * Runs every make call of the element factory against recording providers, which log each request
 * for an identifier, a random number or the time and hand out predictable values. Successful makes
 * are checked through that log and through the fields the drawn values end up in. Failed makes
 * must leave the log empty, so the factory has to finish its checks before it draws. The remaining
 * tests follow the values the factory works out itself: frames taken from points or ink samples,
 * coordinates made relative to them, default text metrics and the triangle marker.
 */
#include "DrawModel/Element/Factory/ElementFactory.hpp"
#include "Platform/Expected.hpp"
#include "tests/DrawModel/Element/ElementEditTestSupport.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace vantiro {

using namespace EditTest;

namespace {

using Make = std::function<std::expected<Element, ElementFactoryError>(const ElementFactory&)>;

// Two random draws with different uses: the first becomes the seed, the second the version nonce.
// The log alone cannot tell them apart, so the test also compares the values.
const std::vector<std::string> newElementDraws{"id", "random", "random", "clock"};

// Gives the fields it sets values that the shared loop can find again on the element. The custom
// data stays unset, because makeTriangle writes its marker there and the result would not equal
// what was passed in.
ElementFactoryOptions styledOptions() {
    ElementFactoryOptions options;
    options.angle = angle(0.5);
    options.relationships.groupIDs.push_back(*GroupID::fromRawValue("g"));
    options.link = "https://example.org";
    options.locked = true;
    options.extraProperties = extras("elementExtra");
    return options;
}

// Sets the points alone, so the arrowheads, the last committed point and the other fields keep
// their defaults until a test fills them in.
ElementFactory::LinearContent linePoints(std::vector<Point> points) {
    ElementFactory::LinearContent content;
    content.points = std::move(points);
    return content;
}

// An absent argument stays absent and asks the factory for its default metric. A number is passed
// on even when it is 0 or -1, so the factory, not this helper, has to refuse it.
ElementFactory::TextContent textContent(std::optional<double> fontSize, std::optional<double> lineHeight) {
    return ElementFactory::TextContent{
        .frame = rect(0, 0, 50, 25),
        .text = "Hi",
        .originalText = std::nullopt,
        .fontSize = fontSize ? Scalar::make(*fontSize) : std::nullopt,
        .fontFamily = OpenInteger{1},
        .textAlign = TextAlign::Kind::left,
        .verticalAlign = VerticalAlign::Kind::top,
        .lineHeight = lineHeight ? Scalar::make(*lineHeight) : std::nullopt,
        .containerID = std::nullopt,
        .baseline = Scalar::constant(18),
        .autoResize = true,
        .extraProperties = {},
    };
}

// The flag must agree with the samples for the factory to accept them: true when no sample has a
// pressure, false when each one has.
ElementFactory::FreeDrawContent stroke(InkPath samples, bool simulatePressure) {
    ElementFactory::FreeDrawContent content;
    content.samples = std::move(samples);
    content.simulatePressure = simulatePressure;
    return content;
}

// There is no element to go on with when the factory refuses: the program stops, saying where.
Element made(std::expected<Element, ElementFactoryError> result) {
    return VANTIRO_MUST(std::move(result));
}

} // namespace

// One table covers all the makes, so a new kind of element that draws in another order, or skips a
// draw, fails here under its own label.
TEST(ElementFactory, EveryNewElementDrawsIdentifierSeedNonceAndTimeInThatOrder) {
    struct Case {
        const char* label;
        Make make;
        ElementKind::Case kind;
    };
    const ElementFactoryOptions options = styledOptions();
    const Case cases[] = {
        {"rectangle", [&](const ElementFactory& f) { return f.makeRectangle(rect(1, 2, 3, 4), options); },
         ElementKind::Case::rectangle},
        {"ellipse", [&](const ElementFactory& f) { return f.makeEllipse(rect(1, 2, 3, 4), options); },
         ElementKind::Case::ellipse},
        {"diamond", [&](const ElementFactory& f) { return f.makeDiamond(rect(1, 2, 3, 4), options); },
         ElementKind::Case::diamond},
        {"triangle", [&](const ElementFactory& f) { return f.makeTriangle(rect(1, 2, 3, 4), options); },
         ElementKind::Case::triangle},
        {"line",
         [&](const ElementFactory& f) {
             // Two points are enough for a line, while AFailedMakeDrawsNothing shows a single one
             // being refused.
             return f.makeLine(linePoints({point(1, 2), point(4, 6)}), options);
         },
         ElementKind::Case::linear},
        {"arrow",
         [&](const ElementFactory& f) {
             return f.makeArrow(linePoints({point(1, 2), point(4, 6)}), options);
         },
         ElementKind::Case::linear},
        {"text",
         [&](const ElementFactory& f) {
             return f.makeText(textContent(std::nullopt, std::nullopt), options);
         },
         ElementKind::Case::text},
        {"free draw",
         [&](const ElementFactory& f) {
             // Neither sample has a pressure, so the stroke is valid only with simulated pressure.
             return f.makeFreeDraw(
                 stroke(inkPath({{{point(1, 2), std::nullopt}, {point(4, 6), std::nullopt}}}), true),
                 options);
         },
         ElementKind::Case::freeDraw},
        {"unsupported without an identifier",
         [](const ElementFactory& f) {
             // The fourth argument is the identifier. Leaving it out makes the factory draw one,
             // which gives this case the same log as the others.
             return f.makeUnsupported("magicWand", {}, std::nullopt, std::nullopt, std::nullopt, false);
         },
         ElementKind::Case::unsupported},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh recorder for each case starts the numbering again. With a shared one the second
        // case would no longer get id-1, 101, 102 and 5001, and its log would still hold the calls
        // of the first.
        RecordingProviders recording;
        const Element element = made(c.make(ElementFactory(recording.providers)));
        EXPECT_EQ(recording.calls(), newElementDraws);
        EXPECT_EQ(element.kind().which(), c.kind);
        EXPECT_EQ(element.id(), elementID("id-1"));
        // 101 is the first random number and 102 the second, so swapping seed and nonce fails here
        // although the log would look the same.
        EXPECT_EQ(element.common().seed, 101);
        EXPECT_EQ(element.common().versionNonce, 102);
        EXPECT_EQ(element.common().updated, 5001);
        // Version 1, no index and not deleted are fixed starting values, set without asking a
        // provider.
        EXPECT_EQ(element.common().version, 1);
        EXPECT_FALSE(element.common().index.has_value());
        EXPECT_FALSE(element.common().isDeleted);
        // makeUnsupported takes no options, so there is nothing of the styled ones to find on its
        // element.
        if (c.kind != ElementKind::Case::unsupported) {
            EXPECT_EQ(element.common().geometry.angle, options.angle);
            EXPECT_EQ(element.common().relationships, options.relationships);
            EXPECT_EQ(element.common().link, options.link);
            EXPECT_TRUE(element.common().locked);
            EXPECT_EQ(element.extraProperties(), options.extraProperties);
        }
    }
}

// Passing an identifier drops just that draw; seed, nonce and time are still drawn, in the same
// order as before.
TEST(ElementFactory, AGivenIdentifierIsNotDrawn) {
    RecordingProviders recording;
    const Element element = made(ElementFactory(recording.providers)
                                     .makeUnsupported("magicWand", extras("raw"), std::nullopt,
                                                      elementID("kept"), FractionalIndex::make("a0"), true));
    EXPECT_EQ(recording.calls(), (std::vector<std::string>{"random", "random", "clock"}));
    EXPECT_EQ(element.id(), elementID("kept"));
    EXPECT_EQ(element.common().index, FractionalIndex::make("a0"));
    EXPECT_TRUE(element.common().isDeleted);
    // The call takes neither a frame nor a style, so the element gets an empty frame at the
    // origin, no rotation and the default style.
    EXPECT_EQ(element.common().geometry, (ElementGeometry{rect(0, 0, 0, 0), Angle::zero()}));
    EXPECT_EQ(element.common().style, ElementStyle::defaults());
    // The first three arguments make up the payload; the identifier, the index and the deleted
    // flag go to the common record instead.
    EXPECT_EQ(*element.kind().asUnsupported(),
              (UnsupportedElement{"magicWand", extras("raw"), std::nullopt}));
}

// Drawing before checking would use up identifiers and random numbers for elements that never come
// to exist. The stroke without samples reports bad geometry rather than a bad payload, since no
// frame can be derived from it.
TEST(ElementFactory, AFailedMakeDrawsNothing) {
    struct Case {
        const char* label;
        Make make;
        ElementFactoryError error;
    };
    const ElementFactoryOptions options;
    const Case cases[] = {
        {"line from one point",
         [&](const ElementFactory& f) { return f.makeLine(linePoints({point(1, 2)}), options); },
         ElementFactoryError::insufficientLinearPoints},
        {"line wider than the largest number",
         [&](const ElementFactory& f) {
             // Both points are finite, but the width is 1e308 - (-1e308) = 2e308, above the
             // largest double of about 1.8e308, so the derived frame is what fails.
             return f.makeArrow(linePoints({point(-1e308, 0), point(1e308, 0)}), options);
         },
         ElementFactoryError::invalidDerivedGeometry},
        {"text of font size 0",
         [&](const ElementFactory& f) { return f.makeText(textContent(0.0, std::nullopt), options); },
         ElementFactoryError::invalidTextMetrics},
        {"text of line height -1",
         [&](const ElementFactory& f) { return f.makeText(textContent(std::nullopt, -1.0), options); },
         ElementFactoryError::invalidTextMetrics},
        {"stroke of two segments",
         [&](const ElementFactory& f) {
             // No sample has a pressure and the flag is true, so the number of segments is the
             // sole reason for the refusal.
             return f.makeFreeDraw(
                 stroke(inkPath({{{point(0, 0), std::nullopt}}, {{point(5, 5), std::nullopt}}}), true),
                 options);
         },
         ElementFactoryError::invalidFreeDrawPayload},
        {"mixed pressures, simulated",
         [&](const ElementFactory& f) {
             // The first sample has pressure 0.5 and the second none. The next case repeats the
             // samples with the flag turned round, showing that no value of the flag makes a mixed
             // stroke valid.
             return f.makeFreeDraw(stroke(inkPath({{{point(0, 0), 0.5}, {point(5, 5), std::nullopt}}}), true),
                                   options);
         },
         ElementFactoryError::invalidFreeDrawPayload},
        {"mixed pressures, measured",
         [&](const ElementFactory& f) {
             return f.makeFreeDraw(
                 stroke(inkPath({{{point(0, 0), 0.5}, {point(5, 5), std::nullopt}}}), false), options);
         },
         ElementFactoryError::invalidFreeDrawPayload},
        {"stroke without samples",
         [&](const ElementFactory& f) { return f.makeFreeDraw(stroke({}, true), options); },
         ElementFactoryError::invalidDerivedGeometry},
        {"unsupported of empty type",
         [](const ElementFactory& f) {
             // The type text is the only thing wrong here: the first case table passes the same
             // absent values with a type and gets an element.
             return f.makeUnsupported("", {}, std::nullopt, std::nullopt, std::nullopt, false);
         },
         ElementFactoryError::emptyUnsupportedType},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RecordingProviders recording;
        const std::expected<Element, ElementFactoryError> result =
            c.make(ElementFactory(recording.providers));
        // Has to stop the test on failure, because reading error() from a result that holds an
        // element is undefined.
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error(), c.error);
        EXPECT_TRUE(recording.calls().empty());
    }
}

// The points (10, 20) and (30, 5) span x from 10 to 30 and y from 5 to 20, so the frame starts at
// (10, 5) and measures 20 by 15. That corner belongs to neither point.
TEST(ElementFactory, LinesTakeTheBoundsOfTheirPointsAsFrame) {
    RecordingProviders recording;
    ElementFactory::LinearContent content = linePoints({point(10, 20), point(30, 5)});
    content.lastCommittedPoint = point(40, 40);
    content.endArrowhead = Arrowhead(Arrowhead::Kind::arrow);
    const Element line =
        made(ElementFactory(recording.providers).makeArrow(content, ElementFactoryOptions{}));
    EXPECT_EQ(line.common().geometry.frame, rect(10, 5, 20, 15));
    // The payload belongs to the element, so this reference is good only while line lives.
    const LinearElement& payload = *line.kind().asLinear();
    EXPECT_EQ(payload.type(), LinearElementType::arrow);
    // The frame's corner is subtracted from each point: (10, 20) - (10, 5) = (0, 15) and (30, 5) -
    // (10, 5) = (20, 0). The order of the points is kept.
    EXPECT_EQ(payload.points(), (std::vector<Point>{point(0, 15), point(20, 0)}));
    // Outside the frame, which does not grow for it.
    EXPECT_EQ(payload.lastCommittedPoint(), point(30, 35));
    EXPECT_EQ(payload.endArrowhead(), content.endArrowhead);
}

// A triangle is marked in its custom data, under one key. The marker has to appear without any
// custom data given, and has to be merged into what the caller passes.
TEST(ElementFactory, TrianglesCarryTheMarker) {
    RecordingProviders recording;
    const ElementFactory factory(recording.providers);
    EXPECT_EQ(factory.makeTriangle(rect(0, 0, 10, 10), {}).common().customData,
              ElementFactory::triangleMarker());
    EXPECT_EQ(ElementFactory::triangleMarker(),
              (JSONObject{{"com.vantiro.mac",
                           JSONValue::object(JSONObject{{"shape", JSONValue::string("triangle")}})}}));

    ElementFactoryOptions options;
    // The merge goes one level deep: under the marker's key "shape" changes from "circle" to
    // "triangle", while "size" beside it and the separate key "mine" survive. Replacing the whole
    // inner object would lose "size".
    options.customData = JSONObject{
        {"com.vantiro.mac", JSONValue::object(JSONObject{{"shape", JSONValue::string("circle")},
                                                         {"size", JSONValue::boolean(true)}})},
        {"mine", JSONValue::string("kept")},
    };
    EXPECT_EQ(factory.makeTriangle(rect(0, 0, 10, 10), options).common().customData,
              (JSONObject{
                  {"com.vantiro.mac", JSONValue::object(JSONObject{{"shape", JSONValue::string("triangle")},
                                                                   {"size", JSONValue::boolean(true)}})},
                  {"mine", JSONValue::string("kept")},
              }));
}

// With both metrics absent the factory uses 20 and 1.25, and the missing original text is taken
// from the text itself. The frame is the one passed in.
TEST(ElementFactory, TextFillsInMissingMetrics) {
    RecordingProviders recording;
    const Element label =
        made(ElementFactory(recording.providers).makeText(textContent(std::nullopt, std::nullopt), {}));
    const TextElement& payload = *label.kind().asText();
    EXPECT_EQ(payload.fontSize(), Scalar::constant(20));
    EXPECT_EQ(payload.lineHeight(), Scalar::constant(1.25));
    EXPECT_EQ(payload.originalText(), "Hi");
    EXPECT_EQ(label.common().geometry.frame, rect(0, 0, 50, 25));
}

// x runs from 10 to 30 and y from 20 to 60, giving a frame at (10, 20) of 20 by 40. The last
// sample (20, 60) is then stored as (10, 40). Pressures are not coordinates and stay as they were,
// including the 0.0.
TEST(ElementFactory, StrokesAreStoredRelativeToTheirBounds) {
    RecordingProviders recording;
    const InkPath samples = inkPath({{{point(10, 20), 0.2}, {point(30, 25), 1.0}, {point(20, 60), 0.0}}});
    const Element ink = made(ElementFactory(recording.providers).makeFreeDraw(stroke(samples, false), {}));
    EXPECT_EQ(ink.common().geometry.frame, rect(10, 20, 20, 40));
    EXPECT_EQ(ink.kind().asFreeDraw()->path(),
              inkPath({{{point(0, 0), 0.2}, {point(20, 5), 1.0}, {point(10, 40), 0.0}}}));
    EXPECT_FALSE(ink.kind().asFreeDraw()->simulatePressure());
}

} // namespace vantiro
