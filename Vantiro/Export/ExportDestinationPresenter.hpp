// How the export controller asks where to export: a destination chooser shown for a sheet model, parented
// on the document window when there is one, answering exactly once with a file path or with none.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QWidget;

namespace vantiro {

class ExportSheetModel;

class ExportDestinationPresenter {
public:
    virtual ~ExportDestinationPresenter() = default;

    // The chooser opens in the folder.
    virtual void present(std::shared_ptr<ExportSheetModel> model, QWidget* window, const std::string& folder,
                         std::function<void(std::optional<std::string>)> completion) = 0;
};

} // namespace vantiro
