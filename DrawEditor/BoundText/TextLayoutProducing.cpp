/*
 * Gives callers one common text layout producer over the shared font catalog.
 */
#include "DrawEditor/BoundText/TextLayoutProducing.hpp"

#include "DrawRendering/Fonts/TextFontCatalog.hpp"

namespace vantiro {

std::shared_ptr<const TextLayoutEngineProducer> TextLayoutEngineProducer::shared() {
    // Built on the first call; concurrent first calls wait for the one construction.
    static const std::shared_ptr<const TextLayoutEngineProducer> producer =
        std::make_shared<const TextLayoutEngineProducer>(TextLayoutEngine(TextFontCatalog::shared()));
    return producer;
}

} // namespace vantiro
