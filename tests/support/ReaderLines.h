#pragma once

#include "files/LabelFile.h"

#include <QStringList>

// A text's lines as the document reader takes them.
inline QStringList readerLines(const QString &text)
{
    LineReader reader(text.toUtf8());
    QStringList lines;
    while (const std::optional<QString> line = reader.next())
        lines.append(*line);
    return lines;
}
