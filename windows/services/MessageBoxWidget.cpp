#include "services/MessageBoxWidget.h"
#include "platform/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

struct BoxButton { QMessageBox::StandardButton button; int answer; };

QList<BoxButton> buttonsFor(int style)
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

int showBox(const MsgBoxRecord &record)
{
    QMessageBox box(iconFor(record.style), record.title, record.prompt, QMessageBox::NoButton,
                    QApplication::activeWindow());
    const QList<BoxButton> choices = buttonsFor(record.style);
    for (const BoxButton &choice : choices)
        box.addButton(choice.button);
    const int defaultIndex = Msg::defaultOf(record.style) / 256;
    if (defaultIndex < choices.size())
        box.setDefaultButton(choices[defaultIndex].button);
    box.exec();
    const auto clicked = box.standardButton(box.clickedButton());
    for (const BoxButton &choice : choices)
        if (choice.button == clicked)
            return choice.answer;
    // Closed with Escape or the window's close box: the box's cancel answer, if it has one.
    for (const BoxButton &choice : choices)
        if (choice.answer == Msg::Cancel || choice.answer == Msg::No)
            return choice.answer;
    return choices.first().answer;
}

} // namespace

void InstallMessageBoxWidgets()
{
    InstallMessageBoxService({showBox, [] { QApplication::beep(); }});
}
