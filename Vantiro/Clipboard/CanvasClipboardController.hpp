// A document window's copy, cut and paste. Copy writes the selection as Excalidraw clipboard JSON under the
// system's own type and as plain text; paste reads what the pasteboard offers, decodes it on a background
// thread and inserts it on the main thread, further along the paste cascade when the same content is
// pasted again. The pastes of one window decode and land one after another, in the order asked. Every
// failure becomes one category: the error sound and a log line, never a message.
#pragma once

#include "DrawEditor/Clipboard/CanvasClipboardActions.hpp"
#include "DrawEditor/Clipboard/ClipboardEditingActions.hpp"
#include "DrawEditor/Paste/PasteCascade.hpp"
#include "DrawModel/Values/ElementProviders.hpp"
#include "DrawPersistence/Clipboard/ClipboardImportRegistry.hpp"
#include "DrawPersistence/Clipboard/ExcalidrawClipboardCodec.hpp"
#include "Vantiro/Clipboard/CanvasPasteboard.hpp"
#include "Vantiro/Clipboard/ClipboardOutcomeCategory.hpp"

#include <cstdint>
#include <deque>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantiro {

// A refusal as the user reads it: what failed and the limit it met.
struct ClipboardRefusal {
    std::string message;
    std::string detail;

    bool operator==(const ClipboardRefusal&) const = default;
};

class CanvasClipboardController final : public CanvasClipboardActions {
public:
    struct PasteRequest {
        // In the registry's order of preference.
        std::vector<ClipboardRepresentation> representations;
        PasteSourceIdentity identity;
        PasteInvocationContext context;
    };

    // Why no paste request could be made, with the byte count its log line carries.
    struct PasteRefusal {
        ClipboardOutcomeCategory category;
        std::int64_t bytes = 0;

        bool operator==(const PasteRefusal&) const = default;
    };

    // Runs work off the main thread, in the order given.
    using BackgroundStart = std::function<void(std::function<void()>)>;
    // With the category of a failed paste, none for one that went through (landed or not).
    using PasteFinished = std::function<void(std::optional<ClipboardOutcomeCategory>)>;

    // The import gives pasted elements identities from `providers`; imports run through `background`
    // (a poster of a serial queue of the application's executor, SerialQueue::poster).
    CanvasClipboardController(ClipboardEditingActions editing, CanvasPasteboard& pasteboard,
                              ExcalidrawRestoreLimits limits, ElementProviders providers,
                              BackgroundStart background);
    ~CanvasClipboardController() override;
    CanvasClipboardController(const CanvasClipboardController&) = delete;
    CanvasClipboardController& operator=(const CanvasClipboardController&) = delete;

    bool canCopy() const override;
    bool canCut() const override;
    bool canPaste() const override;
    void copy() override;
    void cut() override;
    void paste() override;

    // The body of copy and the first step of cut: the written capture, none after a reported failure.
    std::optional<ClipboardSelectionCapture> writeSelection();
    // Reads the pasteboard's types once and the bytes of each readable type, refusing a representation
    // larger than the document byte limit before it is copied or fingerprinted.
    std::expected<PasteRequest, PasteRefusal> makePasteRequest() const;
    // SHA-256 of the identifier's UTF-8 bytes immediately followed by the data.
    static std::vector<std::uint8_t> fingerprint(std::string_view identifier, std::string_view data);
    // The error sound, then one error-level line with the category and the byte count.
    void reportFailure(ClipboardOutcomeCategory category, std::int64_t bytes);

    void setOnPasteFinished(PasteFinished observer) { onPasteFinished_ = std::move(observer); }
    void setPlayErrorSound(std::function<void()> sound) { playErrorSound_ = std::move(sound); }
    // Shows the user a refusal the error sound alone would not explain (the window's alert); none: only
    // the sound and the log line.
    void setPresentRefusal(std::function<void(const ClipboardRefusal&)> present) {
        presentRefusal_ = std::move(present);
    }
    // What a paste of text beyond the coordinates a document holds tells the user.
    static ClipboardRefusal outsideStorableRangeRefusal();

    const ExcalidrawRestoreLimits& limits() const { return limits_; }
    const ClipboardImportRegistry& registry() const { return *registry_; }
    const PasteCascadeTracker& cascade() const { return cascade_; }
    // Pastes started whose result has not been applied yet.
    std::size_t unfinishedPasteCount() const { return waiting_.size() + (importing_ ? 1 : 0); }

private:
    using ImportOutcome = std::expected<ClipboardImportResult, ClipboardImportError>;
    // What a paste is planned against off the main thread: the committed scene and the cascade as the
    // earlier pastes left them.
    struct PastePlanning {
        PasteTarget target;
        PasteCascadeTracker cascade;
    };

    // The request without its fingerprint, which a paste computes off the main thread before the import.
    std::expected<PasteRequest, PasteRefusal> readPasteRequest() const;
    void startNextImport();
    // Off the main thread, after the import: a decoded fragment's placement and plan; none for text or a
    // failed import or proposal, which the landing handles as before.
    static std::shared_ptr<PreparedPaste> preparedPaste(const PasteRequest& landing,
                                                        const std::shared_ptr<const ImportOutcome>& imported,
                                                        const PastePlanning& planning);
    // `landing`: the request's fingerprinted identity and context, without the representations;
    // `prepared`: the plan made off the main thread, if any.
    void applyImport(const PasteRequest& landing, const ImportOutcome& imported, PreparedPaste* prepared);
    void failPaste(ClipboardOutcomeCategory category, std::int64_t bytes = 0);
    void finishPaste(std::optional<ClipboardOutcomeCategory> category);

    ClipboardEditingActions editing_;
    CanvasPasteboard& pasteboard_;
    ExcalidrawRestoreLimits limits_;
    std::shared_ptr<const ClipboardImportRegistry> registry_;
    ExcalidrawClipboardCodec codec_;
    ElementProviders providers_;
    PasteCascadeTracker cascade_;
    std::deque<std::shared_ptr<const PasteRequest>> waiting_;
    bool importing_ = false;
    PasteFinished onPasteFinished_;
    std::function<void()> playErrorSound_;
    std::function<void(const ClipboardRefusal&)> presentRefusal_;
    // A background result finds the controller through this on the main thread; gone with the window.
    std::shared_ptr<CanvasClipboardController*> self_;
    // Last: destroyed first, so that an import still queued finishes while everything it reaches exists.
    BackgroundStart background_;
};

} // namespace vantiro
