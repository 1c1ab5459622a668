#include "services/MessageBoxWidget.h"
#include "platform/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStringList>

namespace {

// What a box shows of its text: a long text (a whole settings value, say) is cut to a
// readable length with "…", so that the box never grows taller than the screen and its
// buttons stay within reach.
constexpr int kMaxLines = 25;
constexpr qsizetype kMaxLineChars = 400;
constexpr qsizetype kMaxChars = 2000;

// The line in at most `length` characters. The cut lies inside the line's longest word,
// mostly the value that made the line long (a name, a path), so that the words around it,
// which say what the message means, are kept.
QString cut(const QString &line, qsizetype length)
{
    if (line.size() <= length)
        return line;
    qsizetype wordStart = 0, wordLength = 0;
    for (qsizetype i = 0; i < line.size();) {
        qsizetype end = i;
        while (end < line.size() && !line[end].isSpace())
            ++end;
        if (end - i > wordLength) {
            wordStart = i;
            wordLength = end - i;
        }
        i = end + 1;
    }
    const qsizetype dropped = line.size() - qMax<qsizetype>(0, length - 1);
    // A line of many words loses its middle, keeping its beginning and its end.
    const qsizetype from = wordLength >= dropped ? wordStart + (wordLength - dropped) / 2 : (line.size() - dropped) / 2;
    return line.left(from) + QChar(0x2026) + line.mid(from + dropped);
}

QString readableText(const QString &text, qsizetype maxChars)
{
    QStringList lines = text.split(u'\n');
    bool cutShort = false;
    if (lines.size() > kMaxLines) {
        lines.resize(kMaxLines);
        cutShort = true;
    }
    qsizetype total = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        lines[i] = cut(lines[i], kMaxLineChars);
        total += lines[i].size() + 1;
        if (total > maxChars) {
            lines[i] = cut(lines[i], qMax<qsizetype>(1, lines[i].size() - (total - maxChars)));
            cutShort = cutShort || i + 1 < lines.size();
            lines.resize(i + 1);
            break;
        }
    }
    QString shown = lines.join(u'\n');
    if (cutShort)
        shown += u'\n' + QString(QChar(0x2026));
    return shown;
}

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
    QMessageBox box(iconFor(record.style), record.title, readableText(record.prompt, kMaxChars),
                    QMessageBox::NoButton, QApplication::activeWindow());
    const QList<BoxButton> choices = buttonsFor(record.style);
    for (const BoxButton &choice : choices)
        box.addButton(choice.button);
    const int defaultIndex = Msg::defaultOf(record.style) / 256;
    if (defaultIndex < choices.size())
        box.setDefaultButton(choices[defaultIndex].button);
    // Narrow screens wrap the text into more lines: cut further until the box fits. The box
    // settles its size only when shown.
    if (const QScreen *screen = box.screen()) {
        const int room = screen->availableGeometry().height();
        box.show();
        for (qsizetype chars = kMaxChars / 2; box.frameGeometry().height() > room && chars >= 100; chars /= 2)
            box.setText(readableText(record.prompt, chars));
        box.hide();
    }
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
