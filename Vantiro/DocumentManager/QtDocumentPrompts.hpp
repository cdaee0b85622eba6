// The document manager's questions asked with Qt's dialogs over the active window: a file dialog filtered
// to the document type for Open and Save As, the save-changes question with Save, Don't Save and Cancel,
// and a warning for a failed open or save.
#pragma once

#include "Vantiro/DocumentManager/DocumentPrompts.hpp"

namespace vantiro {

class QtDocumentPrompts final : public DocumentPrompts {
public:
    std::vector<std::string> chooseFilesToOpen() override;
    std::optional<std::string> chooseSaveDestination(const std::string& suggestedName) override;
    SaveChangesChoice askToSaveChanges(const std::string& documentName) override;
    void showProblem(const DocumentProblem& problem) override;
};

} // namespace vantiro
