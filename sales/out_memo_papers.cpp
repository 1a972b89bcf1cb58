// The function menu's 报价单, 合同信息 and 预留单: a quotation, contract or reservation picked in
// its query fills the sales window's header and rows, and stays its link until the save.
#include "common/button_edit.h"
#include "common/entry_grid_rows.h"
#include "common/string_grid.h"
#include "common/value_format.h"
#include "core/command_registry.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "goods/goods_services.h"
#include "sales/out_memo_roles.h"
#include "sales/out_memo_window.h"
#include "shell/shell_services.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>

// What a sale takes from each kind of document.
struct SalePaperSource {
    // It is shown beside the number, and toString conversion goes through fromUtf8 because the
    // literal is Chinese.
    const char* caption;   // lPaper_No
    const char* picker;    // the query that brings a number back
    const char* view;
    const char* number;
    // An SQL expression rather than always a plain column: rowsToDeliver splices it into both the
    // select list and the where clause.
    const char* left;      // the quantity still to deliver of a row
    const char* duty;      // the person in charge, who becomes the sale's handler
};

namespace {
// These three are told apart by address, not by content, so they have to be passed on by
// reference. A copy of kContract would match none of the tests below and lose its transport
// fields.
const SalePaperSource kQuotation{"报价单号", "PickOutPrice", "V_aOutPrice", "Price_No", "Price_Num", "Price_Name"};
const SalePaperSource kContract{"合同编号", "PickaPact", "V_aPact", "Pact_No", "Pact_Num-Deliver_Num", "Duty_Name"};
const SalePaperSource kReservation{"预留单号", "PickaHold", "V_aHold", "Hold_No", "Hold_Num-OutH_Num", "Duty_Name"};

QString text(const QSqlRecord& r, const char* field) { return r.value(QLatin1String(field)).toString().trimmed(); }

// The document's rows with something left to deliver (a quotation's every row), in row order,
// with the quantity left as Left_Num.
QList<QSqlRecord> rowsToDeliver(const SalePaperSource& s, const QString& number) {
    // View, column and quantity expression cannot be bound as parameters, so they are joined in
    // from the constants above; the unit and the picked number are bound, in the order of the
    // question marks.
    const QString left = QString::fromLatin1(s.left);
    QString sql = QStringLiteral("select v.*, ") + left + QStringLiteral(" as Left_Num from ") + QLatin1String(s.view) +
                  QStringLiteral(" v where ComUnit_ID=? and ") + QLatin1String(s.number) + QStringLiteral("=?");
    // A contract row of 10 with 4 delivered comes back with Left_Num 6, and one with all 10
    // delivered is left out. A quotation has no delivered quantity to subtract, so its Left_Num is
    // the full Price_Num each time it is picked.
    if (&s != &kQuotation) sql += QStringLiteral(" and ") + left + QStringLiteral(">0");
    QList<QSqlRecord> rows;
    // The order matters beyond display, because LoadPaper takes the header from the first record.
    QSqlQuery q = SqlExec(MainDatabase(), sql + QStringLiteral(" order by RowNo"), {DBVarObj->CurComUnitID, number});
    while (q.next()) rows << q.record();
    return rows;
}
}  // namespace

// The two calls at the end also reach for NInforRecipe, which is not created here, so it must
// exist before this runs.
void TOutMemo_F::buildPaperMenu(QAction* before) {
    NInforOutPrice = new QAction(QStringLiteral("报价单"), this);
    NInforPact = new QAction(QStringLiteral("合同信息"), this);
    NInforHold = new QAction(QStringLiteral("预留单"), this);
    PopupMenu_Act->insertActions(before, {NInforOutPrice, NInforPact, NInforHold});
    connect(NInforOutPrice, &QAction::triggered, this, [this] { LoadPaper(kQuotation); });
    connect(NInforPact, &QAction::triggered, this, [this] { LoadPaper(kContract); });
    connect(NInforHold, &QAction::triggered, this, [this] { LoadPaper(kReservation); });
    ShowLinkMenus(OutKind != 'Y');   // a return delivers against nothing
    EnableLinkMenus(false);          // until 新建
}

// Passing false hides all four entries whatever the settings say; passing true still leaves
// contract, reservation and recipe to their own settings. Whether a visible entry can be clicked
// is decided separately by EnableLinkMenus.
void TOutMemo_F::ShowLinkMenus(bool visible) {
    NInforOutPrice->setVisible(visible);
    NInforPact->setVisible(visible && SysPara.ViewPact.on());
    NInforHold->setVisible(visible && SysPara.ViewHold.on());
    NInforRecipe->setVisible(visible && (SysPara.SeriesNo == QLatin1String("1") || SysPara.SeriesNo == QLatin1String("3")));
}

void TOutMemo_F::EnableLinkMenus(bool enabled) {
    for (QAction* a : {NInforOutPrice, NInforPact, NInforHold, NInforRecipe}) a->setEnabled(enabled);
}

// Permission comes first, then the choice, then the read, and only then is anything typed in the
// grid thrown away.
void TOutMemo_F::LoadPaper(const SalePaperSource& source) {
    if (!DBVarObj->CheckPower(QStringLiteral("CY"))) return;
    const QString number = RunCommand<QString()>(QString::fromLatin1(source.picker)).trimmed();
    // Ticked again from the unit's choice as a click would: the window computes by its own flag.
    cbCacuAgio->setChecked(SysPara.CacuAgio.on());
    // setChecked does not emit clicked, so the click handler is called by hand. Both lines stand
    // before the test for an empty number, so the tick is reset even when the picker brings
    // nothing back.
    cbCacuAgioClick();
    if (number.isEmpty()) return;
    QList<QSqlRecord> rows;
    try {
        // Read before the grid is cleared, so that a failing query leaves the rows and header as
        // they were.
        rows = rowsToDeliver(source, number);
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, e.message);
        return;
    }
    // takePaperRows writes only as many rows as the document has, so without this the surplus
    // lines of a longer earlier entry would stay below them.
    ClearGrid(StringGrid1);
    // With no rows, value(0) yields an empty record whose fields all read as empty text. The
    // header has to precede the rows, because takePaperRows looks up stock by the store and paper
    // fields of the header.
    takePaperHead(source, rows.value(0));
    takePaperRows(rows);
    CalcTotals(true);
    btnOK->setEnabled(true);
    SetFunctionCaption(windowTitle());
}

// The header of the first row; a document with nothing left to deliver leaves it empty.
void TOutMemo_F::takePaperHead(const SalePaperSource& source, const QSqlRecord& first) {
    const QString caption = QString::fromUtf8(source.caption);
    if (&source == &kContract) {
        eTrafficMode_ID->setText(ZeroToBlank(text(first, "TrafficMode_ID")));
        eTraffic_Fee->setText(FormatAmt(first.value(QStringLiteral("Traffic_Fee"))));
    }
    if (&source == &kReservation) {
        // The store comes from the reservation and is locked here; takePaperRows then looks up the
        // remaining stock in it. The other two kinds leave the store field as it stands.
        eStorePos_ID->setText(text(first, "StorePos_ID"));
        eStorePos_ID->setEnabled(false);
    }
    eClientType_ID->setText(text(first, "ClientType_ID"));
    eClientType_Name->setText(text(first, "ClientType_Name"));
    eClient_ID2->setText(text(first, "Client_ID2"));
    eClient_Name->setText(text(first, "Client_Name"));
    eCo_Seller->setText(text(first, "C_Seller"));
    if (SysPara.SysModel == 1) mClient_Name->setText(text(first, "Client_Name"));
    eHandle_Man->setText(text(first, source.duty));
    // Taken without the trimming that text() does, so leading spaces and line breaks of the remark
    // survive.
    eRemark->setPlainText(first.value(QStringLiteral("Remark")).toString());
    const QString bizType = ZeroToBlank(text(first, "oBizType_ID"));
    eoBizType_ID->setText(bizType);
    if (bizType == QLatin1String("5")) eoBizType_ID->setEnabled(false);
    // Read from the row and not from the picker's answer: a document with nothing left to deliver
    // has no number here, so the link is hidden instead of pointing at it.
    const QString number = text(first, source.number);
    if (number.isEmpty()) HidePaperLink();
    else ShowPaperLink(caption, number);
}

// Fills the row number and the descriptive cells only; quantities and prices are the caller's
// part. The goods code is returned because the stock lookups need it next.
QString TOutMemo_F::PutRecordGoods(int r, const QSqlRecord& row) {
    StringGrid1->SetCells(0, r, QString::number(r));
    const QString goods = text(row, "Material_ID");
    setCell(iID, r, goods);
    // The first entry names std::pair because the list's element type is deduced from it; the bare
    // braces that follow only convert to that type.
    for (auto [role, field] : {std::pair{iName, "Material_Name"}, {iUnit, "MaterialUnit_Name"}, {iPattern, "Material_Pattern"},
                               {iColor, "Color_Name"}, {iCreate_Addr, "Create_Addr"}, {iRow_Remark, "Row_Remark"}})
        setCell(role, r, text(row, field));
    return goods;
}

void TOutMemo_F::takePaperRows(const QList<QSqlRecord>& rows) {
    // Row 0 is not used for goods, so 3 records need 4 rows. The grid is only ever enlarged here,
    // never cut down.
    if (rows.size() + 1 > StringGrid1->RowCount()) StringGrid1->SetRowCount(rows.size() + 1);
    const QString store = eStorePos_ID->text().trimmed();
    int r = 0;
    for (const QSqlRecord& row : rows) {
        ++r;
        const QString goods = PutRecordGoods(r, row);
        QString qty;
        // The cell is written only when the lookup reports success, so qty never carries over from
        // the row before.
        if (GetRemainNum(goods, store, qty)) setCell(iRemain_Num, r, qty);
        if (Visible(iHold_Num) && GetHoldNum(goods, store, ePaper_No->text().trimmed(), lPaper_No->text(), qty))
            setCell(iHold_Num, r, qty);
        setCell(iNum, r, FormatQty(row.value(QStringLiteral("Left_Num"))));
        setCell(iLowest_Amt, r, FormatAmt(row.value(QStringLiteral("Lowest_Amt"))));
        setCell(iRefPrice, r, FormatAmt(row.value(QStringLiteral("RefPrice"))));
        // The names cross over: the iUnitPrice cell takes the document's Retail_Price, while its
        // UnitPrice, the price agreed after discount, goes to iOutPrice below.
        setCell(iUnitPrice, r, FormatAmt(row.value(QStringLiteral("Retail_Price"))));
        setCell(iAgio, r, FormatFraction(row.value(QStringLiteral("Out_Agio"))));
        setCell(iOutPrice, r, FormatAmt(row.value(QStringLiteral("UnitPrice"))));
    }
}
