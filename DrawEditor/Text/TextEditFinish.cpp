// The end of a text edit: what it asks of the store, the check that its target is still as it began, and
// the closing phases.
#include "DrawEditor/BoundText/BoundTextEdit.hpp"
#include "DrawEditor/Text/TextEditingSession.hpp"

namespace vantiro {

namespace {

// Deleted elements are found too, so the callers decide what a deletion means. The pointer points
// into the list and lasts no longer than the list stays unmodified.
const Element* firstWithID(const ElementList& elements, const ElementID& id) {
    for (const Element& element : elements)
        if (element.id() == id)
            return &element;
    return nullptr;
}

// Compares the version stamps, not the content; a missing or deleted element counts as changed.
bool isUnchanged(const Element* current, const Element& was) {
    if (current == nullptr || current->common().isDeleted)
        return false;
    const ElementCommon& now = current->common();
    const ElementCommon& then = was.common();
    return now.version == then.version && now.versionNonce == then.versionNonce &&
           now.updated == then.updated;
}

} // namespace

// A repeated finish answers no operation, so the same edit is not handed to the store twice. On
// failure the phase stays editing and finish can be called again.
std::expected<TextEditFinishIntent, TextEditFailure> TextEditingSession::finish() {
    if (phase_ == TextEditPhase::finishing)
        return TextEditFinishIntent::noOperation();
    if (phase_ == TextEditPhase::idle)
        return std::unexpected(TextEditFailure::invalidTransition);
    // An open composition is closed first, so its text enters the typing history even if the
    // finish then fails or editing resumes.
    settleComposition();
    auto intent = binding_.container() ? finishLabel(*binding_.container()) : finishStandalone();
    if (intent)
        phase_ = TextEditPhase::finishing;
    return intent;
}

std::unexpected<TextEditFailure> TextEditingSession::invalidCandidate() {
    diagnostics_.push_back(TextEditDiagnostic::invalidCandidate);
    return std::unexpected(TextEditFailure::invalidCandidate);
}

// An existing text whose source did not change is left alone before any layout, so opening and
// closing it stores nothing, even if it would now wrap differently.
std::expected<TextEditFinishIntent, TextEditFailure> TextEditingSession::finishStandalone() {
    const bool existing = targetKind_ == TextEditTargetKind::existing;
    if (existing && !hasChanges())
        return TextEditFinishIntent::noOperation();
    // An emptied new draft has nothing in the store to delete, hence no tombstone.
    if (source().empty())
        return existing ? TextEditFinishIntent(TextEditFinishIntent::Tombstone{baseline_.id()})
                        : TextEditFinishIntent::noOperation();
    // The live candidate was made with transient metadata, so the element to be stored is derived
    // afresh as durable.
    auto derived = derive(source(), TextMutationMetadata::durable);
    if (!derived)
        return invalidCandidate();
    if (!existing)
        return TextEditFinishIntent(TextEditFinishIntent::Insert{std::move(derived->element)});
    if (derived->element == baseline_)
        return TextEditFinishIntent::noOperation();
    return TextEditFinishIntent(TextEditFinishIntent::Replace{std::move(derived->element)});
}

std::expected<TextEditFinishIntent, TextEditFailure>
TextEditingSession::finishLabel(const Element& container) {
    const bool existing = targetKind_ == TextEditTargetKind::existing;
    if (existing && !hasChanges())
        return TextEditFinishIntent::noOperation();
    if (source().empty()) {
        if (!existing)
            return TextEditFinishIntent::noOperation();
        // The container's entry for the label has to go together with the label, so both travel in
        // one intent.
        auto unlinked = BoundTextEdit::containerUnlinkingLabel(container, baseline_.id(), providers_);
        if (!unlinked)
            return invalidCandidate();
        return TextEditFinishIntent(TextEditFinishIntent::RemoveLabel{baseline_.id(), std::move(*unlinked)});
    }
    auto derived = derive(source(), TextMutationMetadata::durable);
    if (!derived)
        return invalidCandidate();
    if (existing) {
        // An equal label is not enough: a container that had to grow still needs storing.
        if (derived->element == baseline_ && !derived->container)
            return TextEditFinishIntent::noOperation();
        return TextEditFinishIntent(
            TextEditFinishIntent::ReplaceLabel{std::move(derived->element), std::move(derived->container)});
    }
    // Linking starts from the grown container when there is one; starting from the original would
    // lose the growth. The label's identifier is read here, before the label is moved into the
    // intent.
    const Element& holder = derived->container ? *derived->container : container;
    auto linked = BoundTextEdit::containerLinkingLabel(holder, derived->element.id(), providers_);
    if (!linked)
        return invalidCandidate();
    return TextEditFinishIntent(
        TextEditFinishIntent::InsertLabel{std::move(derived->element), std::move(*linked)});
}

bool TextEditingSession::isContainerCurrent(const ElementList& elements) const {
    thread_.check();
    const std::optional<Element>& container = binding_.container();
    return !container || isUnchanged(firstWithID(elements, container->id()), *container);
}

// For a new draft, even a deleted element holding its identifier makes the target stale.
bool TextEditingSession::isTargetCurrent(const ElementList& elements) const {
    thread_.check();
    if (!isContainerCurrent(elements))
        return false;
    const Element* current = firstWithID(elements, baseline_.id());
    if (targetKind_ == TextEditTargetKind::newDraft)
        return current == nullptr;
    return isUnchanged(current, baseline_);
}

// Has no effect once idle, so a closed or invalidated session is not reopened.
void TextEditingSession::resumeEditing() {
    if (phase_ == TextEditPhase::finishing)
        phase_ = TextEditPhase::editing;
}

void TextEditingSession::invalidateTarget() {
    diagnostics_.push_back(TextEditDiagnostic::targetChanged);
    phase_ = TextEditPhase::idle;
}

} // namespace vantiro
