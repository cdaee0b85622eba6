/*
 * Opens live text edits and carries them through typing, input method composition and undo. The
 * begin functions check the target, choose how it wraps and lay it out before a session exists, so
 * a session starts with a usable candidate. From then on a change is derived from the unmodified
 * baseline, not from the previous candidate, and replaces the candidate only if the layout
 * succeeds. The typing history describes steps between successive sources, so it has to move in
 * step with the candidate, with an open composition held back until it ends.
 */
#include "DrawEditor/Text/TextEditingSession.hpp"

#include "DrawEditor/BoundText/BoundTextEdit.hpp"
#include "DrawEditor/Text/TextAutosizePolicy.hpp"
#include "DrawEditor/Text/TextSoftWrapMap.hpp"
#include "DrawEditor/Text/TextSourceSplice.hpp"
#include "DrawRendering/Text/TextNormalization.hpp"
#include "Platform/Unicode/Unicode.hpp"

namespace vantiro {

namespace {

// Sources are kept in this form, so comparing them, as hasChanges does, compares like with like.
std::string normalized(std::string_view source) {
    return TextNormalization::normalize(source).display;
}

// The begin functions dereference asText() without a check of their own and rely on this one.
bool isEligibleText(const Element& text) {
    return text.kind().asText() != nullptr && !text.common().isDeleted && !text.common().locked;
}

bool isEligibleContainer(const Element& container) {
    if (container.common().isDeleted)
        return false;
    // There is no default case, so a compiler can warn when a new element kind is not placed here.
    switch (container.kind().which()) {
    case ElementKind::Case::linear:
    case ElementKind::Case::rectangle:
    case ElementKind::Case::ellipse:
    case ElementKind::Case::diamond:
    case ElementKind::Case::triangle:
        return !container.common().locked;
    case ElementKind::Case::text:
    case ElementKind::Case::freeDraw:
    case ElementKind::Case::unsupported:
        return false;
    }
    return false;
}

// Drops the derivation's container: a grown container is not part of the candidate, and finishing
// derives it again.
TextEditCandidate candidateOf(TextEditDerivation derivation, std::string source) {
    return TextEditCandidate{std::move(derivation.element), std::move(derivation.layout),
                             std::move(derivation.presentation), std::move(source)};
}

} // namespace

TextEditingSession::TextEditingSession(Setup setup, std::string initialSource, TextEditCandidate candidate,
                                       std::vector<TextEditDiagnostic> diagnostics)
    : targetKind_(setup.targetKind), baseline_(std::move(setup.baseline)), binding_(std::move(setup.binding)),
      mode_(setup.mode), initialSource_(std::move(initialSource)), candidate_(std::move(candidate)),
      diagnostics_(std::move(diagnostics)), providers_(std::move(setup.providers)),
      engine_(std::move(setup.engine)) {}

std::optional<double> TextEditingSession::availableLabelWidth(const Element& container, const Element& text) {
    return BoundTextEdit::usableWidth(container, text);
}

TextEditingSession::Begun
TextEditingSession::beginNewText(const Element& draft, ElementProviders providers,
                                 std::shared_ptr<const TextLayoutProducing> engine) {
    if (!isEligibleText(draft))
        return std::unexpected(TextEditFailure::ineligibleTarget);
    return beginNew(Setup{TextEditTargetKind::newDraft, draft, TextEditBinding::standalone(),
                          TextEditMode::intrinsic(), std::move(providers), std::move(engine)});
}

TextEditingSession::Begun
TextEditingSession::beginExistingText(const Element& text, ElementProviders providers,
                                      std::shared_ptr<const TextLayoutProducing> engine) {
    if (!isEligibleText(text))
        return std::unexpected(TextEditFailure::ineligibleTarget);
    // A text that does not resize itself keeps its frame's width: with a frame 200 wide, lines
    // wrap at 200 however short they are.
    const TextEditMode mode = text.kind().asText()->autoResize()
                                  ? TextEditMode::intrinsic()
                                  : TextEditMode::constrained(text.common().geometry.frame.width().value());
    return beginExisting(Setup{TextEditTargetKind::existing, text, TextEditBinding::standalone(), mode,
                               std::move(providers), std::move(engine)});
}

TextEditingSession::Begun
TextEditingSession::beginNewLabel(const Element& container, const Element& draft, ElementProviders providers,
                                  std::shared_ptr<const TextLayoutProducing> engine) {
    if (!isEligibleText(draft) || !isEligibleContainer(container))
        return std::unexpected(TextEditFailure::ineligibleTarget);
    // A label wraps at the width its container leaves it; with no such width there is nothing to
    // lay out, so the edit does not begin.
    const std::optional<double> width = availableLabelWidth(container, draft);
    if (!width)
        return std::unexpected(TextEditFailure::initialLayoutFailed);
    return beginNew(Setup{TextEditTargetKind::newDraft, draft, TextEditBinding::bound(container),
                          TextEditMode::constrained(*width), std::move(providers), std::move(engine)});
}

TextEditingSession::Begun
TextEditingSession::beginExistingLabel(const Element& container, const Element& label,
                                       ElementProviders providers,
                                       std::shared_ptr<const TextLayoutProducing> engine) {
    if (!isEligibleText(label) || !isEligibleContainer(container))
        return std::unexpected(TextEditFailure::ineligibleTarget);
    const std::optional<double> width = availableLabelWidth(container, label);
    if (!width)
        return std::unexpected(TextEditFailure::initialLayoutFailed);
    return beginExisting(Setup{TextEditTargetKind::existing, label, TextEditBinding::bound(container),
                               TextEditMode::constrained(*width), std::move(providers), std::move(engine)});
}

// The draft may already carry text, which becomes the initial source. Finishing inserts a
// non-empty draft even if nothing was typed.
TextEditingSession::Begun TextEditingSession::beginNew(Setup setup) {
    std::string source = normalized(setup.baseline.kind().asText()->originalText());
    auto derived = derive(setup, source, TextMutationMetadata::transient);
    if (!derived)
        return std::unexpected(TextEditFailure::initialLayoutFailed);
    TextEditCandidate candidate = candidateOf(std::move(*derived), source);
    return std::shared_ptr<TextEditingSession>(
        new TextEditingSession(std::move(setup), std::move(source), std::move(candidate), {}));
}

// Lays the text out twice: as stored, for the view, and from its source in the edit's mode, for
// editing. The rest settles which text is the source and how the stored lines map to it.
TextEditingSession::Begun TextEditingSession::beginExisting(Setup setup) {
    const Element& text = setup.baseline;
    const TextElement& payload = *text.kind().asText();
    const Rect& frame = text.common().geometry.frame;
    // This layout becomes the presentation, so the view keeps the stored lines until the first
    // change.
    TextLayout stored = setup.engine->layout(TextLayoutRequest::storedFrame(
        payload.text(), frame, payload.fontFamily(), payload.fontSize().value(), payload.lineHeight().value(),
        payload.baseline().value(), payload.textAlign(), payload.verticalAlign()));
    if (!stored.isLaidOut())
        return std::unexpected(TextEditFailure::initialLayoutFailed);

    std::string typed = normalized(payload.originalText());
    const std::string shown = normalized(payload.text());
    auto derived = derive(setup, typed, TextMutationMetadata::transient);
    std::vector<TextEditDiagnostic> diagnostics;
    std::string source;
    // The view shows the stored lines; when laying the source out in the edit's mode wraps them
    // differently, a display range of the view must map through the stored lines, not the new wrapping.
    std::optional<TextEditMap> storedTextMap;
    // Say the typed text is "one two three" and the stored text "one two\nthree". If the edit's
    // mode also breaks after "two", the display texts match and the typed text is the source. If
    // it breaks after "one" instead, the texts still differ by wrapping alone, so the typed text
    // is the source again, but with a map through the stored lines. That map is made against the
    // stored layout's display text, since this is what the view shows.
    if (derived && derived->layout.displayText == shown) {
        source = std::move(typed);
    } else if (derived && TextSoftWrapMap::between(typed, shown) &&
               (storedTextMap = TextSoftWrapMap::between(typed, stored.displayText))) {
        // Lines wrapped by another layout (other faces, another width) are still the typed text: edited
        // from it, the text keeps reflowing instead of keeping those breaks for good.
        source = std::move(typed);
    } else {
        // The typed text does not account for the stored one, or does not lay out. The stored text
        // becomes the source, line breaks included, and has to be derived anew because the earlier
        // derivation came from the typed text.
        diagnostics.push_back(TextEditDiagnostic::sourceMismatch);
        source = shown;
        derived = derive(setup, source, TextMutationMetadata::transient);
        if (!derived)
            return std::unexpected(TextEditFailure::initialLayoutFailed);
    }

    // Each branch above leaves a valid derivation. If its lines still differ from the stored ones
    // and no map exists yet, laying the chosen source out in the stored frame supplies one.
    if (!storedTextMap && derived->layout.displayText != stored.displayText) {
        TextLayout storedSource = setup.engine->layout(TextLayoutRequest::storedFrame(
            source, frame, payload.fontFamily(), payload.fontSize().value(), payload.lineHeight().value(),
            payload.baseline().value(), payload.textAlign(), payload.verticalAlign()));
        storedTextMap = std::move(storedSource.editMap);
    }

    // The candidate keeps the stored element itself, not the derived one, until something changes.
    // The reference points into the setup, so the copy has to be made before the setup is moved
    // below.
    TextEditCandidate candidate{text, std::move(derived->layout), std::move(stored), source};
    auto session = std::shared_ptr<TextEditingSession>(new TextEditingSession(
        std::move(setup), std::move(source), std::move(candidate), std::move(diagnostics)));
    // Later changes clear this flag but leave the map, so cancelling a composition can bring the
    // stored view back.
    session->showsStoredText_ = storedTextMap.has_value();
    session->storedTextMap_ = std::move(storedTextMap);
    return session;
}

// Starts from the setup's baseline and container each time, so growth from one keystroke does not
// pile up on the next. Callers replace the failure with their own where it means something else,
// as at the beginning or the finish.
std::expected<TextEditDerivation, TextEditFailure>
TextEditingSession::derive(const Setup& setup, const std::string& source, TextMutationMetadata metadata) {
    if (const std::optional<Element>& container = setup.binding.container()) {
        // The mode is not passed on for a label; the layout gets the container itself to work
        // from.
        auto derived = BoundTextEdit::layout(
            setup.baseline, *container, source, BoundTextResizeAnchor::fixedOrigin,
            metadata == TextMutationMetadata::transient, *setup.engine, setup.providers);
        if (!derived)
            return std::unexpected(TextEditFailure::liveLayoutFailed);
        return std::move(*derived);
    }
    auto derived = TextAutosizePolicy::derive(setup.baseline, source, setup.mode, metadata, *setup.engine,
                                              setup.providers);
    if (!derived)
        return std::unexpected(TextEditFailure::liveLayoutFailed);
    return std::move(*derived);
}

// Builds a setup from the session's members, so live changes take the same path as the beginning.
std::expected<TextEditDerivation, TextEditFailure>
TextEditingSession::derive(const std::string& source, TextMutationMetadata metadata) const {
    return derive(Setup{targetKind_, baseline_, binding_, mode_, providers_, engine_}, source, metadata);
}

// Falls back to the candidate's map after the first successful change, when the view shows the
// candidate's own lines.
const TextEditMap& TextEditingSession::displayEditMap() const {
    if (showsStoredText_ && storedTextMap_)
        return *storedTextMap_;
    return candidate_.editMap();
}

std::expected<TextEditCandidate, TextEditFailure> TextEditingSession::update(const std::string& source) {
    if (phase_ != TextEditPhase::editing)
        return std::unexpected(TextEditFailure::invalidTransition);
    return apply(normalized(source));
}

std::expected<TextEditCandidate, TextEditFailure>
TextEditingSession::replaceSource(TextRange range, const std::string& replacement) {
    if (phase_ != TextEditPhase::editing)
        return std::unexpected(TextEditFailure::invalidTransition);
    // The result is normalised as a whole, not just the replacement, which covers whatever the
    // splice brings together at its edges.
    return apply(normalized(replacingSource(range, replacement)));
}

std::string TextEditingSession::replacingSource(TextRange range, const std::string& replacement) const {
    return TextSourceSplice::replacing(source(), range.location, range.length, replacement);
}

// Layout comes first: if it fails, the candidate and the history stay as they were and a
// diagnostic is kept.
std::expected<TextEditCandidate, TextEditFailure> TextEditingSession::apply(const std::string& normalized) {
    auto derived = derive(normalized, TextMutationMetadata::transient);
    if (!derived) {
        diagnostics_.push_back(TextEditDiagnostic::liveLayoutFailed);
        return std::unexpected(TextEditFailure::liveLayoutFailed);
    }
    // Has to precede the new candidate, because source() reads from it; afterwards both arguments
    // would be the same text.
    if (!composition_)
        history_.record(source(), normalized);
    candidate_ = candidateOf(std::move(*derived), normalized);
    showsStoredText_ = false;
    return candidate_;
}

// A second begin is ignored, so the snapshot stays that of the first.
void TextEditingSession::beginComposition() {
    if (phase_ == TextEditPhase::editing && !composition_)
        composition_ = Composition{source(), candidate_, showsStoredText_};
}

void TextEditingSession::endComposition() {
    settleComposition();
}

// Records a whole composition as one step. Composing "n", "ni" and then "你" after "a" gives a
// single change from "a" to "a你". The seals set it apart from the typing on either side.
void TextEditingSession::settleComposition() {
    if (!composition_)
        return;
    history_.seal();
    history_.record(composition_->source, source());
    history_.seal();
    composition_.reset();
}

// Puts the snapshot back without a new layout. The history needs no correction, since nothing was
// recorded while composing.
const TextEditCandidate& TextEditingSession::cancelComposition() {
    if (composition_) {
        candidate_ = std::move(composition_->candidate);
        showsStoredText_ = composition_->showsStoredText;
        composition_.reset();
    }
    return candidate_;
}

// Refused while composing, because the history does not yet know the composed text and its steps
// would not fit the current source. The history moves on only after the restore succeeds, so a
// failed undo can be tried again.
std::expected<TextEditingSession::SourceRestoration, TextEditFailure> TextEditingSession::undoTyping() {
    if (!canUndoTyping() || composition_)
        return std::unexpected(TextEditFailure::invalidTransition);
    auto restored = restore(*history_.nextUndo());
    if (restored)
        history_.didUndo();
    return restored;
}

std::expected<TextEditingSession::SourceRestoration, TextEditFailure> TextEditingSession::redoTyping() {
    if (!canRedoTyping() || composition_)
        return std::unexpected(TextEditFailure::invalidTransition);
    // Redo goes through the same restore, so the history must hand out a splice whose reversal
    // applies the undone change again.
    auto restored = restore(*history_.nextRedo());
    if (restored)
        history_.didRedo();
    return restored;
}

// Does not go through apply, which would record the undo itself as new typing.
std::expected<TextEditingSession::SourceRestoration, TextEditFailure>
TextEditingSession::restore(const TextSourceHistory::Splice& step) {
    std::string restored = step.reverted(source());
    auto derived = derive(restored, TextMutationMetadata::transient);
    if (!derived) {
        diagnostics_.push_back(TextEditDiagnostic::liveLayoutFailed);
        return std::unexpected(TextEditFailure::liveLayoutFailed);
    }
    // The step's offset counts bytes, while the answered range counts UTF-16 units. With "é two"
    // restored and "two" put back at byte 3, the prefix "é " is 2 units long and the range is
    // location 2, length 3.
    const auto location =
        static_cast<std::int64_t>(Unicode::utf16Length(std::string_view(restored).substr(0, step.offset)));
    // Taking back a plain insertion puts no text back, so the length is 0 and the range is a caret
    // position.
    const auto length = static_cast<std::int64_t>(Unicode::utf16Length(step.removed));
    // The restored string is moved away here, so the location has to be worked out before.
    candidate_ = candidateOf(std::move(*derived), std::move(restored));
    showsStoredText_ = false;
    return SourceRestoration{candidate_, TextRange{location, length}};
}

} // namespace vantiro
