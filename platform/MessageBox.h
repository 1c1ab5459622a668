#pragma once

#include <QString>
#include <QList>
#include <functional>

// Message boxes and the beep, with the platform's style bits and answer codes.
namespace Msg {
// Plain constants, so that styles combine with | as the callers write them.
constexpr int OKOnly = 0, OKCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5;
constexpr int Critical = 16, Question = 32, Exclamation = 48, Information = 64;
constexpr int DefaultButton1 = 0, DefaultButton2 = 256, DefaultButton3 = 512;
constexpr int OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7;

inline int buttonsOf(int style) { return style & 0x0f; }
inline int iconOf(int style) { return style & 0xf0; }
inline int defaultOf(int style) { return style & 0xf00; }
}

// Shows a message box; returns the answer code. Without a title of its own the box shows
// the application title with its version. A prompt's lines are separated by "\n".
int MsgBox(const QString &prompt, int style = Msg::OKOnly, const QString &title = QString());

void Beep();

// What a box showed, as tests read it back.
struct MsgBoxRecord
{
    QString prompt;
    int style = 0;
    QString title; // as shown: the application title when none was given
};

// The windows layer shows the boxes and sounds the beep; it installs both at start-up.
// Without them a box is answered by its first button and a beep is silent.
struct MessageBoxService
{
    std::function<int(const MsgBoxRecord &)> show;
    std::function<void()> beep;
};
void InstallMessageBoxService(MessageBoxService service);

// Tests install an answerer: every box is recorded instead of shown and answered by the
// callback (or the next scripted answer). Beeps are counted.
class ScriptedMessages
{
public:
    ScriptedMessages();
    ~ScriptedMessages();
    ScriptedMessages(const ScriptedMessages &) = delete;
    ScriptedMessages &operator=(const ScriptedMessages &) = delete;

    // Answers used in order; when they run out, the box's first button answers.
    void queue(std::initializer_list<int> answers);
    void queue(int answer);
    // Overrides the queue: decides per box.
    std::function<int(const MsgBoxRecord &)> answerer;

    QList<MsgBoxRecord> boxes;
    int beeps = 0;

    int answer(const MsgBoxRecord &box);

private:
    QList<int> m_answers;
};
