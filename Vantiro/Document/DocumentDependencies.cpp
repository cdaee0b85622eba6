#include "Vantiro/Document/DocumentDependencies.hpp"

#include "DrawPersistence/Document/ExcalidrawCodec.hpp"
#include "Platform/Random/SecureRandom.hpp"
#include "Platform/Random/SecureRandomBlock.hpp"
#include "Platform/Random/SystemClock.hpp"
#include "Vantiro/Document/DocumentType.hpp"

namespace vantiro {

std::string_view DocumentDependencies::sceneSource() {
    return DocumentType::sceneSource;
}

DocumentDependencies DocumentDependencies::live(Executor* executor) {
    auto codec =
        std::make_shared<ExcalidrawCodec>(std::string(sceneSource()), ExcalidrawRestoreLimits::defaults());
    codec->executor = executor;
    // Identifiers and seeds are drawn a block of system randomness at a time: a load of a document without
    // them asks for tens of thousands, and one system call each would cost more than the rest of the load.
    // The block belongs to this document's providers and goes with them.
    auto block = std::make_shared<SecureRandomBlock>();
    return DocumentDependencies{
        ElementProviders{
            ElementIDProvider([block] { return *ElementID::fromRawValue(block->uuidText()); }),
            ClockProvider(&currentTimeMilliseconds),
            RandomProvider([block] { return block->uniform31(); }),
        },
        std::move(codec),
        executor,
    };
}

ElementID DocumentDependencies::makeElementID() {
    // A UUID's text is never empty.
    return *ElementID::fromRawValue(SecureRandom::uuidText());
}

std::int64_t DocumentDependencies::currentTimeMilliseconds() {
    return SystemClock::millisecondsSince1970();
}

std::int64_t DocumentDependencies::randomSeed() {
    return SecureRandom::uniform31();
}

} // namespace vantiro
