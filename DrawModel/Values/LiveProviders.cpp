/*
 * Wraps the system's clock and random source in provider closures. The closures of ids and random
 * share ownership of their block, which therefore lives as long as any copy of the provider.
 */
#include "DrawModel/Values/LiveProviders.hpp"

#include "Platform/Expected.hpp"
#include "Platform/Random/SecureRandomBlock.hpp"
#include "Platform/Random/SystemClock.hpp"

#include <memory>

namespace vantiro {

namespace LiveProviders {

ElementIDProvider ids() {
    // UUID text is never empty, so the identifier always exists.
    auto source = std::make_shared<SecureRandomBlock>();
    return ElementIDProvider([source] { return VANTIRO_MUST(ElementID::fromRawValue(source->uuidText())); });
}

ClockProvider clock() {
    // Captures nothing: the time is read anew at every call.
    return ClockProvider([] { return SystemClock::millisecondsSince1970(); });
}

RandomProvider random() {
    auto source = std::make_shared<SecureRandomBlock>();
    return RandomProvider([source] { return source->uniform31(); });
}

ElementProviders all() {
    return ElementProviders{ids(), clock(), random()};
}

} // namespace LiveProviders

} // namespace vantiro
