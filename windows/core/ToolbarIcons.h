#pragma once

#include <QIcon>

// The picture of a button of the main window's toolbar, by its position (1 to 19); a null
// icon for the positions that have no button.
QIcon ToolbarIcon(int position);
