/*
 * Both ends of the hand-over between launches. A hash of the identity names the socket and the
 * lock, so launches with the same user, display and settings arrive at the same address. The
 * sending end blocks under one deadline while it connects, checks the peer, sends the message and
 * waits for a single byte. The listening end is driven by the event loop: it gathers each
 * connection's bytes on the socket object until the announced length is there, answers, and passes
 * the paths on in a later turn.
 */
#include "Vantiro/App/ProgramInstance.hpp"

#include "Platform/Files/FileDescriptor.hpp"
#include "Platform/Log/Logger.hpp"
#include "Vantiro/App/LaunchArguments.hpp"
#include "Vantiro/App/LaunchMessage.hpp"
#include "Vantiro/Defaults/DrawingDefaultsBackend.hpp"

#include <QCryptographicHash>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSettings>
#include <QTimer>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace vantiro {

namespace {

const Log::Logger& instanceLogger() {
    static const Log::Logger instance{"com.vantiro.mac.app", "instance"};
    return instance;
}

// The whole reply; handOver takes any other byte, or a closed connection, as no answer.
constexpr char acknowledgement = 'A';
// A connection that has not sent its whole message by then is dropped.
constexpr std::chrono::milliseconds connectionLimit{10'000};

// lstat does not follow a symbolic link, so a link at this path fails the directory test. The mask
// covers group and others: mode 0700 passes, 0750 does not.
bool isPrivateFolderOfThisUser(const std::string& folder) {
    struct stat status {};
    return ::lstat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::getuid() &&
           (status.st_mode & 077) == 0;
}

// The kernel supplies these credentials, so they do not rest on anything the peer sends.
bool isThisUser(int fd) {
    struct ucred peer {};
    ::socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer &&
           peer.uid == ::getuid();
}

// An unset variable and an empty one give the same text, and so the same identity.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Waits for the descriptor to be ready for the events until the deadline; false when it was not.
bool waitFor(int fd, short events, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        // Worked out anew each round, so that a signal does not lengthen the wait: interrupted
        // after 200 ms of 500, the next poll gets 300. Less than a whole millisecond left counts
        // as none.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        ::pollfd entry{fd, events, 0};
        const int ready = ::poll(&entry, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        // A descriptor that reports only an error or a hang-up ends the poll too, but gives false.
        return ready > 0 && (entry.revents & events) != 0;
    }
}

} // namespace

namespace ProgramInstance {

std::optional<ProgramInstanceAddress> address(const std::string& runtimeFolder, std::string_view identity) {
    if (runtimeFolder.empty() || runtimeFolder.front() != '/')
        return std::nullopt;
    const std::string folder = runtimeFolder + (runtimeFolder.back() == '/' ? "" : "/") + "vantiro";
    // A folder that exists already keeps its mode and owner, so the check below decides whether it
    // will do.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return std::nullopt;
    if (!isPrivateFolderOfThisUser(folder)) {
        instanceLogger().error("instance folder refused: not a private folder of this user");
        return std::nullopt;
    }
    // The identity itself can hold slashes and line breaks and be long; sixteen hex digits of its
    // hash make a short file name.
    const QByteArray digest =
        QCryptographicHash::hash(QByteArray(identity.data(), static_cast<qsizetype>(identity.size())),
                                 QCryptographicHash::Sha256)
            .toHex()
            .left(16);
    const std::string name = folder + "/instance-" + digest.toStdString();
    ProgramInstanceAddress found{name + ".socket", name + ".lock"};
    // The path needs room for its terminating NUL, so one that exactly fills sun_path is refused
    // as well.
    if (found.socket.size() >= sizeof(::sockaddr_un{}.sun_path))
        return std::nullopt;
    return found;
}

std::optional<ProgramInstanceAddress> addressOfThisProcess(std::span<const std::string> arguments) {
    // The line breaks keep neighbouring fields apart: a value in DISPLAY alone gives another
    // identity than the same value in WAYLAND_DISPLAY alone. The platform name and the default
    // settings file depend on the application object and its names, which must be set up before
    // this runs.
    std::string identity = std::to_string(::getuid());
    identity += '\n' + QGuiApplication::platformName().toStdString() + '\n' + environment("DISPLAY") + '\n' +
                environment("WAYLAND_DISPLAY");
    identity += '\n' + QSettings().fileName().toStdString();
    // Stops one short of the end, so a suite option without a value adds nothing.
    for (std::size_t index = 0; index + 1 < arguments.size(); ++index)
        if (arguments[index] == DrawingDefaultsBackend::suiteArgument ||
            arguments[index] == LaunchArguments::exportPreferencesSuiteArgument)
            identity += '\n' + arguments[index] + '=' + arguments[index + 1];
    return address(environment("XDG_RUNTIME_DIR"), identity);
}

HandOver handOver(const ProgramInstanceAddress& address, std::span<const std::string> paths,
                  std::chrono::milliseconds wait) {
    // One deadline for all the steps below, so that several slow steps cannot add up to more than
    // `wait`.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    const std::expected<std::string, LaunchMessageError> message = LaunchMessage::encode(paths);
    if (!message)
        return HandOver::noAnswer;
    // Non-blocking, so that waiting happens in waitFor, where the deadline holds.
    const Files::FileDescriptor fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (fd.get() < 0)
        return HandOver::noAnswer;
    ::sockaddr_un socketAddress{};
    socketAddress.sun_family = AF_UNIX;
    // copy adds no NUL; the zeroed structure provides it.
    address.socket.copy(socketAddress.sun_path, sizeof socketAddress.sun_path - 1);
    if (::connect(fd.get(), reinterpret_cast<const ::sockaddr*>(&socketAddress), sizeof socketAddress) != 0) {
        if (errno != EINPROGRESS && errno != EAGAIN)
            return HandOver::noAnswer;
        int error = 0;
        ::socklen_t size = sizeof error;
        // Being writable says only that a pending attempt is over; SO_ERROR says whether it
        // succeeded.
        if (!waitFor(fd.get(), POLLOUT, deadline) ||
            ::getsockopt(fd.get(), SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0)
            return HandOver::noAnswer;
    }
    // Comes before the first send, so that another user's process is not told the file paths.
    if (!isThisUser(fd.get()))
        return HandOver::noAnswer;
    std::string_view rest = *message;
    while (!rest.empty()) {
        // Without MSG_NOSIGNAL, a peer that has closed would end this process with SIGPIPE rather
        // than give an error.
        const ::ssize_t sent = ::send(fd.get(), rest.data(), rest.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && errno == EAGAIN) {
            if (!waitFor(fd.get(), POLLOUT, deadline))
                return HandOver::noAnswer;
            continue;
        }
        if (sent <= 0)
            return HandOver::noAnswer;
        // A send may take only part of the message; the loop goes on with the remainder.
        rest.remove_prefix(static_cast<std::size_t>(sent));
    }
    for (;;) {
        if (!waitFor(fd.get(), POLLIN, deadline))
            return HandOver::noAnswer;
        char reply = 0;
        const ::ssize_t got = ::recv(fd.get(), &reply, 1, 0);
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        return got == 1 && reply == acknowledgement ? HandOver::delivered : HandOver::noAnswer;
    }
}

} // namespace ProgramInstance

std::unique_ptr<ProgramInstanceServer> ProgramInstanceServer::claim(const ProgramInstanceAddress& address) {
    // The lock belongs to the open file, not to its name: the kernel drops it when the process
    // ends, even in a crash, so a leftover lock file blocks nobody. O_CLOEXEC keeps a started
    // child program from inheriting the descriptor and holding the lock on.
    Files::FileDescriptor lock(::open(address.lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (lock.get() < 0 || ::flock(lock.get(), LOCK_EX | LOCK_NB) != 0)
        return nullptr;
    // Holding the lock, any socket left at the address is one a program that ended left behind.
    const QString name = QString::fromStdString(address.socket);
    QLocalServer::removeServer(name);
    auto server = std::make_unique<QLocalServer>();
    // Must be set before listen, which applies it to the socket.
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(name)) {
        instanceLogger().error("instance listen failed");
        return nullptr;
    }
    instanceLogger().info("instance listening");
    // From here the server object owns the descriptor, and its destructor closes it.
    return std::unique_ptr<ProgramInstanceServer>(
        new ProgramInstanceServer(lock.release(), std::move(server)));
}

ProgramInstanceServer::ProgramInstanceServer(int lock, std::unique_ptr<QLocalServer> server)
    : lock_(lock), server_(std::move(server)) {
    connect(server_.get(), &QLocalServer::newConnection, this, &ProgramInstanceServer::accept);
}

ProgramInstanceServer::~ProgramInstanceServer() {
    // Closing the server removes the socket file, so it comes before the lock is let go. The other
    // way round, a new program could claim the address and then lose its fresh socket to this
    // close.
    server_->close();
    ::close(lock_);
}

void ProgramInstanceServer::accept() {
    // One signal can stand for several waiting connections, so the queue is emptied.
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        // Connected before the user check, so that a refused socket is deleted too.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!isThisUser(static_cast<int>(socket->socketDescriptor()))) {
            instanceLogger().error("instance connection refused: another user");
            socket->abort();
            continue;
        }
        socket->setReadBufferSize(static_cast<qint64>(LaunchMessage::maximumBytes));
        // With the socket as context, the timer is dropped if the socket is deleted first.
        QTimer::singleShot(connectionLimit, socket, [socket] { socket->abort(); });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
    }
}

// Runs for each piece that arrives. A message may come as 3 bytes and then the rest: the first
// call cannot even read the length and stores what it has, a later one starts from the stored
// bytes.
void ProgramInstanceServer::read(QLocalSocket* socket) {
    std::string received = socket->property("received").toByteArray().toStdString();
    received += socket->readAll().toStdString();
    const std::expected<std::size_t, LaunchMessageError> length = LaunchMessage::messageLength(received);
    if (!length && length.error() == LaunchMessageError::truncated) {
        socket->setProperty("received", QByteArray::fromStdString(received));
        return;
    }
    if (length && received.size() < *length) {
        socket->setProperty("received", QByteArray::fromStdString(received));
        return;
    }
    // A bad length joins the same refusal as a bad body. Bytes beyond the announced length reach
    // decode, which refuses them.
    std::expected<std::vector<std::string>, LaunchMessageError> paths =
        length ? LaunchMessage::decode(received) : std::unexpected(length.error());
    if (!paths) {
        instanceLogger().error("instance message refused error={} bytes={}",
                               {static_cast<int>(paths.error()), received.size()});
        socket->abort();
        return;
    }
    socket->setProperty("received", QVariant());
    socket->write(&acknowledgement, 1);
    socket->flush();
    // Closes only after pending bytes are written, so the acknowledgement still goes out.
    socket->disconnectFromServer();
    // With this object as context, the call is dropped if the server is gone by then. The receiver
    // is looked up when the call runs, so one set in the meantime gets the paths.
    QTimer::singleShot(0, this, [this, paths = std::move(*paths)]() mutable {
        if (receiver_)
            receiver_(std::move(paths));
    });
}

} // namespace vantiro
