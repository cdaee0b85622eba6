// One program per user: the address in the user's private runtime folder, the lock that makes the first
// program the one that listens, and the hand-over of a later launch's files over the socket, which takes
// only whole, well-formed messages.
#include "tests/Vantiro/VantiroTestSupport.hpp"

#include "Platform/Concurrency/Executor.hpp"
#include "Vantiro/App/LaunchMessage.hpp"
#include "Vantiro/App/ProgramInstance.hpp"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <atomic>
#include <future>
#include <memory>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace vantiro;
using namespace VantiroTest;

namespace {

constexpr std::chrono::milliseconds patience{30'000};

// Runs the work on an executor's queue while this thread turns the event loop (where the server answers),
// until the work is done.
template <typename Work> auto whileServing(Work work) {
    using Result = decltype(work());
    Executor executor(1);
    const std::shared_ptr<SerialQueue> queue = executor.serialQueue();
    std::promise<Result> promise;
    std::future<Result> result = promise.get_future();
    queue->post([&] { promise.set_value(work()); });
    while (result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return result.get();
}

// Sends the bytes as a client of our own would and returns what came back before the server hung up.
std::string sendRaw(const std::string& socketPath, const std::string& bytes) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ::sockaddr_un address{};
    address.sun_family = AF_UNIX;
    socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
    std::string reply;
    if (::connect(fd, reinterpret_cast<const ::sockaddr*>(&address), sizeof address) == 0) {
        ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        char buffer[64];
        for (::ssize_t got; (got = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
            reply.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return reply;
}

} // namespace

TEST(ProgramInstance, TheAddressLiesInAPrivateFolderAndFollowsTheIdentity) {
    TemporaryFolder runtime;
    const auto first =
        ProgramInstance::address(runtime.path().string(), "0\nxcb\n:0\n\n/home/a/Vantiro.conf");
    ASSERT_TRUE(first.has_value());
    struct stat folder {};
    ASSERT_EQ(::stat((runtime.path() / "vantiro").c_str(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    EXPECT_EQ(ProgramInstance::address(runtime.path().string(), "0\nxcb\n:0\n\n/home/a/Vantiro.conf"), first);
    // Another display or settings location is another program.
    EXPECT_NE(ProgramInstance::address(runtime.path().string(), "0\nxcb\n:1\n\n/home/a/Vantiro.conf"), first);
    EXPECT_NE(ProgramInstance::address(runtime.path().string(), "0\nxcb\n:0\n\n/tmp/b/Vantiro.conf"), first);

    // A folder that others can reach is not used, nor is a runtime folder that is not an absolute path.
    ASSERT_EQ(::chmod((runtime.path() / "vantiro").c_str(), 0755), 0);
    EXPECT_EQ(ProgramInstance::address(runtime.path().string(), "identity"), std::nullopt);
    EXPECT_EQ(ProgramInstance::address("", "identity"), std::nullopt);
    EXPECT_EQ(ProgramInstance::address("relative", "identity"), std::nullopt);
}

TEST(ProgramInstance, ALaterLaunchHandsItsFilesToTheFirst) {
    ensureApplication();
    TemporaryFolder runtime;
    const auto address = ProgramInstance::address(runtime.path().string(), "identity");
    ASSERT_TRUE(address.has_value());
    const std::unique_ptr<ProgramInstanceServer> server = ProgramInstanceServer::claim(*address);
    ASSERT_NE(server, nullptr);
    // The first holds the address: a second claim is refused.
    EXPECT_EQ(ProgramInstanceServer::claim(*address), nullptr);

    std::vector<std::vector<std::string>> received;
    server->setReceiver([&](std::vector<std::string> paths) { received.push_back(std::move(paths)); });
    const std::vector<std::string> files{"/home/user/040-k8s-breakglass.excalidraw", "/tmp/other.excalidraw"};
    EXPECT_EQ(whileServing([&] { return ProgramInstance::handOver(*address, files, patience); }),
              ProgramInstance::HandOver::delivered);
    EXPECT_EQ(whileServing([&] { return ProgramInstance::handOver(*address, {}, patience); }),
              ProgramInstance::HandOver::delivered);
    QCoreApplication::processEvents();
    EXPECT_EQ(received, (std::vector<std::vector<std::string>>{files, {}}));

    // Nothing listening: no answer, and the later launch runs on its own.
    const auto elsewhere = ProgramInstance::address(runtime.path().string(), "another identity");
    ASSERT_TRUE(elsewhere.has_value());
    EXPECT_EQ(ProgramInstance::handOver(*elsewhere, files, patience), ProgramInstance::HandOver::noAnswer);
}

TEST(ProgramInstance, OversizedOrMalformedMessagesAreRefusedUnanswered) {
    ensureApplication();
    TemporaryFolder runtime;
    const auto address = ProgramInstance::address(runtime.path().string(), "identity");
    ASSERT_TRUE(address.has_value());
    const std::unique_ptr<ProgramInstanceServer> server = ProgramInstanceServer::claim(*address);
    ASSERT_NE(server, nullptr);
    int receptions = 0;
    server->setReceiver([&](std::vector<std::string>) { ++receptions; });

    const std::string whole = *LaunchMessage::encode(std::vector<std::string>{"/a.excalidraw"});
    std::string oversized(4, '\0');
    oversized[3] = '\x7f';
    const std::string cases[] = {
        oversized + "VLM1",
        whole.substr(0, 4) + "XLM1" + whole.substr(8),
        whole + "trailing",
    };
    for (const std::string& message : cases) {
        EXPECT_EQ(whileServing([&] { return sendRaw(address->socket, message); }), "");
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(receptions, 0);
    // The server still answers a good message afterwards.
    EXPECT_EQ(whileServing([&] { return sendRaw(address->socket, whole); }), "A");
    QCoreApplication::processEvents();
    EXPECT_EQ(receptions, 1);
}
