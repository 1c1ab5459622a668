/*
 * Registers showDialog as the file dialog service: a modal QFileDialog for Open or Save As that
 * returns the chosen path, or nothing when the dialog is cancelled or the choice is empty.
 */
#include "services/FileDialogWidget.h"
#include "platform/FileDialog.h"
#include "services/MainWindowAccess.h"

#include <QApplication>
#include <QFileDialog>

namespace {

std::optional<QString> showDialog(const FileDialog::Request &request)
{
    const bool open = request.mode == FileDialog::Mode::Open;
    // The main window when one is registered, else the active window, which may be none.
    QWidget *parent = MainWindowWidget() ? MainWindowWidget() : QApplication::activeWindow();
    QFileDialog dialog(parent, open ? QStringLiteral("Open") : QStringLiteral("Save As"), request.folder);
    dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // A name that does not exist yet may be typed in both: the callers test it themselves.
    dialog.setFileMode(QFileDialog::AnyFile);
    // Overwriting is not confirmed here either: as with a missing name, the callers decide.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = FileDialog::NameFilters(request.filter);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return std::nullopt;
    // Only a saved name passes through WithFilterSuffix, with the filter chosen in the dialog.
    return open ? chosen.first() : FileDialog::WithFilterSuffix(chosen.first(), request, dialog.selectedNameFilter());
}

} // namespace

void InstallFileDialogWidget() { InstallFileDialogService(showDialog); }
