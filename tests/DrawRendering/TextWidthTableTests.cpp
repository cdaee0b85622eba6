#include "DrawRendering/Text/TextLayoutEngine.hpp"

#include "RenderingTestSupport.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

namespace vantiro {
namespace {

using namespace RenderingTest;

struct StoredText {
    std::int64_t family = 0;
    double size = 0;
    double lineHeight = 0;
    double width = 0;
    std::string text;
};

std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream stream(line);
    for (std::string field; std::getline(stream, field, '\t');)
        out.push_back(field);
    return out;
}

// The table writes each line break of a text as a backslash and an "n".
std::string unescaped(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Texts from public documents with the width their files store (see the table's header lines).
std::vector<StoredText> storedTexts() {
    std::ifstream file(std::string(VANTIRO_TEST_FIXTURES) + "/text-widths.tsv");
    std::vector<StoredText> texts;
    bool header = true;
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line.starts_with('#'))
            continue;
        if (std::exchange(header, false))
            continue;
        const std::vector<std::string> row = fields(line);
        if (row.size() != 8)
            continue;
        texts.push_back({std::stoll(row[0]), std::stod(row[1]), row[2].empty() ? 1.25 : std::stod(row[2]),
                         std::stod(row[5]), unescaped(row[7])});
    }
    return texts;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// A face that stands in for a family lays real texts out at about the width their files store, so that
// labels stay inside their boxes and texts laid out beside each other keep their spacing.
TEST(TextWidthTable, FacesLayRealTextsOutAtTheirStoredWidths) {
    const std::vector<StoredText> texts = storedTexts();
    ASSERT_EQ(texts.size(), 416u);
    std::map<std::int64_t, std::vector<double>> ratios;
    for (const StoredText& text : texts) {
        if (text.width <= 0)
            continue;
        const TextLayout layout =
            sharedEngine().layout(intrinsic(text.text, OpenInteger{text.family}, text.size, text.lineHeight));
        ASSERT_TRUE(layout.isLaidOut());
        ratios[text.family].push_back(layout.measuredWidth / text.width);
    }
    for (const auto& [family, values] : ratios)
        std::printf("text widths: family %lld, %zu texts, median laid-out / stored width %.3f\n",
                    static_cast<long long>(family), values.size(), median(values));
    // The families whose faces were chosen for their widths: the hand-drawn stand-ins and Helvetica's.
    for (const std::int64_t family : {1, 2, 5}) {
        SCOPED_TRACE(family);
        ASSERT_TRUE(ratios.contains(family));
        EXPECT_GE(median(ratios[family]), 0.95);
        EXPECT_LE(median(ratios[family]), 1.05);
    }
}

} // namespace
} // namespace vantiro
