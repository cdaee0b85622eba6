// One live, in-place edit of a text element: a standalone text or a container's label. It holds the target
// as it was when the edit began, the normalised source being typed and the candidate, the element as it
// would be stored with that source and the layouts it is shown from. Every change lays the whole source
// out again; nothing reaches the store until the edit is finished, and the finish only answers an intent
// that the overlay carries out as one store transaction. Main thread only; failures are answered as
// values and notable events kept in the diagnostics.
#pragma once

#include "DrawEditor/BoundText/TextEditDerivation.hpp"
#include "DrawEditor/BoundText/TextLayoutProducing.hpp"
#include "DrawEditor/Session/TextEditingSessionBase.hpp"
#include "DrawEditor/Text/TextEditBinding.hpp"
#include "DrawEditor/Text/TextEditCandidate.hpp"
#include "DrawEditor/Text/TextEditFailure.hpp"
#include "DrawEditor/Text/TextEditFinishIntent.hpp"
#include "DrawEditor/Text/TextEditMode.hpp"
#include "DrawEditor/Text/TextMutationMetadata.hpp"
#include "DrawEditor/Text/TextSourceHistory.hpp"
#include "DrawModel/EditorStore/Store/OwningThread.hpp"
#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Scene/ElementList.hpp"
#include "DrawModel/Values/ElementProviders.hpp"
#include "DrawRendering/Text/TextRange.hpp"

#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantiro {

class TextEditingSession final : public TextEditingSessionBase {
public:
    // The session's source and candidate when an input method began composing.
    struct Composition {
        std::string source;
        TextEditCandidate candidate;
        bool showsStoredText = false;
    };

    // What an undo or redo of typing restored: the new candidate and the stretch of the source that it
    // put back (UTF-16 units), where the overlay places the selection.
    struct SourceRestoration {
        TextEditCandidate candidate;
        TextRange restoredRange;
    };

    using Begun = std::expected<std::shared_ptr<TextEditingSession>, TextEditFailure>;

    static Begun beginNewText(const Element& draft, ElementProviders providers,
                              std::shared_ptr<const TextLayoutProducing> engine);
    static Begun beginExistingText(const Element& text, ElementProviders providers,
                                   std::shared_ptr<const TextLayoutProducing> engine);
    static Begun beginNewLabel(const Element& container, const Element& draft, ElementProviders providers,
                               std::shared_ptr<const TextLayoutProducing> engine);
    static Begun beginExistingLabel(const Element& container, const Element& label,
                                    ElementProviders providers,
                                    std::shared_ptr<const TextLayoutProducing> engine);

    // The width the container leaves the text as its label; none when it is no container, the text is not
    // a text, or no positive width is left.
    static std::optional<double> availableLabelWidth(const Element& container, const Element& text);

    TextEditTargetKind targetKind() const { return targetKind_; }
    const Element& baseline() const { return baseline_; }
    const TextEditBinding& binding() const { return binding_; }
    const TextEditMode& mode() const { return mode_; }
    const std::string& initialSource() const { return initialSource_; }
    const std::string& source() const { return candidate_.source; }
    const TextEditCandidate& candidate() const { return candidate_; }
    TextEditPhase phase() const { return phase_; }
    const std::vector<TextEditDiagnostic>& diagnostics() const { return diagnostics_; }
    const ElementProviders& providers() const { return providers_; }
    const TextLayoutProducing& engine() const { return *engine_; }
    const std::optional<Composition>& composition() const { return composition_; }
    bool hasChanges() const { return source() != initialSource_; }
    bool isComposing() const { return composition_.has_value(); }

    // Between what the view shows (the presentation's display text) and the source: a display range the
    // user edited maps to the source through it. Usually the candidate's edit map; right after an existing
    // target began from its stored text, whose layout in the edit's mode may wrap differently from the
    // stored lines the view shows, the map of those stored lines.
    const TextEditMap& displayEditMap() const;

    // The whole new source; normalised and laid out. invalidTransition outside editing, liveLayoutFailed
    // (recorded) when it does not lay out; either way nothing else changes.
    std::expected<TextEditCandidate, TextEditFailure> update(const std::string& source);
    // The source with a range (UTF-16 units, clamped) replaced, as update.
    std::expected<TextEditCandidate, TextEditFailure> replaceSource(TextRange range,
                                                                    const std::string& replacement);
    // The current source with the range replaced; changes nothing.
    std::string replacingSource(TextRange range, const std::string& replacement) const;

    void beginComposition();
    void endComposition();
    const TextEditCandidate& cancelComposition();

    // The session's own typing history (a composition counts once it ends). invalidTransition outside
    // editing or with nothing to take back; liveLayoutFailed when the restored source no longer lays out.
    bool canUndoTyping() const { return phase_ == TextEditPhase::editing && history_.canUndo(); }
    bool canRedoTyping() const { return phase_ == TextEditPhase::editing && history_.canRedo(); }
    std::expected<SourceRestoration, TextEditFailure> undoTyping();
    std::expected<SourceRestoration, TextEditFailure> redoTyping();

    // The intent of the edit, derived with the session's providers; see TextEditFinish.cpp for the rules.
    std::expected<TextEditFinishIntent, TextEditFailure> finish();
    // Whether the intent may still be applied to the committed elements: the container and the target
    // unchanged in version, nonce and time and not deleted; a new target's identifier still free.
    bool isTargetCurrent(const ElementList& elements) const;
    bool isContainerCurrent(const ElementList& elements) const;
    void close() { phase_ = TextEditPhase::idle; }
    void resumeEditing();
    void invalidateTarget();
    void record(TextEditDiagnostic diagnostic) { diagnostics_.push_back(diagnostic); }

    ElementID editedElementID() const override { return baseline_.id(); }

private:
    struct Setup {
        TextEditTargetKind targetKind;
        Element baseline;
        TextEditBinding binding;
        TextEditMode mode;
        ElementProviders providers;
        std::shared_ptr<const TextLayoutProducing> engine;
    };

    TextEditingSession(Setup setup, std::string initialSource, TextEditCandidate candidate,
                       std::vector<TextEditDiagnostic> diagnostics);

    static Begun beginNew(Setup setup);
    static Begun beginExisting(Setup setup);
    static std::expected<TextEditDerivation, TextEditFailure>
    derive(const Setup& setup, const std::string& source, TextMutationMetadata metadata);
    std::expected<TextEditDerivation, TextEditFailure> derive(const std::string& source,
                                                              TextMutationMetadata metadata) const;

    // Lays the normalised source out and makes it the candidate; the typing history records the change
    // unless a composition is open.
    std::expected<TextEditCandidate, TextEditFailure> apply(const std::string& normalized);
    std::expected<SourceRestoration, TextEditFailure> restore(const TextSourceHistory::Splice& step);
    void settleComposition();
    std::expected<TextEditFinishIntent, TextEditFailure> finishStandalone();
    std::expected<TextEditFinishIntent, TextEditFailure> finishLabel(const Element& container);
    std::unexpected<TextEditFailure> invalidCandidate();

    TextEditTargetKind targetKind_;
    Element baseline_;
    TextEditBinding binding_;
    TextEditMode mode_;
    std::string initialSource_;
    TextEditCandidate candidate_;
    TextEditPhase phase_ = TextEditPhase::editing;
    std::vector<TextEditDiagnostic> diagnostics_;
    ElementProviders providers_;
    std::shared_ptr<const TextLayoutProducing> engine_;
    std::optional<Composition> composition_;
    TextSourceHistory history_;
    // While the view still shows the stored lines of a target begun from its stored text: their map to
    // the source.
    std::optional<TextEditMap> storedTextMap_;
    bool showsStoredText_ = false;
    OwningThread thread_;
};

} // namespace vantiro
