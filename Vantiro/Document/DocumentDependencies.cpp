#include "Vantiro/Document/DocumentDependencies.hpp"

#include "DrawPersistence/Document/ExcalidrawCodec.hpp"
#include "Platform/Random/SecureRandom.hpp"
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
