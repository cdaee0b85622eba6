#include "DrawModel/Values/LiveProviders.hpp"

#include "Platform/Random/SecureRandom.hpp"
#include "Platform/Random/SystemClock.hpp"

namespace vantiro {

namespace LiveProviders {

ElementIDProvider ids() {
    // UUID text is never empty, so the identifier always exists.
    return ElementIDProvider([] { return *ElementID::fromRawValue(SecureRandom::uuidText()); });
}

ClockProvider clock() {
    return ClockProvider([] { return SystemClock::millisecondsSince1970(); });
}

RandomProvider random() {
    return RandomProvider([] { return SecureRandom::uniform31(); });
}

ElementProviders all() {
    return ElementProviders{ids(), clock(), random()};
}

} // namespace LiveProviders

} // namespace vantiro
