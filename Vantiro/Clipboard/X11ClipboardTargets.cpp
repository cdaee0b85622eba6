/*
 * Asks the owner of an X11 selection which targets it offers, over a connection opened for this
 * one question and closed on return. read looks up the atoms, checks that there is an owner,
 * creates a window to receive the answer and requests the conversion, then waits in short sleeps
 * for the notification. atomNames turns the property the owner filled into names. No owner and a
 * refusal both give an empty list, while a missing display, a silent owner and a cancellation are
 * errors.
 */
#include "Vantiro/Clipboard/X11ClipboardTargets.hpp"

#include <poll.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace vantiro {

namespace {

// xcb_connect returns an object even when connecting failed, and that one has to be disconnected
// too; the deleter covers each early return.
struct ConnectionCloser {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using Connection = std::unique_ptr<xcb_connection_t, ConnectionCloser>;

// xcb allocates replies and events with malloc, so they must go back through free and not delete.
struct ReplyFree {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T> using Reply = std::unique_ptr<T, ReplyFree>;

// The longest single sleep, so that a cancellation is seen soon.
constexpr std::chrono::milliseconds pollSlice{50};

// The 0 lets the server create an atom that does not exist yet, so none here means that the
// request failed, not that the name is unknown.
xcb_atom_t internAtom(xcb_connection_t* connection, std::string_view name) {
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data()),
        nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::vector<std::string> atomNames(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property) {
    // The 1 deletes the property once it has been read to its end. The length counts 32-bit units,
    // so up to 4096 atoms (16384 bytes) are read and later ones are left out.
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 1, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 4096),
        nullptr));
    std::vector<std::string> names;
    if (!reply || reply->format != 32)
        return names;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes and an atom takes four: 20 bytes are 5 atoms.
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    // All questions first, then the answers: one round trip instead of one per atom.
    std::vector<xcb_get_atom_name_cookie_t> cookies;
    for (int index = 0; index < count; ++index)
        cookies.push_back(xcb_get_atom_name(connection, atoms[index]));
    for (const xcb_get_atom_name_cookie_t cookie : cookies) {
        const Reply<xcb_get_atom_name_reply_t> name(xcb_get_atom_name_reply(connection, cookie, nullptr));
        // An atom the server cannot name gives no reply and is skipped. The name is not
        // null-terminated, so its length is passed along.
        if (name)
            names.emplace_back(xcb_get_atom_name_name(name.get()),
                               static_cast<std::size_t>(xcb_get_atom_name_name_length(name.get())));
    }
    return names;
}

} // namespace

namespace X11ClipboardTargets {

std::expected<std::vector<std::string>, X11ClipboardTargetsError>
read(const std::string& selection, std::chrono::milliseconds bound, const std::atomic<bool>& cancelled) {
    using Clock = std::chrono::steady_clock;
    // Taken before connecting, so the time spent on the setup below counts towards the bound.
    const Clock::time_point deadline = Clock::now() + bound;
    int screenNumber = 0;
    const Connection connection(xcb_connect(nullptr, &screenNumber));
    xcb_connection_t* const x = connection.get();
    if (xcb_connection_has_error(x))
        return std::unexpected(X11ClipboardTargetsError::displayUnavailable);
    // Walks to the screen the display setting names, whose root becomes the window's parent:
    // screen 0 takes no step, screen 1 takes one.
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(x));
    for (int index = 0; index < screenNumber && screens.rem > 0; ++index)
        xcb_screen_next(&screens);
    if (screens.rem <= 0)
        return std::unexpected(X11ClipboardTargetsError::displayUnavailable);

    const xcb_atom_t selectionAtom = internAtom(x, selection);
    const xcb_atom_t targetsAtom = internAtom(x, "TARGETS");
    const xcb_atom_t property = internAtom(x, "VANTIRO_CLIPBOARD_TARGETS");
    if (selectionAtom == XCB_ATOM_NONE || targetsAtom == XCB_ATOM_NONE || property == XCB_ATOM_NONE)
        return std::unexpected(X11ClipboardTargetsError::displayUnavailable);
    const Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(x, xcb_get_selection_owner(x, selectionAtom), nullptr));
    if (!owner)
        return std::unexpected(X11ClipboardTargetsError::displayUnavailable);
    if (owner->owner == XCB_NONE)
        return std::vector<std::string>();

    // The answer lands on a window of this connection; it goes with the connection.
    const xcb_window_t window = xcb_generate_id(x);
    // The window is not mapped and so does not show; it serves as the requestor whose property the
    // owner fills.
    xcb_create_window(x, XCB_COPY_FROM_PARENT, window, screens.data->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_convert_selection(x, window, selectionAtom, targetsAtom, property, XCB_CURRENT_TIME);
    // xcb buffers requests. Without the flush the conversion could stay unsent while the loop
    // below waits for its answer.
    xcb_flush(x);

    const int descriptor = xcb_get_file_descriptor(x);
    for (;;) {
        // Events are drained before sleeping, since xcb may already have read them from the socket
        // and poll would not wake for those. An answer that has arrived also wins over a
        // cancellation or a deadline checked further down.
        while (xcb_generic_event_t* raw = xcb_poll_for_event(x)) {
            const Reply<xcb_generic_event_t> event(raw);
            // The top bit marks an event sent by another client, as a selection owner's answer is:
            // 159 masked with 0x7f gives 31, the selection notification.
            if ((event->response_type & 0x7f) != XCB_SELECTION_NOTIFY)
                continue;
            const auto* notify = reinterpret_cast<const xcb_selection_notify_event_t*>(event.get());
            if (notify->requestor != window || notify->selection != selectionAtom)
                continue;
            if (notify->property == XCB_ATOM_NONE)
                return std::vector<std::string>();
            return atomNames(x, window, notify->property);
        }
        if (xcb_connection_has_error(x))
            return std::unexpected(X11ClipboardTargetsError::displayUnavailable);
        if (cancelled.load(std::memory_order_relaxed))
            return std::unexpected(X11ClipboardTargetsError::cancelled);
        // The cast drops fractions, so less than one millisecond left already counts as run out.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return std::unexpected(X11ClipboardTargetsError::ownerDidNotAnswer);
        // The sleep is at most 51 ms, then the cancel flag is looked at again. With 20.7 ms left
        // it is 20 + 1 = 21 ms, which ends past the deadline instead of just short of it. The
        // result of poll is ignored because an interrupted sleep merely goes round the loop once
        // more.
        pollfd readable{descriptor, POLLIN, 0};
        (void)::poll(&readable, 1, static_cast<int>(std::min(left, pollSlice).count()) + 1);
    }
}

} // namespace X11ClipboardTargets

} // namespace vantiro
