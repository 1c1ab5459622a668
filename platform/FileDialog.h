#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The common Open and Save dialog.
namespace FileDialog {
enum class Mode { Open, Save };

struct Request
{
    Mode mode = Mode::Open;
    QString filter;   // "description|pattern|description|pattern..."
    QString folder;   // initial folder
    QString fileName; // initial file name
    // Suffixes that a name typed into the Save dialog keeps besides those of the filters
    // ("xls": a name the caller refuses itself, with its own message).
    QStringList keptSuffixes;
};

// The filter text as the dialog's name filters: "description (pattern pattern)". Patterns
// separated by ";" in the filter text become blank-separated.
QStringList NameFilters(const QString &filter);

// The one plain suffix of a name filter ("Excel file (*.xls)": "xls"); empty for none or several.
QString FilterSuffix(const QString &nameFilter);

// A name typed into the Save dialog gets the suffix of the name filter the user chose unless it
// already ends in it, so that the file shows under that filter when it is opened again: "v1.2"
// and "Kunden.alt" become "v1.2.csv" and "Kunden.alt.csv". A name that ends in the suffix of
// another of the request's filters, or in one of its kept suffixes, stays as it is (letter case
// aside): the caller decides what that name gets.
QString WithFilterSuffix(const QString &path, const Request &request, const QString &chosenNameFilter);
}

// Shows the dialog modally. Returns the full path chosen, or nothing when the user cancelled
// (the cancelled-dialog case, error 32755 of the old dialog). Save never asks before
// overwriting: the save road asks itself. No check that an opened file exists.
std::optional<QString> ShowFileDialog(const FileDialog::Request &request);

// The windows layer installs the dialog at start-up; without it every dialog is cancelled.
using FileDialogService = std::function<std::optional<QString>(const FileDialog::Request &)>;
void InstallFileDialogService(FileDialogService service);

// Tests install an answerer: every dialog is recorded instead of shown and answered by the
// callback or the next queued answer; without one it is cancelled.
class ScriptedFileDialogs
{
public:
    ScriptedFileDialogs();
    ~ScriptedFileDialogs();
    ScriptedFileDialogs(const ScriptedFileDialogs &) = delete;
    ScriptedFileDialogs &operator=(const ScriptedFileDialogs &) = delete;

    void queue(const QString &chosenPath);
    void queueCancel();
    std::function<std::optional<QString>(const FileDialog::Request &)> answerer;

    QList<FileDialog::Request> requests;

    std::optional<QString> answer(const FileDialog::Request &request);

private:
    QList<std::optional<QString>> m_answers;
};
