// One element in drawable form: its identity and edit stamps (the scene cache keys on them), the one
// transform from its local space into the scene, its primitives and visual bounds, and the fallbacks its
// builder used. An element that cannot be drawn becomes an omission instead, with the reason.
#pragma once

#include "DrawGeometry/ElementTransform.hpp"
#include "DrawGeometry/Rect.hpp"
#include "DrawModel/Values/ElementID.hpp"
#include "DrawRendering/Scene/RenderDiagnostic.hpp"
#include "DrawRendering/Scene/RenderPrimitiveList.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace vantiro {

struct RenderElement {
    ElementID id;
    std::int64_t version = 0;
    std::int64_t versionNonce = 0;
    ElementTransform transform;
    RenderPrimitiveList primitives; // shared by copies, never changed once built
    // Scene-space bounds of everything the primitives paint, stroke widths included; every element the
    // builders render has them.
    std::optional<Rect> visualBounds;
    std::vector<RenderDiagnostic> diagnostics; // in the order they arose; a case may repeat

    bool operator==(const RenderElement&) const = default;
};

struct RenderOmission {
    class Reason {
    public:
        // A kind the program cannot draw, with no best-effort bounds: carries the stored type text.
        struct UnsupportedWithoutBounds {
            std::string type;
            bool operator==(const UnsupportedWithoutBounds&) const = default;
        };
        // A transform, outline, bounds or point list could not be computed.
        struct DerivedGeometryFailed {
            bool operator==(const DerivedGeometryFailed&) const = default;
        };
        using Variant = std::variant<UnsupportedWithoutBounds, DerivedGeometryFailed>;

        Reason(UnsupportedWithoutBounds reason) : value_(std::move(reason)) {}
        Reason(DerivedGeometryFailed reason) : value_(reason) {}

        static Reason unsupportedWithoutBounds(std::string type) {
            return UnsupportedWithoutBounds{std::move(type)};
        }
        static Reason derivedGeometryFailed() { return DerivedGeometryFailed{}; }

        const UnsupportedWithoutBounds* asUnsupportedWithoutBounds() const {
            return std::get_if<UnsupportedWithoutBounds>(&value_);
        }
        bool isDerivedGeometryFailed() const { return std::holds_alternative<DerivedGeometryFailed>(value_); }
        const Variant& variant() const { return value_; }

        bool operator==(const Reason&) const = default;

    private:
        Variant value_;
    };

    ElementID elementID;
    Reason reason;

    bool operator==(const RenderOmission&) const = default;
};

// What building one element gives: exactly one of the two.
class RenderElementOutcome {
public:
    RenderElementOutcome(RenderElement element) : value_(std::move(element)) {}
    RenderElementOutcome(RenderOmission omission) : value_(std::move(omission)) {}

    static RenderElementOutcome rendered(RenderElement element) {
        return RenderElementOutcome(std::move(element));
    }
    static RenderElementOutcome omitted(RenderOmission omission) {
        return RenderElementOutcome(std::move(omission));
    }

    const RenderElement* asRendered() const { return std::get_if<RenderElement>(&value_); }
    const RenderOmission* asOmitted() const { return std::get_if<RenderOmission>(&value_); }
    const std::variant<RenderElement, RenderOmission>& variant() const { return value_; }

    bool operator==(const RenderElementOutcome&) const = default;

private:
    std::variant<RenderElement, RenderOmission> value_;
};

} // namespace vantiro

template <> struct std::hash<vantiro::RenderElement> {
    std::size_t operator()(const vantiro::RenderElement& element) const;
};

template <> struct std::hash<vantiro::RenderOmission> {
    std::size_t operator()(const vantiro::RenderOmission& omission) const;
};

template <> struct std::hash<vantiro::RenderElementOutcome> {
    std::size_t operator()(const vantiro::RenderElementOutcome& outcome) const;
};
