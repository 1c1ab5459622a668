#pragma once

#include <QString>
#include <functional>

// The running application's object: title, version, folder and command line.
namespace App {
QString Title();
void SetTitle(const QString &title);

constexpr int Major = 8;
constexpr int Minor = 0;
constexpr int Revision = 13;

// Folder of the executable, without a trailing "/". Tests may point it elsewhere.
QString Path();
void SetPath(const QString &folder);

// Name of the executable's own file, the probe of the program folder.
QString ExeName();

// The command line without the program name and without Qt's own options, words
// joined by one blank.
QString Command();
void SetCommand(const QString &commandLine);

// Ends the program at once with the exit status: no window's closing steps run.
// Tests install a handler (that throws) in place of the real exit.
[[noreturn]] void End(int exitStatus = 0);
void SetEndHandler(std::function<void(int)> handler);

// Whether the start-up sequence is running: only start-up ends the program for want of a
// printer. The sequence marks itself for as long as a StartUp object lives.
bool StartingUp();
class StartUp
{
public:
    StartUp();
    ~StartUp();
    StartUp(const StartUp &) = delete;
    StartUp &operator=(const StartUp &) = delete;

private:
    bool m_outer;
};
}

// What tests catch when the code under test ends the program.
struct ProgramEnded
{
    int exitStatus;
};
