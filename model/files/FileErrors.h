#pragma once

#include "platform/RuntimeError.h"

#include <QString>

// The box of a trapped run-time error: its description, a line break and where it was
// trapped (for instance "Called form Sub:LoadData"); stop icon, titled with the
// application name.
void ShowTrappedError(const QString &description, const QString &calledFrom);
inline void ShowTrappedError(const RuntimeError &error, const QString &calledFrom)
{
    ShowTrappedError(error.description, calledFrom);
}

// The main window's mouse pointer is the hourglass while one of these lives.
class WaitCursor
{
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

private:
    bool m_set = false;
};
