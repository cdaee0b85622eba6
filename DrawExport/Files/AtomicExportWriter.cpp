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
        usable_ = file_->append(bytes).has_value();
        return usable_;
    }

    bool commit() override {
        if (!usable_ || !opened())
            return false;
        usable_ = false;
        return file_->commit().has_value();
    }

private:
    bool opened() {
        if (!file_) {
            std::expected<Files::AtomicFileStream, Files::WriteError> opened =
                Files::AtomicFileStream::open(destination_);
            if (!opened)
                return usable_ = false;
            file_.emplace(std::move(*opened));
        }
        return true;
    }

    std::string destination_;
    std::optional<Files::AtomicFileStream> file_;
    bool usable_ = true;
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
