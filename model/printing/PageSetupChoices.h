#pragma once

#include <QString>
#include <cstdint>

// What the page set-up's choices do to the settings in memory, apart from its window.

// The stationery picture of a layout 0 to 5 ("" for any other) and where the window shows
// it, in twips inside its frame.
QString LayoutPicture(int16_t layout);
int LayoutPictureTop(int16_t layout);
constexpr int LayoutPictureLeft = 425;

// A layout chosen: g_iOptType, the stationery code and type, rows, columns and page size.
// A layout that fails IsValidOptType is refused with a message and changes nothing.
bool ChooseLayout(int16_t layout);

// A number of fields chosen: g_iNoOfFields and the field limits. Any number but 1 to 3
// changes nothing.
bool ChooseFieldCount(int16_t noOfFields);

// The rows-and-columns text of the status bar for g_iNoOfRows and g_iNoOfCols, e.g.
// "8 Rows, 3 Colums".
QString RowsColumnsText();

// Brings the stored choice back into memory as a fresh load of the page set-up does: the
// global settings are reloaded and the stored layout and number of fields chosen again.
// Unsaved choices never outlive the window.
void RestoreStoredPageSetup();

// Rebuilds the document window in the current layout: the window closes (copying its boxes
// back), the document is fitted to the layout and the window is shown again.
void LoadNewGridLayout();
