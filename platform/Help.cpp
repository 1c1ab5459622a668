#include "platform/Help.h"
#include "platform/Application.h"
#include "platform/MessageBox.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

namespace {
std::function<bool(const QUrl &)> g_opener;
}

namespace Help {

QString HelpFilePath() { return App::Path() + QStringLiteral("/help70.chm"); }

bool ShowHelpFile()
{
    const QFileInfo file(HelpFilePath());
    // A desktop opener only writes a missing file to the terminal; the user must see it.
    if (!file.isFile()) {
        MsgBox(QStringLiteral("The help file \"%1\" was not found in the folder \"%2\".")
                   .arg(file.fileName(), QDir::toNativeSeparators(file.absolutePath())),
               Msg::OKOnly | Msg::Exclamation);
        return false;
    }
    // A local file URL: the desktop picks the viewer; no shell sees the path.
    const QUrl url = QUrl::fromLocalFile(file.absoluteFilePath());
    const bool opened = g_opener ? g_opener(url) : QDesktopServices::openUrl(url);
    if (!opened)
        MsgBox(QStringLiteral("The help file \"%1\" could not be opened: no program to show it was found.")
                   .arg(QDir::toNativeSeparators(file.absoluteFilePath())),
               Msg::OKOnly | Msg::Exclamation);
    return opened;
}

void SetOpenerForTests(std::function<bool(const QUrl &)> opener) { g_opener = std::move(opener); }

} // namespace Help
