/*
 * Checks the byte message that carries a launch's file paths. It holds its total length, the word
 * VLM1, the number of paths, and then each path after its own length. The refusal cases are built
 * by hand with number and framed, so decode also meets bytes that encode would not produce.
 */
#include "Vantiro/App/LaunchMessage.hpp"

#include <gtest/gtest.h>

using namespace vantiro;

namespace {

// Four bytes, lowest first, whatever the machine's own byte order: 300 (0x12C) becomes 2C 01 00
// 00.
std::string number(std::uint32_t value) {
    std::string bytes;
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<char>((value >> shift) & 0xff));
    return bytes;
}

// A message framed by hand: the length of all of it, then the body.
std::string framed(const std::string& body) {
    // The length counts its own four bytes: a body of 8 gives 12.
    return number(static_cast<std::uint32_t>(4 + body.size())) + body;
}

} // namespace

TEST(LaunchMessage, CarriesThePathsThereAndBack) {
    // An empty list is a message too, and spaces and non-ASCII letters must survive unchanged.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"/home/user/plan.excalidraw"},
        {"/a", "/home/user/040-k8s-breakglass.excalidraw", "/tmp/with space/ünïcode.excalidraw"},
    };
    for (const std::vector<std::string>& paths : cases) {
        const std::expected<std::string, LaunchMessageError> message = LaunchMessage::encode(paths);
        ASSERT_TRUE(message.has_value());
        EXPECT_EQ(LaunchMessage::messageLength(*message), message->size());
        EXPECT_EQ(LaunchMessage::decode(*message), paths);
    }
}

TEST(LaunchMessage, RefusesWhatItWouldNotSendAndWhatIsNotOneWholeMessage) {
    EXPECT_EQ(LaunchMessage::encode(std::vector<std::string>{"relative.excalidraw"}).error(),
              LaunchMessageError::invalidPath);
    EXPECT_EQ(LaunchMessage::encode(std::vector<std::string>(LaunchMessage::maximumPaths + 1, "/a")).error(),
              LaunchMessageError::tooLarge);

    const std::string path = "/home/user/plan.excalidraw";
    const std::string good =
        framed("VLM1" + number(1) + number(static_cast<std::uint32_t>(path.size())) + path);
    // The cut and extended cases below derive from this message, so it must itself decode for
    // their errors to mean anything.
    ASSERT_TRUE(LaunchMessage::decode(good).has_value());
    struct Case {
        const char* label;
        std::string message;
        LaunchMessageError error;
    };
    // The limits come before the missing bytes: a length of 2^30 with only eight bytes present is
    // tooLarge, not truncated, and so is a count of 5000 with no path behind it. Truncated is for
    // a message shorter than its stated length; a shortfall inside a complete frame is malformed.
    // The NUL case passes a length of 3, or the string would end at "/a".
    const Case cases[] = {
        {"too short to hold a length", "\x10", LaunchMessageError::truncated},
        {"a length past the limit", number(1u << 30) + "VLM1", LaunchMessageError::tooLarge},
        {"a length shorter than any message", number(3) + "VLM1", LaunchMessageError::malformed},
        {"cut short", good.substr(0, good.size() - 1), LaunchMessageError::truncated},
        {"bytes after the message", good + "x", LaunchMessageError::malformed},
        {"another word", framed("XLM1" + number(0)), LaunchMessageError::malformed},
        {"more paths than allowed", framed("VLM1" + number(5000)), LaunchMessageError::tooLarge},
        {"fewer paths than counted", framed("VLM1" + number(2) + number(2) + "/a"),
         LaunchMessageError::malformed},
        {"a path longer than the rest", framed("VLM1" + number(1) + number(100) + "/a"),
         LaunchMessageError::malformed},
        {"bytes after the last path", framed("VLM1" + number(1) + number(2) + "/a" + "zz"),
         LaunchMessageError::malformed},
        {"a relative path", framed("VLM1" + number(1) + number(1) + "a"), LaunchMessageError::invalidPath},
        {"an empty path", framed("VLM1" + number(1) + number(0)), LaunchMessageError::invalidPath},
        {"a NUL byte in a path", framed("VLM1" + number(1) + number(3) + std::string("/a\0", 3)),
         LaunchMessageError::invalidPath},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto decoded = LaunchMessage::decode(c.message);
        // Asserted because error() may only be read when there is no value.
        ASSERT_FALSE(decoded.has_value());
        EXPECT_EQ(decoded.error(), c.error);
    }
}
