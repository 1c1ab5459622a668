#include "platform/MessageBox.h"
#include "platform/Application.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {
ScriptedMessages *g_scripted = nullptr;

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

struct ButtonSpec { QMessageBox::StandardButton button; int answer; };

QList<ButtonSpec> buttonsFor(int style)
{
    switch (Msg::buttonsOf(style)) {
    case Msg::OKCancel: return {{QMessageBox::Ok, Msg::OK}, {QMessageBox::Cancel, Msg::Cancel}};
    case Msg::AbortRetryIgnore:
        return {{QMessageBox::Abort, Msg::Abort}, {QMessageBox::Retry, Msg::Retry}, {QMessageBox::Ignore, Msg::Ignore}};
    case Msg::YesNoCancel:
        return {{QMessageBox::Yes, Msg::Yes}, {QMessageBox::No, Msg::No}, {QMessageBox::Cancel, Msg::Cancel}};
    case Msg::YesNo: return {{QMessageBox::Yes, Msg::Yes}, {QMessageBox::No, Msg::No}};
    case Msg::RetryCancel: return {{QMessageBox::Retry, Msg::Retry}, {QMessageBox::Cancel, Msg::Cancel}};
    default: return {{QMessageBox::Ok, Msg::OK}};
    }
}

QMessageBox::Icon iconFor(int style)
{
    switch (Msg::iconOf(style)) {
    case Msg::Critical: return QMessageBox::Critical;
    case Msg::Question: return QMessageBox::Question;
    case Msg::Exclamation: return QMessageBox::Warning;
    case Msg::Information: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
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

int ScriptedMessages::answer(const MsgBoxRecord &box)
{
    boxes.append(box);
    if (answerer)
        return answerer(box);
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    return firstButtonAnswer(box.style);
}

int MsgBox(const QString &prompt, int style, const QString &title)
{
    const QString shownTitle = title.isEmpty() ? App::Title() : title;
    if (g_scripted)
        return g_scripted->answer({prompt, style, shownTitle});

    QMessageBox box(iconFor(style), shownTitle, prompt, QMessageBox::NoButton, QApplication::activeWindow());
    const QList<ButtonSpec> specs = buttonsFor(style);
    for (const ButtonSpec &spec : specs)
        box.addButton(spec.button);
    const int defaultIndex = Msg::defaultOf(style) / 256;
    if (defaultIndex < specs.size())
        box.setDefaultButton(specs[defaultIndex].button);
    box.exec();
    const auto clicked = box.standardButton(box.clickedButton());
    for (const ButtonSpec &spec : specs)
        if (spec.button == clicked)
            return spec.answer;
    // Closed with Escape or the window's close box: the box's cancel answer, if it has one.
    for (const ButtonSpec &spec : specs)
        if (spec.answer == Msg::Cancel || spec.answer == Msg::No)
            return spec.answer;
    return specs.first().answer;
}

void Beep()
{
    if (g_scripted) {
        ++g_scripted->beeps;
        return;
    }
    QApplication::beep();
}
