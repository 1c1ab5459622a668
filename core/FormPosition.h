#pragma once

class QWidget;

// Window positions in section "Form Position", keyed by the window's tag (its
// objectName), in twips.
void SaveFormPosition(QWidget *window);
void LoadFormPosition(QWidget *window);
void ResetFormPositions();
