#pragma once

#include "platform/Screen.h"

#include <QRect>
#include <QWidget>

// The windows are laid out in twips, as designed.
inline QRect TwipsRect(double left, double top, double width, double height)
{
    return QRect(Twips::ToPixelsX(left), Twips::ToPixelsY(top), Twips::ToPixelsX(width), Twips::ToPixelsY(height));
}

inline void PlaceTwips(QWidget *widget, double left, double top, double width, double height)
{
    widget->setGeometry(TwipsRect(left, top, width, height));
}
