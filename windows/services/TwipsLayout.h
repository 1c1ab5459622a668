#pragma once

#include "platform/Screen.h"

#include <QRect>
#include <QWidget>

// The windows are designed in twips; these place them in pixels of the screen.
inline QRect TwipsRect(int left, int top, int width, int height)
{
    return QRect(Twips::ToPixelsX(left), Twips::ToPixelsY(top), Twips::ToPixelsX(width), Twips::ToPixelsY(height));
}

inline void PlaceInTwips(QWidget *widget, int left, int top, int width, int height)
{
    widget->setGeometry(TwipsRect(left, top, width, height));
}
