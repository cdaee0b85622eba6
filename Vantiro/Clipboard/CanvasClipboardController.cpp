/*
 * Moves canvas content between a window's scene and the pasteboard. Copy and cut share one writing
 * step, and cut removes elements only once that step has succeeded. A paste is read on the main
 * thread, queued, decoded and planned through the background starter, then posted back to the main
 * thread, where the scene is edited and the cascade moved on. One import at most is in flight, and
 * the next takes its view of the scene only after that one was applied. Failures of the different
 * stages are folded into one ClipboardOutcomeCategory before they are reported.
 */
#include "Vantiro/Clipboard/CanvasClipboardController.hpp"

#include "DrawModel/Element/Bounds/StorableRange.hpp"
#include "Platform/Log/Logger.hpp"
#include "Vantiro/Document/MainThread.hpp"

#include <QApplication>
#include <QCryptographicHash>

#include <algorithm>
#include <cstddef>
#include <string>
#include <variant>

namespace vantiro {

namespace {

const Log::Logger& clipboardLogger() {
    static const Log::Logger logger("com.vantiro.mac.app", "clipboard");
    return logger;
}

// The kind is looked at before the reason, so content with no readable type is told apart from
// content that failed to decode. A decoding error that carries no reason counts as malformed.
ClipboardOutcomeCategory importCategory(const ClipboardImportError& error) {
    if (error.kind() == ClipboardImportError::Kind::noSupportedRepresentation)
        return ClipboardOutcomeCategory::noRepresentation;
    if (!error.reason())
        return ClipboardOutcomeCategory::malformedPayload;
    switch (error.reason()->kind()) {
    case ClipboardDecodeFailureReason::Kind::restoreLimitExceeded:
        return ClipboardOutcomeCategory::restoreLimitExceeded;
    case ClipboardDecodeFailureReason::Kind::duplicateSourceIdentity:
        return ClipboardOutcomeCategory::duplicateSourceIdentity;
    case ClipboardDecodeFailureReason::Kind::deletedMember:
        return ClipboardOutcomeCategory::deletedMember;
    case ClipboardDecodeFailureReason::Kind::malformedJSON:
    case ClipboardDecodeFailureReason::Kind::invalidStructure:
    case ClipboardDecodeFailureReason::Kind::emptyFragment:
    case ClipboardDecodeFailureReason::Kind::unrepresentableElement:
        return ClipboardOutcomeCategory::malformedPayload;
    }
    // Reached only by a value outside the cases above. The switch has no default, so a compiler
    // that warns about unhandled enumerators can point here when a kind is added.
    return ClipboardOutcomeCategory::malformedPayload;
}

ClipboardOutcomeCategory transferCategory(const SceneTransferError& error) {
    switch (error.kind) {
    case SceneTransferError::Case::invalidDerivedGeometry:
    case SceneTransferError::Case::invalidTranslation:
    case SceneTransferError::Case::indexAllocationFailed:
    case SceneTransferError::Case::indeterminatePlacement:
        return ClipboardOutcomeCategory::invalidPlacement;
    case SceneTransferError::Case::conflictingAsset:
        return ClipboardOutcomeCategory::conflictingAsset;
    // Kinds not named above, later additions included, count as a refused edit.
    default:
        return ClipboardOutcomeCategory::transactionRefused;
    }
}

ClipboardOutcomeCategory editCategory(ClipboardEditErrorKind kind) {
    switch (kind) {
    case ClipboardEditErrorKind::emptySelection:
        return ClipboardOutcomeCategory::noSelection;
    case ClipboardEditErrorKind::activeGesture:
        return ClipboardOutcomeCategory::transactionRefused;
    case ClipboardEditErrorKind::indeterminatePlacement:
    case ClipboardEditErrorKind::invalidTranslation:
    case ClipboardEditErrorKind::textLayoutFailed:
        return ClipboardOutcomeCategory::invalidPlacement;
    case ClipboardEditErrorKind::textTooLarge:
        // Plain text past the clipboard's string limit is content over a restore limit.
        return ClipboardOutcomeCategory::restoreLimitExceeded;
    case ClipboardEditErrorKind::textOutsideStorableRange:
        return ClipboardOutcomeCategory::textOutsideStorableRange;
    }
    return ClipboardOutcomeCategory::transactionRefused;
}

// Unwraps the error layer by layer. A conflicting file value can sit under PerformError,
// SceneTransactionError and SceneMutationError; it is dug out so that it gets the same category as
// a conflicting asset found by the transfer itself. Whatever matches none of the layers ends as a
// refused transaction.
ClipboardOutcomeCategory applicationCategory(const ClipboardEditError& error) {
    if (const auto* kind = error.getIf<ClipboardEditErrorKind>())
        return editCategory(*kind);
    if (const auto* transfer = error.getIf<SceneTransferError>())
        return transferCategory(*transfer);
    if (const auto* perform = error.getIf<PerformError>())
        if (const auto* transaction = perform->getIf<SceneTransactionError>())
            if (const auto* mutation = transaction->getIf<SceneMutationError>())
                if (std::holds_alternative<SceneMutationError::ConflictingFileValue>(mutation->value))
                    return ClipboardOutcomeCategory::conflictingAsset;
    return ClipboardOutcomeCategory::transactionRefused;
}

// 1000000 as "1,000,000".
std::string groupedUnits(double value) {
    // The cast drops any fraction. Commas go in from the right, so the positions still to be
    // visited on the left do not shift: 1000000 has seven digits and gets a comma at 4, then at 1;
    // 999 starts at 0 and gets none.
    std::string digits = std::to_string(static_cast<std::int64_t>(value));
    for (std::ptrdiff_t at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), ",");
    return digits;
}

} // namespace

// The pasteboard is held by reference and must outlive the controller. One set of limits governs
// the registry, the codec and the byte checks made here. The registry is shared because each
// background import holds on to it by itself, without reaching through the controller.
CanvasClipboardController::CanvasClipboardController(ClipboardEditingActions editing,
                                                     CanvasPasteboard& pasteboard,
                                                     ExcalidrawRestoreLimits limits,
                                                     ElementProviders providers, BackgroundStart background)
    : editing_(std::move(editing)), pasteboard_(pasteboard), limits_(limits),
      registry_(std::make_shared<const ClipboardImportRegistry>(limits)), codec_{limits},
      providers_(std::move(providers)), playErrorSound_([] { QApplication::beep(); }),
      self_(std::make_shared<CanvasClipboardController*>(this)), background_(std::move(background)) {}

// Pastes still in waiting_ were not yet handed to the background; they go with the members,
// without a call to the observer.
CanvasClipboardController::~CanvasClipboardController() {
    // A result still on its way finds nothing; an import still queued runs before the queue goes.
    self_.reset();
}

bool CanvasClipboardController::canCopy() const {
    MainThread::require("CanvasClipboardController::canCopy");
    return editing_.hasSelection();
}

// Unlike copy, which only reads the scene, cut changes it and is therefore unavailable during a
// gesture.
bool CanvasClipboardController::canCut() const {
    MainThread::require("CanvasClipboardController::canCut");
    return editing_.hasSelection() && !editing_.hasActiveGesture();
}

bool CanvasClipboardController::canPaste() const {
    MainThread::require("CanvasClipboardController::canPaste");
    if (editing_.hasActiveGesture())
        return false;
    // The pasteboard answers from what it kept at the clipboard's last change, without asking its owner.
    const std::vector<std::string> available = pasteboard_.availableTypes();
    const std::vector<std::string> readable = registry_->readableIdentifiers();
    // One identifier in both lists is enough. The bytes are not looked at, so a paste offered here
    // can still fail when it reads or decodes them.
    return std::any_of(readable.begin(), readable.end(), [&](const std::string& identifier) {
        return std::find(available.begin(), available.end(), identifier) != available.end();
    });
}

void CanvasClipboardController::copy() {
    MainThread::require("CanvasClipboardController::copy");
    (void)writeSelection();
}

void CanvasClipboardController::cut() {
    MainThread::require("CanvasClipboardController::cut");
    // Checked before anything is written, so a cut refused for a gesture leaves the pasteboard as
    // it was.
    if (editing_.hasActiveGesture()) {
        reportFailure(ClipboardOutcomeCategory::transactionRefused, 0);
        return;
    }
    // Writing comes before removing: if the write fails, the elements stay in the scene, and
    // writeSelection has already reported why.
    const std::optional<ClipboardSelectionCapture> capture = writeSelection();
    if (!capture)
        return;
    // The captured ids say what to remove, so what leaves the scene is what was written. If this
    // step is refused, the pasteboard keeps the new content, as after a copy.
    if (!editing_.cut(capture->ids))
        reportFailure(ClipboardOutcomeCategory::transactionRefused, 0);
}

std::optional<ClipboardSelectionCapture> CanvasClipboardController::writeSelection() {
    std::optional<ClipboardSelectionCapture> capture = editing_.captureSelection();
    if (!capture) {
        reportFailure(ClipboardOutcomeCategory::noSelection, 0);
        return std::nullopt;
    }
    const auto fragment = SceneTransferFragment::make(capture->elements, capture->files);
    std::optional<std::string> bytes;
    if (fragment)
        if (auto encoded = codec_.encode(*fragment))
            bytes = std::move(*encoded);
    // A fragment that could not be built and one that could not be encoded both end here, under
    // the same category.
    if (!bytes) {
        reportFailure(ClipboardOutcomeCategory::outputEncodingFailed, 0);
        return std::nullopt;
    }
    const auto byteCount = static_cast<std::int64_t>(bytes->size());
    // The size is known only after encoding. Exactly the limit still passes, and the same limit
    // bounds each representation a paste reads.
    if (byteCount > limits_.maximumDocumentBytes()) {
        reportFailure(ClipboardOutcomeCategory::outputTooLarge, byteCount);
        return std::nullopt;
    }
    const std::vector<ClipboardRepresentation> representations{
        {std::string(ClipboardRepresentation::sceneFragmentIdentifier), *bytes},
        {std::string(ClipboardRepresentation::plainTextIdentifier), *bytes},
    };
    if (!pasteboard_.write(representations)) {
        reportFailure(ClipboardOutcomeCategory::pasteboardWriteFailed, 0);
        return std::nullopt;
    }
    clipboardLogger().debug("clipboard write bytes={} elements={}", {byteCount, capture->elements.size()});
    return capture;
}

void CanvasClipboardController::paste() {
    MainThread::require("CanvasClipboardController::paste");
    if (editing_.hasActiveGesture()) {
        failPaste(ClipboardOutcomeCategory::transactionRefused);
        return;
    }
    // Read now and not when the paste's turn comes, so a later copy cannot change what a queued
    // paste inserts, and the context is that of the moment of asking. A refused paste does not
    // enter the queue; its observer call can therefore come before those of pastes asked for
    // earlier.
    std::expected<PasteRequest, PasteRefusal> request = readPasteRequest();
    if (!request) {
        failPaste(request.error().category, request.error().bytes);
        return;
    }
    waiting_.push_back(std::make_shared<const PasteRequest>(std::move(*request)));
    // While an import is in flight the request just waits; applyImport starts it in turn.
    if (!importing_)
        startNextImport();
}

// The complete request in one call, with the hash computed on the calling thread; paste itself
// leaves the hashing to the background work.
std::expected<CanvasClipboardController::PasteRequest, CanvasClipboardController::PasteRefusal>
CanvasClipboardController::makePasteRequest() const {
    std::expected<PasteRequest, PasteRefusal> request = readPasteRequest();
    if (request) {
        // There is a first representation, since readPasteRequest refuses an empty list.
        const ClipboardRepresentation& first = request->representations.front();
        request->identity.fingerprint = fingerprint(first.identifier, first.data);
    }
    return request;
}

std::expected<CanvasClipboardController::PasteRequest, CanvasClipboardController::PasteRefusal>
CanvasClipboardController::readPasteRequest() const {
    const std::vector<std::string> available = pasteboard_.availableTypes();
    PasteRequest request;
    // The registry's order drives the loop, not the pasteboard's, so the first representation kept
    // is the most preferred one that yielded data. An identifier the registry lists twice is read
    // once.
    for (const std::string& identifier : registry_->readableIdentifiers()) {
        if (std::find(available.begin(), available.end(), identifier) == available.end())
            continue;
        if (std::any_of(request.representations.begin(), request.representations.end(),
                        [&](const ClipboardRepresentation& taken) { return taken.identifier == identifier; }))
            continue;
        // Three answers are possible. An error means the data is over the limit and refuses the
        // whole paste with its size, even when another type would fit; an empty optional passes
        // over this type; otherwise the bytes are moved into the request.
        auto bytes = pasteboard_.data(identifier, limits_.maximumDocumentBytes());
        if (!bytes)
            return std::unexpected(
                PasteRefusal{ClipboardOutcomeCategory::restoreLimitExceeded, bytes.error().byteCount});
        if (*bytes)
            request.representations.push_back({identifier, std::move(**bytes)});
    }
    // A type can be listed and still yield no data, so the test is on what was read, not on what
    // was offered.
    if (request.representations.empty())
        return std::unexpected(PasteRefusal{ClipboardOutcomeCategory::noRepresentation, 0});
    std::optional<PasteInvocationContext> context = editing_.pasteInvocationContext();
    if (!context)
        return std::unexpected(PasteRefusal{ClipboardOutcomeCategory::noRepresentation, 0});
    // The fingerprint stays empty here. It has to be filled from this same first representation
    // before a cascade is asked for a proposal.
    request.identity =
        PasteSourceIdentity{pasteboard_.changeCount(), request.representations.front().identifier, {}};
    request.context = std::move(*context);
    return request;
}

// Hashing the identifier as well gives equal bytes under two types different digests. The views
// let large data be hashed without a copy; the result is 32 bytes.
std::vector<std::uint8_t> CanvasClipboardController::fingerprint(std::string_view identifier,
                                                                 std::string_view data) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArrayView(identifier.data(), static_cast<qsizetype>(identifier.size())));
    hash.addData(QByteArrayView(data.data(), static_cast<qsizetype>(data.size())));
    const QByteArray digest = hash.result();
    return std::vector<std::uint8_t>(digest.begin(), digest.end());
}

// Needs a waiting request and no import in flight; both callers check this first. Setting
// importing_ keeps further pastes in the queue until applyImport clears it.
void CanvasClipboardController::startNextImport() {
    std::shared_ptr<const PasteRequest> request = std::move(waiting_.front());
    waiting_.pop_front();
    importing_ = true;
    // Pastes land one at a time, so the scene and the cascade are taken as the earlier pastes left them;
    // the landing checks that they still stand.
    auto planning = std::make_shared<const PastePlanning>(PastePlanning{editing_.pasteTarget(), cascade_});
    // The work captures copies and shared pointers but not the controller, which may go while it
    // runs. It is mutable so that it can release the planning scene early.
    background_([request, planning, registry = registry_, providers = providers_,
                 weak = std::weak_ptr<CanvasClipboardController*>(self_)]() mutable {
        // Hashing megabytes of content would hold the main thread up as long as reading it; the bytes
        // are freed here too, with the request, and only the landing place goes back.
        auto landing = std::make_shared<PasteRequest>();
        landing->identity = request->identity;
        landing->context = request->context;
        const ClipboardRepresentation& first = request->representations.front();
        // Must be set before preparedPaste, whose proposal goes by this identity.
        landing->identity.fingerprint = fingerprint(first.identifier, first.data);
        auto imported = std::make_shared<const ImportOutcome>(
            registry->importContents(request->representations, providers));
        auto prepared = preparedPaste(*landing, imported, *planning);
        // The scene taken for planning is let go before the landing edits the store's.
        planning.reset();
        MainThread::post([landing, imported, prepared, weak] {
            if (const std::shared_ptr<CanvasClipboardController*> self = weak.lock())
                (*self)->applyImport(*landing, *imported, prepared.get());
        });
    });
}

std::shared_ptr<PreparedPaste>
CanvasClipboardController::preparedPaste(const PasteRequest& landing,
                                         const std::shared_ptr<const ImportOutcome>& imported,
                                         const PastePlanning& planning) {
    if (!*imported || !(*imported)->asFragment())
        return nullptr;
    // Asks a copy of the cascade and commits nothing. The landing asks the live cascade again and
    // uses this plan only if both give the same center.
    const auto proposal = planning.cascade.propose(landing.identity, landing.context.visibleCenter);
    if (!proposal)
        return nullptr;
    // The fragment stays where the import put it, shared with the outcome.
    std::shared_ptr<const SceneTransferFragment> fragment(imported,
                                                          &(*imported)->asFragment()->decoded.fragment);
    // The fragment pointer shares ownership of the whole import outcome, so the fragment lives as
    // long as the plan needs it.
    return std::make_shared<PreparedPaste>(
        ClipboardEditingActions::preparePaste(std::move(fragment), proposal->center, planning.target));
}

void CanvasClipboardController::applyImport(const PasteRequest& landing, const ImportOutcome& imported,
                                            PreparedPaste* prepared) {
    MainThread::require("CanvasClipboardController::applyImport");
    // Cleared before the observer is told, so unfinishedPasteCount no longer counts this paste. A
    // paste asked for by the observer can then start the next import at once, and importing_ is
    // tested again at the end so that a second one is not started beside it.
    importing_ = false;
    const std::weak_ptr<CanvasClipboardController*> weak = self_;
    if (!imported) {
        failPaste(importCategory(imported.error()));
    } else if (const auto proposal = cascade_.propose(landing.identity, landing.context.visibleCenter);
               !proposal) {
        failPaste(ClipboardOutcomeCategory::invalidPlacement);
    } else {
        // Content lands in one of three ways: text is laid out at the proposed center, a fragment
        // whose plan was made for that very center lands by its plan, and any other fragment goes
        // through pasteElements here on the main thread.
        const ClipboardImportResult::Fragment* fragment = imported->asFragment();
        ClipboardEditingActions::Result landed = false;
        if (!fragment)
            landed = editing_.pasteText(imported->asText()->text, landing.context.defaults, proposal->center);
        else if (prepared && prepared->at == proposal->center)
            landed = editing_.landPaste(std::move(*prepared));
        else
            landed = editing_.pasteElements(fragment->decoded.fragment, proposal->center);
        // Two results are told apart: an error is a failed paste, while a success holding false
        // went through without landing anything. The latter leaves the cascade unmoved, yet the
        // observer hears of no failure.
        if (!landed) {
            failPaste(applicationCategory(landed.error()));
        } else {
            // A count that cannot grow leaves the cascade where it was; the content has landed all the same.
            if (*landed)
                (void)cascade_.commit(*proposal);
            finishPaste(std::nullopt);
        }
    }
    // The observer may have closed the window.
    if (!weak.expired() && !importing_ && !waiting_.empty())
        startNextImport();
}

// Sound and log line come before the observer's call, so the failure is already on record when the
// observer acts on it.
void CanvasClipboardController::failPaste(ClipboardOutcomeCategory category, std::int64_t bytes) {
    reportFailure(category, bytes);
    finishPaste(category);
}

// Every paste that is refused or applied ends here once, with or without a category. Copy and cut
// report failures without coming here.
void CanvasClipboardController::finishPaste(std::optional<ClipboardOutcomeCategory> category) {
    if (onPasteFinished_)
        onPasteFinished_(category);
}

// A byte count of 0 goes with failures that have no size to tell. Text outside the storable range
// is the one category that also brings up an explanation, after the sound and the log line and
// only if a presenter was set.
void CanvasClipboardController::reportFailure(ClipboardOutcomeCategory category, std::int64_t bytes) {
    if (playErrorSound_)
        playErrorSound_();
    clipboardLogger().error("clipboard failure category={} bytes={}",
                            {Log::Word::named(ClipboardOutcomeCategories::rawValue(category)), bytes});
    if (category == ClipboardOutcomeCategory::textOutsideStorableRange && presentRefusal_)
        presentRefusal_(outsideStorableRangeRefusal());
}

// The number is taken from StorableRange, so the message follows the limit: a maximum of 1000000
// reads as "1,000,000-unit".
ClipboardRefusal CanvasClipboardController::outsideStorableRangeRefusal() {
    return ClipboardRefusal{
        "The text could not be pasted.",
        "Even wrapped, it would reach beyond the " + groupedUnits(StorableRange::maximumCoordinateMagnitude) +
            "-unit coordinate limit of a document, which could then not be saved. Paste a shorter text.",
    };
}

} // namespace vantiro
