#pragma once

#include <QString>
#include <array>

// Captions of the page set-up's six layout options; the status bar shows the current one.
const std::array<QString, 6> &LayoutOptionCaptions();
