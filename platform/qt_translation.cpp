#include "platform/qt_translation.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLibraryInfo>
#include <QTranslator>

namespace {
// The file list of Qt's file dialog as a Chinese desktop shows it.  Its sizes, kinds and dates
// come from the system's locale and the MIME names of the default locale, which stay English
// here (the program keeps the C locale for its numbers): sizes in KB, a file's kind by its
// extension, dates in numbers.
class ChineseFileList : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || index.column() == 0 || !files) return QIdentityProxyModel::data(index, role);
        const QFileInfo info = files->fileInfo(mapToSource(index));
        switch (index.column()) {
        case 1: return info.isDir() ? QString() : QStringLiteral("%1 KB").arg((info.size() + 1023) / 1024);
        case 2:
            if (info.isDir()) return QStringLiteral("文件夹");
            return info.suffix().isEmpty() ? QStringLiteral("文件") : info.suffix().toUpper() + QStringLiteral(" 文件");
        case 3: return info.lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
        default: return QIdentityProxyModel::data(index, role);
        }
    }
    // Qt's own Chinese heads the size column "体积" (a volume); a Chinese desktop says "大小".
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section == 1) return QStringLiteral("大小");
        return QIdentityProxyModel::headerData(section, orientation, role);
    }
};

// Gives every file dialog that list as it first shows, however it was made.
class ChineseFileDialogs : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            if (auto* dialog = qobject_cast<QFileDialog*>(watched); dialog && !dialog->proxyModel())
                dialog->setProxyModel(new ChineseFileList(dialog));
        return false;
    }
};
}  // namespace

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
    // Goes with the translator.
    QCoreApplication::instance()->installEventFilter(new ChineseFileDialogs(translator));
    return translator;
}
