#pragma once

#include <QString>

class QPageRanges;

// "This document has 1,365 pages."
QString DocumentPagesText(int sheets);

// Whether every sheet that a page list names is one of the document's `sheets`. When one is
// not, the user is told how many pages the document has, and nothing is to be printed.
bool PageListFitsDocument(const QPageRanges &pages, int sheets);
