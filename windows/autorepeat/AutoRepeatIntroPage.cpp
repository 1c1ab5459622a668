/*
 * Opens the wizard by explaining what it does. Previous and Finish are disabled, so Next is the
 * only way on; it clears the repeat flags before closing for the count page.
 */
#include "autorepeat/AutoRepeatIntroPage.h"

#include "autorepeat/AutoRepeatJob.h"
#include "document/LabelDocument.h"
#include "document/LayoutFitting.h"
#include "services/FormPosition.h"

#include <QLabel>
#include <QPushButton>

AutoRepeatIntroPage::AutoRepeatIntroPage()
    : AutoRepeatPage(kObjectName, QStringLiteral("autowiz1"),
                     CancelQuestion::TwoBlanks)
{
    AddLabel("lblAutoRepWiz1",
             QStringLiteral("This wizard is designed to help you automatically  create a batch of  labels. This is "
                            "mainly used when you want for example, to print 50 lables with the same  text or if you "
                            "want numbered lables eg. ( No.1, No.2, No.3, ...)"),
             240, 480, 6720, 1200);
    AddLabel("lblAutoRepWiz2",
             QStringLiteral("Please note that all the new lables that are created will appear at the end of the file.  "
                            " ( i.e. if you have 10 pages of lables and this wizard add's one, it will be page 11)"),
             240, 1920, 6720, 1200);

    LoadFormPosition(this);
    // The wizard needs the labels per page of a layout.
    if (g_iLabelsPerPage == 0)
        SetGridLayout();
    previousButton->setEnabled(false);
    finishButton->setEnabled(false);
}

void AutoRepeatIntroPage::NextClicked()
{
    // This runs before the count page, so whatever it resets is settled before any field button on
    // the hub marks its field for repeat.
    ClearRepeatFlags();
    CloseAndShow(AutoRepeatStep::Count);
}
