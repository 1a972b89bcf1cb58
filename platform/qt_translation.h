#pragma once
#include <QString>

class QTranslator;

// Qt's own windows (file open and save, print, the standard buttons) speak the operator's
// language, Simplified Chinese, from the translations installed with Qt.  Returns the
// installed translator (owned by the application object; deleting it takes it back), or
// nullptr with the reason when the translation cannot be loaded.
QTranslator* InstallQtChinese(QString* error = nullptr);
