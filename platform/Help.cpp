#include "platform/Help.h"
#include "platform/Application.h"
#include "platform/MessageBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace {

std::function<bool(const QUrl &)> g_opener;

void reportNoViewer(const QFileInfo &file)
{
    MsgBox(QStringLiteral("The help file \"%1\" could not be opened: no program to show it was found.")
               .arg(QDir::toNativeSeparators(file.absoluteFilePath())),
           Msg::OKOnly | Msg::Exclamation);
}

// xdg-open picks the desktop's viewer and tells by its exit status whether one took the
// file; the desktop services report it started as success even when it then finds none.
// A viewer it starts may keep it running for as long as the help is read, so it is watched,
// not waited for. No shell sees the path.
void openWithDesktopViewer(const QFileInfo &file)
{
    auto *opener = new QProcess(QCoreApplication::instance());
    opener->setProgram(QStringLiteral("xdg-open"));
    opener->setArguments({file.absoluteFilePath()});
    opener->setProcessChannelMode(QProcess::ForwardedChannels);
    QObject::connect(opener, &QProcess::errorOccurred, opener, [opener, file](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        reportNoViewer(file);
        opener->deleteLater();
    });
    QObject::connect(opener, &QProcess::finished, opener, [opener, file](int exitCode, QProcess::ExitStatus status) {
        if (status == QProcess::NormalExit && exitCode != 0)
            reportNoViewer(file);
        opener->deleteLater();
    });
    opener->start();
}

} // namespace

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
    if (!g_opener) {
        openWithDesktopViewer(file);
        return true;
    }
    const bool opened = g_opener(QUrl::fromLocalFile(file.absoluteFilePath()));
    if (!opened)
        reportNoViewer(file);
    return opened;
}

void SetOpenerForTests(std::function<bool(const QUrl &)> opener) { g_opener = std::move(opener); }

} // namespace Help
