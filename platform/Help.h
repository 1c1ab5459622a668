#pragma once

#include <QString>
#include <QUrl>
#include <functional>

// The help file of the program, opened with the desktop's viewer.
namespace Help {
// "help70.chm" in the program folder.
QString HelpFilePath();
// Hands the help file to the desktop's viewer; a missing file, or one that no viewer
// opens, is shown in a message box naming it (the viewer's answer comes later, from the
// event loop). False when the file is missing or the opener of tests refused it.
bool ShowHelpFile();
// Tests replace the desktop's opener (an empty function restores it).
void SetOpenerForTests(std::function<bool(const QUrl &)> opener);
}
