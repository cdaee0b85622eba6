/*
 * Turns Qt's mouse, pen, key, wheel, pinch and focus events into plain records for an
 * EditorCanvasController, and shows the layers that controller paints. Requests come back through
 * the host interface: requestLayerDisplay queues a repaint, and the paint event then redraws the
 * stale layers into images_, blends them into frame_ where needed and copies the result to the
 * widget. Beside each image an entry of imageRecords_ tells what it holds, so that a redraw can be
 * limited to a region. Mouse and pen handlers share isPointerDown_ and the click count, which turn
 * separate events into press, drag and release. The input, paint, resize and show handlers abort
 * when run off the application's thread.
 */
#include "DrawEditor/CanvasView/EditorCanvasView.hpp"

#include "DrawEditor/CanvasView/CanvasTextEntry.hpp"
#include "DrawEditor/CanvasView/TextOverlayView.hpp"

#include "DrawEditor/Ink/QtInkPointerReading.hpp"
#include "DrawEditor/SelectTool/RotationCursor.hpp"
#include "DrawRendering/Graphics/BorrowedPixelsContext.hpp"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyleHints>
#include <QTabletEvent>
#include <QThread>
#include <QWheelEvent>
#include <QWindow>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace vantiro {

namespace {

// A classic wheel reports 120 per notch. One notch scrolls 60 view points, as other programs on the
// desktop do; with Ctrl held it counts as 30 points of scrolling, a zoom by e^(0.3).
constexpr double wheelNotch = 120.0;
constexpr double viewPointsPerWheelNotch = 60.0;
constexpr double zoomPointsPerWheelNotch = 30.0;

// Aborts instead of asserting, so the rule holds in builds without assertions too. Without an
// application object there is no main thread to compare with, and the check passes.
void checkMainThread() {
    if (QCoreApplication::instance() != nullptr &&
        QThread::currentThread() != QCoreApplication::instance()->thread()) {
        std::fputs("EditorCanvasView used off the main thread\n", stderr);
        std::abort();
    }
}

// Return and the keypad's Enter become one key here. A key that maps to other is still told apart
// by the characters that canvasKeyEvent sends along.
CanvasKey canvasKey(int key) {
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return CanvasKey::returnKey;
    case Qt::Key_Escape:
        return CanvasKey::escape;
    case Qt::Key_Space:
        return CanvasKey::space;
    case Qt::Key_Backspace:
        return CanvasKey::deleteBackward;
    case Qt::Key_Delete:
        return CanvasKey::deleteForward;
    case Qt::Key_Left:
        return CanvasKey::left;
    case Qt::Key_Right:
        return CanvasKey::right;
    case Qt::Key_Down:
        return CanvasKey::down;
    case Qt::Key_Up:
        return CanvasKey::up;
    default:
        return CanvasKey::other;
    }
}

// The select tool's rotation cursor at the sharpest scale drawn; the arrow when it could not be drawn.
const QCursor& rotationQCursor() {
    // Made once, on the first rotation cursor, and kept for the life of the process; the arrow
    // used as a fallback is kept in the same way.
    static const QCursor cursor = [] {
        const std::optional<RotationCursorImage>& image = rotationCursor();
        if (!image || image->representations.empty())
            return QCursor(Qt::ArrowCursor);
        // Taking the last entry as the sharpest relies on the representations being ordered by
        // rising scale.
        const RotationCursorBitmap& bitmap = image->representations.back();
        QImage pixels(bitmap.pixels.data(), bitmap.pixelWidth, bitmap.pixelHeight, bitmap.bytesPerRow,
                      QImage::Format_ARGB32_Premultiplied);
        // The first QImage only borrows the bitmap's pixels. The copy owns its own, and its pixel
        // ratio makes a bitmap of scale 2 appear at half its pixel size, so a sharper bitmap does
        // not give a larger cursor.
        QImage owned = pixels.copy();
        owned.setDevicePixelRatio(bitmap.scale);
        return QCursor(QPixmap::fromImage(owned), static_cast<int>(RotationCursorImage::hotSpotX),
                       static_cast<int>(RotationCursorImage::hotSpotY));
    }();
    return cursor;
}

// Presses and releases of these keys go to modifiersChanged in place of keyDown and keyUp.
bool isModifierKey(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta;
}

// The number row's keys by their key codes, the same on every layout: X and Wayland number the keys as
// the kernel does, plus 8 (the 1 key is 10, the 0 key 19).
std::optional<char> numberRowDigit(quint32 nativeScanCode) {
    // Code 12 gives '1' + 2, which is '3'. Code 19 needs its own case because '1' + 9 would be the
    // character after '9', not '0'.
    if (nativeScanCode < 10 || nativeScanCode > 19)
        return std::nullopt;
    return nativeScanCode == 19 ? '0' : static_cast<char>('1' + (nativeScanCode - 10));
}

// A tool key is the key pressed, not what it types: with shift held a number-row key is its digit
// (Shift+1 types "!" on most layouts and still selects the tool of 1); letters arrive upper-cased and the
// registry matches them lower-cased.
std::string toolKeyCharacters(const QKeyEvent& event) {
    // The key code is consulted only with shift held; a shifted key outside the number row falls
    // through to the text it typed.
    if (event.modifiers() & Qt::ShiftModifier)
        if (const std::optional<char> digit = numberRowDigit(event.nativeScanCode()))
            return std::string(1, *digit);
    return event.text().toStdString();
}

CanvasKeyEvent canvasKeyEvent(const QKeyEvent& event) {
    return {canvasKey(event.key()), toolKeyCharacters(event), GestureModifiers::fromQt(event.modifiers()),
            GestureEventTime::seconds(event.timestamp())};
}

// Optional because the event records allow a missing position: a pinch without one is dropped, and
// for a hover none means that the pointer left the view.
std::optional<Point> viewPoint(QPointF position) {
    return Point::make(position.x(), position.y());
}

} // namespace

EditorCanvasView::EditorCanvasView(EditorCanvasCollaborators collaborators, Executor* executor,
                                   QWidget* parent)
    : QWidget(parent) {
    // The controller receives this widget as its host before controller_ is assigned, so host
    // calls made while it is being constructed must cope with a null controller_, as
    // requestLayerDisplay does.
    controller_ = std::make_unique<EditorCanvasController>(std::move(collaborators),
                                                           static_cast<EditorCanvasHost&>(*this), executor);
    setObjectName(accessibleCanvasName);
    setAccessibleName(accessibleCanvasName);
    setFocusPolicy(Qt::StrongFocus);
    // Without mouse tracking, and tablet tracking below, Qt sends moves only while a button or the
    // pen is down, and the hover cursor would not follow the pointer.
    setMouseTracking(true);
    // Qt no longer clears the background before a paint event, so composeFrame has to write each
    // exposed pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_TabletTracking);
    // Text entry takes a reference to the controller, so it can be installed only once the
    // controller exists.
    controller_->setTextEditingRoute(std::make_unique<CanvasTextEntry>(*controller_, textOverlayHost()));
    relayout();
}

EditorCanvasView::~EditorCanvasView() {
    // The connection's handler calls relayout, which uses controller_. Qt would drop the
    // connection by itself only in the QObject destructor, after the members of this class are
    // gone.
    QObject::disconnect(screenConnection_);
}

void EditorCanvasView::setClipboardActions(std::weak_ptr<CanvasClipboardActions> actions) {
    controller_->setClipboardActions(std::move(actions));
}

void EditorCanvasView::setExportActions(std::weak_ptr<CanvasExportActions> actions) {
    controller_->setExportActions(std::move(actions));
}

// MARK: layout and painting

double EditorCanvasView::backingScale() const {
    // The single source of the scale for layout, image sizes and repaint regions; an override
    // replaces the device's ratio in all of them.
    return backingScaleOverride_.value_or(devicePixelRatioF());
}

void EditorCanvasView::setBackingScaleOverride(std::optional<double> scale) {
    backingScaleOverride_ = scale;
    relayout();
}

void EditorCanvasView::relayout() {
    controller_->layout(width(), height(), backingScale());
}

void EditorCanvasView::resizeEvent(QResizeEvent* event) {
    checkMainThread();
    QWidget::resizeEvent(event);
    relayout();
}

void EditorCanvasView::showEvent(QShowEvent* event) {
    checkMainThread();
    QWidget::showEvent(event);
    // The native window handle may not exist before the widget is shown, so the connection is made
    // here. Dropping the old one first keeps repeated shows from stacking handlers and follows the
    // widget into a new window. A move to another screen can change the scale without any resize.
    if (QWindow* handle = window()->windowHandle()) {
        QObject::disconnect(screenConnection_);
        screenConnection_ = connect(handle, &QWindow::screenChanged, this, [this] { relayout(); });
    }
    relayout();
}

void EditorCanvasView::requestLayerDisplay(std::size_t layer) {
    // The draft and interaction layers repaint only the view points around their old and new paint, when
    // both are known and the images still fit; anything else repaints the whole view.
    const double scale = backingScale();
    // Rounded up so that a fractional scale leaves no uncovered edge: 333 points at 1.25 are
    // 416.25 pixels and take 417. composeFrame computes the size the same way; if the two
    // differed, an image would never count as fitting here.
    const QSize pixelSize(static_cast<int>(std::ceil(width() * scale)),
                          static_cast<int>(std::ceil(height() * scale)));
    QRect changed = rect();
    const bool imageFits = images_[layer].size() == pixelSize && images_[layer].devicePixelRatio() == scale;
    if (controller_) {
        // The region comes in device pixels and update wants view points. Rounding goes outwards
        // so that half-covered points are included: at scale 2, pixels 15 to 25 are points 7.5 to
        // 12.5 and become 7 to 13.
        if (const std::optional<QRect> pixels = LayerRedraw::repaintedPixels(
                controller_->layer(layer), imageRecords_[layer], imageFits, scale, pixelSize))
            changed = QRectF(pixels->x() / scale, pixels->y() / scale, pixels->width() / scale,
                             pixels->height() / scale)
                          .toAlignedRect()
                          .intersected(rect());
    }
    // A hidden canvas is not painted: its pending region stays a few rectangles.
    pendingRepaint_ = pendingRepaint_.rectCount() < 16 ? pendingRepaint_.united(changed) : QRegion(rect());
    // Nothing is drawn here: Qt merges the queued regions into a later paint event, so several
    // requests before a frame cost one redraw.
    update(changed);
}

void EditorCanvasView::paintEvent(QPaintEvent* event) {
    checkMainThread();
    QPainter painter(this);
    composeFrame(painter, event->rect());
}

void EditorCanvasView::composeFrame(QPainter& painter) {
    composeFrame(painter, rect());
}

// Two units meet here: exposed is in view points, while the area that drawLayer returns and
// composedFrame takes is in device pixels.
void EditorCanvasView::composeFrame(QPainter& painter, const QRect& exposed) {
    const double scale = backingScale();
    const QSize pixelSize(static_cast<int>(std::ceil(width() * scale)),
                          static_cast<int>(std::ceil(height() * scale)));
    QRect changed;
    for (std::size_t index = 0; index < images_.size(); ++index) {
        // A layer is drawn again when its image has the wrong size or scale, or when the layer
        // itself asks for it; otherwise its image is reused as it stands.
        if (images_[index].size() != pixelSize || images_[index].devicePixelRatio() != scale ||
            controller_->layer(index).needsDisplay())
            changed = changed.united(drawLayer(index, pixelSize, scale));
    }
    // Stale layers were redrawn above whatever part of the view is exposed, so no earlier request
    // is still waiting.
    pendingRepaint_ = QRegion();
    const QImage& frame = composedFrame(changed);
    // The static layer fills every pixel with the canvas background: copied, not blended.
    const QPainter::CompositionMode mode = painter.compositionMode();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (exposed.contains(rect())) {
        painter.drawImage(QPointF(0, 0), frame);
    } else if (!exposed.isEmpty()) {
        // The target rectangle is in view points, the source in image pixels: at scale 2, a part
        // at x 10 and 20 wide reads from pixel 20, 40 wide.
        const QRect part = exposed.intersected(rect());
        painter.drawImage(
            QRectF(part), frame,
            QRectF(part.x() * scale, part.y() * scale, part.width() * scale, part.height() * scale));
    }
    painter.setCompositionMode(mode);
}

const QImage& EditorCanvasView::composedFrame(const QRect& changed) {
    // Answers the static layer's own image when the layers above it are blank, which saves the
    // blend; otherwise it brings frame_ up to date and answers that.
    bool isStaticAlone = true;
    for (std::size_t index = 1; index < images_.size(); ++index)
        isStaticAlone = isStaticAlone && imageRecords_[index].isBlank;
    if (isStaticAlone || images_[0].isNull()) {
        // While the static image is shown directly, changes are not carried into frame_, so the
        // next blend has to cover the whole frame.
        isFrameCurrent_ = false;
        return images_[0];
    }
    // The layers are blended into one frame in bands of rows on the canvas's executor, each band by a
    // painter of its own over its rows, so that the painter's own target takes a single copy. A frame
    // still current is blended again only where a layer changed.
    const QImage& base = images_[0];
    // A fresh QImage holds uninitialised pixels, so it must not count as current: the blend below
    // then fills all of it.
    if (frame_.size() != base.size() || frame_.devicePixelRatio() != base.devicePixelRatio()) {
        frame_ = QImage(base.size(), QImage::Format_ARGB32_Premultiplied);
        isFrameCurrent_ = false;
    }
    frame_.setDevicePixelRatio(base.devicePixelRatio());
    // When the frame's pixels could not be allocated, the static layer is shown without the draft
    // and interaction layers.
    if (frame_.isNull())
        return base;
    const QRect whole(QPoint(0, 0), base.size());
    // A current frame with an empty change, as after a mere re-exposure, is returned without any
    // blending.
    const QRect area = isFrameCurrent_ ? changed.intersected(whole) : whole;
    isFrameCurrent_ = true;
    if (area.isEmpty())
        return frame_;
    const int rows = area.height();
    // Two bands per thread even out bands of unequal cost, with never more bands than rows.
    // Multiplying before dividing makes the bands meet without gaps or overlaps: 100 rows in 8
    // bands start 0 to 12, 12 to 25, 25 to 37.
    const int bands = std::max(1, std::min(rows, Executor::threadsFor(controller_->executor()) * 2));
    // Wraps a run of rows without copying them. constBits keeps the image from detaching while
    // several threads read it, and the wrapper has a pixel ratio of 1, so the band painters work
    // in device pixels whatever the scale.
    const auto rowsOf = [](const QImage& image, int first, int count) {
        return QImage(image.constBits() + first * image.bytesPerLine(), image.width(), count,
                      image.bytesPerLine(), QImage::Format_ARGB32_Premultiplied);
    };
    // The closure holds references to locals and the result is returned right after, so this
    // relies on run coming back only when the bands are finished.
    Executor::run(controller_->executor(), static_cast<std::size_t>(bands), [&](std::size_t band) {
        const int first = area.top() + static_cast<int>(band) * rows / bands;
        const int last = area.top() + (static_cast<int>(band) + 1) * rows / bands;
        if (last <= first)
            return;
        // Each band writes only its own rows. bits() would detach frame_ if another QImage shared
        // its pixels, here from several threads at once, so no copy of frame_ should be kept.
        QImage target(frame_.bits() + first * frame_.bytesPerLine(), frame_.width(), last - first,
                      frame_.bytesPerLine(), QImage::Format_ARGB32_Premultiplied);
        // The target and the wrapped sources begin at the band's first row, so the vertical
        // position is 0 and not the row in the frame.
        const QRect columns(area.left(), 0, area.width(), last - first);
        QPainter bandPainter(&target);
        // The static layer overwrites what the frame held before; the upper layers are then
        // blended over it in index order. Blending the base as well would let old translucent
        // paint show through.
        bandPainter.setCompositionMode(QPainter::CompositionMode_Source);
        bandPainter.drawImage(columns.topLeft(), rowsOf(base, first, last - first), columns);
        bandPainter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        for (std::size_t index = 1; index < images_.size(); ++index)
            if (!imageRecords_[index].isBlank && images_[index].size() == base.size())
                bandPainter.drawImage(columns.topLeft(), rowsOf(images_[index], first, last - first),
                                      columns);
    });
    return frame_;
}

// Brings one layer's image and record up to date and returns the changed area in device pixels,
// which composeFrame joins with those of the other layers.
QRect EditorCanvasView::drawLayer(std::size_t index, QSize pixelSize, double scale) {
    QImage& image = images_[index];
    LayerImageRecord& record = imageRecords_[index];
    // A new image has no pixels worth keeping. A refit also covers the same pixel size at another
    // scale, where old pixels exist but were drawn for a different mapping.
    const bool isNew = image.size() != pixelSize;
    const bool isRefit = isNew || image.devicePixelRatio() != scale;
    if (isNew)
        image = QImage(pixelSize, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    // A view without width or height gives a null image, as does a failed allocation. The record
    // is emptied so that it does not claim pixels that are not there.
    if (image.isNull()) {
        record = {};
        return QRect(QPoint(0, 0), pixelSize);
    }
    CanvasLayerView& layer = controller_->layer(index);
    const LayerRedrawPlan plan = LayerRedraw::plan(
        layer, record, {pixelSize, scale, double(width()), double(height()), isNew, isRefit});
    const QRect& area = plan.area;
    // Moving comes before clearing and painting: the kept pixels go to their new place first, and
    // the area is then made afresh around them.
    if (plan.shift)
        LayerRedraw::movePixels(image.bits(), image.bytesPerLine(), image.width(), image.height(),
                                *plan.shift);
    if (plan.clearsArea) {
        // Fetched once before the bands start, because bits() may detach the image; the threads
        // then only write to separate rows through the plain pointer.
        uchar* bits = image.bits();
        const qsizetype rowBytes = image.bytesPerLine();
        // Four bytes per pixel: an area starting at column 10 and 20 wide clears 80 bytes from
        // byte 40 of each row. Zero bytes are fully transparent pixels.
        const qsizetype offset = area.left() * 4;
        const std::size_t length = static_cast<std::size_t>(area.width()) * 4;
        const int rows = area.height();
        const int bands = std::max(1, std::min(rows, Executor::threadsFor(controller_->executor()) * 2));
        Executor::run(controller_->executor(), static_cast<std::size_t>(bands), [&](std::size_t band) {
            const int first = area.top() + static_cast<int>(band) * rows / bands;
            const int last = area.top() + (static_cast<int>(band) + 1) * rows / bands;
            for (int row = first; row < last; ++row)
                std::memset(bits + row * rowBytes + offset, 0, length);
        });
    }
    record = plan.next;
    const std::optional<Rect> bounds = Rect::make(0, 0, width(), height());
    // The layer gets its draw call even when there is nothing to paint, so a layer's draw must
    // accept a null context.
    if (!plan.paints || !bounds) {
        layer.draw(nullptr, bounds.value_or(Rect{}));
        return area;
    }
    // Qt's premultiplied ARGB32 is Cairo's ARGB32: the painters draw straight into the image's pixels.
    const Graphics::BorrowedPixelsContext context(
        {image.bits(), image.width(), image.height(), static_cast<int>(image.bytesPerLine())},
        {scale, scale});
    // The context is scaled to view points, so the pixel area is divided by the scale. Without the
    // clip, translucent paint outside the area would land a second time on pixels kept from the
    // last draw.
    if (plan.isRegional) {
        cairo_rectangle(context.get(), area.x() / scale, area.y() / scale, area.width() / scale,
                        area.height() / scale);
        cairo_clip(context.get());
    }
    // The plan's parts in view points, the unit in which layers draw: at scale 1.5, a part 30
    // pixels wide is passed as 20.
    std::vector<Rect> parts;
    for (const QRect& part : plan.parts)
        if (const std::optional<Rect> inView =
                Rect::make(part.x() / scale, part.y() / scale, part.width() / scale, part.height() / scale))
            parts.push_back(*inView);
    layer.draw(context.get(), *bounds, parts);
    return area;
}

// MARK: pointer

int EditorCanvasView::countClick(QPointF position, std::uint64_t timestamp) {
    // A press continues the series when it is close enough in time and place to the previous
    // press, not to the first. With an interval of 400 ms, presses at 0, 300 and 600 on one spot
    // count 1, 2, 3. The subtraction is unsigned, so a timestamp earlier than the last gives a
    // huge difference and starts again at 1.
    const QStyleHints* hints = QGuiApplication::styleHints();
    const bool isRepeat =
        clickCount_ > 0 &&
        timestamp - lastPressTimestamp_ <= static_cast<std::uint64_t>(hints->mouseDoubleClickInterval()) &&
        (position - lastPressPosition_).manhattanLength() <= hints->startDragDistance();
    clickCount_ = isRepeat ? clickCount_ + 1 : 1;
    lastPressTimestamp_ = timestamp;
    lastPressPosition_ = position;
    return clickCount_;
}

// Drags and the release pass the count of the press they belong to, so an interaction can still
// tell a double click while it is dragged.
CanvasPointerEvent EditorCanvasView::pointerEvent(const QMouseEvent& event, int clickCount) const {
    return {viewPoint(event.position()), GestureModifiers::fromQt(event.modifiers()),
            GestureEventTime::seconds(event.timestamp()), clickCount, inkPointerReading(event)};
}

void EditorCanvasView::mousePressEvent(QMouseEvent* event) {
    checkMainThread();
    // Other buttons go to the base class and leave isPointerDown_ and the click count untouched.
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    isPointerDown_ = true;
    const int clicks = countClick(event->position(), event->timestamp());
    controller_->mouseDown(pointerEvent(*event, clicks));
    event->accept();
}

void EditorCanvasView::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt delivers the second press of a double click as this event in place of a press. Treating
    // it as a press keeps each release paired with one and lets countClick go on past two.
    mousePressEvent(event);
}

void EditorCanvasView::mouseMoveEvent(QMouseEvent* event) {
    checkMainThread();
    // Both conditions are needed: the button may be held although this view never got the press,
    // or lost it to a focus change. Such a move is treated as a hover, not a drag.
    if (isPointerDown_ && event->buttons().testFlag(Qt::LeftButton))
        controller_->mouseDragged(pointerEvent(*event, clickCount_));
    else
        controller_->pointerMoved(viewPoint(event->position()));
    event->accept();
}

void EditorCanvasView::mouseReleaseEvent(QMouseEvent* event) {
    checkMainThread();
    // A release whose press was already ended by focusOutEvent stops here, so the controller gets
    // no mouseUp for a drag that is over.
    if (event->button() != Qt::LeftButton || !isPointerDown_) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    isPointerDown_ = false;
    controller_->mouseUp(pointerEvent(*event, clickCount_));
    event->accept();
}

void EditorCanvasView::tabletEvent(QTabletEvent* event) {
    checkMainThread();
    // Accepted, so that Qt does not send the same pen movement again as mouse events.
    event->accept();
    // Carries the last press's click count, which suits moves and the release; a new press
    // replaces it below.
    CanvasPointerEvent pointer{viewPoint(event->position()), GestureModifiers::fromQt(event->modifiers()),
                               GestureEventTime::seconds(event->timestamp()), clickCount_,
                               inkPointerReading(*event)};
    switch (event->type()) {
    case QEvent::TabletPress:
        if (event->button() != Qt::LeftButton)
            return;
        isPointerDown_ = true;
        pointer.clickCount = countClick(event->position(), event->timestamp());
        controller_->mouseDown(pointer);
        break;
    case QEvent::TabletMove:
        // Pen moves rely on isPointerDown_ alone, so press, release and focus loss have to keep it
        // exact.
        if (isPointerDown_)
            controller_->mouseDragged(pointer);
        else
            controller_->pointerMoved(pointer.viewPoint);
        break;
    case QEvent::TabletRelease:
        if (!isPointerDown_ || event->button() != Qt::LeftButton)
            return;
        isPointerDown_ = false;
        controller_->mouseUp(pointer);
        break;
    default:
        break;
    }
}

void EditorCanvasView::leaveEvent(QEvent* event) {
    checkMainThread();
    QWidget::leaveEvent(event);
    controller_->pointerMoved(std::nullopt);
}

// MARK: keys, wheel and pinch

void EditorCanvasView::keyPressEvent(QKeyEvent* event) {
    checkMainThread();
    if (isModifierKey(event->key())) {
        controller_->modifiersChanged(GestureModifiers::fromQt(event->modifiers()),
                                      GestureEventTime::seconds(event->timestamp()));
        QWidget::keyPressEvent(event);
        return;
    }
    // A key the canvas does not use goes to the base class, which leaves it unaccepted so that a
    // parent widget can have it.
    if (controller_->keyDown(canvasKeyEvent(*event)))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

void EditorCanvasView::keyReleaseEvent(QKeyEvent* event) {
    checkMainThread();
    // A held key can send a release between its repeats. Passing these on would look as if the
    // space bar had been let go while it is still down.
    if (event->isAutoRepeat()) {
        event->accept();
        return;
    }
    if (isModifierKey(event->key())) {
        controller_->modifiersChanged(GestureModifiers::fromQt(event->modifiers()),
                                      GestureEventTime::seconds(event->timestamp()));
        QWidget::keyReleaseEvent(event);
        return;
    }
    if (controller_->keyUp(canvasKeyEvent(*event)))
        event->accept();
    else
        QWidget::keyReleaseEvent(event);
}

void EditorCanvasView::wheelEvent(QWheelEvent* event) {
    checkMainThread();
    const bool zooms = event->modifiers().testFlag(Qt::ControlModifier);
    // Touchpads report the distance itself; wheels report notches.
    QPointF delta = event->pixelDelta();
    // An upright notch of 120 becomes 60 points of scrolling, or 30 with Ctrl. A finer wheel that
    // reports 30 gives a quarter of that, 15 or 7.5.
    if (delta.isNull())
        delta = QPointF(event->angleDelta()) / wheelNotch *
                (zooms ? zoomPointsPerWheelNotch : viewPointsPerWheelNotch);
    // Shift turns a wheel that only turns up and down into a sideways scroll.
    if (!zooms && event->modifiers().testFlag(Qt::ShiftModifier) && delta.x() == 0.0)
        delta = QPointF(delta.y(), 0.0);
    // The Ctrl test above only picks the step size. The modifiers go along because it is the
    // controller that tells a zoom from a scroll.
    controller_->scroll(
        {viewPoint(event->position()), delta.x(), delta.y(), GestureModifiers::fromQt(event->modifiers())});
    event->accept();
}

bool EditorCanvasView::event(QEvent* event) {
    if (event->type() == QEvent::NativeGesture) {
        checkMainThread();
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        // Other native gestures fall through to the base class. A zoom is accepted even when its
        // position gives no anchor and nothing is magnified.
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            if (const std::optional<Point> anchor = viewPoint(gesture->position()))
                controller_->magnify(*anchor, gesture->value());
            event->accept();
            return true;
        }
    }
    // Qt sends this before the parent changes, so the controller hears of the removal while the
    // widget still sits in its old window.
    if (event->type() == QEvent::ParentAboutToChange)
        controller_->removedFromWindow();
    // What the layers keep was drawn under the old look: the next draw starts afresh.
    switch (event->type()) {
    case QEvent::PaletteChange:
    case QEvent::ApplicationPaletteChange:
    case QEvent::FontChange:
    case QEvent::ApplicationFontChange:
    case QEvent::StyleChange:
    case QEvent::ScreenChangeInternal:
        for (LayerImageRecord& record : imageRecords_)
            record.holdsLastDraw = false;
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void EditorCanvasView::focusInEvent(QFocusEvent* event) {
    checkMainThread();
    QWidget::focusInEvent(event);
    controller_->focusIn();
}

void EditorCanvasView::focusOutEvent(QFocusEvent* event) {
    checkMainThread();
    QWidget::focusOutEvent(event);
    // A popup or context menu takes the keyboard for a moment; what runs on the canvas goes on, unless the
    // button is down: the popup takes the pointer too, the release never comes here, and the drag is
    // cancelled as any other focus loss cancels it.
    controller_->focusOut(event->reason() == Qt::PopupFocusReason && !isPointerDown_);
    // Cleared after the call, whose argument still reads it. Later moves then count as hovering
    // until a new press.
    isPointerDown_ = false;
}

// MARK: host

void EditorCanvasView::takeKeyboardFocus() {
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
}

std::unique_ptr<TextOverlayDisplay> EditorCanvasView::makeDisplay(TextOverlayController& controller) {
    // overlayView_ does not own the view; it is kept so that the edit menu can reach the overlay,
    // and is tested before use.
    auto* view = new TextOverlayView(*this, controller);
    overlayView_ = view;
    return TextOverlayView::displayFor(view);
}

std::optional<TextOverlayMenuState> EditorCanvasView::textEditMenuState() const {
    return overlayView_ ? overlayView_->menuState() : std::nullopt;
}

bool EditorCanvasView::performTextEditAction(TextOverlayEditAction action) {
    // A menu state exists only with an overlay view, so this test also guards the pointer used
    // below. False tells the caller that no text edit took the action.
    if (!textEditMenuState())
        return false;
    overlayView_->perform(action);
    return true;
}

QCursor EditorCanvasView::cursorFor(const CanvasCursor& cursor) {
    switch (cursor.kind) {
    case CanvasCursor::Kind::arrow:
        return Qt::ArrowCursor;
    case CanvasCursor::Kind::openHand:
        return Qt::OpenHandCursor;
    case CanvasCursor::Kind::closedHand:
        return Qt::ClosedHandCursor;
    case CanvasCursor::Kind::rotation:
        return rotationQCursor();
    // Resize leaves the first switch to be settled by direction. Neither switch has a default, so
    // a compiler can warn when a new kind or direction is not handled.
    case CanvasCursor::Kind::resize:
        break;
    }
    // Opposite directions share a cursor, since the double arrow looks the same from both ends:
    // north-east and south-west take the rising diagonal, north-west and south-east the falling
    // one.
    switch (cursor.direction) {
    case SemanticResizeDirection::east:
    case SemanticResizeDirection::west:
        return Qt::SizeHorCursor;
    case SemanticResizeDirection::north:
    case SemanticResizeDirection::south:
        return Qt::SizeVerCursor;
    case SemanticResizeDirection::northEast:
    case SemanticResizeDirection::southWest:
        return Qt::SizeBDiagCursor;
    case SemanticResizeDirection::northWest:
    case SemanticResizeDirection::southEast:
        return Qt::SizeFDiagCursor;
    }
    return Qt::ArrowCursor;
}

void EditorCanvasView::setCursor(const CanvasCursor& cursor) {
    // Qualified because the host interface's setCursor, overridden here, hides QWidget's function
    // of the same name.
    QWidget::setCursor(cursorFor(cursor));
}

} // namespace vantiro
