#pragma once

#include <QString>
#include <cstdint>

// The texts of the main window's status bar, written through the DocumentView. Both are
// no-ops while the view has no status bar (no main window yet; tests of the logic).
void UpdateStatusBar(const QString &stationeryType, const QString &tabTypeText, int16_t noOfFields,
                     int16_t currentPage, int16_t noOfPages, int32_t noOfTabs);
void RefreshStatusBar();

// Writes one text panel (1 to 5) directly, as the document window does for the page and
// the focused label. A no-op without a status bar.
void SetStatusBarPanel(int panel, const QString &text);

// The tab-type text of a layout: its page set-up caption after the first "-", trimmed.
QString TabTypeText(int16_t layout);
