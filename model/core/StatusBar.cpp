/*
 * Builds and writes the five text panels of the main window's status bar. RefreshStatusBar reads
 * the layout from the settings store. While no stationery type is set, it also reads the
 * stationery type, field count and page count, checks each, and keeps them in the program globals.
 * It then passes them to UpdateStatusBar. The same text builders feed StatusPanelTexts, which
 * lists every text a panel may show so the panel can be sized to fit them. Every write goes
 * through statusBar(), so nothing is written when no view with a status bar exists.
 */
#include "core/StatusBar.h"

#include "core/DocumentView.h"
#include "core/FieldLimits.h"
#include "core/GlobalSettings.h"
#include "core/LabelLimit.h"
#include "core/ProgramState.h"
#include "core/SettingsKeys.h"
#include "core/Stationery.h"
#include "platform/Values.h"
#include "settings/SettingsStore.h"

#include <algorithm>

namespace {

// A checked value is read once for the check and once for the value; a value that fails
// the check, or no longer converts, gives the fallback.
int16_t checkedNumber(const SettingKey &key, const QString &defaultValue, bool (*valid)(const QString &),
                      int16_t fallback)
{
    // A stored number that is valid but does not fit int16_t, such as 40000, also gives the
    // fallback.
    if (!valid(ReadKey(key, defaultValue)))
        return fallback;
    const std::optional<double> value = NumericValue(ReadKey(key, defaultValue));
    const std::optional<int16_t> number = value ? ToInt16(*value) : std::nullopt;
    return number ? *number : fallback;
}

// Gives IsNumeric the exact signature of checkedNumber's check pointer.
bool isNumericText(const QString &value) { return IsNumeric(value); }

// The main window's status bar, when there is one to write.
DocumentView *statusBar()
{
    DocumentView *view = GetDocumentView();
    return view && view->hasStatusBar() ? view : nullptr;
}

} // namespace

QString TabTypeText(int16_t layout)
{
    const auto &captions = LayoutOptionCaptions();
    // A layout outside the caption table uses layout 0's caption.
    const QString &caption = captions[layout >= 0 && layout < int16_t(captions.size()) ? layout : 0];
    const qsizetype dash = caption.indexOf(u'-');
    // Takes what follows the first dash: "A4 - 9 rows, 3 Columns" gives "9 rows, 3 Columns". A
    // caption without a dash gives an empty text.
    return Trim(dash >= 0 ? caption.mid(dash + 1) : QString());
}

void UpdateStatusBar(const QString &stationeryType, const QString &tabTypeText, int16_t noOfFields,
                     int16_t currentPage, int16_t noOfPages, int32_t noOfTabs)
{
    DocumentView *bar = statusBar();
    if (!bar)
        return;
    bar->setStatusPanel(1, QStringLiteral("Stationery: ") + stationeryType);
    bar->setStatusPanel(2, QStringLiteral("Tab Type: ") + tabTypeText);
    bar->setStatusPanel(3, QStringLiteral("No of fields: ") + QString::number(noOfFields));
    bar->setStatusPanel(4, PageStatusText(currentPage, noOfPages));
    bar->setStatusPanel(5, TabsStatusText(noOfTabs));
}

QString PageStatusText(int16_t currentPage, int16_t noOfPages)
{
    return QStringLiteral("Pg No: ") + QString::number(currentPage) + QStringLiteral(" of ")
           + QString::number(noOfPages);
}

QString TabsStatusText(int32_t noOfTabs, std::optional<int32_t> focusedLabel)
{
    if (focusedLabel)
        return QStringLiteral("No of tabs: ") + QString::number(*focusedLabel) + QStringLiteral(" of ")
               + QString::number(noOfTabs);
    return QStringLiteral("No of tabs: ") + QString::number(noOfTabs);
}

void RefreshStatusBar()
{
    // Nothing is read from the store when there is no status bar, so the globals also stay as they
    // are.
    if (!statusBar())
        return;

    const SettingKey &optType = KeyOf(Setting::OptType);
    // An OptType that fails IsValidOptType falls back to layout 0.
    const int16_t layout = checkedNumber(optType, optType.defaultValue, IsValidOptType, 0);
    const QString tabType = TabTypeText(layout);

    // These three are read only while the stationery type is empty. After that, the globals in
    // force are shown unchanged.
    if (g_sStationeryType.isEmpty()) {
        const SettingKey &stationery = KeyOf(Setting::StationeryType);
        // A stored type that fails the check is replaced by the key's default.
        g_sStationeryType = IsValidStationeryType(ReadKey(stationery)) ? ReadKey(stationery) : stationery.defaultValue;
        // The status bar's own default: one field.
        g_iNoOfFields = checkedNumber(KeyOf(Setting::NoOfFields), QStringLiteral("1"), IsValidNoOfFields, 1);
        const SettingKey &pages = KeyOf(Setting::NoOfPages);
        // Pages only need to be numeric: "abc" gives 0.
        g_iNoOfPages = checkedNumber(pages, pages.defaultValue, isNumericText, 0);
    }

    // The field boxes of the document window follow the number of fields in force.
    SetFieldLimits(g_iNoOfFields);

    UpdateStatusBar(g_sStationeryType, tabType, g_iNoOfFields, g_iCurrentPage, g_iNoOfPages, g_lNoOfTabs);
}

QString RowsColumnsTabType(int16_t rows, int16_t cols)
{
    return QString::number(rows) + QStringLiteral(" Rows, ") + QString::number(cols) + QStringLiteral(" Colums");
}

QStringList StatusPanelTexts(int panel)
{
    QStringList texts;
    switch (panel) {
    case 1:
        // Panel 1 lists each of the three stationery types.
        for (const QLatin1String type : kStationeryTypes)
            texts << QStringLiteral("Stationery: ") + type;
        break;
    case 2:
        for (int16_t layout = 0; layout < LayoutCount; ++layout) {
            const Stationery *sheet = StationeryOf(layout);
            // Both tab-type forms of each layout are listed, the caption's and the
            // rows-and-columns one, since either may be shown.
            texts << QStringLiteral("Tab Type: ") + TabTypeText(layout)
                  << QStringLiteral("Tab Type: ") + RowsColumnsTabType(sheet->rows, sheet->cols);
        }
        break;
    case 3:
        // Only the counts 1 to 3 that IsValidNoOfFields accepts are listed.
        for (int16_t fields = 1; fields <= 3; ++fields)
            if (IsValidNoOfFields(QString::number(fields)))
                texts << QStringLiteral("No of fields: ") + QString::number(fields);
        break;
    case 4:
    case 5: {
        // The most labels a document holds, and the most pages: those of the smallest page.
        const int32_t labels = kLabelLimit - 1;
        int32_t pages = 0;
        for (int16_t layout = 0; layout < LayoutCount; ++layout)
            pages = std::max(pages, labels / StationeryOf(layout)->labelsPerPage);
        const QStringList longest = panel == 4
            ? QStringList{PageStatusText(int16_t(pages), int16_t(pages))}
            : QStringList{TabsStatusText(labels), TabsStatusText(labels, labels)};
        for (const QString &text : longest)
            for (char16_t digit = u'0'; digit <= u'9'; ++digit) {
                QString sameDigits = text;
                for (QChar &c : sameDigits)
                    if (c.isDigit())
                        c = QChar(digit);
                texts << sameDigits;
            }
        break;
    }
    default:
        break;
    }
    return texts;
}

void SetStatusBarPanel(int panel, const QString &text)
{
    // Panels outside 1 to 5 are ignored.
    if (panel < 1 || panel > 5)
        return;
    if (DocumentView *bar = statusBar())
        bar->setStatusPanel(panel, text);
}
