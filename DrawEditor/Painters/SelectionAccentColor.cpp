/*
 * Takes the accent colour from the Qt palette, or the fallback without one, and sets colours as
 * cairo's source.
 */
#include "DrawEditor/Painters/SelectionAccentColor.hpp"

#include <QColor>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPalette>

namespace vantiro {

namespace SelectionAccentColor {

RenderColor color(double alpha) {
    RenderColor accent = fallback;
    // The cast gives null both without an application object and with one that has no GUI.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
        const QColor highlight = QGuiApplication::palette().color(QPalette::Highlight).toRgb();
        if (highlight.isValid())
            accent = RenderColor{highlight.redF(), highlight.greenF(), highlight.blueF(), 1.0};
    }
    // The highlight's own alpha is dropped; only the argument counts.
    return RenderColor::make(accent.red, accent.green, accent.blue, alpha);
}

void setSource(cairo_t* context, const RenderColor& color) {
    cairo_set_source_rgba(context, color.red, color.green, color.blue, color.alpha);
}

} // namespace SelectionAccentColor

} // namespace vantiro
