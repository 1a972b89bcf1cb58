/*
 * Shows one quantity of the current unit's goods, such as stock, receipts or issues, as a grid
 * with a row per goods code and a column per warehouse. OpenStoreNum checks the right, reads the
 * warehouses, fills in the dialog's public fields and headings, and then runs it modally. The kind
 * picks a row of kStockKinds, whose SQL pieces run() builds into its statement. The warehouse list
 * ties everything together: its index numbers the sums in the select, the fields of each row read
 * and the grid columns, so it must not change while the dialog is open. run() processes events
 * while it works, and closed_ tells it that the window was closed meanwhile.
 */
#include "reports/stock_by_warehouse.h"
#include "reports/goods_stat_bar.h"

#include "common/button_edit.h"
#include "common/entry_grid_rows.h"
#include "common/excel_export.h"
#include "common/form_preparation.h"
#include "common/message_boxes.h"
#include "common/string_grid.h"
#include "common/value_format.h"
#include "core/code_result.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_lang.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "reports/report_sql.h"
#include "shell/shell_services.h"
#include "common/picker_services.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace {

// The pieces are pasted into the statement of run(), where the source table has the alias `a`, so
// columns must carry that prefix. A filter is either empty or starts with its own " and". Captions
// are read as UTF-8, the other texts as Latin-1, so those stay plain ASCII.
struct StockKind {
    char kind;
    const char* caption;
    const char* quantity;   // the quantity of one row, summed per goods and warehouse
    const char* table;
    const char* storeColumn;
    const char* filter;
};

// C and D read the same table: a row with In_Num 10 and Out_Num 4 counts 10 under C and 6 under D.
// F counts what is left of a reservation, so Hold_Num 5 with OutH_Num 2 gives 3, and its filter
// drops the used-up ones. stockKind() falls back on index 3, so D must keep its position.
const StockKind kStockKinds[] = {
    {'A', "仓库采购订单数量表", "a.In_Num", "aIndent", "a.StorePos_ID", ""},
    {'B', "仓库供应商回执数量表", "a.In_Num", "aReceipt", "a.StorePos_ID", ""},
    {'C', "仓库入库数量表", "a.In_Num", "aAuditor", "a.StorePos_ID", ""},
    {'D', "仓库库存数量表", "a.In_Num-a.Out_Num", "aAuditor", "a.StorePos_ID", ""},
    {'E', "仓库出库数量表", "a.PerOut_Num", "aOutMemo", "a.OStorePos_ID", ""},
    {'F', "仓库预留数量表", "a.Hold_Num-a.OutH_Num", "aHold", "a.StorePos_ID", " and a.Hold_Num>a.OutH_Num "},
};

// An unknown letter gives the stock table, D. OpenStoreNum stores the letter of the entry found,
// not the one it was passed, so StatKind always names an existing kind.
const StockKind& stockKind(QChar kind) {
    for (const StockKind& k : kStockKinds)
        if (kind == QLatin1Char(k.kind)) return k;
    return kStockKinds[3];
}

// Navy codes and names, blue patterns, red origins; text centred in the unit column,
// left in the first three columns, right aligned from there on.
std::optional<ColumnLook> StoreNumLook(int col) {
    const QColor colour = col <= TStoreNum_F::NameCol     ? QColor(Qt::darkBlue)
                          : col == TStoreNum_F::PatternCol ? QColor(Qt::blue)
                          : col == TStoreNum_F::AddrCol    ? QColor(Qt::red)
                                                           : QColor(Qt::black);
    // Every column beyond the named ones falls through to black and right aligned, which suits the
    // warehouse columns, whose number is known only when the dialog opens.
    const Qt::Alignment align = col == TStoreNum_F::UnitCol      ? Qt::AlignHCenter
                                : col <= TStoreNum_F::PatternCol ? Qt::AlignLeft
                                                                 : Qt::AlignRight;
    return ColumnLook{align | Qt::AlignVCenter, colour, false};
}

// Matched by index with the check box arrays in SaveOptions and OpenStoreNum: origin, cost price,
// batch number. A change of order here would load and save the choices under each other's keys.
const char* const kOptionKeys[] = {"OutNumCreateAddr", "OutNumCostPrice", "OutNumBatNo"};

}  // namespace

TStoreNum_F::TStoreNum_F(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TStoreNum_F"));
    pCaption = new QLabel(this);
    pCaption->setAlignment(Qt::AlignCenter);
    QFont big = pCaption->font();
    big.setPointSize(16);
    big.setBold(true);
    pCaption->setFont(big);
    pTitle = new QLabel(this);
    cbOutNumCreateAddr = new QCheckBox(QStringLiteral("显示产地"), this);
    cbOutNumCostPrice = new QCheckBox(QStringLiteral("显示成本价"), this);
    cbOutNumBatNo = new QCheckBox(QStringLiteral("显示批号"), this);
    pSubTitle = new QLabel(this);
    pFooter = new QLabel(this);
    // The size is provisional; OpenStoreNum sets the column count once the warehouses are known,
    // and run() the row count.
    StringGrid1 = new TStringGrid(10, 2, this);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SetColumnLooks(StringGrid1, StoreNumLook);
    const TGoodsStatBar bar = BuildGoodsStatBar(this, SysPara.GoodsTitle + QStringLiteral("："), [this] { btnOKClick(); });
    lMaterial_ID = bar.lMaterial_ID;
    eMaterial_ID = bar.eMaterial_ID;
    eMaterial_Name = bar.eMaterial_Name;
    btnOK = bar.btnOK;
    btnSave = bar.btnSave;
    btnExit = bar.btnExit;

    auto* title = new QHBoxLayout;
    title->addWidget(pTitle, 1);
    title->addWidget(cbOutNumCreateAddr);
    title->addWidget(cbOutNumCostPrice);
    title->addWidget(cbOutNumBatNo);
    auto* main = new QVBoxLayout(this);
    main->addWidget(pCaption);
    main->addLayout(title);
    main->addWidget(pSubTitle);
    main->addWidget(StringGrid1, 1);
    main->addWidget(pFooter);
    main->addLayout(bar.layout);

    connect(btnOK, &QPushButton::clicked, this, &TStoreNum_F::btnOKClick);
    connect(btnSave, &QPushButton::clicked, this, &TStoreNum_F::btnSaveClick);
    // `clicked` fires for the user's clicks but not for setChecked(), so restoring the saved
    // choices does not reach these slots and OpenStoreNum has to call SetOptionalColumns itself.
    connect(cbOutNumCreateAddr, &QCheckBox::clicked, this, &TStoreNum_F::SetOptionalColumns);
    connect(cbOutNumCostPrice, &QCheckBox::clicked, this, &TStoreNum_F::SetOptionalColumns);
    connect(cbOutNumBatNo, &QCheckBox::clicked, this, &TStoreNum_F::cbOutNumBatNoClick);
    PrepareForm(this);
}

// A width of -1 means that the column is not shown. run() and cbOutNumBatNoClick test the batch
// column for exactly this value, so it is state as well as appearance.
void TStoreNum_F::SetOptionalColumns() {
    StringGrid1->SetColWidths(AddrCol, cbOutNumCreateAddr->isChecked() ? 70 : -1);
    StringGrid1->SetColWidths(CostCol, cbOutNumCostPrice->isChecked() ? 50 : -1);
    StringGrid1->SetColWidths(BatchCol, cbOutNumBatNo->isChecked() ? 60 : -1);
    FitGridColumns(StringGrid1);
}

void TStoreNum_F::SaveOptions() {
    const QCheckBox* boxes[] = {cbOutNumCreateAddr, cbOutNumCostPrice, cbOutNumBatNo};
    // A box that the current kind does not offer is hidden and unticked; saving it would overwrite
    // the remembered choice with N. isHidden() looks at the box's own flag, so the answer does not
    // depend on whether the window is on screen.
    for (int i = 0; i < 3; ++i)
        if (!boxes[i]->isHidden())
            DBVarObj->WriteAPara(QStringLiteral("Prn"), QString::fromLatin1(kOptionKeys[i]),
                                 boxes[i]->isChecked() ? QStringLiteral("Y") : QStringLiteral("N"));
}

// run() reads batch numbers only while their column is shown, so a column turned on afterwards
// stays empty until the next run. The widths are set first because the test relies on them, and
// the first goods row stands for the whole grid.
void TStoreNum_F::cbOutNumBatNoClick() {
    SetOptionalColumns();
    if (isVisible() && StringGrid1->ColWidths(BatchCol) != -1 && StringGrid1->RowCount() > 1 &&
        StringGrid1->Cells(BatchCol, 1).isEmpty())
        ShowInfo(QStringLiteral("请点击统计按钮刷新批号"));
}

void TStoreNum_F::closeEvent(QCloseEvent* event) {
    // The close can arrive from inside run(), during processEvents(); the flag makes it stop
    // filling the grid.
    closed_ = true;
    SaveOptions();
    QDialog::closeEvent(event);
}

// The button and the goods field are disabled because run() processes events, and a second click
// would otherwise start a run inside the first. Early returns of run() and an SqlError both end up
// at the lines that enable them again. After an error the grid shrinks to the heading and one row.
void TStoreNum_F::btnOKClick() {
    closed_ = false;
    btnOK->setEnabled(false);
    eMaterial_ID->setEnabled(false);
    try {
        run();
    } catch (const SqlError& e) {
        StringGrid1->SetRowCount(2);
        ShowError(QStringLiteral("统计失败：") + e.message);
    }
    btnOK->setEnabled(true);
    eMaterial_ID->setEnabled(true);
    HideProgress();
}

// One grouped select: each warehouse is a conditional sum, so a run is one round trip
// however many goods and warehouses there are.  The unit's own warehouses are the columns,
// so its rows alone count.
void TStoreNum_F::run() {
    const StockKind& k = stockKind(StatKind);
    StepProgress(10);
    ClearGridCells(StringGrid1);
    const QString unit = DBVarObj->CurComUnitID;
    // The quantities are summed per goods code first, and the goods' texts joined to the
    // 50,000 sums after: grouping a million rows by the code alone is what costs.
    QString sums, columns;
    // For a warehouse with id 7 at index 0 under kind D this adds ",sum(case when a.StorePos_ID=7
    // then a.In_Num-a.Out_Num else 0 end) as q0" to the inner select and ",i.q0" to the outer one.
    // The id goes in without quotes.
    for (int s = 0; s < Stores.size(); ++s) {
        sums += QStringLiteral(",sum(case when %1=%2 then %3 else 0 end) as q%4")
                    .arg(QString::fromLatin1(k.storeColumn), Stores[s].id, QString::fromLatin1(k.quantity))
                    .arg(s);
        columns += QStringLiteral(",i.q%1").arg(s);
    }
    QString substr, having;
    DBVarObj->SqlSubstrArgs(QStringLiteral("i.Material_ID"), QStringLiteral("1"), QStringLiteral("2"), substr);
    // The test is on the sum over all warehouses, not on each one: goods with 5 in one and -5 in
    // another come to 0 and are left out.
    if (SkipZeroRows) {
        QString cast;
        DBVarObj->SqlNumCast(QStringLiteral("sum(") + QString::fromLatin1(k.quantity) + ')', cast);
        having = QStringLiteral(" having(") + cast + QStringLiteral(")<>0 ");
    }
    // The values follow the order of the placeholders, unit and then goods code. StatCondition
    // stands between the two in the statement, so it must not contain a `?` of its own. An empty
    // goods field leaves out the test and covers all goods.
    QVariantList values{unit};
    const QString goods = eMaterial_ID->text().trimmed();
    if (!goods.isEmpty()) values << goods;
    // The condition may test the goods (alias b): then the sums need the join as well.
    const bool goodsJoin = UsesAlias(StatCondition, QStringLiteral("b"));
    // Alias `b` occurs twice without a clash, since the inner one exists only within the
    // subselect. The outer where drops goods whose code starts with FW. The six goods fields must
    // stay ahead of the sums: the code below finds warehouse s at index 6 + s.
    const QString sql = QStringLiteral("select i.Material_ID,b.Material_Name,b.Material_Pattern,e.MaterialUnit_Name,"
                                       "b.Create_Addr,b.Cost_Price") +
                        columns + QStringLiteral(" from (select a.Material_ID") + sums + QStringLiteral(" from ") +
                        QString::fromLatin1(k.table) +
                        (goodsJoin ? QStringLiteral(" a left join aMaterial b on a.Material_ID=b.Material_ID") : QStringLiteral(" a")) +
                        QStringLiteral(" where a.ComUnit_ID=? ") + StatCondition +
                        (goods.isEmpty() ? QString() : QStringLiteral(" and a.Material_ID=? ")) + QString::fromLatin1(k.filter) +
                        QStringLiteral(" group by a.Material_ID ") + having +
                        QStringLiteral(") i left join aMaterial b on i.Material_ID=b.Material_ID"
                                       " left join cMaterialUnit e on e.MaterialUnit_ID = b.Material_Unit "
                                       " where substring(") +
                        substr + QStringLiteral(")<>'FW' order by i.Material_ID ");
    QSqlQuery q = SqlExec(MainDatabase(), sql, values);
    QList<QVariantList> rows;
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < 6 + Stores.size(); ++i) row << q.value(i);
        rows << row;
    }
    // The window stays responsive; closed meanwhile, the run stops.
    QCoreApplication::processEvents();
    if (closed_) return;
    if (rows.isEmpty()) {
        HideProgress();
        ShowInfo(QStringLiteral("没有满足条件的记录！"));
        return;
    }
    // One batch number per goods, the maximum in aAuditor for the unit, whatever the kind and
    // condition of the run. Keys are trimmed because the lookup below uses the trimmed code.
    QHash<QString, QString> batches;
    if (StringGrid1->ColWidths(BatchCol) != -1) {
        QSqlQuery b = SqlExec(MainDatabase(),
                              QStringLiteral("select Material_ID,max(Batch_No) from aAuditor where ComUnit_ID=? "
                                             "group by Material_ID"),
                              {unit});
        while (b.next()) batches.insert(b.value(0).toString().trimmed(), b.value(1).toString());
    }

    const int n = int(rows.size());
    StringGrid1->setUpdatesEnabled(false);
    // Row 0 holds the headings, rows 1 to n the goods and row n + 1 the totals, so 3 goods need 5
    // rows.
    StringGrid1->SetRowCount(n + 2);
    QList<double> columnSums(Stores.size(), 0);
    for (int r = 1; r <= n; ++r) {
        // With 5000 goods the events are processed at rows 2000 and 4000. Leaving early must
        // switch the grid's updates on again, as the normal end does.
        if (r % 2000 == 0) {
            QCoreApplication::processEvents();
            if (closed_) {
                StringGrid1->setUpdatesEnabled(true);
                return;
            }
        }
        const QVariantList& row = rows[r - 1];
        const QString code = row[0].toString().trimmed();
        StringGrid1->SetCells(CodeCol, r, code);
        StringGrid1->SetCells(NameCol, r, row[1].toString());
        StringGrid1->SetCells(PatternCol, r, row[2].toString());
        StringGrid1->SetCells(UnitCol, r, row[3].toString());
        StringGrid1->SetCells(AddrCol, r, row[4].toString());
        StringGrid1->SetCells(CostCol, r, FormatAmt(row[5]));
        if (!batches.isEmpty()) StringGrid1->SetCells(BatchCol, r, batches.value(code));
        double total = 0;
        for (int s = 0; s < Stores.size(); ++s) {
            // The totals add the numbers as formatted, read back from the text, so they agree with
            // what the cells show. The value is taken before a "0" is blanked.
            QString cell = FormatQty(row[6 + s]);
            const double x = StrToFloatSafe(cell);
            total += x;
            columnSums[s] += x;
            if (cell == QLatin1String("0")) cell.clear();
            StringGrid1->SetCells(FirstStoreCol + s, r, cell);
        }
        StringGrid1->SetCells(TotalCol, r, FormatQty(total));
    }
    NumberRows(StringGrid1);
    const int totalRow = n + 1;
    // Has to follow NumberRows, so that the totals row ends up without a number.
    StringGrid1->SetCells(0, totalRow, QString());
    StringGrid1->SetCells(NameCol, totalRow, QStringLiteral("    合 计"));
    // The grand total adds the formatted column totals, so the last row adds up across: columns
    // showing 12 and 30 give 42.
    double grand = 0;
    for (int s = 0; s < Stores.size(); ++s) {
        StringGrid1->SetCells(FirstStoreCol + s, totalRow, FormatQty(columnSums[s]));
        grand += StrToFloatSafe(FormatQty(columnSums[s]));
    }
    StringGrid1->SetCells(TotalCol, totalRow, FormatQty(grand));
    StringGrid1->setUpdatesEnabled(true);
    StepProgress(10);
    // Reached only by a run that filled the whole grid; an empty result, a close or an error
    // leaves before it.
    btnSave->setEnabled(true);
}

void TStoreNum_F::btnSaveClick() {
    const QString caption = pCaption->text();
    ExportStringGridReport(StringGrid1,
                           caption + '(' + MVars->LogDate.toString(QStringLiteral("yyyy-MM-dd")) + ')', caption,
                           pTitle->text(), pSubTitle->text(), pFooter->text());
}

void OpenStoreNum(QChar kind, const QString& maker, const QString& date, const QString& condition,
                          const QString& title, bool skipZeroRows) {
    if (!DBVarObj->CheckPower(QStringLiteral("D3"))) {
        HideProgress();
        return;
    }
    QList<TStoreColumn> stores;
    QSqlQuery q = SqlExec(MainDatabase(),
                          QStringLiteral("select distinct a.StorePos_ID,a.StorePos_Name from aStorePos a "
                                         "where a.StorePos_Name<>'' and a.ComUnit_ID=? order by a.StorePos_ID "),
                          {DBVarObj->CurComUnitID});
    while (q.next()) {
        const QString name = q.value(1).toString().trimmed();
        // The SQL already drops empty names; this also drops names made of blanks. Stock in such a
        // warehouse gets no column and is not in the row totals, which add the columns.
        if (!name.isEmpty()) stores << TStoreColumn{q.value(0).toString(), name};
    }
    if (stores.isEmpty()) {
        ShowInfo(QStringLiteral("没有满足条件的仓库！"));
        return;
    }
    TStoreNum_F f;
    const StockKind& k = stockKind(kind);
    f.setWindowTitle(QString::fromUtf8(k.caption));
    f.StatKind = QLatin1Char(k.kind);
    f.StatCondition = condition;
    f.SkipZeroRows = skipZeroRows;
    f.Stores = stores;
    const bool out = f.StatKind == QLatin1Char('E');
    // The options belong to the issue table, E, alone; cost prices also need the operator's P1,
    // and batch numbers the ViewBatch_No parameter. A saved Y ticks a box only if it is offered,
    // and a missing setting counts as N.
    const bool shown[] = {out, out && CurOperator.P1, out && SysPara.ViewBatch_No.on()};
    QCheckBox* boxes[] = {f.cbOutNumCreateAddr, f.cbOutNumCostPrice, f.cbOutNumBatNo};
    for (int i = 0; i < 3; ++i) {
        boxes[i]->setVisible(shown[i]);
        boxes[i]->setChecked(shown[i] && DBVarObj->ReadAPara(QStringLiteral("Prn"), QString::fromLatin1(kOptionKeys[i]),
                                                   QStringLiteral("N")) == QLatin1String("Y"));
    }
    f.pCaption->setText(f.windowTitle());
    f.pTitle->setText(QStringLiteral("   ") + title);
    f.pSubTitle->setText(QStringLiteral("单位名称：") + DBVarObj->CurComUnitName + QStringLiteral("  日期：") + MVars->LogDateText +
                         QStringLiteral("   所有仓库"));
    f.pFooter->setText(QStringLiteral("  制表人：") + maker + QStringLiteral("   制表日期：") + date);
    TStringGrid* g = f.StringGrid1;
    // The extra column is the remark at the far right: 3 warehouses take FirstStoreCol to
    // FirstStoreCol + 2, and the remark follows at FirstStoreCol + 3.
    g->SetColCount(TStoreNum_F::FirstStoreCol + int(stores.size()) + 1);
    const QString word = SysPara.GoodsTitle;
    const QString titles[] = {word + QStringLiteral("编号"), word + QStringLiteral("名称"), QStringLiteral("规格型号"),
                              QStringLiteral("单位"), QStringLiteral("产地"), QStringLiteral("合 计"),
                              QStringLiteral("成本价"), QStringLiteral("批号")};
    // Column 0 is left to the row numbers. The titles must keep the order of the column constants
    // that run() writes to.
    for (int c = 1; c <= 8; ++c) g->SetCells(c, 0, titles[c - 1]);
    for (int s = 0; s < stores.size(); ++s) g->SetCells(TStoreNum_F::FirstStoreCol + s, 0, stores[s].name);
    g->SetCells(g->ColCount() - 1, 0, QStringLiteral("备 注"));
    f.SetOptionalColumns();
    NumberRows(g);
    f.setWindowState(Qt::WindowMaximized);
    f.exec();
}
