/*
 * Shows the text being edited as a child widget of the canvas and turns Qt's key, pointer,
 * clipboard and input method events into controller calls. The controller holds the text and
 * selection, which the handlers fetch afresh through surface(); the view keeps just the placement.
 * Until place() has supplied one, nothing is painted and no pointer position can be mapped. Three
 * coordinate systems meet here: the text box's, the canvas's view points, and the widget's own,
 * which differ from the canvas's by pos(). Once the controller is detached, surface() is null and
 * the handlers do nothing with the text.
 */
#include "DrawEditor/CanvasView/TextOverlayView.hpp"

#include "DrawEditor/TextOverlay/TextOverlayCaretGeometry.hpp"
#include "DrawRendering/Graphics/BorrowedPixelsContext.hpp"
#include "DrawRendering/Renderer/TextLayoutDrawing.hpp"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace vantiro {

namespace Caret = TextOverlayCaretGeometry;

namespace {

// Room around the text for the caret and the ink that leaves the frame, in view points.
constexpr double margin = 3;

// Cairo takes the coefficients in the order xx, yx, xy, yy, x0, y0, so a point maps to x' = m11 *
// x + m21 * y + tx and y' = m12 * x + m22 * y + ty.
cairo_matrix_t cairoMatrix(const AffineTransform2D& transform) {
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, transform.m11.value(), transform.m12.value(), transform.m21.value(),
                      transform.m22.value(), transform.tx.value(), transform.ty.value());
    return matrix;
}

// The box's geometry to view points: the element's transform, then the canvas's.
cairo_matrix_t boxToView(const TextOverlayPlacement& placement) {
    const cairo_matrix_t element = cairoMatrix(placement.boxToScene);
    const cairo_matrix_t canvas = cairoMatrix(placement.sceneToView);
    cairo_matrix_t product;
    // The first operand is applied to a point first. With an element shift of 10 and a canvas
    // scale of 2, box x 5 maps to (5 + 10) * 2 = 30; with the operands swapped it would be 5 * 2 +
    // 10 = 20.
    cairo_matrix_multiply(&product, &element, &canvas);
    return product;
}

// The view the controller owns: dropping it takes the widget away once the event loop comes back, so
// that a finish started from inside one of the widget's own events never deletes it under itself.
class OverlayDisplay final : public TextOverlayDisplay {
public:
    explicit OverlayDisplay(TextOverlayView* view) : view_(view) {}
    ~OverlayDisplay() override {
        if (!view_)
            return;
        // Detached before hiding, because hiding can take the focus away, and focusOutEvent would
        // then call into the controller while it is dropping this display.
        view_->detachController();
        view_->hide();
        view_->deleteLater();
    }

    void surfaceDidChange() override {
        if (view_)
            view_->update();
    }
    void place(const TextOverlayPlacement& placement) override {
        if (view_)
            view_->place(placement);
    }
    void takeFocus() override {
        if (view_)
            view_->setFocus(Qt::OtherFocusReason);
    }
    void replayPress(Point atView) override {
        if (view_)
            view_->placeCaret(QPointF(atView.x.value(), atView.y.value()));
    }

private:
    // The canvas is the widget's Qt parent and may delete it first; QPointer then turns null,
    // which is why each method tests it.
    QPointer<TextOverlayView> view_;
};

} // namespace

TextOverlayView::TextOverlayView(QWidget& canvas, TextOverlayController& controller)
    : QWidget(&canvas), controller_(&controller), canvas_(canvas) {
    setObjectName(accessibleEditorName);
    setAccessibleName(accessibleEditorName);
    setAttribute(Qt::WA_InputMethodEnabled);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::IBeamCursor);
    // Installed on the whole application, since a press on some other widget of the window is not
    // sent to this view.
    qApp->installEventFilter(this);
    // A child created under a parent that is already visible stays hidden until it is shown.
    show();
}

TextOverlayView::~TextOverlayView() {
    qApp->removeEventFilter(this);
}

std::unique_ptr<TextOverlayDisplay> TextOverlayView::makeDisplay(QWidget& canvas,
                                                                 TextOverlayController& controller) {
    return std::make_unique<OverlayDisplay>(new TextOverlayView(canvas, controller));
}

void TextOverlayView::detachController() {
    controller_ = nullptr;
    // Removed here as well as in the destructor, because the widget lives on until deleteLater is
    // served. Qt ignores the second removal.
    qApp->removeEventFilter(this);
}

// Null both after detaching and while the controller has no surface, so callers need one test for
// the two cases. The pointer leads into the controller's own data, so it is fetched for each event
// and not stored.
const TextOverlaySurface* TextOverlayView::surface() const {
    if (controller_ == nullptr || !controller_->surface())
        return nullptr;
    return &*controller_->surface();
}

// MARK: placement and drawing

void TextOverlayView::place(const TextOverlayPlacement& placement) {
    placement_ = placement;
    const TextOverlaySurface* shown = surface();
    // Under a rotation any corner can become the outermost one, so all four are mapped and a box
    // is drawn around the results. The second four are for ink bounds, which can reach past the
    // frame.
    std::array<std::pair<double, double>, 8> corners{
        {{0, 0}, {placement.width, 0}, {placement.width, placement.height}, {0, placement.height}}};
    std::size_t count = 4;
    if (shown && shown->layout.inkBounds) {
        const Rect& ink = *shown->layout.inkBounds;
        corners[4] = {ink.minX().value(), ink.minY().value()};
        corners[5] = {ink.maxX().value(), ink.minY().value()};
        corners[6] = {ink.maxX().value(), ink.maxY().value()};
        corners[7] = {ink.minX().value(), ink.maxY().value()};
        count = 8;
    }
    const cairo_matrix_t matrix = boxToView(placement);
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (std::size_t index = 0; index < count; ++index) {
        double x = corners[index].first;
        double y = corners[index].second;
        cairo_matrix_transform_point(&matrix, &x, &y);
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
    // Infinity and NaN cannot be cast to int. If all the mapped coordinates are NaN, they lose
    // every comparison and the bounds keep their starting infinities, so this test stops that case
    // too. The widget then keeps its earlier geometry.
    if (!std::isfinite(minX) || !std::isfinite(minY) || !std::isfinite(maxX) || !std::isfinite(maxY))
        return;
    // Rounded outward so that no edge is cut: bounds from 10.4 to 50.2 give left = floor(7.4) = 7
    // and right = ceil(53.2) = 54, a width of 47.
    const int left = static_cast<int>(std::floor(minX - margin));
    const int top = static_cast<int>(std::floor(minY - margin));
    const int right = static_cast<int>(std::ceil(maxX + margin));
    const int bottom = static_cast<int>(std::ceil(maxY + margin));
    setGeometry(left, top, std::max(1, right - left), std::max(1, bottom - top));
    // Asked for explicitly, because the new placement may give the same rectangle with another
    // transform inside it, and setGeometry alone would not repaint then.
    update();
}

std::optional<Point> TextOverlayView::boxPoint(QPointF canvasPoint) const {
    if (!placement_)
        return std::nullopt;
    // The matrix used for placing, inverted, so a pointer position leads back to the spot drawn
    // under it: with a shift of 10 and then a scale of 2, view x 30 gives 30 / 2 - 10 = 5. A scale
    // of zero has no inverse and yields no point.
    cairo_matrix_t matrix = boxToView(*placement_);
    if (cairo_matrix_invert(&matrix) != CAIRO_STATUS_SUCCESS)
        return std::nullopt;
    double x = canvasPoint.x();
    double y = canvasPoint.y();
    cairo_matrix_transform_point(&matrix, &x, &y);
    return Point::make(x, y);
}

QRectF TextOverlayView::caretRect() const {
    const TextOverlaySurface* shown = surface();
    if (!shown || !placement_)
        return {};
    const Caret::CaretPlace place = Caret::caret(shown->layout, shown->selection.caret);
    const cairo_matrix_t matrix = boxToView(*placement_);
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    // Both ends of the caret are mapped, as a turned element has a slanted caret; the result is
    // the upright rectangle around it.
    for (const double y : {place.top, place.bottom}) {
        double px = place.x;
        double py = y;
        cairo_matrix_transform_point(&matrix, &px, &py);
        minX = std::min(minX, px);
        minY = std::min(minY, py);
        maxX = std::max(maxX, px);
        maxY = std::max(maxY, py);
    }
    // An upright caret has equal minX and maxX, so one point is added to keep the rectangle from
    // being empty. Taking off pos() leads from canvas to widget coordinates: a caret at canvas x
    // 40 in a widget at 33 starts at 7.
    return QRectF(QPointF(minX, minY), QPointF(maxX + 1, maxY)).translated(-QPointF(pos()));
}

void TextOverlayView::paintEvent(QPaintEvent* event) {
    const TextOverlaySurface* shown = surface();
    // Only what is exposed is drawn: a long text's overlay reaches far beyond the canvas.
    const QRect exposed = event->rect().intersected(rect());
    if (!shown || !placement_ || exposed.isEmpty())
        return;
    const double scale = devicePixelRatioF();
    // Measured in device pixels and rounded up, so a fraction of a pixel at the edge still has
    // room: 101 points at a scale of 1.5 need 151.5 pixels and get 152.
    QImage image(QSize(static_cast<int>(std::ceil(exposed.width() * scale)),
                       static_cast<int>(std::ceil(exposed.height() * scale))),
                 QImage::Format_ARGB32_Premultiplied);
    // A QImage is null when its buffer could not be allocated; this paint is then skipped.
    if (image.isNull())
        return;
    // A new QImage holds uninitialised memory, and the text covers only part of it, so the rest
    // has to be cleared.
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(scale);
    // Qt's premultiplied ARGB32 is Cairo's ARGB32; drawn the way the canvas draws its layers, so that the
    // glyphs land on the same pixels.
    std::optional<Graphics::BorrowedPixelsContext> target(
        std::in_place,
        Graphics::BorrowedPixels{image.bits(), image.width(), image.height(),
                                 static_cast<int>(image.bytesPerLine())},
        Graphics::DeviceMapping{scale, scale});
    cairo_t* context = target->get();
    // The image starts at the exposed corner, not at the canvas origin: canvas point (x() +
    // exposed.x(), y() + exposed.y()) has to land on its first pixel.
    cairo_translate(context, -x() - exposed.x(), -y() - exposed.y());
    const cairo_matrix_t canvas = cairoMatrix(placement_->sceneToView);
    // Cairo applies the transform added last to a point first, so the canvas's goes in before the
    // element's. The result is the same mapping as boxToView.
    cairo_transform(context, &canvas);
    const cairo_matrix_t element = cairoMatrix(placement_->boxToScene);
    cairo_transform(context, &element);

    const std::optional<TextOverlayPaintPlan> plan =
        controller_->paintPlan(hasFocus() ? TextOverlayFocus::focused : TextOverlayFocus::unfocused);
    if (!plan)
        return;
    // Painted in the order selection, glyphs, underlines, caret, so that the highlight lies behind
    // the text and the caret on top.
    if (!plan->selectionBands.empty()) {
        const QColor highlight = palette().color(QPalette::Highlight);
        cairo_set_source_rgba(context, highlight.redF(), highlight.greenF(), highlight.blueF(),
                              TextOverlayPaintPlan::selectionAlpha);
        // The bands are gathered into one path and filled once, so the translucent highlight does
        // not darken where two of them overlap.
        for (const Caret::SelectionBand& band : plan->selectionBands)
            cairo_rectangle(context, band.minX, band.top, band.maxX - band.minX, band.bottom - band.top);
        cairo_fill(context);
    }
    TextLayoutDrawing::draw(shown->layout, context, plan->glyphColor);
    if (!plan->markedUnderlines.empty()) {
        const RenderColor& marked = plan->markedColor;
        cairo_set_source_rgba(context, marked.red, marked.green, marked.blue, marked.alpha);
        // The width counts in box units, as the element and canvas transforms are still in force
        // when the line is stroked.
        cairo_set_line_width(context, plan->hairline);
        for (const TextOverlayPaintPlan::Line& line : plan->markedUnderlines) {
            cairo_move_to(context, line.fromX, line.y);
            cairo_line_to(context, line.toX, line.y);
        }
        cairo_stroke(context);
    }
    if (plan->caret) {
        const RenderColor& ink = plan->caretColor;
        cairo_set_source_rgba(context, ink.red, ink.green, ink.blue, ink.alpha);
        cairo_rectangle(context, plan->caret->x, plan->caret->top, plan->caret->width, plan->caret->height);
        cairo_fill(context);
    }
    // Ends the Cairo drawing on the borrowed pixels before Qt reads the image. The context sits in
    // an optional so that this can happen ahead of the end of the scope.
    target.reset();
    QPainter painter(this);
    painter.drawImage(QPointF(exposed.topLeft()), image);
}

// MARK: keys

namespace {

// The standard key sequences of the caret moves, plain and with the selection extended.
struct MoveKey {
    QKeySequence::StandardKey plain;
    QKeySequence::StandardKey extending;
    TextOverlayCaretMove move;
};

// Qt resolves each standard key to the platform's own bindings. handleShortcut walks the table
// from the top and stops at the first match.
constexpr MoveKey moveKeys[] = {
    {QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar, TextOverlayCaretMove::nextCharacter},
    {QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar,
     TextOverlayCaretMove::previousCharacter},
    {QKeySequence::MoveToNextWord, QKeySequence::SelectNextWord, TextOverlayCaretMove::nextWord},
    {QKeySequence::MoveToPreviousWord, QKeySequence::SelectPreviousWord, TextOverlayCaretMove::previousWord},
    {QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine, TextOverlayCaretMove::lineStart},
    {QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine, TextOverlayCaretMove::lineEnd},
    {QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument,
     TextOverlayCaretMove::documentStart},
    {QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument, TextOverlayCaretMove::documentEnd},
    {QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine, TextOverlayCaretMove::lineAbove},
    {QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine, TextOverlayCaretMove::lineBelow},
};

} // namespace

// Qt sends ShortcutOverride before it tries the window's shortcuts. Accepting it makes the key
// arrive as a normal key press, so keys are only claimed here and carried out in keyPressEvent.
bool TextOverlayView::event(QEvent* event) {
    // The editor's keys win over the window's shortcuts: Undo in the editor undoes typing, not the drawing.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Typed characters too; a control chord that types nothing of its own (Ctrl+S) stays the window's.
        const bool types = !key->text().isEmpty() && key->text().front().isPrint() &&
                           !(key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
        // The keys named here are those that keyPressEvent handles outside handleShortcut, so a
        // special key added there has to be claimed here too. Modifiers are not looked at, which
        // lets Key_Return cover Ctrl+Return as well.
        if (handleShortcut(key, ShortcutUse::claim) || types || key->key() == Qt::Key_Escape ||
            key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Backspace ||
            key->key() == Qt::Key_Delete || key->key() == Qt::Key_Tab) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

// QWidget tries this on a Tab press before it calls keyPressEvent; false lets the key through to
// the code that inserts the tab.
bool TextOverlayView::focusNextPrevChild(bool) {
    // Tab is typed, not a move to the next control.
    return false;
}

// Claiming and performing run through the same tables, so the keys taken from the window match
// those carried out here. With claim, a match returns true and leaves the controller untouched.
bool TextOverlayView::handleShortcut(QKeyEvent* event, ShortcutUse use) {
    if (!surface())
        return false;
    const bool perform = use == ShortcutUse::perform;
    for (const MoveKey& key : moveKeys) {
        // The plain sequence is tested first and decides between moving the caret and extending
        // the selection.
        const bool plain = event->matches(key.plain);
        if (!plain && !event->matches(key.extending))
            continue;
        if (perform)
            controller_->moveCaret(key.move, plain ? TextOverlaySelectionChange::move
                                                   : TextOverlaySelectionChange::extend);
        return true;
    }
    using Action = std::pair<QKeySequence::StandardKey, std::function<void()>>;
    const Action actions[] = {
        {QKeySequence::Undo, [this] { controller_->undo(); }},
        {QKeySequence::Redo, [this] { controller_->redo(); }},
        {QKeySequence::Copy, [this] { copy(); }},
        {QKeySequence::Cut, [this] { cut(); }},
        {QKeySequence::Paste, [this] { paste(); }},
        {QKeySequence::SelectAll, [this] { controller_->selectAll(); }},
        {QKeySequence::DeleteStartOfWord,
         [this] { controller_->deleteText(TextOverlayDeletion::previousWord); }},
        {QKeySequence::DeleteEndOfWord, [this] { controller_->deleteText(TextOverlayDeletion::nextWord); }},
    };
    for (const auto& [key, action] : actions)
        if (event->matches(key)) {
            if (perform)
                action();
            return true;
        }
    return false;
}

void TextOverlayView::keyPressEvent(QKeyEvent* event) {
    // Accepted before any test, so that a key which does nothing here is not passed on to the
    // canvas.
    event->accept();
    if (!surface())
        return;
    const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Has to come before the plain Return below, or Ctrl+Return would type a line break and not
    // finish the edit.
    if (isReturn && (event->modifiers() & Qt::ControlModifier)) {
        controller_->command(TextOverlayCommand::finish);
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        controller_->command(TextOverlayCommand::cancel);
        return;
    }
    // Runs ahead of the Backspace and Delete tests, which look at the key without its modifiers.
    // In the other order a word deletion, Ctrl+Backspace on Windows for instance, would take away
    // a single character.
    if (handleShortcut(event, ShortcutUse::perform))
        return;
    if (event->key() == Qt::Key_Backspace) {
        controller_->deleteText(TextOverlayDeletion::previousCharacter);
        return;
    }
    if (event->key() == Qt::Key_Delete) {
        controller_->deleteText(TextOverlayDeletion::nextCharacter);
        return;
    }
    if (isReturn) {
        controller_->insertText(u"\n");
        return;
    }
    if (event->key() == Qt::Key_Tab) {
        controller_->insertText(u"\t");
        return;
    }
    const QString typed = event->text();
    // Only the first character is tested. A chord whose text is a control character, such as
    // U+0013, is not printable and types nothing.
    if (!typed.isEmpty() && typed.front().isPrint())
        controller_->insertText(typed.toStdU16String());
}

// MARK: clipboard

void TextOverlayView::copy() {
    // With nothing to copy, the clipboard keeps what it had and is not emptied.
    if (const std::optional<std::u16string> copied = controller_->copiedText())
        QGuiApplication::clipboard()->setText(QString::fromStdU16String(*copied));
}

void TextOverlayView::cut() {
    if (const std::optional<std::u16string> copied = controller_->cutSelection())
        QGuiApplication::clipboard()->setText(QString::fromStdU16String(*copied));
}

void TextOverlayView::paste() {
    // Plain characters only, whatever else the clipboard holds.
    const QString text = QGuiApplication::clipboard()->text();
    // An empty clipboard, or one without text, stops here and leaves the text and the selection
    // alone.
    if (!text.isEmpty())
        controller_->insertText(text.toStdU16String());
}

// MARK: input method

void TextOverlayView::inputMethodEvent(QInputMethodEvent* event) {
    if (!surface()) {
        event->ignore();
        return;
    }
    // Handed over in one call because the parts belong together: Qt counts the replacement from
    // the start of the preedit text, so a start of -1 with a length of 1 means the character just
    // before it.
    controller_->inputMethod(event->commitString().toStdU16String(), event->preeditString().toStdU16String(),
                             event->replacementStart(), event->replacementLength());
    event->accept();
}

QVariant TextOverlayView::inputMethodQuery(Qt::InputMethodQuery query) const {
    const TextOverlaySurface* shown = surface();
    if (!shown)
        return QWidget::inputMethodQuery(query);
    const QString text = QString::fromStdU16String(shown->text);
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle:
        // Lets the input method put its candidate window beside the caret; Qt expects this
        // rectangle in widget coordinates.
        return caretRect();
    // Caret and anchor go out as indexes into the same UTF-16 string that the surrounding text
    // query returns, so the input method can apply one to the other.
    case Qt::ImCursorPosition:
        return static_cast<int>(shown->selection.caret);
    case Qt::ImAnchorPosition:
        return static_cast<int>(shown->selection.anchor);
    case Qt::ImSurroundingText:
        return text;
    case Qt::ImCurrentSelection: {
        // Cut from that same string: a location of 2 and a length of 3 in "abcdef" give "cde".
        const TextRange range = shown->selection.range();
        return text.mid(static_cast<int>(range.location), static_cast<int>(range.length));
    }
    case Qt::ImHints:
        return static_cast<int>(Qt::ImhMultiLine);
    default:
        return QWidget::inputMethodQuery(query);
    }
}

// MARK: pointer and focus

void TextOverlayView::placeCaret(QPointF canvasPoint) {
    // The point is already in canvas coordinates, so pos() is not added as it is in the mouse
    // handlers.
    const std::optional<Point> local = boxPoint(canvasPoint);
    if (surface() && local)
        controller_->pressAt(*local, TextOverlaySelectionChange::move);
}

void TextOverlayView::mousePressEvent(QMouseEvent* event) {
    const TextOverlaySurface* shown = surface();
    // The event's position is relative to this widget, while boxPoint expects a canvas point: in a
    // widget at x 100, a press at 12 is canvas x 112.
    const QPointF canvasPoint = event->position() + QPointF(pos());
    const std::optional<Point> local = boxPoint(canvasPoint);
    // The margin is in view points but the press is compared in box units, hence the division: at
    // a zoom of 2 the slack is 3 / 2 = 1.5. The lower limit of 1e-6 prevents a division by zero.
    const double slack = placement_ ? margin / std::max(placement_->zoom, 1e-6) : 0;
    // A press beside the text belongs to the canvas, which finishes the edit.
    if (!shown || !local || event->button() != Qt::LeftButton || local->x.value() < -slack ||
        local->y.value() < -slack || local->x.value() > placement_->width + slack ||
        local->y.value() > placement_->height + slack) {
        // Qt passes an ignored press on to the parent widget, which is the canvas.
        event->ignore();
        return;
    }
    setFocus(Qt::MouseFocusReason);
    controller_->pressAt(*local, (event->modifiers() & Qt::ShiftModifier) ? TextOverlaySelectionChange::extend
                                                                          : TextOverlaySelectionChange::move);
}

void TextOverlayView::mouseMoveEvent(QMouseEvent* event) {
    // There is no bounds test as for a press, so a drag that leaves the text still reaches the
    // controller. Qt keeps sending moves to the widget in which the button went down.
    const std::optional<Point> local = boxPoint(event->position() + QPointF(pos()));
    if (!surface() || !local || !(event->buttons() & Qt::LeftButton))
        return;
    controller_->dragTo(*local);
}

// Qt sends this in place of the second press, so mousePressEvent does not see that one.
void TextOverlayView::mouseDoubleClickEvent(QMouseEvent* event) {
    const std::optional<Point> local = boxPoint(event->position() + QPointF(pos()));
    if (!surface() || !local) {
        event->ignore();
        return;
    }
    controller_->selectWordAt(*local);
}

void TextOverlayView::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    // The paint plan depends on whether the view has the focus, so losing it calls for a repaint.
    update();
    const Qt::FocusReason reason = event->reason();
    // The window going inactive or a popup keeps the edit; a press on the canvas finishes it there.
    if (controller_ == nullptr || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ||
        reason == Qt::MenuBarFocusReason)
        return;
    // Qt has already moved the focus when this event arrives, so focusWidget() names the widget
    // that took it.
    if (reason == Qt::MouseFocusReason && QApplication::focusWidget() == &canvas_)
        return;
    controller_->focusLost();
}

// Sees the events of the whole application. Returning true swallows a press, and false lets it go
// on to its widget.
bool TextOverlayView::eventFilter(QObject* watched, QEvent* event) {
    // The widget test has to come before the cast below, because window objects that are not
    // widgets receive mouse presses too.
    if (event->type() != QEvent::MouseButtonPress || controller_ == nullptr || !watched->isWidgetType())
        return false;
    auto* press = static_cast<QMouseEvent*>(event);
    auto* widget = static_cast<QWidget*>(watched);
    // Leaves alone presses in other windows, on the canvas and on its children; this view is one
    // of those children, so its own presses never finish the edit here.
    if (press->button() != Qt::LeftButton || widget->window() != canvas_.window() || widget == &canvas_ ||
        canvas_.isAncestorOf(widget))
        return false;
    // A press in the same window outside the canvas: the edit finishes, and the press goes on unless the
    // edit had to stay open.
    return !controller_->pressOutsideCanvas();
}

} // namespace vantiro
