/*
 * Creates a word-wrapped, top-left aligned QLabel under a parent, positioned by converting twips
 * coordinates to pixels.
 */
#pragma once

#include "services/TwipsGeometry.h"

#include <QLabel>

// A wrapped text placed in twips.
inline QLabel *PlaceText(QWidget *parent, const QString &words, double left, double top, double width, double height,
                         const char *name = nullptr)
{
    // The parent owns the label and deletes it with itself.
    auto *label = new QLabel(words, parent);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A null name leaves the object name unset.
    if (name)
        label->setObjectName(QLatin1String(name));
    PlaceTwips(label, left, top, width, height);
    return label;
}
