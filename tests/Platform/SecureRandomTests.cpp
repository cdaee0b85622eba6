#include "Platform/Concurrency/Executor.hpp"
#include "Platform/Random/SecureRandom.hpp"
#include "Platform/Random/SecureRandomBlock.hpp"
#include "Platform/Random/SystemClock.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vantiro {

namespace {

// 8-4-4-4-12 upper-case hex digits, version nibble 4, variant bits 10.
bool isVersion4UuidText(const std::string& text) {
    if (text.size() != 36)
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        const char c = text[i];
        if (hyphen ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')))
            return false;
    }
    return text[14] == '4' && std::string_view("89AB").find(text[19]) != std::string_view::npos;
}

TEST(SecureRandom, GivesVersion4UuidText) {
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        const std::string text = SecureRandom::uuidText();
        EXPECT_TRUE(isVersion4UuidText(text)) << text;
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 100u);
}

TEST(SecureRandomBlock, HandsOutEachDrawOnceAcrossThreads) {
    // Many more draws than one block holds, from every thread of a round at once: each identifier is well
    // formed and none repeats, so no bytes were handed out twice.
    SecureRandomBlock block;
    Executor executor(4);
    constexpr std::size_t count = 4000;
    std::vector<std::string> texts(count);
    std::vector<std::int64_t> seeds(count);
    executor.run(count, [&](std::size_t i) {
        texts[i] = block.uuidText();
        seeds[i] = block.uniform31();
    });
    const std::set<std::string> distinct(texts.begin(), texts.end());
    EXPECT_EQ(distinct.size(), count);
    for (const std::string& text : texts)
        ASSERT_TRUE(isVersion4UuidText(text)) << text;
    for (const std::int64_t seed : seeds) {
        ASSERT_GE(seed, 0);
        ASSERT_LE(seed, 2147483647);
    }
}

TEST(SecureRandom, Uniform31StaysInRangeAndUsesTheTopBits) {
    std::int64_t largest = 0;
    for (int i = 0; i < 10000; ++i) {
        const std::int64_t value = SecureRandom::uniform31();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 2147483647);
        largest = std::max(largest, value);
    }
    // Ten thousand draws all below 2^30 would mean the top bit is never set.
    EXPECT_GE(largest, std::int64_t{1} << 30);
}

TEST(SystemClock, GivesMillisecondsSince1970) {
    const auto before = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    const std::int64_t now = SystemClock::millisecondsSince1970();
    const auto after = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    EXPECT_GE(now, before);
    EXPECT_LE(now, after + 1); // rounding may go up by one
}

} // namespace

} // namespace vantiro
