// A clinic record sold: its patient, its doctor and its prescriptions and fees become a new
// sale, which names the record once it is saved.
#include "common/button_edit.h"
#include "common/entry_grid_rows.h"
#include "common/picker_services.h"
#include "common/string_grid.h"
#include "common/value_format.h"
#include "core/code_result.h"
#include "core/command_registry.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "goods/goods_services.h"
#include "sales/out_memo_roles.h"
#include "sales/out_memo_window.h"
#include "sales/sale_save.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {
// A NULL or absent column reads as an empty text, so the callers need only one emptiness test.
QString text(const QSqlRecord& r, const char* field) { return r.value(QLatin1String(field)).toString().trimmed(); }

// The rows a record sells, Chinese first, then Western, then the fees other than the two
// prescription fee rows (their goods are the prescription rows): goods, quantity as Qty and
// the prescribed price as Price.
QList<QSqlRecord> recipeRows(const QString& recMediNo, const QString& cnRecipeNo, const QString& westRecipeNo) {
    const QString unit = DBVarObj->CurComUnitID;
    const QString goods = QStringLiteral("Material_ID,Material_Name,MaterialUnit_Name,Material_Pattern,Create_Addr,");
    // The three selects must give the same column names, because their records end up in one list
    // that LoadRecipeRows reads by name. Fees have no unit, pattern or origin, so their select
    // supplies blanks and a quantity of 1, which makes the fee amount the price.
    const std::pair<QString, QVariantList> parts[] = {
        {QStringLiteral("select ") + goods + QStringLiteral("Do_Num as Qty,Unit_Price as Price from V_gReciCn where ComUnit_ID=? and Recipe_No=? order by RowNo"),
         {unit, cnRecipeNo}},
        {QStringLiteral("select ") + goods + QStringLiteral("Sum_Num as Qty,Unit_Price as Price from V_gReciWest where ComUnit_ID=? and wRecipe_No=? order by RowNo"),
         {unit, westRecipeNo}},
        {QStringLiteral("select Material_ID,Material_Name,'' as MaterialUnit_Name,'' as Material_Pattern,'' as Create_Addr,1 as Qty,"
                        "Fee_Amt as Price from V_gReciFee where ComUnit_ID=? and RecMedi_No=? "
                        "and Material_ID<>'FW000001' and Material_ID<>'FW000002' order by RowNo"),
         {unit, recMediNo}},
    };
    QList<QSqlRecord> rows;
    // The row order holds within each part only; the order of the parts themselves comes from the
    // array above.
    for (const auto& [sql, args] : parts) {
        QSqlQuery q = SqlExec(MainDatabase(), sql, args);
        while (q.next()) rows << q.record();
    }
    return rows;
}
}  // namespace

// Everything is read before the window is touched, so a failed query leaves the sale being entered
// as it was. A record without a header row still loads its goods, with the client and doctor
// fields blank.
void TOutMemo_F::LoadRecipeRows(const QString& recMediNo, const QString& cnRecipeNo, const QString& westRecipeNo) {
    QSqlRecord head;
    QList<QSqlRecord> rows;
    try {
        QSqlQuery h = SqlExec(MainDatabase(), QStringLiteral("select Client_ID,Client_Name,Doctor_Name from gRecHis where ComUnit_ID=? and RecMedi_No=?"),
                              {DBVarObj->CurComUnitID, recMediNo});
        if (h.next()) head = h.record();
        rows = recipeRows(recMediNo, cnRecipeNo, westRecipeNo);
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, e.message);
        return;
    }
    // SaleDocument copies this number into the document, which is how the save learns what record
    // is being sold.
    RecMediNo = recMediNo;
    eClient_ID2->setText(text(head, "Client_ID"));
    NBuyHis->setVisible(!eClient_ID2->text().trimmed().isEmpty());
    eClient_Name->setText(text(head, "Client_Name"));
    // With SysModel 1 SaleDocument takes the client's name from this field, not from eClient_Name,
    // so both are filled.
    if (SysPara.SysModel == 1) mClient_Name->setText(text(head, "Client_Name"));
    eCo_Seller->setText(text(head, "Doctor_Name"));

    ClearGrid(StringGrid1);
    // Row 0 holds the captions, so 12 goods need 13 rows. The grid is only ever enlarged here,
    // never cut.
    if (rows.size() + 1 > StringGrid1->RowCount()) StringGrid1->SetRowCount(int(rows.size()) + 1);
    int r = 0;
    for (const QSqlRecord& row : rows) {
        ++r;
        const QString goods = PutRecordGoods(r, row);
        setCell(iNum, r, FormatQty(row.value(QStringLiteral("Qty"))));
        if (Visible(iBar_No))
            setCell(iBar_No, r, SqlValue(SysPara.SelfNoOnScan.on() ? QStringLiteral("select SelfDef_No from aMaterial where Material_ID=?")
                                                                           : QStringLiteral("select Bar_No from aMaterial where Material_ID=?"),
                                                {goods}));
        priceNewRow(r, goods, true);
        // The prescribed price must come after priceNewRow, so that it stands over whatever unit
        // price the ordinary pricing gave the row.
        if (SysPara.OutReciPrice.on()) setCell(iUnitPrice, r, FormatAmt(row.value(QStringLiteral("Price"))));
        PlaceRow(r);
    }
    // The totals wait until the last row is in, as they are taken over the whole grid.
    CalcTotals(true);
    btnOK->setEnabled(true);
}

// 导入处方&M beside the print buttons: the clinic's own series sells a record's prescriptions.
void TOutMemo_F::buildRecipeImport() {
    btnLoadRecHis = new QPushButton(QStringLiteral("导入处方&M"));
    btnLoadRecHis->setObjectName(QStringLiteral("btnLoadRecHis"));
    btnLoadRecHis->setEnabled(false);
    // The cast holds only while Panel1 is laid out by a QHBoxLayout. Were btnQuickPrint not in
    // that layout, indexOf would give -1 and the button would land at position 0.
    auto* bar = static_cast<QHBoxLayout*>(Panel1->layout());
    bar->insertWidget(bar->indexOf(btnQuickPrint) + 1, btnLoadRecHis);
    // The button is created in every series and merely hidden outside series 1, so its pointer is
    // valid everywhere.
    btnLoadRecHis->setVisible(SysPara.SeriesNo == QLatin1String("1"));
    connect(btnLoadRecHis, &QPushButton::clicked, this, &TOutMemo_F::btnLoadRecHisClick);
}

void TOutMemo_F::btnLoadRecHisClick() {
    // The picker leaves its choice in the shared CodeResult, so the three numbers are read from
    // there right after it returns. An empty record number means there is nothing to load, and the
    // window stays untouched.
    PickRecHis(QString(), QString());
    const QString record = CodeResult.Field(QStringLiteral("RecMedi_No"));
    if (record.isEmpty()) return;
    LoadRecipeRows(record, CodeResult.Field(QStringLiteral("Recipe_No")), CodeResult.Field(QStringLiteral("wRecipe_No")));
}

// 登记验方 in the sale's SQL Server batch: the registration under the batch's sale number.
QString RecipeCheckMsText(const TSaleDoc& doc) {
    // A sale without a pending registration adds nothing to the batch. Otherwise the date is
    // parsed back from the text that SaleDocument wrote, and the two formats must stay the same or
    // the date becomes invalid.
    if (doc.recipeCheck.isEmpty()) return QString();
    return RunCommand<QString(const QVariantMap&, const QString&, const QDate&)>(QStringLiteral("RecipeCheckMsText"), doc.recipeCheck, doc.unit,
                                                                               QDate::fromString(doc.outDate, QStringLiteral("yyyy-MM-dd")));
}
