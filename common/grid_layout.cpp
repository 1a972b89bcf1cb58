// The operator's column arrangement of a result grid, kept in a .Fld file per window and grid.
#include "common/result_grid.h"

#include "common/pinyin.h"
#include "core/app_setup.h"
#include "core/mvars.h"
#include "platform/ini_file.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QMdiSubWindow>

// The caption of the function window the grid stands in: the window an opener made, in the
// main window's work area or on its own.  The last function shown may be another one by the
// time a window loads its layout.
QString TResultGrid::functionCaption() const {
    const QWidget* form = this;
    while (form->parentWidget() && !form->isWindow() && !qobject_cast<const QMdiSubWindow*>(form->parentWidget()))
        form = form->parentWidget();
    return form->windowTitle();
}

QString TResultGrid::LayoutFileName() const {
    if (!layoutFile_.isEmpty()) return layoutFile_;
    const QString caption = functionCaption();
    QString name = AppSetup.SysPath + '/' + AppSetup.ExeName.mid(4, 2) +
                   GetAbbr(caption.isEmpty() ? MVars->FuncCaption : caption).left(8);
    if (objectName() != QLatin1String("dxDBGrid1")) name += objectName().mid(8, 1);
    return name + QStringLiteral(".Fld");
}

void TResultGrid::SaveGridLayout() const {
    if (model_->columnCount() == 0) return;
    const QString file = LayoutFileName();
    QDir().mkpath(QFileInfo(file).absolutePath());
    // The layout is gathered whole and replaces the old file in one write: cut short, the old
    // layout stays.
    TIniFile ini(file);
    ini.HoldWrites();
    ini.Clear();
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
    ini.UpdateFile();
}

void TResultGrid::LoadGridLayout() {
    setToolTip(QStringLiteral("点击右键可弹出菜单"));
    // The file is named once, when the window loads it, and written back to the same at closing.
    layoutFile_.clear();
    if (!functionCaption().isEmpty()) layoutFile_ = LayoutFileName();
    const QString file = LayoutFileName();
    if (!QFile::exists(file) || model_->columnCount() == 0) return;
    TIniFile ini(file);
    QHeaderView* h = horizontalHeader();
    // Every column's place: the saved ones in their saved order, the columns the file does not
    // know after them as they stand.  Placed from left to right, each move lands for good.
    const int count = model_->columnCount();
    QList<QPair<int, int>> places;
    for (int c = 0; c < count; ++c) {
        const QString section = model_->FieldName(c);
        bool ok = false;
        const int index = ini.SectionExists(section) ? ini.ReadString(section, QStringLiteral("Index"), QString()).toInt(&ok) : 0;
        places.append({ok ? index : count + h->visualIndex(c), c});
        if (!ini.SectionExists(section)) continue;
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
    std::stable_sort(places.begin(), places.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (int at = 0; at < places.size(); ++at) h->moveSection(h->visualIndex(places[at].second), at);
    applyColors();
    refreshFooter();
}
