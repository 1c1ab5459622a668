#pragma once

#include "platform/TextArray.h"

#include <QString>
#include <QStringList>
#include <cstdint>

// NameTables: month and day names by style 1 to 4 (1 English full, 2 Afrikaans full,
// 3 English abbreviated, 4 Afrikaans abbreviated); month 1 is January, day 1 Monday.
// Element 0 of each dimension is unused, so that styles, months and days read as numbers.
extern QString g_asMonthNames[5][13];
extern QString g_asDayNames[5][8];

void LoadMonthNames();
void LoadDayNames();

// The caption of the style page's option for style 1 to 4 ("English Full Word", ...).
QString NameStyleCaption(int16_t style);

// A caption that is one of the table names as stored ("Jan.", "Maandag").
bool IsStoredName(const QString &caption);
// A caption that is one of the table names in capitals ("JAN.", "MAANDAG").
bool IsUpperCaseName(const QString &caption);

// "Upper Case all text" over the captions of a page's tick boxes, in their order. Ticked:
// each stored name turns into capitals; cleared: each name in capitals gets back its
// stored form (lower case, first letter capital). Other captions stay. The pass stops
// after maxConversions conversions. Returns how many captions changed.
int ConvertNameCaptions(QStringList &captions, bool upperCase, int maxConversions);

// Fills elements 1 to count of out with the ticked names, in order, again and again.
// Returns false, and writes nothing, when no name is ticked.
bool GenerateNames(const QStringList &tickedNames, int16_t count, TextArray &out);
