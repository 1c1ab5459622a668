/*
 * Converts between twips and pixels at the primary screen's logical DPI, each axis on its own, and
 * gives the screen's size in twips; without a GUI application, every conversion uses 96 DPI and a
 * 1024 x 768 screen.
 */
#include "platform/Screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace {
constexpr double DefaultDpi = 96.0;

QScreen *screen()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen()
                                                                          : nullptr;
}
double dpiX() { auto *s = screen(); return s ? s->logicalDotsPerInchX() : DefaultDpi; }
double dpiY() { auto *s = screen(); return s ? s->logicalDotsPerInchY() : DefaultDpi; }
}

namespace Twips {
// At 96 DPI, 1440 twips give 96 pixels and 15 twips give one pixel.
int ToPixelsX(double twips) { return int(std::lround(twips * dpiX() / 1440.0)); }
int ToPixelsY(double twips) { return int(std::lround(twips * dpiY() / 1440.0)); }
double FromPixelsX(int pixels) { return pixels * 1440.0 / dpiX(); }
double FromPixelsY(int pixels) { return pixels * 1440.0 / dpiY(); }

QSize ScreenSize()
{
    auto *s = screen();
    const QSize px = s ? s->size() : QSize(1024, 768);
    return QSize(int(std::lround(FromPixelsX(px.width()))), int(std::lround(FromPixelsY(px.height()))));
}
}
