/*
 * Builds the frame every wizard page shares and routes its buttons. The constructor makes a
 * fixed-size modal dialog over the main window, with Cancel, Previous, Next and Finish wired to
 * virtual handlers that pages override. A page leaves through CloseAndShow, which saves its window
 * position, or HideAndShow, which does not; both hand the next step to the wizard singleton. Each
 * show made by code runs Activate, then focuses the page's first own control.
 */
#include "autorepeat/AutoRepeatPage.h"
#include "autorepeat/AutoRepeatWizard.h"

#include "core/GlobalSettings.h"
#include "platform/MessageBox.h"
#include "services/FormPosition.h"
#include "services/MainWindowAccess.h"
#include "services/TwipsGeometry.h"
#include "settings/SettingsStore.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace {

// Sizes are in twips: the page is 7200 by 5400, and the button row starts 600 twips above its
// bottom edge and is 375 tall.
constexpr int PageWidth = 7200;
constexpr int PageHeight = 5400;
constexpr int ButtonTop = 4800;
constexpr int ButtonHeight = 375;

// One line of the example tab: a thin black bar.
void addLine(QWidget *parent, const char *name, int left, int top, int width, int height)
{
    auto *line = new QWidget(parent);
    line->setObjectName(QLatin1String(name));
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, Qt::black);
    line->setPalette(palette);
    PlaceTwips(line, left, top, width, height);
}

} // namespace

// Sets the text colour in the window, button and text roles, so the same call colours labels, tick
// boxes and edit boxes.
void SetTextColour(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::ButtonText, colour);
    palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}


AutoRepeatPage::AutoRepeatPage(const QString &name, const QString &tag, const QString &cancelQuestion)
    : QDialog(MainWindowWidget()), m_cancelQuestion(cancelQuestion)
{
    setObjectName(name);
    setProperty("tag", tag);
    setWindowTitle(QStringLiteral("Auto Repeat Wizard ..."));
    setModal(true);
    setFixedSize(TwipsRect(0, 0, PageWidth, PageHeight).size());

    // Buttons are 1275 twips wide, with lefts 1380 twips apart. Auto-default is off, so giving one
    // the focus does not make it the default button for Return.
    const auto button = [this](const char *buttonName, const QString &caption, int left) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(buttonName));
        b->setAutoDefault(false);
        PlaceTwips(b, left, ButtonTop, 1275, ButtonHeight);
        return b;
    };
    cancelButton = button("cmdCancel", QStringLiteral("&Cancel"), 1560);
    previousButton = button("cmdPrevious", QStringLiteral("&Previous"), 2940);
    nextButton = button("cmdNext", QStringLiteral("&Next"), 4320);
    finishButton = button("cmdFinish", QStringLiteral("&Finish"), 5700);
    connect(cancelButton, &QPushButton::clicked, this, &AutoRepeatPage::CancelClicked);
    connect(previousButton, &QPushButton::clicked, this, [this] { PreviousClicked(); });
    connect(nextButton, &QPushButton::clicked, this, [this] { NextClicked(); });
    connect(finishButton, &QPushButton::clicked, this, [this] { FinishClicked(); });
}

QLabel *AutoRepeatPage::AddHeading()
{
    QLabel *heading = AddLabel("lblAutoRepWiz1", QString(), 240, 240, 3960, 300);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    return heading;
}

void AutoRepeatPage::MakeGeneratorPage()
{
    nextButton->setText(QStringLiteral("&Next Field"));
    AddHeading();
    AddExampleTab(4560, 120);
}

void AutoRepeatPage::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Shows the window system makes on its own, such as restoring the window, leave the focus and
    // page state as they are.
    if (event->spontaneous())
        return;
    Activate();
    FocusFirstControl();
}

void AutoRepeatPage::FocusFirstControl()
{
    // The buttons were made before the page's own controls: the first control after them
    // in the tab chain is the page's first box, option or field button.
    const QList<QWidget *> buttons {cancelButton, previousButton, nextButton, finishButton};
    QWidget *first = nullptr;
    // The walk stops when the chain wraps back to this dialog or to Finish, so it ends even when
    // no control qualifies.
    for (QWidget *w = finishButton->nextInFocusChain(); w && w != this && w != finishButton;
         w = w->nextInFocusChain()) {
        if (!buttons.contains(w) && w->isVisibleTo(this) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            first = w;
            break;
        }
    }
    // When no own control takes Tab focus, Next takes it if enabled; otherwise the focus stays
    // where it is.
    if (!first && nextButton->isEnabled())
        first = nextButton;
    if (!first)
        return;
    first->setFocus(Qt::TabFocusReason);
    // Typing replaces the box's text, as after a move into it with Tab.
    if (auto *box = qobject_cast<QLineEdit *>(first))
        box->selectAll();
}

void AutoRepeatPage::reject()
{
    // QDialog::reject is never called, so Escape or the close box never ends exec by itself; the
    // page ends only through Leave.
    if (isVisible())
        CancelClicked();
}

void AutoRepeatPage::CancelClicked()
{
    // A yes closes the page with no next step, which ends the wizard's loop.
    if (AskCancelQuestion(m_cancelQuestion))
        CloseAndShow(AutoRepeatStep::None);
}

void AutoRepeatPage::CloseAndShow(AutoRepeatStep next)
{
    // The position is saved before Leave ends exec and queues the page for deletion.
    SaveFormPosition(this);
    AutoRepeatWizard::Instance().Leave(this, true, next);
}

// Keeps the page and its controls for a later show; its window position is not saved here.
void AutoRepeatPage::HideAndShow(AutoRepeatStep next) { AutoRepeatWizard::Instance().Leave(this, false, next); }

QLabel *AutoRepeatPage::AddLabel(const char *name, const QString &text, int left, int top, int width, int height)
{
    auto *label = new QLabel(text, this);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PlaceTwips(label, left, top, width, height);
    return label;
}

void AutoRepeatPage::AddExampleTab(int left, int top)
{
    // Example at left 2400, top 1440: a 2400 by 960 frame, a horizontal divider centred at 1920,
    // and a vertical line centred at x 3600 down the lower half. Field A therefore spans the top,
    // and B and C share the bottom.
    constexpr int Width = 2400, Height = 960, Thick = 20;
    addLine(this, "Line1", left, top, Width, Thick);
    addLine(this, "Line2", left, top + Height - Thick, Width, Thick);
    addLine(this, "Line3", left, top, Thick, Height);
    addLine(this, "Line4", left + Width - Thick, top, Thick, Height);
    addLine(this, "Line5", left, top + Height / 2 - Thick / 2, Width, Thick);
    addLine(this, "Line6", left + Width / 2 - Thick / 2, top + Height / 2, Thick, Height / 2);
    const auto field = [&](const char *name, const QString &text, int x, int y, int w) {
        QLabel *label = AddLabel(name, text, x, y, w, 240);
        label->setAlignment(Qt::AlignCenter);
    };
    field("lblFieldA", QStringLiteral("Field A"), left + 60, top + 120, Width - 120);
    field("lblFieldB", QStringLiteral("Field B"), left + 60, top + Height / 2 + 120, Width / 2 - 120);
    field("lblFieldC", QStringLiteral("Field C"), left + Width / 2 + 60, top + Height / 2 + 120, Width / 2 - 120);
}
