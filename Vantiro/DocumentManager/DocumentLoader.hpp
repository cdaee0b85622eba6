// How the document manager has a file read while the document's window already shows: a load is started
// with what to do with its outcome, which is delivered on the main thread unless the load was let go of
// first (its window closed), in which case it is never delivered and the reading stops where it can.
#pragma once

#include "Vantiro/Document/DocumentFileLoad.hpp"

#include <expected>
#include <functional>
#include <memory>
#include <string>

namespace vantiro {

class DocumentLoader {
public:
    using Outcome = std::expected<LoadedDocumentFile, DocumentError>;
    using Finished = std::function<void(Outcome outcome)>;

    // One running load; destroying it cancels the load.
    class Load {
    public:
        virtual ~Load() = default;
    };

    virtual ~DocumentLoader() = default;

    // `finished` runs once, on the main thread, possibly before this returns.
    virtual std::unique_ptr<Load> start(const std::string& path, const DocumentDependencies& dependencies,
                                        Finished finished) = 0;
};

// Reads on the caller, at once: the outcome is delivered before start returns.
class ImmediateDocumentLoader final : public DocumentLoader {
public:
    explicit ImmediateDocumentLoader(DocumentFileLoad load = loadDocumentFile) : load_(std::move(load)) {}

    std::unique_ptr<Load> start(const std::string& path, const DocumentDependencies& dependencies,
                                Finished finished) override {
        finished(load_(path, dependencies, RestoreCancellation::never()));
        return std::make_unique<Load>();
    }

private:
    DocumentFileLoad load_;
};

} // namespace vantiro
