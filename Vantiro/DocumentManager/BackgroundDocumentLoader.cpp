#include "Vantiro/DocumentManager/BackgroundDocumentLoader.hpp"

#include "Platform/Concurrency/SerialQueue.hpp"
#include "Vantiro/Document/MainThread.hpp"

#include <QPointer>

#include <utility>

namespace vantiro {

class BackgroundDocumentLoader::Handle final : public Load {
public:
    Handle(BackgroundDocumentLoader& loader, std::uint64_t ticket) : loader_(&loader), ticket_(ticket) {}
    ~Handle() override {
        if (loader_)
            loader_->cancel(ticket_);
    }

private:
    QPointer<BackgroundDocumentLoader> loader_;
    std::uint64_t ticket_;
};

BackgroundDocumentLoader::BackgroundDocumentLoader(Executor& executor, DocumentFileLoad load)
    : executor_(executor), load_(std::move(load)) {}

BackgroundDocumentLoader::~BackgroundDocumentLoader() {
    for (auto& [ticket, running] : running_)
        running.cancelled->store(true);
    // Each queue's thread finishes its load (cancelled at the codec's next poll) before it is joined; the
    // outcomes it posted to this object are dropped with it.
    running_.clear();
}

std::unique_ptr<DocumentLoader::Load>
BackgroundDocumentLoader::start(const std::string& path, const DocumentDependencies& dependencies,
                                Finished finished) {
    MainThread::require("BackgroundDocumentLoader::start");
    const std::uint64_t ticket = nextTicket_++;
    Running& running = running_[ticket];
    running.cancelled = std::make_shared<std::atomic<bool>>(false);
    running.queue = executor_.serialQueue();
    running.finished = std::move(finished);
    // The task holds no queue: the last hold on a queue must never be let go on the queue's own thread.
    running.queue->post([this, ticket, path, dependencies, load = load_, cancelled = running.cancelled] {
        const RestoreCancellation cancellation([cancelled] { return cancelled->load(); });
        auto outcome = std::make_shared<Outcome>(load(path, dependencies, cancellation));
        // This object waits for the queue's thread before it goes, so it is still here.
        QMetaObject::invokeMethod(
            this, [this, ticket, outcome] { land(ticket, std::move(*outcome)); }, Qt::QueuedConnection);
    });
    return std::make_unique<Handle>(*this, ticket);
}

void BackgroundDocumentLoader::cancel(std::uint64_t ticket) {
    const auto found = running_.find(ticket);
    if (found == running_.end())
        return;
    found->second.cancelled->store(true);
    found->second.finished = nullptr;
}

void BackgroundDocumentLoader::land(std::uint64_t ticket, Outcome outcome) {
    MainThread::require("BackgroundDocumentLoader::land");
    const auto found = running_.find(ticket);
    if (found == running_.end())
        return;
    Finished finished = std::move(found->second.finished);
    // The queue's one task has posted this and is ending: joining its thread waits no longer than that.
    running_.erase(found);
    if (finished)
        finished(std::move(outcome));
}

} // namespace vantiro
