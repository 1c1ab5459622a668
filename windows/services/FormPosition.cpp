/*
 * Stores window positions as the text "left,top,width,height" in twips under a window's tag, and
 * restores them inside the screen. Loading centres the window at its current size when nothing
 * usable is stored or the stored place would put the whole window off the screen. A stored size
 * below the window's size hint is replaced by its current size, and one larger than the screen is
 * cut down to the screen.
 */
#include "services/FormPosition.h"

#include "platform/Screen.h"
#include "platform/Values.h"
#include "settings/SettingsStore.h"

#include <QVariant>
#include <QWidget>

#include <array>
#include <cmath>
#include <optional>

namespace {

const QString Section = QStringLiteral("Form Position");

// Smallest width or height restored from the store (about one title bar).
constexpr int32_t MinimumTwips = 300;

// A coordinate as a single-precision number in plain decimal text.
QString singleText(double value)
{
    // Values are rounded to float first, so 1440.0 is written as "1440" and a fraction keeps at
    // most 7 significant digits.
    const float f = float(value);
    if (std::trunc(f) == f && std::fabs(f) < 1e15f)
        return QString::number(qlonglong(f));
    QString text = QString::number(double(f), 'g', 7);
    // An exponent form, as 'g' gives for very small fractions, is written again in fixed notation
    // with its trailing zeros dropped.
    if (text.contains(u'e')) { // plain decimals only
        text = QString::number(double(f), 'f', 7);
        while (text.endsWith(u'0'))
            text.chop(1);
    }
    return text;
}

struct Rect
{
    int32_t left, top, width, height;
};

// Left, top, width and the rest as height; nothing unless all four are numbers.
std::optional<Rect> parseRect(const QString &value)
{
    std::array<QString, 4> parts;
    qsizetype from = 0;
    // Only the first three commas split; the height part is all the text after the third.
    for (int i = 0; i < 3; ++i) {
        const qsizetype comma = value.indexOf(u',', from);
        if (comma < 0)
            return std::nullopt;
        parts[i] = value.mid(from, comma - from);
        from = comma + 1;
    }
    parts[3] = value.mid(from);

    std::array<int32_t, 4> numbers {};
    for (int i = 0; i < 4; ++i) {
        const std::optional<double> number = NumericValue(parts[i]);
        // A part counts only if NumericValue reads it and ToInt32 accepts the number; one bad part
        // rejects the whole value.
        const std::optional<int32_t> whole = number ? ToInt32(*number) : std::nullopt;
        if (!whole)
            return std::nullopt;
        numbers[i] = *whole;
    }
    return Rect {numbers[0], numbers[1], numbers[2], numbers[3]};
}

// A stored size outside the screen's bounds is not taken as it stands.
int32_t saneLength(int32_t stored, int32_t current, int32_t minimum, int32_t screen)
{
    // With a minimum of 300 and a screen 15360 wide, a stored 100 keeps the current size and a
    // stored 20000 becomes 15360.
    if (stored < minimum)
        return current;
    return qMin(stored, screen);
}

void centre(QWidget *window, const QSize &screen)
{
    const double width = Twips::FromPixelsX(window->width());
    const double height = Twips::FromPixelsY(window->height());
    // In twips, halved after rounding: a 6480-wide window on a 15360-wide screen goes to 4440; a
    // window wider than the screen gets a negative left.
    const auto left = int32_t(std::nearbyint(screen.width() - width)) / 2;
    const auto top = int32_t(std::nearbyint(screen.height() - height)) / 2;
    window->move(Twips::ToPixelsX(left), Twips::ToPixelsY(top));
}

} // namespace

QString FormTag(const QWidget *window)
{
    const QVariant tag = window->property("tag");
    // A missing or empty tag falls back to the objectName.
    return tag.isValid() && !tag.toString().isEmpty() ? tag.toString() : window->objectName();
}

void SaveFormPosition(QWidget *window)
{
    if (window)
        SaveFormPosition(window, FormTag(window));
}

void SaveFormPosition(QWidget *window, const QString &key)
{
    if (!window)
        return;
    const QString value = singleText(Twips::FromPixelsX(window->x())) + u','
                          + singleText(Twips::FromPixelsY(window->y())) + u','
                          + singleText(Twips::FromPixelsX(window->width())) + u','
                          + singleText(Twips::FromPixelsY(window->height()));
    SaveSetting(g_sAppName, Section, key, value);
}

void LoadFormPosition(QWidget *window)
{
    if (window)
        LoadFormPosition(window, FormTag(window), Twips::ScreenSize());
}

void LoadFormPosition(QWidget *window, const QString &key, const QSize &screen)
{
    if (!window)
        return;
    const QString value = ReadSetting(g_sAppName, Section, key, QString());
    // Nothing stored, only spaces, or no comma at all: there is no position to read.
    if (Trim(value).isEmpty() || !value.contains(u',')) {
        centre(window, screen);
        return;
    }
    const std::optional<Rect> stored = parseRect(value);
    if (!stored || stored->left > screen.width() || stored->top > screen.height()) {
        centre(window, screen);
        return;
    }

    const QSize hint = window->minimumSizeHint();
    // The size hint in twips, a negative hint read as 0, but never below MinimumTwips.
    const auto minWidth = qMax(MinimumTwips, int32_t(std::lround(Twips::FromPixelsX(qMax(hint.width(), 0)))));
    const auto minHeight = qMax(MinimumTwips, int32_t(std::lround(Twips::FromPixelsY(qMax(hint.height(), 0)))));
    const int32_t width = saneLength(stored->width, int32_t(std::lround(Twips::FromPixelsX(window->width()))),
                                     minWidth, screen.width());
    const int32_t height = saneLength(stored->height, int32_t(std::lround(Twips::FromPixelsY(window->height()))),
                                      minHeight, screen.height());

    // Some part of the window must stay on the screen, or the user could not reach it.
    if (stored->left >= screen.width() || stored->top >= screen.height() || stored->left + width <= 0
        || stored->top + height <= 0) {
        centre(window, screen);
        return;
    }
    window->move(Twips::ToPixelsX(stored->left), Twips::ToPixelsY(stored->top));
    window->resize(Twips::ToPixelsX(width), Twips::ToPixelsY(height));
}

void ResetFormPositions()
{
    // Only these keys are deleted; a window whose tag is not listed keeps its stored position.
    static const char *const keys[] = {
        "about",     "PrtWiz1",       "PrtWiz2",    "PrtWiz3",    "PrtWiz4",    "PrtWiz5",
        "autowiz1",  "autowiz2",      "autowiz2a",  "autowiz2b",  "autowiz5a",  "autowiz5b",
        "autowiz6a", "Font Settings", "SearchFile", "SearchPath", "fix1",       "fix2",
        "fix3",      "frmGrid2a4",    "Options",    "Page Setup Wiz", "frmSettings", "mdiVandrels",
    };
    for (const char *key : keys)
        DeleteSetting(g_sAppName, Section, QString::fromLatin1(key));
}
