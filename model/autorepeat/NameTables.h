#pragma once

#include "core/ProgramState.h"

#include <QString>
#include <QStringList>
#include <cstdint>

// Fill NameTables (g_asMonthNames, g_asDayNames) with the names of every style.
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
