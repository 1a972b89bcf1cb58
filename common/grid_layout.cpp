// The operator's column arrangement of a result grid, kept in a .Fld file per window and grid.
#include "common/result_grid.h"

#include "core/app_setup.h"
#include "core/mvars.h"
#include "platform/ini_file.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>

QString TResultGrid::LayoutFileName() const {
    QString name = AppSetup.SysPath + '/' + AppSetup.ExeName.mid(4, 2) + MVars->GetAbbr(MVars->FuncCaption).left(8);
    if (objectName() != QLatin1String("dxDBGrid1")) name += objectName().mid(8, 1);
    return name + QStringLiteral(".Fld");
}

void TResultGrid::SaveGridLayout() const {
    if (model_->columnCount() == 0) return;
    const QString file = LayoutFileName();
    QDir().mkpath(QFileInfo(file).absolutePath());
    // A layout that cannot be written is not worth a message: the next opening shows the default.
    QFile::remove(file);
    TIniFile ini(file);
    const QString grid = formName() + '_' + objectName();
    ini.WriteString(grid, QStringLiteral("ShowGrid"), QStringLiteral("True"));
    ini.WriteString(grid, QStringLiteral("DefaultRowHeight"), QString::number(verticalHeader()->defaultSectionSize()));
    ini.WriteString(grid, QStringLiteral("HeaderPanelRowCount"), QStringLiteral("1"));
    const QHeaderView* h = horizontalHeader();
    for (int c = 0; c < model_->columnCount(); ++c) {
        const QString section = model_->FieldName(c);
        const bool sorted = h->isSortIndicatorShown() && model_->SortColumn() == c;
        ini.WriteString(section, QStringLiteral("Visible"), isColumnHidden(c) ? QStringLiteral("False") : QStringLiteral("True"));
        ini.WriteString(section, QStringLiteral("Index"), QString::number(h->visualIndex(c)));
        ini.WriteString(section, QStringLiteral("Width"), QString::number(columnWidth(c)));
        ini.WriteString(section, QStringLiteral("Tag"), QString::number(tags_.value(c)));
        ini.WriteString(section, QStringLiteral("MinWidth"), programHidden_.contains(c) ? QStringLiteral("16") : QStringLiteral("0"));
        ini.WriteString(section, QStringLiteral("Sorted"), sorted ? (model_->SortOrder() == Qt::AscendingOrder ? QStringLiteral("csUp") : QStringLiteral("csDown")) : QStringLiteral("csNone"));
    }
}

void TResultGrid::LoadGridLayout() {
    setToolTip(QStringLiteral("点击右键可弹出菜单"));
    const QString file = LayoutFileName();
    if (!QFile::exists(file) || model_->columnCount() == 0) return;
    TIniFile ini(file);
    QHeaderView* h = horizontalHeader();
    // Indexes first, from left to right, so that each move lands where it was saved.
    QList<QPair<int, int>> positions;
    for (int c = 0; c < model_->columnCount(); ++c) {
        const QString section = model_->FieldName(c);
        if (!ini.SectionExists(section)) continue;
        bool ok = false;
        const int index = ini.ReadString(section, QStringLiteral("Index"), QString()).toInt(&ok);
        if (ok) positions.append({index, c});
        const int width = ini.ReadString(section, QStringLiteral("Width"), QString()).toInt(&ok);
        if (ok && width > 0) setColumnWidth(c, width);
        const int tag = ini.ReadString(section, QStringLiteral("Tag"), QStringLiteral("0")).toInt();
        if (tag) tags_[c] = tag;
        else tags_.remove(c);
        if (ini.ReadString(section, QStringLiteral("MinWidth"), QString()) == QLatin1String("16")) programHidden_.insert(c);
        setColumnHidden(c, ini.ReadString(section, QStringLiteral("Visible"), QStringLiteral("True")) == QLatin1String("False"));
        const QString sorted = ini.ReadString(section, QStringLiteral("Sorted"), QStringLiteral("csNone"));
        if (sorted != QLatin1String("csNone") && h->isSortIndicatorShown())
            sortByColumn(c, sorted == QLatin1String("csUp") ? Qt::AscendingOrder : Qt::DescendingOrder);
    }
    std::sort(positions.begin(), positions.end());
    for (const auto& [index, c] : positions)
        if (index >= 0 && index < h->count()) h->moveSection(h->visualIndex(c), index);
    applyColors();
    refreshFooter();
}
