#pragma once

#include <QString>
#include <array>

class QWidget;

// Captions of the page set-up's six layout options; the status bar shows the current one.
const std::array<QString, 6> &LayoutOptionCaptions();

// Shows the page set-up modally over the parent.
void ShowPageSetup(QWidget *parent);
