#include "Vantiro/Document/DocumentDependencies.hpp"

#include "DrawPersistence/Document/ExcalidrawCodec.hpp"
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
    return DocumentDependencies{
        ElementProviders{ElementIDProvider(&makeElementID), ClockProvider(&currentTimeMilliseconds),
                         RandomProvider(&randomSeed)},
        std::move(codec),
        executor,
    };
}

namespace {

// Identifiers and seeds are drawn a block of system randomness at a time: a load of a document without
// them asks for tens of thousands, and one system call each would cost more than the rest of the load.
SecureRandomBlock& sharedRandomBlock() {
    static SecureRandomBlock block;
    return block;
}

} // namespace

ElementID DocumentDependencies::makeElementID() {
    // A UUID's text is never empty.
    return *ElementID::fromRawValue(sharedRandomBlock().uuidText());
}

std::int64_t DocumentDependencies::currentTimeMilliseconds() {
    return SystemClock::millisecondsSince1970();
}

std::int64_t DocumentDependencies::randomSeed() {
    return sharedRandomBlock().uniform31();
}

} // namespace vantiro
