/*
 * Sends every message box and beep to one of three answerers: a living ScriptedMessages object,
 * the installed service, or a fallback that answers with the box's first button and stays silent.
 * g_scripted points at the most recently constructed ScriptedMessages, and its destructor clears
 * the pointer only when the pointer is still its own. The service is a function-local static, so
 * it exists whenever it is first installed or used.
 */
#include "platform/MessageBox.h"
#include "platform/Application.h"

namespace {
ScriptedMessages *g_scripted = nullptr;
// Installed before main() runs by some programs: made on first use, whatever the order of
// the static objects.
MessageBoxService &service()
{
    static MessageBoxService installed;
    return installed;
}

// Reads the button set from the style's low four bits and returns its first button, e.g.
// YesNoCancel (3) gives Yes (6); OKOnly and unknown sets give OK.
int firstButtonAnswer(int style)
{
    switch (Msg::buttonsOf(style)) {
    case Msg::OKCancel: return Msg::OK;
    case Msg::AbortRetryIgnore: return Msg::Abort;
    case Msg::YesNoCancel:
    case Msg::YesNo: return Msg::Yes;
    case Msg::RetryCancel: return Msg::Retry;
    default: return Msg::OK;
    }
}

} // namespace

ScriptedMessages::ScriptedMessages() { g_scripted = this; }
ScriptedMessages::~ScriptedMessages()
{
    if (g_scripted == this)
        g_scripted = nullptr;
}

void ScriptedMessages::queue(std::initializer_list<int> answers) { m_answers.append(answers); }
void ScriptedMessages::queue(int answer) { m_answers.append(answer); }

// The box is recorded before it is answered; the callback wins over the queue, and the queue wins
// over the first-button default.
int ScriptedMessages::answer(const MsgBoxRecord &box)
{
    boxes.append(box);
    if (answerer)
        return answerer(box);
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    return firstButtonAnswer(box.style);
}

void InstallMessageBoxService(MessageBoxService windows) { service() = std::move(windows); }

int MsgBox(const QString &prompt, int style, const QString &title)
{
    // The title is resolved before dispatch, so a scripted record holds the title as shown.
    const MsgBoxRecord box {prompt, style, title.isEmpty() ? App::Title() : title};
    if (g_scripted)
        return g_scripted->answer(box);
    if (service().show)
        return service().show(box);
    return firstButtonAnswer(style);
}

void Beep()
{
    if (g_scripted) {
        ++g_scripted->beeps;
        return;
    }
    if (service().beep)
        service().beep();
}
