#pragma once

class QLabel;
class QWidget;

// Double-click zoom of a memo of the clinic record: at its normal height it fills
// fullHeight - 5 from the top, in front of its siblings, its caption red; otherwise it goes
// back to its normal height and top, the caption black.
void ToggleMemoZoom(QWidget* memo, QLabel* captionLabel, int normalHeight, int fullHeight, int normalTop);
