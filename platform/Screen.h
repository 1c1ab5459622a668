#pragma once

#include <QSize>

// Twips: 1440 to the inch; one conversion to pixels at the screen's logical DPI, and
// 56.7 twips to the millimetre on paper.
namespace Twips {
constexpr double PerMillimetre = 56.7;
int ToPixelsX(double twips);
int ToPixelsY(double twips);
double FromPixelsX(int pixels);
double FromPixelsY(int pixels);
// The primary screen's size in twips (a fixed 1024 x 768 at 96 DPI without a screen).
QSize ScreenSize();
}
