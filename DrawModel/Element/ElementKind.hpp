// What an element is: one of the four shapes drawn over its frame, a line or arrow, text, freehand ink, or
// an element of a type the system does not model, each with its payload.
#pragma once

#include "DrawModel/Element/Ink/FreeDrawElement.hpp"
#include "DrawModel/Element/ModelHash.hpp"
#include "DrawModel/Element/Payloads/LinearElement.hpp"
#include "DrawModel/Element/Payloads/TextElement.hpp"
#include "DrawModel/Element/Payloads/UnsupportedElement.hpp"

#include <variant>

namespace vantiro {

class ElementKind {
public:
    struct Rectangle {
        bool operator==(const Rectangle&) const = default;
    };
    struct Ellipse {
        bool operator==(const Ellipse&) const = default;
    };
    struct Diamond {
        bool operator==(const Diamond&) const = default;
    };
    // Vertices at (width/2, 0), (width, height) and (0, height) of the frame; files recognise it by the
    // triangle marker in the element's custom data.
    struct Triangle {
        bool operator==(const Triangle&) const = default;
    };

    // In declaration order; the hash uses the position.
    enum class Case { rectangle, ellipse, diamond, triangle, linear, text, freeDraw, unsupported };
    using Value = std::variant<Rectangle, Ellipse, Diamond, Triangle, LinearElement, TextElement,
                               FreeDrawElement, UnsupportedElement>;

    static ElementKind rectangle() { return ElementKind(Rectangle{}); }
    static ElementKind ellipse() { return ElementKind(Ellipse{}); }
    static ElementKind diamond() { return ElementKind(Diamond{}); }
    static ElementKind triangle() { return ElementKind(Triangle{}); }
    static ElementKind linear(LinearElement payload) { return ElementKind(std::move(payload)); }
    static ElementKind text(TextElement payload) { return ElementKind(std::move(payload)); }
    static ElementKind freeDraw(FreeDrawElement payload) { return ElementKind(std::move(payload)); }
    static ElementKind unsupported(UnsupportedElement payload) { return ElementKind(std::move(payload)); }

    ElementKind(Value value) : value_(std::move(value)) {}

    Case which() const { return static_cast<Case>(value_.index()); }
    const Value& value() const { return value_; }

    // The payload when the element is of that kind, otherwise null.
    const LinearElement* asLinear() const { return std::get_if<LinearElement>(&value_); }
    const TextElement* asText() const { return std::get_if<TextElement>(&value_); }
    const FreeDrawElement* asFreeDraw() const { return std::get_if<FreeDrawElement>(&value_); }
    const UnsupportedElement* asUnsupported() const { return std::get_if<UnsupportedElement>(&value_); }

    bool operator==(const ElementKind&) const = default;

private:
    Value value_;
};

} // namespace vantiro

template <> struct std::hash<vantiro::ElementKind> {
    std::size_t operator()(const vantiro::ElementKind& kind) const {
        std::size_t seed = vantiro::detail::ModelHash::of(kind.value().index());
        std::visit(
            [&seed](const auto& payload) {
                using Payload = std::decay_t<decltype(payload)>;
                if constexpr (!std::is_empty_v<Payload>)
                    vantiro::detail::ModelHash::add(seed, payload);
            },
            kind.value());
        return seed;
    }
};
