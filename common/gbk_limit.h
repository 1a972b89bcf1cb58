#pragma once

class QLineEdit;

// An edit whose save counts its text in GBK bytes (a Chinese character counts two) takes no
// more than that many: a key past the limit is refused and a paste cut where the limit falls,
// so the edit never holds what its save would refuse.
void LimitGbkBytes(QLineEdit* edit, int maxBytes);
