#include "platform/qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

QTranslator* InstallQtChinese(QString* error) {
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_zh_CN"), folder)) {
        delete translator;
        if (error) *error = QStringLiteral("找不到Qt的中文翻译文件 qtbase_zh_CN.qm（") + folder +
                            QStringLiteral("），文件对话框和打印对话框将显示英文");
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}
