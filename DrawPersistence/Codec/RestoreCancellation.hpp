// Lets the caller of a long load stop it: the reader polls the hook between steps and gives up with
// `cancelled` once it answers true. Each poll asks the closure afresh.
#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace vantiro {

class RestoreCancellation {
public:
    explicit RestoreCancellation(std::function<bool()> isCancelled)
        : isCancelledClosure_(std::make_shared<const std::function<bool()>>(std::move(isCancelled))) {}

    bool isCancelled() const { return (*isCancelledClosure_)(); }

    // Never cancels.
    static const RestoreCancellation& never() {
        static const RestoreCancellation instance([] { return false; });
        return instance;
    }

private:
    std::shared_ptr<const std::function<bool()>> isCancelledClosure_;
};

} // namespace vantiro
