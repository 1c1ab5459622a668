#pragma once

#include "platform/Screen.h"

#include <QLabel>
#include <QRect>
#include <QWidget>

// Windows are laid out in twips, as designed.
inline QRect TwipsRect(double left, double top, double width, double height)
{
    return QRect(Twips::ToPixelsX(left), Twips::ToPixelsY(top), Twips::ToPixelsX(width), Twips::ToPixelsY(height));
}

inline void PlaceInTwips(QWidget *widget, double left, double top, double width, double height)
{
    widget->setGeometry(TwipsRect(left, top, width, height));
}

// A wrapped text placed in twips.
inline QLabel *PlaceText(QWidget *parent, const QString &words, double left, double top, double width, double height,
                         const char *name = nullptr)
{
    auto *label = new QLabel(words, parent);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (name)
        label->setObjectName(QLatin1String(name));
    PlaceInTwips(label, left, top, width, height);
    return label;
}
