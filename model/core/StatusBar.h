#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

// The texts of the main window's status bar, written through the DocumentView. Both are
// no-ops while the view has no status bar (no main window yet; tests of the logic).
void UpdateStatusBar(const QString &stationeryType, const QString &tabTypeText, int16_t noOfFields,
                     int16_t currentPage, int16_t noOfPages, int32_t noOfTabs);
void RefreshStatusBar();

// Writes one text panel (1 to 5) directly, as the document window does for the page and
// the focused label. A no-op without a status bar.
void SetStatusBarPanel(int panel, const QString &text);

// The texts of panels 4 and 5: "Pg No: 2 of 5"; "No of tabs: 48", or with the focused
// label "No of tabs: 7 of 48".
QString PageStatusText(int16_t currentPage, int16_t noOfPages);
QString TabsStatusText(int32_t noOfTabs, std::optional<int32_t> focusedLabel = std::nullopt);

// The tab-type text of a layout: its page set-up caption after the first "-", trimmed.
QString TabTypeText(int16_t layout);

// The tab-type text of the page set-up and the printer set-up wizard: "8 Rows, 3 Colums".
QString RowsColumnsTabType(int16_t rows, int16_t cols);

// Every text a text panel (1 to 5) may hold, for a width that fits all of them: each
// stationery type, tab-type text and number of fields; the page and label numbers at the
// most digits a document reaches, each digit standing in every place. Empty for other panels.
QStringList StatusPanelTexts(int panel);
