/*
 * Tests the SVG export path at several levels: conversions between the shared export types and the
 * SVG ones, the backend that plans and runs jobs, the preparer, the exporter that writes to disk,
 * and the registry that holds backends. The backend test starts from a document prepared by hand,
 * while the preparer and exporter tests start from a request and so go through preparation itself.
 * The exporter test captures log records and drains them after each export, so its expectations
 * depend on the order of the calls. The registry test wraps a small fake backend, so that ids,
 * extensions and settings can be made to collide.
 */
#include "DrawExport/PNG/PNGExportBackend.hpp"
#include "DrawExport/Registry/ExportFormatRegistry.hpp"
#include "DrawExport/Registry/ExportModule.hpp"
#include "DrawExport/Telemetry/ExportTelemetry.hpp"
#include "Platform/Log/LogSink.hpp"
#include "Platform/Log/TestSink.hpp"
#include "tests/DrawExport/SVGTestSupport.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

using namespace vantiro;
using namespace vantiro::SVGTest;

namespace {

using Kind = ExportFailure::Kind;
using ExportTest::rect;

// With no value the draft has no entry for the setting at all, which is a different case from an
// entry of the wrong type. The plan checks need both.
ExportSettingDraft svgEmbedDraft(std::optional<ExportSettingDraftValue> value) {
    ExportSettingDraft draft;
    if (value)
        draft.setValue(*value, SVGExportBackend::embedFontsSettingID());
    return draft;
}

// Holds one drawable box next to two scene omissions and three notices. The omissions agree with
// the notice's count of 2, while the rejected primitive exists only as a notice, so a test can see
// whether that notice is carried on or dropped.
PreparedExportDocument svgBackendDocument() {
    RenderScene scene{{ExportTest::solidBox("box", rect(0, 0, 20, 10), RenderColor{0, 0.5, 1, 1})}, {}};
    // The result is dereferenced without a check, so the raw ids used here must be ones that
    // fromRawValue accepts.
    scene.omissions.push_back(
        RenderOmission{*ElementID::fromRawValue("u1"), RenderOmission::Reason::derivedGeometryFailed()});
    scene.omissions.push_back(
        RenderOmission{*ElementID::fromRawValue("u2"), RenderOmission::Reason::derivedGeometryFailed()});
    // The bounds reach 4 units past the 20 by 10 box on each side: from -4 with a size of 28 by 18
    // they end at 24 and 14.
    PreparedExportDocument document = ExportTest::document(std::move(scene), rect(-4, -4, 28, 18));
    document.notices = {ExportNotice::omittedElements(2), ExportNotice::rejectedPrimitives(1),
                        ExportNotice::canvasColorFallback()};
    return document;
}

TEST(SVGExportContracts, ConvertNoticesFailuresAndReports) {
    // Five notices go in and four warnings come out, because a rejected primitive has no SVG
    // counterpart. The others keep their order and their counts.
    EXPECT_EQ(
        SVGExportWarning::from({ExportNotice::omittedElements(2), ExportNotice::rejectedPrimitives(1),
                                ExportNotice::canvasColorFallback(), ExportNotice::replacedCharacters(4),
                                ExportNotice::unembeddableFonts(1)}),
        (std::vector{SVGExportWarning::omittedElements(2), SVGExportWarning::canvasColorFallback(),
                     SVGExportWarning::replacedCharacters(4), SVGExportWarning::unembeddableFonts(1)}));
    // Each warning must survive the trip to its notice and back, so a new warning needs a mapping
    // in both directions.
    for (const SVGExportWarning& warning :
         {SVGExportWarning::omittedElements(2), SVGExportWarning::canvasColorFallback(),
          SVGExportWarning::replacedCharacters(4), SVGExportWarning::unembeddableFonts(1)})
        EXPECT_EQ(SVGExportWarning::from(warning.notice()), warning);

    struct Case {
        Kind failure;
        SVGExportError error;
    };
    // Eleven shared kinds fold into five SVG errors, so the exact kind can't be recovered from the
    // error. A dimension limit and a bitmap memory limit, for example, both end as invalidBounds.
    const Case cases[] = {
        {Kind::invalidOptions, SVGExportError::invalidOptions},
        {Kind::preparationPending, SVGExportError::invalidOptions},
        {Kind::invalidSetting, SVGExportError::invalidOptions},
        {Kind::noExportableContent, SVGExportError::noExportableContent},
        {Kind::invalidBounds, SVGExportError::invalidBounds},
        {Kind::dimensionLimitExceeded, SVGExportError::invalidBounds},
        {Kind::bitmapMemoryLimitExceeded, SVGExportError::invalidBounds},
        {Kind::allocationFailed, SVGExportError::serializationFailed},
        {Kind::renderFailed, SVGExportError::serializationFailed},
        {Kind::encodingFailed, SVGExportError::serializationFailed},
        {Kind::destinationWriteFailed, SVGExportError::destinationWriteFailed},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SVGExportErrors::from(ExportFailure::of(c.failure)), c.error)
            << static_cast<int>(c.failure);

    // The numbers are given by position. The 2 agrees with the replacedCharacters(2) warning and
    // the 6 with the length of the data.
    const SVGDocument document{"<svg/>", {3, 1, 2, 1, 6, {SVGExportWarning::replacedCharacters(2)}}};
    const ExportArtifact artifact = document.artifact();
    EXPECT_EQ(artifact.data, "<svg/>");
    // The shared report has more counts than the SVG one, and those without an SVG source become
    // 0: 3, 1, 2, 1, 6 spreads out to 3, 1, 0, 2, 1, 0, 0, 0, 6.
    EXPECT_EQ(artifact.report,
              (ExportReport{{"svg"}, 3, 1, 0, 2, 1, 0, 0, 0, 6, {ExportNotice::replacedCharacters(2)}}));
    // Converting back must drop the added zeros and turn the notice into a warning again, with
    // nothing lost.
    EXPECT_EQ(SVGExportReport::from(artifact.report), document.report);
    EXPECT_TRUE(document.report.hasWarnings());
}

TEST(SVGExportBackend, PlansFromABooleanOnlyAndDropsRejectedPrimitivesFromTheJob) {
    const SVGExportBackend backend;
    const PreparedExportDocument document = svgBackendDocument();
    EXPECT_EQ(backend.descriptor().settings.at(0).id, SVGExportBackend::embedFontsSettingID());
    EXPECT_EQ(backend.descriptor().settings.at(0).title, "Embed fonts");
    EXPECT_EQ(backend.descriptor().contentTypeIdentifier, "public.svg-image");
    EXPECT_EQ(backend.makePlan(svgEmbedDraft(ExportSettingDraftValue::boolean(false)), document),
              SVGExportBackend::Plan{false});
    // A missing value, a number and an empty number all give the same failure, which names the
    // setting. None of them falls back to a default.
    for (const auto& value :
         {std::optional<ExportSettingDraftValue>(), std::optional(ExportSettingDraftValue::number(1)),
          std::optional(ExportSettingDraftValue::number(std::nullopt))})
        EXPECT_EQ(backend.makePlan(svgEmbedDraft(value), document),
                  std::unexpected(ExportFailure::invalidSetting(SVGExportBackend::embedFontsSettingID())));

    // The job holds the prepared document's scene, not a copy of it.
    EXPECT_EQ(PreparedSVGExport::from(document, true).scene, document.scene);

    const AnyExportFormatBackend any(backend);
    EXPECT_EQ(any.evaluate(svgEmbedDraft(ExportSettingDraftValue::boolean(true)), document),
              ExportDraftEvaluation::ready(std::nullopt));
    // An empty draft leads to the same setting failure that makePlan gives directly, but here it
    // is carried inside an evaluation, not returned as an error.
    EXPECT_EQ(any.evaluate({}, document), ExportDraftEvaluation::invalid(ExportFailure::invalidSetting(
                                              SVGExportBackend::embedFontsSettingID())));
    const auto job = any.makeJob(svgEmbedDraft(ExportSettingDraftValue::boolean(true)), document);
    // A fatal assertion is needed here, since dereferencing the result without a value would be
    // undefined behaviour.
    ASSERT_TRUE(job.has_value());
    EXPECT_EQ(job->formatID, SVGExportBackend::formatID());
    const auto artifact = job->run();
    ASSERT_TRUE(artifact.has_value());
    EXPECT_EQ(xmlError(artifact->data), std::nullopt);
    EXPECT_EQ(artifact->report.formatID.rawValue, "svg");
    EXPECT_EQ(artifact->report.elementCount, 1);
    EXPECT_EQ(artifact->report.omittedElementCount, 2);
    // The document came in with rejectedPrimitives(1), yet the count is 0 and only two notices
    // remain, because that notice is dropped on the way into the SVG job.
    EXPECT_EQ(artifact->report.rejectedPrimitiveCount, 0);
    EXPECT_EQ(artifact->report.notices,
              (std::vector{ExportNotice::omittedElements(2), ExportNotice::canvasColorFallback()}));
    EXPECT_EQ(artifact->report.byteCount, static_cast<std::int64_t>(artifact->data.size()));

    // A writer failure surfaces as encodingFailed when the job runs.
    PreparedExportDocument broken = document;
    // The scene is shared and const, so the broken variant starts from a copy and is put behind a
    // new pointer. The original document keeps its good scene.
    RenderScene brokenScene = *document.scene;
    // Relies on the first primitive of the box being a path.
    RenderPathPrimitive wide = *brokenScene.elements[0].primitives[0].asPath();
    // NaN has no form as an SVG number. Making the job still succeeds with this width, and the
    // error appears only when the job runs.
    wide.stroke = RenderStroke{RenderColor{}, std::nan(""), std::nullopt, StrokeCap::butt};
    brokenScene.elements[0].primitives = {wide};
    broken.scene = std::make_shared<const RenderScene>(std::move(brokenScene));
    EXPECT_EQ(backend.makeJob(SVGExportBackend::Plan{true}, broken).run(),
              std::unexpected(ExportFailure::of(Kind::encodingFailed)));
}

TEST(SVGExportPreparer, MapsPreparationFailuresAndKeepsTheRequestsOptions) {
    SVGExportRequest request;
    request.snapshot.elements = ElementList(std::vector<Element>{
        sceneElement("a", ElementKind::rectangle(), rect(100, 50, 200, 100), {.width = 0})});
    // This is a CSS colour name, but names are not resolved here: the result is an opaque white
    // canvas plus a fallback warning, not a failed preparation.
    request.snapshot.settings.viewBackgroundColor.rawValue = "papayawhip";
    // With no padding nothing is added around the content, which is why the view box equals the
    // content bounds below.
    request.options.common.padding = 0;
    request.options.embedFonts = false;
    const auto prepared = SVGExportPreparer::prepare(request);
    ASSERT_TRUE(prepared.has_value());
    EXPECT_EQ(prepared->canvasColor, (RenderColor{1, 1, 1, 1}));
    EXPECT_EQ(prepared->warnings, std::vector{SVGExportWarning::canvasColorFallback()});
    EXPECT_EQ(prepared->viewBox, prepared->contentBounds);
    EXPECT_EQ(prepared->options, request.options);

    // Only the padding changes, so the failure comes from its range: 0 was accepted above, and a
    // negative value is refused.
    request.options.common.padding = -1;
    EXPECT_EQ(SVGExportPreparer::prepare(request), std::unexpected(SVGExportError::invalidOptions));
    // The scope is the selection, and the request selects nothing, so its one element does not
    // count as content. Replacing the whole struct also swaps the negative padding for 16;
    // otherwise the options would still be invalid.
    request.options.common = {ExportContentScope::selection, 16, ExportBackgroundMode::document};
    EXPECT_EQ(SVGExportPreparer::prepare(request), std::unexpected(SVGExportError::noExportableContent));
}

TEST(SVGExporter, WritesAtomicallyAndLogsEachFailureWithItsPhase) {
    // The process id in the name keeps test processes that run at the same time from sharing, or
    // deleting, each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vantiro-svg-exporter-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    SVGExportRequest request;
    request.snapshot.elements =
        ElementList(std::vector<Element>{sceneElement("a", ElementKind::ellipse(), rect(0, 0, 40, 20))});
    request.snapshot.settings.viewBackgroundColor.rawValue = "#ffffff";
    const SVGExporter exporter;

    const auto sink = std::make_shared<Log::TestSink>();
    // The sink has to be in place before the first export, or that export's records would be
    // missing from the first comparison.
    const Log::ScopedSink guard(sink);
    const auto report = exporter.exportDocument(request, (folder / "out.svg").string());
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->elementCount, 1);
    // Reading the file back checks the byte count against what reached the disk, not against a
    // string in memory.
    const std::string written = readBytes(folder / "out.svg");
    EXPECT_EQ(report->byteCount, static_cast<std::int64_t>(written.size()));
    EXPECT_EQ(xmlError(written), std::nullopt);

    // Lists messages by their text and other records by their interval name, then clears the sink.
    // Each call therefore returns just what was logged since the call before it.
    const auto phases = [&sink] {
        std::vector<std::string> seen;
        for (const Log::Record& record : sink->records(ExportTelemetry::subsystem, ExportTelemetry::category))
            seen.push_back(record.kind == Log::Record::Kind::message ? record.message : record.intervalName);
        sink->clear();
        return seen;
    };
    // Each phase leaves two interval records, and the completion message follows the last phase.
    // The expected message is rebuilt from the written bytes and the returned report, so it must
    // be based on the same numbers.
    EXPECT_EQ(phases(), (std::vector<std::string>{"preparation", "preparation", "encoding", "encoding",
                                                  "destination-write", "destination-write",
                                                  ExportTelemetry::completionMessage(
                                                      SVGDocument{written, *report}.artifact().report)}));

    request.options.common.padding = -1;
    EXPECT_EQ(exporter.exportDocument(request, (folder / "never.svg").string()),
              std::unexpected(SVGExportError::invalidOptions));
    // A refused preparation stops the export before encoding, but its interval still leaves both
    // records ahead of the failure message.
    EXPECT_EQ(phases(), (std::vector<std::string>{"preparation", "preparation",
                                                  "export failed format=svg phase=preparation"}));
    request.options.common = {ExportContentScope::selection, 16, ExportBackgroundMode::document};
    EXPECT_EQ(exporter.exportDocument(request, (folder / "never.svg").string()),
              std::unexpected(SVGExportError::noExportableContent));
    // This export's records are not compared, but they must be drained, or they would stand in
    // front of those of the next export.
    phases();

    // Default options let preparation and encoding succeed, so the missing parent folder is what
    // makes this export fail.
    request.options.common = {};
    EXPECT_EQ(exporter.exportDocument(request, (folder / "missing" / "out.svg").string()),
              std::unexpected(SVGExportError::destinationWriteFailed));
    EXPECT_EQ(phases(), (std::vector<std::string>{"preparation", "preparation", "encoding", "encoding",
                                                  "destination-write", "destination-write",
                                                  "export failed format=svg phase=destination-write"}));
    // Neither refused export may leave a file behind, and the exporter must not create a missing
    // parent folder on its own.
    EXPECT_FALSE(std::filesystem::exists(folder / "never.svg"));
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
    std::filesystem::remove_all(folder);
}

// Offers the members that let AnyExportFormatBackend wrap it. It accepts any draft and document,
// because the registry test looks only at the descriptor.
struct RegistryFakeBackend {
    struct Plan {};
    ExportFormatDescriptor format;

    const ExportFormatDescriptor& descriptor() const { return format; }
    std::expected<Plan, ExportFailure> makePlan(const ExportSettingDraft&,
                                                const PreparedExportDocument&) const {
        return Plan{};
    }
    std::optional<ExportOutputEstimate> estimate(const Plan&) const { return std::nullopt; }
    // The job carries just the format id and an empty second member. The tests here never run it.
    ExportJob makeJob(const Plan&, const PreparedExportDocument&) const { return {format.id, {}}; }
};

// Fakes share the same name, content type and setting title, so they differ only in what the
// registry compares: id, extension and setting ids.
AnyExportFormatBackend registryFake(std::string id, std::string extension,
                                    std::vector<std::string> settings = {}) {
    ExportFormatDescriptor format{{std::move(id)}, "Fake", std::move(extension), "public.data", {}, {}};
    // Ids are added as they come, without removing repeats, so a descriptor can declare the same
    // setting twice.
    for (std::string& setting : settings)
        format.settings.push_back(
            {{std::move(setting)}, "Setting", ExportSettingKind{ExportSettingKind::Boolean{}}});
    return AnyExportFormatBackend(RegistryFakeBackend{std::move(format)});
}

// Flattens the ids to strings in registry order, so one comparison checks both membership and
// order.
std::vector<std::string> registryIDs(const ExportFormatRegistry& registry) {
    std::vector<std::string> ids;
    for (const ExportFormatID& id : registry.formatIDs())
        ids.push_back(id.rawValue);
    return ids;
}

TEST(ExportFormatRegistry, OrdersLooksUpAndReportsDuplicates) {
    const ExportFormatRegistry& standard = ExportFormatRegistry::standard();
    EXPECT_EQ(registryIDs(standard), (std::vector<std::string>{"svg", "png"}));
    EXPECT_EQ(standard.descriptors().at(0).displayName, "SVG");
    EXPECT_EQ(standard.defaultFormatID(), SVGExportBackend::formatID());
    // No id, an unknown id and an id in other letter case all resolve to the default format. Only
    // an exact match such as "png" selects another one.
    EXPECT_EQ(standard.resolvedFormatID(std::nullopt), SVGExportBackend::formatID());
    EXPECT_EQ(standard.resolvedFormatID(ExportFormatID{"tiff"}), SVGExportBackend::formatID());
    EXPECT_EQ(standard.resolvedFormatID(ExportFormatID{"PNG"}), SVGExportBackend::formatID());
    EXPECT_EQ(standard.resolvedFormatID(ExportFormatID{"png"}), PNGExportBackend::formatID());
    // Direct lookup has no fallback: an id that does not match exactly gives a null pointer, which
    // a caller has to check.
    EXPECT_EQ(standard.backend(ExportFormatID{"PNG"}), nullptr);
    EXPECT_EQ(standard.descriptor(ExportFormatID{"png"})->filenameExtension, "png");
    // Lookup by plain string ignores letter case, unlike the lookups by ExportFormatID above, and
    // gives no value for unknown or empty text.
    EXPECT_EQ(standard.formatID("PNG"), PNGExportBackend::formatID());
    EXPECT_EQ(standard.formatID("Svg"), SVGExportBackend::formatID());
    for (const char* unknown : {"svgz", "", "jpg"})
        EXPECT_EQ(standard.formatID(unknown), std::nullopt) << unknown;
    EXPECT_TRUE(ExportFormatRegistry::defects(standard.backends()).empty());

    // The default depends on what is registered: png when it is the only backend, and no value
    // when there is none.
    EXPECT_EQ(ExportFormatRegistry({registryFake("png", "png")}).defaultFormatID(), ExportFormatID{"png"});
    EXPECT_EQ(ExportFormatRegistry({}).defaultFormatID(), std::nullopt);

    using Defect = ExportRegistryDefect;
    struct Case {
        const char* label;
        std::vector<AnyExportFormatBackend> backends;
        std::vector<std::string> kept;
        std::vector<Defect> defects;
    };
    // Registration skips a backend whose id or extension is already taken, while defects() judges
    // the whole declared list. In the third case a/b is skipped for its id, so c/b can register,
    // yet b is still reported because two backends declare it. Extensions compare without regard
    // to letter case and are reported in lower case. A repeated setting is reported, but its
    // backend stays.
    const Case cases[] = {
        {"the same format twice",
         {registryFake("png", "png"), registryFake("png", "png")},
         {"png"},
         {{Defect::DuplicateFormatID{{"png"}}}, {Defect::DuplicateFilenameExtension{"png"}}}},
        {"an extension in other letters",
         {registryFake("svg", "svg"), registryFake("vec", "SVG")},
         {"svg"},
         {{Defect::DuplicateFilenameExtension{"svg"}}}},
        {"a skipped backend leaves its extension free",
         {registryFake("a", "a"), registryFake("a", "b"), registryFake("c", "b")},
         {"a", "c"},
         {{Defect::DuplicateFormatID{{"a"}}}, {Defect::DuplicateFilenameExtension{"b"}}}},
        {"a setting declared twice stays registered",
         {registryFake("png", "png", {"png.scale", "png.scale"})},
         {"png"},
         {{Defect::DuplicateSettingID{{"png"}, {"png.scale"}}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(registryIDs(ExportFormatRegistry(c.backends)), c.kept);
        EXPECT_EQ(ExportFormatRegistry::defects(c.backends), c.defects);
    }

    EXPECT_EQ(ExportModule::name, "DrawExport");
    // begin() and end() come from two separate calls, so dependencies() must refer to the same
    // storage each time for them to form a valid range.
    EXPECT_EQ(std::vector(ExportModule::dependencies().begin(), ExportModule::dependencies().end()),
              (std::vector<std::string_view>{"DrawGeometry", "DrawModel", "DrawRendering"}));
}

} // namespace
