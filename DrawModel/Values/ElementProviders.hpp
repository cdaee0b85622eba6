// The injected sources of a new element's identity, time stamp and random numbers. The application
// supplies live ones; tests and other callers supply fixed ones, which makes every operation that creates
// or edits elements repeatable. Each provider holds one operation; copies share it (and its state).
#pragma once

#include "DrawModel/Values/ElementID.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace vantiro {

class ElementIDProvider {
public:
    // The operation must always give an identifier.
    explicit ElementIDProvider(std::function<ElementID()> makeID)
        : makeIDClosure_(std::make_shared<const std::function<ElementID()>>(std::move(makeID))) {}
    ElementID makeID() const { return (*makeIDClosure_)(); }

private:
    std::shared_ptr<const std::function<ElementID()>> makeIDClosure_;
};

class ClockProvider {
public:
    explicit ClockProvider(std::function<std::int64_t()> now)
        : nowClosure_(std::make_shared<const std::function<std::int64_t()>>(std::move(now))) {}
    // Milliseconds since 1970-01-01 00:00 UTC.
    std::int64_t now() const { return (*nowClosure_)(); }

private:
    std::shared_ptr<const std::function<std::int64_t()>> nowClosure_;
};

class RandomProvider {
public:
    explicit RandomProvider(std::function<std::int64_t()> nextInt)
        : nextIntClosure_(std::make_shared<const std::function<std::int64_t()>>(std::move(nextInt))) {}
    std::int64_t nextInt() const { return (*nextIntClosure_)(); }

private:
    std::shared_ptr<const std::function<std::int64_t()>> nextIntClosure_;
};

struct ElementProviders {
    ElementIDProvider ids;
    ClockProvider clock;
    RandomProvider random;
};

} // namespace vantiro
