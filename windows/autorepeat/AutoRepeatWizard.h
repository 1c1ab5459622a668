#pragma once

#include "autorepeat/AutoRepeatPage.h"

#include <QPointer>
#include <QString>
#include <cstdint>
#include <map>
#include <vector>

class AutoRepeatHubPage;

// Runs the AutoRepeat pages: each page, when the user leaves it, names the page to show
// next, and the wizard shows it once the page has closed or hidden. A page that hides
// stays as it is until a later visit, also of a later run (the hub with its marked
// fields, the numbering page's inputs, the text page's text); a page that closes is
// made anew on its next visit. The pages are windows of the main window and go with it;
// the wizard deletes a page itself once it has closed.
class AutoRepeatWizard
{
public:
    // The one wizard of the program, alive until the program ends.
    static AutoRepeatWizard &Instance();

    // Shows pages from the given one on, until a page is left with no page to follow.
    void Run(AutoRepeatStep first = AutoRepeatStep::Intro);

    // The page of a step while it exists (shown or hidden), else nullptr.
    AutoRepeatPage *Page(AutoRepeatStep step) const;
    AutoRepeatHubPage *Hub() const;

    // A page leaves: closed (made anew next time) or hidden; next is shown after it.
    void Leave(AutoRepeatPage *page, bool close, AutoRepeatStep next);

private:
    AutoRepeatPage *pageFor(AutoRepeatStep step);

    void deleteClosed();

    std::map<AutoRepeatStep, QPointer<AutoRepeatPage>> m_pages;
    std::vector<QPointer<AutoRepeatPage>> m_closed; // deleted once their modal run returned
    AutoRepeatStep m_next = AutoRepeatStep::None;
};

// The menu item "AutoRepeat Wizard": the intro page and every page after it.
void ShowAutoRepeatWizard();

// The procedures the pages share.

// Heading texts of the page of g_eCurrentWizStep and the field being set up, with the
// example tab highlighting that field.
void SetWizardLabels(QWidget *page);
// The example tab of the page for 1, 2 or 3 fields; highlight marks the given field in red.
void SetFieldPreview(QWidget *page, const QString &field, int16_t noOfFields, bool highlight);
// After a generator page has run: the hub's button of the current field turns magenta.
void MarkFieldDone();
// When every field in use is marked, the font page opens.
void CheckAllFieldsDone();
// The font page over the hub, in wizard mode.
void ShowFontPage();
