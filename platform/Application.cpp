/*
 * Keeps the application's title, folder, command line, end handler and start-up flag in file-level
 * state. Path and Command ask Qt's application object only while nothing has been set; End runs
 * the installed handler before std::exit.
 */
#include "platform/Application.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>
#include <cstdlib>

namespace {
QString g_title;
QString g_path;
QString g_command;
bool g_commandSet = false;
bool g_startingUp = false;
std::function<void(int)> g_endHandler;
}

namespace App {

QString Title() { return g_title; }
void SetTitle(const QString &title) { g_title = title; }

QString Path()
{
    // An empty path asks Qt again on each call, and returns empty before the application object
    // exists.
    if (g_path.isEmpty() && QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return g_path;
}

void SetPath(const QString &folder) { g_path = folder; }

QString ExeName() { return QStringLiteral("Vandrel"); }

QString Command()
{
    if (g_commandSet || !QCoreApplication::instance())
        return g_command;
    // QApplication has already taken its own options out of the arguments.
    QStringList words = QCoreApplication::arguments();
    if (!words.isEmpty())
        words.removeFirst();
    return words.join(u' ');
}

void SetCommand(const QString &commandLine)
{
    g_command = commandLine;
    g_commandSet = true;
}

void End(int exitStatus)
{
    if (g_endHandler)
        g_endHandler(exitStatus);
    std::exit(exitStatus);
}

void SetEndHandler(std::function<void(int)> handler) { g_endHandler = std::move(handler); }

bool StartingUp() { return g_startingUp; }
// Only the outermost StartUp clears the flag, so nested objects keep StartingUp true until the
// first one ends.
StartUp::StartUp() : m_outer(!g_startingUp) { g_startingUp = true; }
StartUp::~StartUp()
{
    if (m_outer)
        g_startingUp = false;
}

} // namespace App
