// scenetool: loads a scene document and reports what the codec made of it, or loads one and writes it
// back with the document writer. A developer's tool for looking at documents and their repairs.
#include "DrawModel/Values/LiveProviders.hpp"
#include "DrawPersistence/Codec/ExcalidrawCodec.hpp"
#include "DrawPersistence/Telemetry/RestoreTelemetry.hpp"
#include "Platform/Log/TestSink.hpp"
#include "tools/scenetool/BoundedFile.hpp"
#include "tools/scenetool/SceneToolText.hpp"

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace vantiro {

namespace {

int usage() {
    std::fputs("usage: scenetool load FILE\n       scenetool roundtrip IN OUT\n", stderr);
    return 2;
}

// The document, read whole only once its size is known to be within the codec's limit. A file that is
// too large is refused here with the codec's own error.
std::expected<std::string, std::string> readDocument(const std::string& path, const ExcalidrawCodec& codec) {
    const auto limit = static_cast<std::uint64_t>(codec.limits.maximumDocumentBytes());
    std::expected<std::string, BoundedFileError> bytes = readBoundedFile(path, limit);
    if (bytes)
        return std::move(*bytes);
    if (bytes.error().kind == BoundedFileError::Kind::unreadable)
        return std::unexpected("cannot read " + path);
    return std::unexpected(SceneToolText::error(ExcalidrawCodecError::restoreLimitExceeded(
        {ExcalidrawRestoreLimitKind::documentBytes, codec.limits.maximumDocumentBytes(),
         static_cast<std::int64_t>(bytes.error().size), std::nullopt})));
}

void printTelemetry(const Log::TestSink& sink) {
    for (const Log::Record& record : sink.records(RestoreTelemetry::subsystem, RestoreTelemetry::category))
        if (record.kind == Log::Record::Kind::message)
            std::printf("telemetry: %s\n", record.message.c_str());
}

int load(const std::string& path) {
    const ExcalidrawCodec codec;
    const std::expected<std::string, std::string> bytes = readDocument(path, codec);
    if (!bytes) {
        std::fprintf(stderr, "error: %s\n", bytes.error().c_str());
        return 1;
    }

    // The restore telemetry's own line is printed, read back through a sink of our own.
    const auto sink = std::make_shared<Log::TestSink>();
    const std::expected<DocumentRestoreResult, ExcalidrawCodecError> result = [&] {
        const Log::ScopedSink guard(sink);
        return codec.decode(*bytes, LiveProviders::all());
    }();
    if (!result) {
        printTelemetry(*sink);
        std::printf("outcome: %s\n",
                    std::string(RestoreOutcome::rawValue(RestoreOutcome::category(result.error()))).c_str());
        std::fprintf(stderr, "error: %s\n", SceneToolText::error(result.error()).c_str());
        return 1;
    }
    std::printf("elements: %zu\n", result->scene.snapshot().elements.size());
    std::printf("diagnostics: %zu\n", result->diagnostics.size());
    for (const DocumentDiagnostic& diagnostic : result->diagnostics)
        std::printf("  %s\n", SceneToolText::diagnostic(diagnostic).c_str());
    std::printf("outcome: success\n");
    printTelemetry(*sink);
    return 0;
}

int roundtrip(const std::string& in, const std::string& out) {
    const ExcalidrawCodec codec;
    const std::expected<std::string, std::string> bytes = readDocument(in, codec);
    if (!bytes) {
        std::fprintf(stderr, "error: %s\n", bytes.error().c_str());
        return 1;
    }
    const std::expected<DocumentRestoreResult, ExcalidrawCodecError> loaded =
        codec.decode(*bytes, LiveProviders::all());
    if (!loaded) {
        std::fprintf(stderr, "error: load: %s\n", SceneToolText::error(loaded.error()).c_str());
        return 1;
    }
    const std::expected<std::string, ExcalidrawCodecError> saved = codec.encode(loaded->scene.snapshot());
    if (!saved) {
        std::fprintf(stderr, "error: save: %s\n", SceneToolText::error(saved.error()).c_str());
        return 1;
    }
    std::FILE* file = std::fopen(out.c_str(), "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "error: cannot write %s\n", out.c_str());
        return 1;
    }
    const bool written = std::fwrite(saved->data(), 1, saved->size(), file) == saved->size();
    if (std::fclose(file) != 0 || !written) {
        std::fprintf(stderr, "error: cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("elements: %zu\ndiagnostics: %zu\nbytes: %zu\n", loaded->scene.snapshot().elements.size(),
                loaded->diagnostics.size(), saved->size());
    return 0;
}

} // namespace

} // namespace vantiro

int main(int argc, char** argv) {
    if (argc < 2)
        return vantiro::usage();
    const std::string_view command = argv[1];
    if (command == "load" && argc == 3)
        return vantiro::load(argv[2]);
    if (command == "roundtrip" && argc == 4)
        return vantiro::roundtrip(argv[2], argv[3]);
    return vantiro::usage();
}
