#include "DrawExport/Files/AtomicExportWriter.hpp"

#include <utility>

namespace vantiro {

namespace {

// The temporary file is made at the first bytes (or at the commit of none), so that an export failing
// before it has any leaves nothing behind and reports its own failure first.
class LiveExportFileStream final : public ExportFileStream {
public:
    explicit LiveExportFileStream(std::string destination) : destination_(std::move(destination)) {}

    bool append(std::string_view bytes) override {
        if (!usable_ || !opened())
            return false;
        return usable_ = kept(file_->append(bytes));
    }

    bool commit() override {
        if (!usable_ || !opened())
            return false;
        usable_ = false;
        return kept(file_->commit());
    }

    int systemError() const override { return systemError_; }

private:
    bool opened() {
        if (!file_) {
            std::expected<Files::AtomicFileStream, Files::WriteError> opened =
                Files::AtomicFileStream::open(destination_);
            if (!opened)
                return usable_ = kept(std::unexpected(opened.error()));
            file_.emplace(std::move(*opened));
        }
        return true;
    }

    // Whether it succeeded; a failure's system error is kept.
    bool kept(const std::expected<void, Files::WriteError>& result) {
        if (!result)
            systemError_ = result.error().systemError;
        return result.has_value();
    }

    std::string destination_;
    std::optional<Files::AtomicFileStream> file_;
    bool usable_ = true;
    int systemError_ = 0;
};

} // namespace

ExportFileSystem ExportFileSystem::live() {
    return ExportFileSystem{[](std::string_view bytes, const std::string& destination) {
                                return Files::writeAtomically(destination, bytes);
                            },
                            [](const std::string& destination) -> std::unique_ptr<ExportFileStream> {
                                return std::make_unique<LiveExportFileStream>(destination);
                            }};
}

} // namespace vantiro
