// Reads documents off the main thread: each load on a serial queue of its own from the application's
// executor (so that one slow file holds no other up; the reading and decoding inside spread over the
// executor's rounds), its outcome handed back to the main thread by a queued call on this object. A load let
// go of is cancelled: the codec stops at its next poll and the outcome is dropped; its queue is released
// once the load has ended, without the main thread waiting for it. Destroying the loader cancels every
// load and waits for them, so no load outlives the executor it reads with. Main thread only.
#pragma once

// Before the other headers: the meta-object compiler reads the standard headers only after Qt's.
#include <QObject>

#include "Platform/Concurrency/Executor.hpp"
#include "Vantiro/DocumentManager/DocumentLoader.hpp"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>

namespace vantiro {

class BackgroundDocumentLoader final : public QObject, public DocumentLoader {
    Q_OBJECT

public:
    // The executor must outlive the loader.
    explicit BackgroundDocumentLoader(Executor& executor, DocumentFileLoad load = loadDocumentFile);
    ~BackgroundDocumentLoader() override;

    std::unique_ptr<Load> start(const std::string& path, const DocumentDependencies& dependencies,
                                Finished finished) override;

    // Loads started and not yet ended (a cancelled one counts until its reading has stopped).
    std::size_t runningLoads() const { return running_.size(); }

private:
    class Handle;
    struct Running {
        std::shared_ptr<std::atomic<bool>> cancelled;
        std::shared_ptr<SerialQueue> queue;
        // Empty once cancelled.
        Finished finished;
    };

    void cancel(std::uint64_t ticket);
    void land(std::uint64_t ticket, Outcome outcome);

    Executor& executor_;
    DocumentFileLoad load_;
    std::map<std::uint64_t, Running> running_;
    std::uint64_t nextTicket_ = 1;
};

} // namespace vantiro
