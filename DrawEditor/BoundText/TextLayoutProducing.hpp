// The editor's narrow view of text layout: one request in, one layout out. The canvas's text entry, the
// bound-label layout, line endpoint editing and the multi-selection resize take any producer, so tests can
// hand them a small fake whose numbers are known; the application hands them the rendering layer's engine
// through TextLayoutEngineProducer.
#pragma once

#include "DrawRendering/Text/TextLayout.hpp"
#include "DrawRendering/Text/TextLayoutEngine.hpp"
#include "DrawRendering/Text/TextLayoutRequest.hpp"

#include <memory>

namespace vantiro {

class TextLayoutProducing {
public:
    virtual ~TextLayoutProducing() = default;

    // Never fails: a layout that could not be made says so in its status.
    virtual TextLayout layout(const TextLayoutRequest& request) const = 0;
};

// The rendering layer's engine behind the editor's interface.
class TextLayoutEngineProducer final : public TextLayoutProducing {
public:
    explicit TextLayoutEngineProducer(TextLayoutEngine engine) : engine_(std::move(engine)) {}
    // Over the process-wide font catalog.
    static std::shared_ptr<const TextLayoutEngineProducer> shared();

    const TextLayoutEngine& engine() const { return engine_; }
    TextLayout layout(const TextLayoutRequest& request) const override { return engine_.layout(request); }

private:
    TextLayoutEngine engine_;
};

} // namespace vantiro
