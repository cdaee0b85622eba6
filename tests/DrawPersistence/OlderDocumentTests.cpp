// Documents from older writers (no order keys, fields missing, older keys kept) load into the same scene
// with the same repairs, and save to the same bytes, whichever way they are read: on one thread, on
// several threads, and taking the text over as opening a file does. The digests were taken from loads and
// saves of these documents before the read was last reworked; a change to them is a change of behaviour.
#include "DrawPersistence/Document/ExcalidrawDocumentReader.hpp"
#include "Platform/Concurrency/Executor.hpp"
#include "tests/Common/SyntheticDocument.hpp"
#include "tests/DrawPersistence/DocumentTestSupport.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace vantiro {

namespace {

using OlderLoad = std::expected<DocumentRestoreResult, ExcalidrawCodecError>;

// FNV-1a over the bytes: the same on every run and build.
std::uint64_t olderDigest(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : bytes)
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    return hash;
}

std::string olderDiagnosticsText(const std::vector<DocumentDiagnostic>& diagnostics) {
    std::string text;
    for (const std::string& line : CodecTest::describe(diagnostics))
        text += line + "\n";
    return text;
}

std::string olderSynthetic(std::size_t minimumBytes) {
    SyntheticDocument::Options options = SyntheticDocument::Options::of(SyntheticDocument::Style::older);
    options.minimumBytes = minimumBytes;
    return SyntheticDocument::text(options);
}

struct OlderRead {
    const char* label;
    OlderLoad (*read)(const std::string& bytes);
};

const OlderRead olderReads[] = {
    {"one thread",
     [](const std::string& bytes) {
         return ExcalidrawDocumentReader::read(
             std::string_view(bytes), ExcalidrawRestoreLimits::defaults(), FixedProviders::deterministic(),
             RestoreCancellation::never(), {.parallelFromBytes = std::numeric_limits<std::size_t>::max()});
     }},
    {"several threads",
     [](const std::string& bytes) {
         Executor executor(4);
         return ExcalidrawDocumentReader::read(std::string_view(bytes), ExcalidrawRestoreLimits::defaults(),
                                               FixedProviders::deterministic(), RestoreCancellation::never(),
                                               {.parallelFromBytes = 0, .executor = &executor});
     }},
    {"several threads, taking the text",
     [](const std::string& bytes) {
         Executor executor(4);
         return ExcalidrawDocumentReader::read(std::string(bytes), ExcalidrawRestoreLimits::defaults(),
                                               FixedProviders::deterministic(), RestoreCancellation::never(),
                                               {.parallelFromBytes = 0, .executor = &executor});
     }},
    {"several threads, taking the text and giving it back as read",
     [](const std::string& bytes) {
         Executor executor(4);
         return ExcalidrawDocumentReader::read(
             std::string(bytes), ExcalidrawRestoreLimits::defaults(), FixedProviders::deterministic(),
             RestoreCancellation::never(),
             {.parallelFromBytes = 0, .executor = &executor, .textGivenBackAsRead = true});
     }},
};

TEST(OlderDocuments, LoadAndSaveAsTheyAlwaysDid) {
    struct Case {
        const char* label;
        std::string document;
        std::size_t elements;
        std::size_t diagnostics;
        std::uint64_t diagnosticsDigest;
        std::uint64_t savedDigest;
    };
    const Case cases[] = {
        {"the older elements fixture", CodecTest::fixture("older-elements.json"), 4, 16,
         0xfc7ce7d772de2b2dULL, 0x23ab3e1bf6c0a353ULL},
        // Past the size from which the threaded read takes over.
        {"an older document of a megabyte", olderSynthetic(std::size_t{1} << 20), 926, 2886,
         0x686fd18aa7d8f9dcULL, 0xd618eb31ac68f5b2ULL},
        // Past the size from which a text taken over is given back while it is read.
        {"an older document of five megabytes", olderSynthetic(std::size_t{5} << 20), 4611, 14200,
         0x6790a56ef31a0278ULL, 0x29cde0daf30b1c94ULL},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.label);
        for (const OlderRead& read : olderReads) {
            SCOPED_TRACE(read.label);
            const OlderLoad loaded = read.read(test.document);
            ASSERT_TRUE(loaded.has_value()) << DocumentTest::describe(loaded);
            const std::string saved = DocumentTest::save(loaded->scene.snapshot());
            EXPECT_EQ(loaded->scene.snapshot().elements.size(), test.elements);
            EXPECT_EQ(loaded->diagnostics.size(), test.diagnostics);
            EXPECT_EQ(olderDigest(olderDiagnosticsText(loaded->diagnostics)), test.diagnosticsDigest);
            EXPECT_EQ(olderDigest(saved), test.savedDigest);

            // What was saved loads and saves again to the very same bytes, with nothing left to repair.
            const OlderLoad again = read.read(saved);
            ASSERT_TRUE(again.has_value()) << DocumentTest::describe(again);
            EXPECT_EQ(CodecTest::describe(again->diagnostics), std::vector<std::string>{});
            EXPECT_EQ(DocumentTest::save(again->scene.snapshot()), saved);
        }
    }
}

} // namespace

} // namespace vantiro
