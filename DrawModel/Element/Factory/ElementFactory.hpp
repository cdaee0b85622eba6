// Makes the elements the user draws: shapes, lines, arrows, text and freehand ink, and elements of an
// unsupported type. Every new element gets a fresh identifier, seed, version nonce and time from the
// providers, version 1 and no order key; the scene gives it its key. The providers are called only after
// every check has passed, so a refused element consumes nothing.
//
// The factory also owns the normalisation of linear geometry, which restore and the linear edits share,
// so that every line and arrow in the system has the same frame-relative form.
#pragma once

#include "DrawGeometry/Angle.hpp"
#include "DrawGeometry/Point.hpp"
#include "DrawGeometry/Rect.hpp"
#include "DrawGeometry/Scalar.hpp"
#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Element/Factory/ElementFactoryError.hpp"
#include "DrawModel/Element/Factory/ElementFactoryOptions.hpp"
#include "DrawModel/Element/Factory/NormalizedLinearGeometry.hpp"
#include "DrawModel/Element/Ink/FreeDrawStrokeOptions.hpp"
#include "DrawModel/Element/Ink/InkPath.hpp"
#include "DrawModel/Element/Records/ElementBinding.hpp"
#include "DrawModel/FractionalIndex/FractionalIndex.hpp"
#include "DrawModel/JSON/JSONValue.hpp"
#include "DrawModel/Values/Arrowhead.hpp"
#include "DrawModel/Values/ElementID.hpp"
#include "DrawModel/Values/ElementProviders.hpp"
#include "DrawModel/Values/OpenInteger.hpp"
#include "DrawModel/Values/TextAlign.hpp"
#include "DrawModel/Values/VerticalAlign.hpp"

#include <expected>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vantiro {

class ElementFactory {
public:
    // What a new line or arrow is made of; points and the last committed point in scene units.
    struct LinearContent {
        std::vector<Point> points;
        std::optional<Arrowhead> startArrowhead;
        std::optional<Arrowhead> endArrowhead;
        std::optional<ElementBinding> startBinding;
        std::optional<ElementBinding> endBinding;
        std::optional<Point> lastCommittedPoint;
        // The linear payload's unknown keys.
        JSONObject extraProperties;
    };

    // What a new text element is made of. Absent metrics take 20 and 1.25; an absent original text is the
    // text itself. The frame is taken as given: nothing is measured here.
    struct TextContent {
        Rect frame;
        std::string text;
        std::optional<std::string> originalText;
        std::optional<Scalar> fontSize;
        OpenInteger fontFamily;
        TextAlign textAlign;
        VerticalAlign verticalAlign;
        std::optional<Scalar> lineHeight;
        std::optional<ElementID> containerID;
        Scalar baseline;
        bool autoResize = false;
        JSONObject extraProperties;
    };

    // A stroke in scene units, as the freehand input collected it.
    struct FreeDrawContent {
        InkPath samples;
        bool simulatePressure = false;
        FreeDrawStrokeOptions strokeOptions = FreeDrawStrokeOptions::defaults();
        JSONObject extraProperties;
    };

    explicit ElementFactory(ElementProviders providers) : providers_(std::move(providers)) {}

    const ElementProviders& providers() const { return providers_; }

    // A zero-size frame is accepted.
    Element makeRectangle(Rect frame, const ElementFactoryOptions& options) const;
    Element makeEllipse(Rect frame, const ElementFactoryOptions& options) const;
    Element makeDiamond(Rect frame, const ElementFactoryOptions& options) const;
    // Carries the triangle marker in its custom data, merged over the caller's.
    Element makeTriangle(Rect frame, const ElementFactoryOptions& options) const;

    std::expected<Element, ElementFactoryError> makeLine(const LinearContent& content,
                                                         const ElementFactoryOptions& options) const;
    std::expected<Element, ElementFactoryError> makeArrow(const LinearContent& content,
                                                          const ElementFactoryOptions& options) const;
    std::expected<Element, ElementFactoryError> makeText(const TextContent& content,
                                                         const ElementFactoryOptions& options) const;
    std::expected<Element, ElementFactoryError> makeFreeDraw(const FreeDrawContent& content,
                                                             const ElementFactoryOptions& options) const;

    // Takes the given identifier when there is one; without bounds the frame is the zero rectangle.
    std::expected<Element, ElementFactoryError>
    makeUnsupported(std::string type, JSONObject rawObject, std::optional<Rect> bestEffortBounds,
                    std::optional<ElementID> id, std::optional<FractionalIndex> index, bool isDeleted) const;

    // Frame = bounding box of the points (not of the last committed point), points relative to its origin.
    static std::expected<NormalizedLinearGeometry, ElementFactoryError>
    normalizeLinearGeometry(std::span<const Point> absolutePoints, std::optional<Point> lastCommittedPoint,
                            Angle angle);

    // Each point plus the origin, in order.
    static std::expected<std::vector<Point>, ElementFactoryError>
    absolutePoints(std::span<const Point> relativePoints, Point origin);

    // {"com.vantiro.mac": {"shape": "triangle"}}: how files recognise a triangle.
    static const JSONObject& triangleMarker();

private:
    Element make(ElementGeometry geometry, ElementKind kind, std::optional<JSONObject> customData,
                 const ElementFactoryOptions& options) const;
    std::expected<Element, ElementFactoryError> makeLinear(LinearElementType type,
                                                           const LinearContent& content,
                                                           const ElementFactoryOptions& options) const;

    ElementProviders providers_;
};

} // namespace vantiro
