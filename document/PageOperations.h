/*
 * Page commands and the copying of label texts between the document window's boxes and the
 * document's text arrays; SaveLabels, SaveLabel and CleanLabels read the window only through
 * LabelBoxes, so a fake page of boxes can stand in.
 */
#pragma once

#include "platform/TextArray.h"

#include <cstdint>

/* A pointer is all these declarations need, so the full class is not included. */
class LabelBoxes;

void CopyStrings(const TextArray &source, int16_t firstSource, double lastSource, TextArray &destination,
                 int16_t firstDestination);
void SaveLabels(const LabelBoxes *window, int16_t currentPage, int16_t labelsPerPage, bool currentPageFlag);
void SaveLabel(const LabelBoxes *window, int16_t noOfFields, int32_t boxIndex, int32_t labelNo,
               bool currentPageFlag);
void CleanLabels(const LabelBoxes *window, int16_t currentPage, int16_t labelsPerPage);
void NewDocument(bool saveFirst);
void AddPage(int16_t labelsPerPageForLimit, int16_t labelsPerPage);
void DeletePage();
void FirstPage();
void LastPage();
void NextPage();
void PreviousPage();
