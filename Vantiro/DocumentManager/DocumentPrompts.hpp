// The questions the document manager asks the user, behind an interface so that the manager's flows run
// headless: which files to open, where to save, whether to save changes before closing, and the report of
// a failed open or save. QtDocumentPrompts asks them with Qt's dialogs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantiro {

enum class SaveChangesChoice : std::uint8_t { save, discard, cancel };

// Why a save asks before replacing the file: another program changed it since the document read or last
// wrote it, or it is read-only.
enum class OverwriteReason : std::uint8_t { changedOnDisk, readOnly };
enum class OverwriteChoice : std::uint8_t { overwrite, cancel };

// A failed open or save as the user reads it: the fixed sentence of what failed, and what it concerns (the
// file's name, and where the system could not read or write the file, its reason).
struct DocumentProblem {
    std::string message;
    std::string detail;

    bool operator==(const DocumentProblem&) const = default;
};

class DocumentPrompts {
public:
    virtual ~DocumentPrompts() = default;

    // None chosen: empty.
    virtual std::vector<std::string> chooseFilesToOpen() = 0;
    // The suggested name is the document's current name; none when cancelled.
    virtual std::optional<std::string> chooseSaveDestination(const std::string& suggestedName) = 0;
    virtual SaveChangesChoice askToSaveChanges(const std::string& documentName) = 0;
    virtual OverwriteChoice askToOverwrite(const std::string& fileName, OverwriteReason reason) = 0;
    virtual void showProblem(const DocumentProblem& problem) = 0;
};

} // namespace vantiro
