#pragma once

#include "platform/TextArray.h"

#include <cstdint>
#include <optional>

class LabelBoxes;

// Writes "No Of Pages" of section "Settings": the open document's page count, or empty
// while no document is open.
void StorePageCount(std::optional<int16_t> pages);

// Hands the texts of source elements firstSource to lastSource (rounded half to even) over
// to destination from firstDestination on, and leaves those source elements empty. Source
// and destination may be one array when the texts move to lower indexes.
void MoveStrings(TextArray &source, int16_t firstSource, double lastSource, TextArray &destination,
                 int16_t firstDestination);
// Re-sizes the document's field arrays to 1 to total: labels 1 to kept keep their texts,
// every other slot is empty; the scratch arrays end with one empty element.
void ResizeDocument(int32_t kept, int32_t total);
// Whether the label holds text in any field; false for a label the document does not have.
bool LabelHoldsText(int32_t label);
// The last label that holds text in any field; 0 when none does.
int32_t LastLabelWithText();
// Beeps and says that a document of this layout holds at most maxPages pages.
void TellMaximumPages(int16_t maxPages);
void SaveLabels(const LabelBoxes *window, int16_t currentPage, int16_t labelsPerPage, bool currentPageFlag);
void SaveLabel(const LabelBoxes *window, int16_t noOfFields, int32_t boxIndex, int32_t labelNo,
               bool currentPageFlag);
void CleanLabels(const LabelBoxes *window, int16_t currentPage, int16_t labelsPerPage);
void AddPage(int16_t labelsPerPageForLimit, int16_t labelsPerPage);
void DeletePage();
void FirstPage();
void LastPage();
void NextPage();
void PreviousPage();
