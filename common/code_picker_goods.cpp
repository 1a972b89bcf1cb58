// The goods aids of the maintenance picker: the stock column on demand, the stock of the row,
// goods of the same or of the alternative models, and the document behind a history row.
#include "common/code_picker.h"

#include "common/document_reopeners.h"
#include "common/message_boxes.h"
#include "common/result_grid.h"
#include "common/sql_conditions.h"
#include "common/value_format.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "platform/dialog_host.h"
#include "core/command_registry.h"
#include "common/picker_services.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>

namespace {
// The list again in its own order, its stock first: "order by mRemain_Num DESC" replaces the
// list's own ORDER BY (lists grouped by store have no stock column and keep theirs).
QString byStockFirst(const QString& sql, bool hasStockColumn) {
    if (!hasStockColumn) return sql;
    const int order = sql.indexOf(QLatin1String(" order by "), 0, Qt::CaseInsensitive);
    return (order < 0 ? sql : sql.left(order + 1)) + QStringLiteral(" order by mRemain_Num DESC ");
}
}  // namespace

QString TPopCode_F::rowText(const QString& field) const {
    const TResultModel* m = DBGrid_Code->Model();
    const int row = DBGrid_Code->currentIndex().isValid() ? DBGrid_Code->currentIndex().row() : 0;
    return m->RawText(row, m->FieldIndex(field)).trimmed();
}

bool TPopCode_F::hasRows() const { return DBGrid_Code->IsOpen() && DBGrid_Code->RecordCount() > 0; }

void TPopCode_F::HideStockColumn() {
    if (stockColumn_ < 0) return;
    DBGrid_Code->setColumnHidden(stockColumn_, true);
    btnViewRemain->show();
}

void TPopCode_F::btnViewRemainClick() {
    if (!hasRows()) return;
    TResultModel* m = DBGrid_Code->Model();
    m->FetchAll();
    if (m->rowCount() >= 501 &&
        AskWarning(QStringLiteral("记录数较多，需较长时间，确实要显示所有记录的库存吗？")) != IDYES)
        return;
    const int idColumn = m->FieldIndex(QStringLiteral("Material_ID"));
    if (idColumn < 0) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QStringList ids;
    for (int r = 0; r < m->rowCount(); ++r) ids << m->RawText(r, idColumn).trimmed();
    try {
        // The stock figures of the listed goods are written together or not at all.
        RunSave([&](SqlTransaction& tx) {
            for (const QString& id : ids) {
                QString qty;
                RunCommand<bool(const QString&, const QString&, QString&)>(QStringLiteral("GetRemainNum"), id, QString(), qty);
                tx.Exec(QStringLiteral("update aMaterial set mRemain_Num=? where Material_ID=?"), {StrToFloatSafe(qty), id});
            }
        });
    } catch (const SqlError& e) {
        QApplication::restoreOverrideCursor();
        ReportSaveError(e);
        return;
    }
    reopen(byStockFirst(DBGrid_Code->CurrentSql(), true), DBGrid_Code->CurrentValues());
    QApplication::restoreOverrideCursor();
    if (stockColumn_ >= 0) DBGrid_Code->setColumnHidden(stockColumn_, false);
}

void TPopCode_F::NRemain_NumClick() {
    if (!NRemain_Num->isVisible() || !hasRows()) return;
    ShowRemainNum(rowText(QStringLiteral("Material_ID")),
                            rowText(QStringLiteral("Material_Name")) + rowText(QStringLiteral("Material_Pattern")));
}

void TPopCode_F::showModels(const QString& condition, const QVariantList& values) {
    const bool stock = DBGrid_Code->Model()->FieldIndex(QStringLiteral("mRemain_Num")) >= 0;
    reopen(byStockFirst(MoveConditions(baseSql_ + condition), stock), values);
}

void TPopCode_F::NPatternNumClick() {
    if (!NPatternNum->isVisible() || !hasRows()) return;
    showModels(QStringLiteral(" and Material_Pattern = ? and Material_ID<>? "),
               {rowText(QStringLiteral("Material_Pattern")), rowText(QStringLiteral("Material_ID"))});
}

void TPopCode_F::NPatternSameHaveClick() {
    if (!NPatternSameHave->isVisible() || !hasRows()) return;
    const QString id = rowText(QStringLiteral("Material_ID"));
    QStringList models;
    for (const QString& m : SqlValue(QStringLiteral("select Pattern_Same from aMaterial where Material_ID=?"), {id}).split(','))
        if (!m.trimmed().isEmpty()) models << m.trimmed();
    if (models.isEmpty()) {
        ShowInfo(QStringLiteral("当前记录的可替代型号不能为空"));
        return;
    }
    QVariantList values;
    for (const QString& m : models) values << m;
    values << id;
    showModels(QStringLiteral(" and Material_Pattern in (") + QStringList(QList<QString>(models.size(), QStringLiteral("?"))).join(',') +
                   QStringLiteral(") and Material_ID<>? "),
               values);
}

void TPopCode_F::NViewSourClick() {
    if (!NViewSour->isVisible() || !hasRows()) return;
    // The stock-in and stock-out histories list a row of a document: it opens to be looked at.
    if (source_ == QLatin1String("OutHis"))
        ReopenDocument(QStringLiteral("ReopenOutMemo"), '0', rowText(QStringLiteral("OutBase_No")), QStringLiteral("浏览出库单"));
    else if (source_ == QLatin1String("InHis"))
        ReopenDocument(QStringLiteral("ReopenInMemo"), '0', rowText(QStringLiteral("InWare_No")), QStringLiteral("浏览入库单"));
}
