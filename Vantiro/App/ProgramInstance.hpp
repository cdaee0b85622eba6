// One program per user: the first `vantiro` of a user on a display, with one settings location, listens on
// a local socket in a folder of the user's runtime folder ($XDG_RUNTIME_DIR/vantiro, mode 0700) that only
// that user may reach, and holds a lock beside it for as long as it runs; a later launch finds the lock
// held, hands its files over (LaunchMessage) and ends once the running program has acknowledged them. If
// no program answers within a short time, the later launch runs on its own. Connections from other users
// are refused (the peer's credentials are checked on both ends). Main thread only.
#pragma once

// Before the other headers: the meta-object compiler reads the standard headers only after Qt's.
#include <QObject>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class QLocalServer;
class QLocalSocket;

namespace vantiro {

struct ProgramInstanceAddress {
    std::string socket;
    std::string lock;

    bool operator==(const ProgramInstanceAddress&) const = default;
};

namespace ProgramInstance {

// The address of the instance for the identity (the user, display and settings location, as one text) in
// the runtime folder; the folder "vantiro" in it is made with mode 0700. None when the runtime folder is
// not an absolute path, the folder cannot be made or is not the user's own private folder, or the socket's
// path would be too long.
std::optional<ProgramInstanceAddress> address(const std::string& runtimeFolder, std::string_view identity);

// This process's address: $XDG_RUNTIME_DIR, and the identity from the user, the display (the platform and
// $DISPLAY, $WAYLAND_DISPLAY) and the settings file with the settings suites given in the arguments.
std::optional<ProgramInstanceAddress> addressOfThisProcess(std::span<const std::string> arguments);

enum class HandOver : std::uint8_t { delivered, noAnswer };

// Sends the paths to the program listening at the address and waits, at most `wait` in all, for its
// acknowledgement.
HandOver handOver(const ProgramInstanceAddress& address, std::span<const std::string> paths,
                  std::chrono::milliseconds wait);

} // namespace ProgramInstance

class ProgramInstanceServer final : public QObject {
    Q_OBJECT

public:
    // The paths a later launch handed over; called in a later turn of the event loop than the one that
    // acknowledged them, so that a dialog it opens never holds the other launch waiting.
    using Receiver = std::function<void(std::vector<std::string> paths)>;

    // Listening at the address; none when another process holds its lock (or it cannot be listened on).
    static std::unique_ptr<ProgramInstanceServer> claim(const ProgramInstanceAddress& address);
    ~ProgramInstanceServer() override;

    void setReceiver(Receiver receiver) { receiver_ = std::move(receiver); }

private:
    ProgramInstanceServer(int lock, std::unique_ptr<QLocalServer> server);
    void accept();
    void read(QLocalSocket* socket);

    int lock_;
    std::unique_ptr<QLocalServer> server_;
    Receiver receiver_;
};

} // namespace vantiro
