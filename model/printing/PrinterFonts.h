#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

// The current printer's fonts, as the font page lists them. Each raises RuntimeError 482
// (the printer error) when there is no printer at all.

// The font families the platform offers for printing, in its order, each once under its
// plain name (PlainFamilyName), its private families left out; with them each of the given
// stored names that the platform prints through a font standing in for it (Arial printed
// with Liberation Sans), under the stored name, in alphabetical place.
QStringList PrinterFontNames(const QStringList &storedNames = {});
// A family name without the foundry the platform tags it with when several foundries make
// a family of that name: "Nimbus Sans [URW ]" is "Nimbus Sans". Other names stay as they are.
QString PlainFamilyName(const QString &family);
// The font a print on the current printer starts with: its family and its size in points.
QString PrinterFontName();
int16_t PrinterFontSize();
