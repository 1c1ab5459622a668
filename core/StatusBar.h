#pragma once

#include <QString>
#include <cstdint>

// The main window's status bar of nine panels. Both are no-ops while no status bar is
// installed (no main window yet; tests of the logic).
void UpdateStatusBar(const QString &stationeryType, const QString &tabTypeText, int16_t noOfFields,
                     int16_t currentPage, int16_t noOfPages, int32_t noOfTabs);
void RefreshStatusBar();
