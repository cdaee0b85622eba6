/*
 * Follows an export from a list of elements to a job. prepareSource builds the scenes for the
 * entire drawing and the selection, and prepareDocument combines one of them with padding and a
 * background into a document or a failure. The format descriptor then turns remembered or edited
 * settings into values, and the type-erased backend plans and makes the job. The helpers at the
 * top build elements and requests so that each test states just what it varies.
 */
#include "DrawExport/Contracts/ExportFormatDescriptor.hpp"
#include "DrawExport/PNG/PNGExportBackend.hpp"
#include "DrawModel/Element/Element.hpp"
#include "tests/Common/Rendering/RenderBuildTestSupport.hpp"
#include "tests/DrawExport/ExportTestSupport.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vantiro;
using namespace vantiro::ExportTest;

namespace {

using Kind = ExportFailure::Kind;

Element preparationElement(std::string id, Rect frame, ElementKind kind = ElementKind::rectangle(),
                           bool isDeleted = false) {
    Element element = BuildTest::element(std::move(id), std::move(kind), frame);
    return isDeleted ? BuildTest::deleted(element) : element;
}

// An element of a kind that can't be drawn: preparation leaves it out of the scene's elements and
// counts it as an omission.
Element undrawable(std::string id) {
    return preparationElement(
        std::move(id), rect(0, 0, 10, 10),
        ElementKind::unsupported(UnsupportedElement{"magic", JSONObject{}, std::nullopt}));
}

ExportPreparationRequest preparationRequest(std::vector<Element> elements,
                                            std::vector<std::string> selected = {}) {
    ExportPreparationRequest request;
    request.snapshot.elements = ElementList(std::move(elements));
    request.snapshot.settings.viewBackgroundColor.rawValue = "#ffffff";
    // The result of fromRawValue is dereferenced unchecked, so callers must pass ids it accepts.
    // The ids needn't belong to an element in the list.
    for (std::string& id : selected)
        request.selectedIDs.insert(*ElementID::fromRawValue(std::move(id)));
    return request;
}

// Varies scope and padding only; the background mode stays that of the document.
std::expected<PreparedExportDocument, ExportFailure>
prepared(const PreparedExportSource& source, double padding,
         ExportContentScope scope = ExportContentScope::entireDrawing) {
    return ExportPreparation::prepareDocument({scope, padding, ExportBackgroundMode::document}, source);
}

TEST(ExportPreparation, ScopesCarryTheirElementsBoundsAndNotices) {
    // Of six elements, a, b and c are drawn, u1 and u2 are omitted with a notice, and the deleted
    // one counts as neither. The selection names a live element, a deleted one and an id that
    // matches nothing, so only b is left, and the two unmatched ids raise no notice.
    const PreparedExportSource source = ExportPreparation::prepareSource(
        preparationRequest({undrawable("u1"), preparationElement("a", rect(100, 50, 200, 100)),
                            undrawable("u2"), preparationElement("b", rect(120, 60, 10, 10)),
                            preparationElement("gone", rect(0, 0, 5, 5), ElementKind::rectangle(), true),
                            preparationElement("c", rect(130, 70, 10, 10))},
                           {"b", "gone", "nobody"}));
    EXPECT_EQ(source.entireDrawing.scene->elements.size(), 3u);
    EXPECT_EQ(source.entireDrawing.notices, std::vector{ExportNotice::omittedElements(2)});
    ASSERT_EQ(source.selection.scene->elements.size(), 1u);
    EXPECT_EQ(source.selection.scene->elements[0].id.rawValue(), "b");
    EXPECT_TRUE(source.selection.notices.empty());
    EXPECT_TRUE(source.selection.hasBoundedRecord);

    const auto whole = prepared(source, 16);
    ASSERT_TRUE(whole.has_value());
    // The content bounds are those of the drawn elements before padding; the export bounds are the
    // same rectangle grown by 16.
    EXPECT_EQ(whole->exportBounds, *whole->contentBounds.expanded(*Scalar::make(16)));
    EXPECT_EQ(whole->notices, std::vector{ExportNotice::omittedElements(2)});
    EXPECT_EQ(prepared(source, 0, ExportContentScope::selection)->scene->elements.size(), 1u);

    // A selection holding an undrawable element keeps its omission and says so.
    const PreparedExportSource withUndrawable = ExportPreparation::prepareSource(preparationRequest(
        {undrawable("u1"), preparationElement("a", rect(100, 50, 200, 100)), undrawable("u2")}, {"u1", "a"}));
    // u2 isn't selected, so its omission belongs to the entire drawing and must not be counted
    // here.
    ASSERT_EQ(withUndrawable.selection.scene->elements.size(), 1u);
    ASSERT_EQ(withUndrawable.selection.scene->omissions.size(), 1u);
    EXPECT_EQ(withUndrawable.selection.scene->omissions[0].elementID.rawValue(), "u1");
    EXPECT_EQ(withUndrawable.selection.notices, std::vector{ExportNotice::omittedElements(1)});
    const auto selection = prepared(withUndrawable, 0, ExportContentScope::selection);
    ASSERT_TRUE(selection.has_value());
    EXPECT_EQ(selection->scene->omissions.size(), 1u);
    EXPECT_EQ(selection->notices, std::vector{ExportNotice::omittedElements(1)});
}

// The sheet prepares a document on every keystroke: the scene is built once and then only shared.
TEST(ExportPreparation, DocumentsShareTheSourcesScenesAndCompareThemByValue) {
    const ExportPreparationRequest request =
        preparationRequest({undrawable("u1"), preparationElement("a", rect(0, 0, 20, 10)),
                            preparationElement("b", rect(5, 5, 5, 5))},
                           {"b"});
    const PreparedExportSource source = ExportPreparation::prepareSource(request);
    // These are shared pointers, so equality here means the very same scene object, not one with
    // equal content.
    EXPECT_EQ(source.entireDrawing.scene, source.scene);
    for (const ExportContentScope scope :
         {ExportContentScope::entireDrawing, ExportContentScope::selection}) {
        SCOPED_TRACE(scope == ExportContentScope::selection ? "selection" : "entire drawing");
        const auto first = prepared(source, 16, scope);
        // A different padding stands for the next keystroke: the bounds change, but the scene
        // pointer must not.
        const auto second = prepared(source, 17, scope);
        ASSERT_TRUE(first.has_value());
        ASSERT_TRUE(second.has_value());
        EXPECT_EQ(first->scene, source.scope(scope).scene);
        EXPECT_EQ(second->scene, first->scene);
    }

    // Separately prepared records hold scenes of their own, equal as values; a different scene is unequal.
    const PreparedExportSource again = ExportPreparation::prepareSource(request);
    // The pointers differ while the sources compare equal, which holds only if the source's own
    // comparison looks through the pointers at the scenes.
    EXPECT_NE(again.scene, source.scene);
    EXPECT_EQ(again, source);
    const auto original = prepared(source, 16);
    ASSERT_TRUE(original.has_value());
    EXPECT_EQ(prepared(again, 16), original);
    PreparedExportDocument changed = *original;
    // The copied document still shares its scene with the original, and that scene is const.
    // Changing it takes a copy of the scene and a new pointer, which leaves the original intact
    // for the comparison.
    RenderScene fewer = *changed.scene;
    fewer.elements.pop_back();
    changed.scene = std::make_shared<const RenderScene>(std::move(fewer));
    EXPECT_NE(changed, *original);
    // A default document holds an empty scene rather than a null pointer, so its scene can be read
    // without a check.
    EXPECT_EQ(PreparedExportDocument{}.scene->elements.size(), 0u);
}

TEST(ExportPreparation, RefusesInOrderPaddingThenContentThenBounds) {
    const PreparedExportSource empty = ExportPreparation::prepareSource(preparationRequest({}));
    // The selected id matches no element, so this one source has content for the entire drawing
    // and none for the selection.
    const PreparedExportSource some = ExportPreparation::prepareSource(
        preparationRequest({preparationElement("a", rect(0, 0, 10, 10))}, {"gone"}));
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* label;
        // A reference, so the sources above must outlive the table.
        const PreparedExportSource& source;
        double padding;
        ExportContentScope scope;
        std::optional<Kind> failure;
    };
    // The second case breaks two rules at once, and the padding error wins. The last one has a
    // finite padding, which passes as an option and fails only when the bounds are computed. Minus
    // zero is accepted as zero.
    const Case cases[] = {
        {"empty drawing", empty, 16, ExportContentScope::entireDrawing, Kind::noExportableContent},
        {"empty drawing, negative padding first", empty, -1, ExportContentScope::entireDrawing,
         Kind::invalidOptions},
        {"empty selection", some, 16, ExportContentScope::selection, Kind::noExportableContent},
        {"the whole drawing", some, 16, ExportContentScope::entireDrawing, std::nullopt},
        {"minus zero", some, -0.0, ExportContentScope::entireDrawing, std::nullopt},
        {"infinite padding", some, inf, ExportContentScope::entireDrawing, Kind::invalidOptions},
        {"not-a-number padding", some, std::nan(""), ExportContentScope::entireDrawing, Kind::invalidOptions},
        {"a padding past any double", some, std::numeric_limits<double>::max(),
         ExportContentScope::entireDrawing, Kind::invalidBounds},
    };
    for (const Case& c : cases) {
        const auto result = prepared(c.source, c.padding, c.scope);
        if (c.failure)
            EXPECT_EQ(result.error().kind, *c.failure) << c.label;
        else
            EXPECT_TRUE(result.has_value()) << c.label;
    }

    // Padding grows the bounds on every side; a flat content needs some.
    PreparedExportSource flat;
    // Filled in by hand, because a flag and a rectangle are enough to reach the bounds check.
    flat.entireDrawing.hasBoundedRecord = true;
    flat.entireDrawing.contentBounds = rect(100, 50, 10, 0);
    // A height of 0 with no padding leaves an export area without height, which is refused.
    EXPECT_EQ(prepared(flat, 0).error().kind, Kind::invalidBounds);
    // One unit on each side: 100 - 1 = 99, 50 - 1 = 49, 10 + 2 = 12 and 0 + 2 = 2.
    EXPECT_EQ(prepared(flat, 1)->exportBounds, rect(99, 49, 12, 2));
    flat.entireDrawing.contentBounds = rect(100, 50, 200, 100);
    EXPECT_EQ(prepared(flat, 16)->exportBounds, rect(84, 34, 232, 132));
    // The flag still says there is content, so missing bounds are reported as invalid bounds and
    // not as an empty drawing.
    flat.entireDrawing.contentBounds.reset();
    EXPECT_EQ(prepared(flat, 16).error().kind, Kind::invalidBounds);
}

// resolvedValues repairs what was remembered by falling back to defaults, while validatedValues
// rejects the whole draft when a declared setting is missing or unusable.
TEST(ExportContracts, RemembersLenientlyAndValidatesStrictly) {
    const ExportFormatDescriptor& png = PNGExportBackend{}.descriptor();
    const ExportSettingID scale{"png.scale"};
    EXPECT_EQ(png.resolvedValues({}).values, (std::map<ExportSettingID, ExportSettingDraftValue>{
                                                 {scale, ExportSettingDraftValue::number(2)}}));
    // Zero, negative, infinite and wrongly typed values are each replaced by the default of 2.
    for (const ExportSettingValue remembered :
         {ExportSettingValue::number(0), ExportSettingValue::number(-1),
          ExportSettingValue::number(std::numeric_limits<double>::infinity()),
          ExportSettingValue::boolean(true)})
        EXPECT_EQ(png.resolvedValues({{scale, remembered}}).numberValue(scale), 2);
    // An id the format doesn't declare is dropped, leaving the scale alone.
    EXPECT_EQ(png.resolvedValues(
                     {{scale, ExportSettingValue::number(3.5)}, {{"other"}, ExportSettingValue::number(1)}})
                  .values.size(),
              1u);
    EXPECT_EQ(png.resolvedValues({{scale, ExportSettingValue::number(3.5)}}).numberValue(scale), 3.5);

    ExportSettingDraft draft;
    // An empty draft fails: strict validation doesn't fill in the default.
    EXPECT_FALSE(png.validatedValues(draft));
    for (const ExportSettingDraftValue value :
         {ExportSettingDraftValue::number(std::nullopt), ExportSettingDraftValue::boolean(true),
          ExportSettingDraftValue::number(0),
          ExportSettingDraftValue::number(std::numeric_limits<double>::infinity())}) {
        draft.setValue(value, scale);
        EXPECT_FALSE(png.validatedValues(draft));
    }
    draft.setValue(ExportSettingDraftValue::number(2), scale);
    // An undeclared setting doesn't spoil the draft; it is just absent from the result.
    draft.setValue(ExportSettingDraftValue::boolean(false), {"unrelated"});
    EXPECT_EQ(png.validatedValues(draft), (ExportSettingValues{{scale, ExportSettingValue::number(2)}}));
    // With no settings declared, an empty draft is valid. The result is an empty set of values,
    // which differs from the nullopt of a refusal.
    EXPECT_EQ(ExportFormatDescriptor{}.validatedValues({}), ExportSettingValues{});

    // The draft applies no format range, so -3 reads back. It does hide a number that isn't
    // finite, and reading a number as a boolean gives nothing.
    draft.setValue(ExportSettingDraftValue::number(-3), scale);
    EXPECT_EQ(draft.numberValue(scale), -3);
    EXPECT_EQ(draft.booleanValue(scale), std::nullopt);
    draft.setValue(ExportSettingDraftValue::number(std::numeric_limits<double>::infinity()), scale);
    EXPECT_EQ(draft.numberValue(scale), std::nullopt);

    ExportReport report;
    EXPECT_FALSE(report.hasNotices());
    report.notices.push_back(ExportNotice::canvasColorFallback());
    EXPECT_TRUE(report.hasNotices());
}

// A backend whose plan fails with an error of its own kind.
struct StubbornBackend {
    struct Plan {};
    const ExportFormatDescriptor& descriptor() const {
        // Static, so the returned reference stays valid after a backend object is gone.
        static const ExportFormatDescriptor descriptor{{"stub"}, "Stub", "stub", "public.data", {}, {}};
        return descriptor;
    }
    // The error type is a plain string instead of ExportFailure, which is what makes the wrapper
    // treat it as foreign.
    std::expected<Plan, std::string> makePlan(const ExportSettingDraft&,
                                              const PreparedExportDocument&) const {
        return std::unexpected(std::string("no plan"));
    }
    std::optional<ExportOutputEstimate> estimate(const Plan&) const { return std::nullopt; }
    // Needs a Plan, which makePlan never supplies, so an empty job is enough to satisfy the
    // interface.
    ExportJob makeJob(const Plan&, const PreparedExportDocument&) const { return {}; }
};

TEST(AnyExportFormatBackend, AnotherErrorIsInvalidOptionsWhenEvaluatedAndKeptWhenMakingTheJob) {
    const AnyExportFormatBackend backend{StubbornBackend{}};
    const PreparedExportDocument anyDocument = document({}, rect(0, 0, 1, 1));
    EXPECT_EQ(backend.descriptor().id.rawValue, "stub");
    // Evaluation can report only an ExportFailure, so the string is replaced by invalidOptions and
    // its text is lost.
    EXPECT_EQ(backend.evaluate({}, anyDocument),
              ExportDraftEvaluation::invalid(ExportFailure::of(Kind::invalidOptions)));
    const auto job = backend.makeJob({}, anyDocument);
    ASSERT_FALSE(job.has_value());
    ASSERT_NE(job.error().other(), nullptr);
    // The any_cast throws unless the stored type is exactly std::string, so this checks the type
    // as well as the text.
    EXPECT_EQ(std::any_cast<std::string>(*job.error().other()), "no plan");
}

} // namespace
