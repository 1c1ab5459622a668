/*
 * Runs the wizard pages one after another and holds the helpers they share. The singleton's Run
 * loop builds or reuses the page for each step, runs it modally, then moves to the step the page
 * gave Leave. Leave either keeps the page in m_pages, to be shown again as it was left, or moves
 * it to m_closed. Pages in m_closed are deleted after their exec returns, so the next visit builds
 * them anew. The free functions read the current field and step from globals to redraw a page's
 * example tab and captions. They also reach the hub, while it is kept, to show done marks and
 * enable Finish.
 */
#include "autorepeat/AutoRepeatWizard.h"
#include "autorepeat/AutoRepeatIntroPage.h"
#include "autorepeat/AutoRepeatCountPage.h"
#include "autorepeat/AutoRepeatHubPage.h"
#include "autorepeat/SequenceTypePage.h"
#include "autorepeat/NumberingPage.h"
#include "autorepeat/NameStylePage.h"
#include "autorepeat/FixedTextPage.h"
#include "autorepeat/NameChoicePage.h"

#include "autorepeat/AutoRepeatWizardState.h"
#include "core/FieldLimits.h"
#include "core/GlobalSettings.h"
#include "printing/FontPage.h"

#include <QLabel>
#include <QPushButton>

namespace {

template<typename T = QWidget> T *control(QWidget *page, const char *name)
{
    // A null page gives null, so each helper below does nothing for a missing page or control.
    return page ? page->findChild<T *>(QLatin1String(name)) : nullptr;
}

void setText(QWidget *page, const char *name, const QString &text)
{
    if (auto *label = control<QLabel>(page, name))
        label->setText(text);
}

void setShown(QWidget *page, const char *name, bool shown)
{
    if (QWidget *widget = control(page, name))
        widget->setVisible(shown);
}

// "A", "B" or "C" of the field being set up.
QString fieldLetter() { return g_sCurrentField.right(1); }

} // namespace

AutoRepeatWizard &AutoRepeatWizard::Instance()
{
    // A function-local static: built on the first call and kept for the rest of the program.
    static AutoRepeatWizard wizard;
    return wizard;
}

void AutoRepeatWizard::Run(AutoRepeatStep first)
{
    AutoRepeatStep step = first;
    while (step != AutoRepeatStep::None) {
        AutoRepeatPage *page = pageFor(step);
        if (!page)
            break;
        // m_next is reset before exec, so a page that ends without calling Leave ends the loop.
        m_next = AutoRepeatStep::None;
        page->exec();
        // Pages are deleted only after exec returns, so a page is never destroyed while its own
        // exec is still running.
        deleteClosed();
        step = m_next;
    }
}

AutoRepeatPage *AutoRepeatWizard::Page(AutoRepeatStep step) const
{
    const auto found = m_pages.find(step);
    return found == m_pages.end() ? nullptr : found->second.data();
}

// Returns null once the hub has closed; the callers below check for it.
AutoRepeatHubPage *AutoRepeatWizard::Hub() const { return static_cast<AutoRepeatHubPage *>(Page(AutoRepeatStep::Hub)); }

AutoRepeatPage *AutoRepeatWizard::pageFor(AutoRepeatStep step)
{
    if (AutoRepeatPage *page = Page(step))
        return page;
    AutoRepeatPage *page = nullptr;
    // A step with no page kept is built fresh; None builds nothing, so Run stops.
    switch (step) {
    case AutoRepeatStep::Intro: page = new AutoRepeatIntroPage; break;
    case AutoRepeatStep::Count: page = new AutoRepeatCountPage; break;
    case AutoRepeatStep::Hub: page = new AutoRepeatHubPage; break;
    case AutoRepeatStep::Type: page = new SequenceTypePage; break;
    case AutoRepeatStep::Numbering: page = new NumberingPage; break;
    case AutoRepeatStep::Style: page = new NameStylePage; break;
    case AutoRepeatStep::Names: page = new NameChoicePage; break;
    case AutoRepeatStep::Text: page = new FixedTextPage; break;
    case AutoRepeatStep::None: break;
    }
    m_pages[step] = page;
    return page;
}

void AutoRepeatWizard::Leave(AutoRepeatPage *page, bool close, AutoRepeatStep next)
{
    m_next = next;
    // Closing moves the page from m_pages to m_closed, so pageFor builds a new one next time; a
    // hidden page stays in m_pages.
    if (close) {
        for (auto it = m_pages.begin(); it != m_pages.end(); ++it) {
            if (it->second == page) {
                m_closed.push_back(it->second);
                m_pages.erase(it);
                break;
            }
        }
    }
    // Accepted ends the page's exec and returns control to Run.
    page->done(QDialog::Accepted);
}

void AutoRepeatWizard::deleteClosed()
{
    // A page already gone reads as null, and deleting null does nothing.
    for (const QPointer<AutoRepeatPage> &page : m_closed)
        delete page.data();
    m_closed.clear();
}

void ShowAutoRepeatWizard() { AutoRepeatWizard::Instance().Run(); }

void SetFieldPreview(QWidget *page, const QString &field, int16_t noOfFields, bool highlight)
{
    if (noOfFields >= 1 && noOfFields <= 3) {
        // Lines up to 3 + noOfFields are shown: 1 field shows only the frame, Line1 to Line4; 2
        // fields add the divider Line5; 3 fields add Line6 between B and C.
        for (int line = 1; line <= 6; ++line)
            setShown(page, qPrintable(QStringLiteral("Line%1").arg(line)), line <= 4 + noOfFields - 1);
        setShown(page, "lblFieldA", true);
        setShown(page, "lblFieldB", noOfFields >= 2);
        setShown(page, "lblFieldC", noOfFields == 3);
        // Field B takes the whole lower half of the tab when field C is not there, and the
        // half beside field C when it is, so that its caption stands in the middle of it.
        QWidget *a = control(page, "lblFieldA"), *b = control(page, "lblFieldB"), *c = control(page, "lblFieldC");
        if (a && b && c && noOfFields >= 2)
            b->resize(noOfFields == 2 ? a->width() : c->width(), b->height());
    }
    // All three captions turn black first, so a field highlighted on an earlier page loses its
    // red.
    for (const char *name : {"lblFieldA", "lblFieldB", "lblFieldC"})
        if (QWidget *label = control(page, name))
            SetTextColour(label, WizardColour::Black);
    if (!highlight)
        return;
    // A name other than FieldA, FieldB or FieldC highlights nothing.
    const char *highlighted = field == QLatin1String("FieldA")   ? "lblFieldA"
                              : field == QLatin1String("FieldB") ? "lblFieldB"
                              : field == QLatin1String("FieldC") ? "lblFieldC"
                                                                 : nullptr;
    if (QWidget *label = highlighted ? control(page, highlighted) : nullptr)
        SetTextColour(label, WizardColour::Red);
}

void SetWizardLabels(QWidget *page)
{
    const AutoRepeatStep step = g_eCurrentWizStep;
    // Only on the text page: each field in use gets its limit line, Label2 for A, Label1 for B and
    // Label4 for C.
    if (step == AutoRepeatStep::Text && g_iNoOfFields >= 1 && g_iNoOfFields <= 3) {
        auto limitText = [](char letter, int16_t fieldNo) {
            return QStringLiteral("Field %1 will be set to a LIMITED amount of %2 characters.")
                .arg(QLatin1Char(letter))
                .arg(FieldCharLimit(fieldNo, g_iNoOfFields));
        };
        setText(page, "Label2", limitText('A', 1));
        setShown(page, "Label2", true);
        setText(page, "Label1", limitText('B', 2));
        setShown(page, "Label1", g_iNoOfFields >= 2);
        setText(page, "Label4", limitText('C', 3));
        setShown(page, "Label4", g_iNoOfFields == 3);
    }

    // When the current field is none of the three, the preview and captions below are left as they
    // are.
    if (g_sCurrentField != QLatin1String("FieldA") && g_sCurrentField != QLatin1String("FieldB")
        && g_sCurrentField != QLatin1String("FieldC"))
        return;
    SetFieldPreview(page, g_sCurrentField, g_iNoOfFields, true);
    // The heading turns green on every step except the type page.
    if (step != AutoRepeatStep::Type)
        if (QWidget *heading = control(page, "lblAutoRepWiz1"))
            SetTextColour(heading, WizardColour::Green);

    // g_bIsMonthWizard picks the heading used on the style and names pages.
    const QString kind = g_bIsMonthWizard ? QStringLiteral("MONTH SETTINGS") : QStringLiteral("DAY SETTINGS");
    if (step == AutoRepeatStep::Type) {
        setText(page, "lblAutoRepWiz2",
                QStringLiteral("Field %1 can be set to one of four type of settings.").arg(fieldLetter()));
    } else if (step == AutoRepeatStep::Numbering) {
        setText(page, "lblAutoRepWiz1", QStringLiteral("NUMBER SETTINGS"));
    } else if (step == AutoRepeatStep::Style) {
        setText(page, "lblAutoRepWiz1", kind);
        setText(page, "lblAutoRepWiz2",
                QStringLiteral("Field %1 can be set to one of two LANGUAGE and STYLES selections.").arg(fieldLetter()));
    } else if (step == AutoRepeatStep::Names) {
        setText(page, "lblAutoRepWiz1", kind);
    } else if (step == AutoRepeatStep::Text) {
        setText(page, "lblAutoRepWiz1", QStringLiteral("TEXT SETTINGS"));
        setText(page, "lblAutoRepWiz2", QStringLiteral("Text fields will be set to a LIMITED amount of characters."));
        setShown(page, "lblAutoRepWiz2", false);
        setText(page, "lblFontNote",
                QStringLiteral("Text fields will be set to a LIMITED amount of characters.  Font size 10 was used to "
                               "determine this limited.  The text may not fit on the label if you use a larger "
                               "font."));
    }
}

void MarkFieldDone()
{
    // The hub, while still kept, repaints its marks at once rather than waiting for its next show.
    MarkCurrentFieldDone();
    if (AutoRepeatHubPage *hub = AutoRepeatWizard::Instance().Hub())
        hub->ShowFieldMarks();
}

void CheckAllFieldsDone()
{
    if (AutoRepeatWizard::Instance().Hub() && AreAllFieldsDone())
        ShowFontPage();
}

void ShowFontPage()
{
    AutoRepeatHubPage *hub = AutoRepeatWizard::Instance().Hub();
    // Next on the hub is enabled before the modal font page opens.
    if (hub) {
        hub->nextButton->setEnabled(true);
        hub->update();
    }
    const FontPageResult result = ShowFontPageModal(FontPageMode::Wizard);
    if (!hub)
        return;
    // Finish becomes available only when the font page ends with Next; any other result leaves it
    // as it was.
    if (result == FontPageResult::Next)
        hub->finishButton->setEnabled(true);
    hub->update();
}
