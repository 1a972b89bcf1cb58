// 销售利润表: every page is one grouped statement over the sales view, whose cost already
// takes the goods' purchase price where a row's stock-in price is 0.
#include "reports/sales_profit.h"

#include "common/button_edit.h"
#include "common/excel_export.h"
#include "common/form_preparation.h"
#include "common/message_boxes.h"
#include "common/picker_services.h"
#include "common/result_grid.h"
#include "common/window_registry.h"
#include "core/code_result.h"
#include "core/dbvar.h"
#include "core/local_files.h"
#include "core/mvars.h"
#include "core/sql_exec.h"
#include "core/sql_lang.h"
#include "core/sys_para.h"
#include "core/user_prompts.h"
#include "finance/finance_windows.h"
#include "finance/money_row_queries.h"
#include "config/config_services.h"
#include "shell/shell_services.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// Keeps the choice of starting date between sessions: closeEvent writes it, and the constructor
// reads it through loadDateMode.
const QString kDateModeFile = QStringLiteral("ProfitDateMode.emd");

// The value columns of the grouped pages, and the sums they total.
const char kValues[] =
    "sum(PerOut_Num) as PerOut_Num,sum(In_Amt) as In_Amt,sum(CurOut_Amt) as CurOut_Amt,sum(CardFee) as CardFee,"
    "sum(InvoiceFee) as InvoiceFee,sum(Profit_Amt) as Profit_Amt";
// These lists go into both the select and the group by of a grouped page, so they may hold only
// plain column names, without aliases or sums.
const char kGoods[] = "Material_ID,Material_Name,Material_Pattern,MaterialUnit_Name,Create_Addr";
const char kParties[] = "Co_Seller,ClientType_Name,Client_Property,Client_ID2,Client_Name,SupplierCom_Name,oBizType_Name";
const char kClasses[] = "MaterialBigType_Name,MidType_Name,MaterialTinyType_Name";
// The stock-in price a row is costed at: the goods' purchase price where the row has none, so
// that the row's price difference and rate agree with its profit.
const char kCostPrice[] = "case when coalesce(Unit_Price,0)=0 then coalesce(Cost_Price,0) else Unit_Price end";

// The texts are UTF-8 and are decoded where they are used, since this table is plain constant
// data.
struct PageDef {
    const char* caption;
    const char* key;       // sorted by, counted under
    const char* name;      // the export's report name ("%1": the salesperson word)
};
// Indexed by the Page value, so the entries must stand in the order of that enum; a misplaced one
// would give a page the wrong caption, count column and report name.
const PageDef kPages[TQryProfit_F::PageCount] = {
    {" 汇总表 ", "Material_ID", "销售利润汇总表"},
    {" 明细表 ", "Material_ID", "销售利润明细表"},
    {" 按业务员 ", "Co_Seller", "销售利润%1汇总表"},
    {" 按客户 ", "Client_ID2", "销售利润客户汇总表"},
    {" 按供应商 ", "SupplierCom_Name", "销售利润供应商汇总表"},
    {" 按日期 ", "PerOut_Date", "销售利润日期汇总表"},
};
// Must match the aliases in kValues, because the grids total their columns by these names.
const char* const kSums[] = {"PerOut_Num", "In_Amt", "CurOut_Amt", "CardFee", "InvoiceFee", "Profit_Amt"};

// Grouped by the leading and trailing columns, the sums standing between them.
QString grouped(const QString& leading, const QString& trailing, const QString& where, const QString& key) {
    // Every selected column that is not a sum has to be in the group by. For the salesperson page,
    // leading is Co_Seller and trailing is empty, so the statement selects Co_Seller and the sums
    // and groups by Co_Seller alone.
    const QString columns = trailing.isEmpty() ? leading : leading + ',' + trailing;
    return QStringLiteral("select ") + leading + ',' + QLatin1String(kValues) + (trailing.isEmpty() ? QString() : ',' + trailing) +
           QStringLiteral(" from V_aOutMemo where 1=1 ") + where + QStringLiteral(" group by ") + columns + QStringLiteral(" order by ") + key;
}

TComboSMEdit* pickerEdit(QWidget* parent, const char* name) {
    auto* e = new TComboSMEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setFixedWidth(110);
    return e;
}
// Decides whether the Gen_Name and ReagentType_Name columns stay visible on the goods pages;
// ApplyColumnOptions hides them for any other series.
bool reagentSeries() { return SysPara.SeriesNo == QLatin1String("1") || SysPara.SeriesNo == QLatin1String("3") || SysPara.SeriesNo == QLatin1String("5"); }
}  // namespace

// The where text begins with " and " and may hold question marks. Each statement uses it exactly
// once, so the values from BuildWhere fit any page unchanged.
QString TQryProfit_F::PageSql(Page page, const QString& where) {
    const QString goods = QLatin1String(kGoods), parties = QLatin1String(kParties), classes = QLatin1String(kClasses);
    switch (page) {
    case Summary:
        // Grouped by bill type and parties as well as goods, so the same goods sold to two clients
        // stay two rows.
        return grouped(QStringLiteral("oBillType_Name,") + goods, QStringLiteral("Gen_Name,ReagentType_Name,Color_Name,") + classes + ',' + parties,
                       where, QStringLiteral("Material_ID"));
    case Detail: {
        // Used for both the difference and the rate. With a stock-in price of 0, a purchase price
        // of 8 and a selling price of 10 the difference is 2 and the rate 20; a selling price of 0
        // gives rate 0 instead of a division by zero.
        const QString cost = QLatin1String(kCostPrice);
        return QStringLiteral("select oBillType_Name,PerOut_Date,") + goods +
               QStringLiteral(",Unit_Price,Out_UnitPrice,Out_UnitPrice-") + cost +
               QStringLiteral(" as Diff_Price,PerOut_Num,In_Amt,CurOut_Amt,CardFee,InvoiceFee,Profit_Amt,"
                              "case when Out_UnitPrice=0 then 0 else (Out_UnitPrice-") +
               cost + QStringLiteral(")*100/Out_UnitPrice end as Profit_Rate,In_Date,Gen_Name,Color_Name,ReagentType_Name,") + classes + ',' +
               parties + QStringLiteral(" from V_aOutMemo where 1=1 ") + where + QStringLiteral(" order by Material_ID");
    }
    case BySeller:
        return grouped(QStringLiteral("Co_Seller"), QString(), where, QStringLiteral("Co_Seller"));
    case ByClient:
        // The name, type and property are grouped too, because they are selected beside the
        // number; rows of one number that differ in any of them stay apart.
        return grouped(QStringLiteral("Client_ID2,ClientType_Name,Client_Property,Client_Name"), QString(), where, QStringLiteral("Client_ID2"));
    case BySupplier:
        return grouped(QStringLiteral("SupplierCom_Name"), QString(), where, QStringLiteral("SupplierCom_Name"));
    case ByDate:
        // By the day, whatever time a row's date carries.
        return QStringLiteral("select cast(PerOut_Date as date) as PerOut_Date,") + QLatin1String(kValues) +
               QStringLiteral(" from V_aOutMemo where 1=1 ") + where + QStringLiteral(" group by cast(PerOut_Date as date) order by 1");
    // The number of pages, not a page; it is listed so that the switch names every value, and it
    // ends in the empty string below.
    case PageCount:
        break;
    }
    return QString();
}

QString TQryProfit_F::FormulaText() {
    // Only describes the formulas to the operator; the amounts themselves come from the view and
    // are not calculated here.
    return QStringLiteral("成本额＝入库单价×出库数量,(当入库单价=0时，用") + SysPara.GoodsTitle +
           QStringLiteral("字典里的进货价代替入库单价)\n销售额＝出库单价×出库数量\n利润额＝销售额－成本额\n毛利率%＝(利润额×100%)/销售额\n"
                          "注：为了保证利润额的精确，需要将出库单价不等于0设置为选中状态");
}

// Builds the widgets, opens each grid empty, then applies the saved date choice and the column
// switches. The signals of the edits, buttons and tabs are connected at the end, so that filling
// the fields during setup starts no statistics.
TQryProfit_F::TQryProfit_F(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("QryProfit_F"));
    setWindowTitle(MVars->FormCaption.isEmpty() ? QStringLiteral("销售利润表") : MVars->FormCaption);
    const QString seller = SysPara.SellerTitle.isEmpty() ? QStringLiteral("业务员") : SysPara.SellerTitle;
    const QString word = SysPara.GoodsTitle;

    eCo_Seller = pickerEdit(this, "eCo_Seller");
    eMaterial_ID = pickerEdit(this, "eMaterial_ID");
    eMaterial_Name = new QLineEdit(this);
    eMaterial_Name->setReadOnly(true);
    eStorePos_ID = pickerEdit(this, "eStorePos_ID");
    eStorePos_Name = new QLabel(this);
    eStorePos_Name->setFrameShape(QFrame::Panel);
    eStorePos_Name->setFrameShadow(QFrame::Sunken);
    eStorePos_Name->setMinimumWidth(100);
    // Both dates are provisional: loadDateMode sets them again further down.
    eStartDate = DayEdit(this, QDate::currentDate());
    eEndDate = DayEdit(this, MVars->LogDate.isValid() ? MVars->LogDate : QDate::currentDate());
    cbNoneInPriceZero = new QCheckBox(QStringLiteral("入库单价不等于0"), this);
    cbNoneOutPriceZero = new QCheckBox(QStringLiteral("出库单价不等于0"), this);
    cbNoneKJ = new QCheckBox(QStringLiteral("不包含库间调拨单"), this);
    cbNoneOwe = new QCheckBox(QStringLiteral("不包含欠款的单据"), this);
    // The radio buttons share this box as parent, which makes them exclude one another. Clicking
    // one does not move the dates; the choice is saved on closing and applied when the window is
    // next opened.
    auto* dateMode = new QGroupBox(QStringLiteral("默认起始日期"), this);
    rbThisMonth = new QRadioButton(QStringLiteral("本月初"), dateMode);
    rbPriorMonth = new QRadioButton(QStringLiteral("上月初"), dateMode);
    rbToday = new QRadioButton(QStringLiteral("当天"), dateMode);
    auto* modes = new QHBoxLayout(dateMode);
    for (QRadioButton* r : {rbThisMonth, rbPriorMonth, rbToday}) modes->addWidget(r);
    btnOK = new QPushButton(QStringLiteral("统计&Q"), this);
    btnSave = new QPushButton(QStringLiteral("存成EXCEL &A"), this);
    // Stays off until updateExports finds rows on the page being shown.
    btnSave->setEnabled(false);
    btnHelp = new QPushButton(QStringLiteral("计算公式&H"), this);
    btnExit = new QPushButton(QStringLiteral("返回&X"), this);

    auto* filters = new QGridLayout;
    auto* sellerLabel = new QLabel(seller, this);
    filters->addWidget(sellerLabel, 0, 0);
    filters->addWidget(eCo_Seller, 0, 1);
    filters->addWidget(new QLabel(QStringLiteral("出库日期"), this), 0, 2);
    filters->addWidget(eStartDate, 0, 3);
    filters->addWidget(new QLabel(QStringLiteral("至"), this), 0, 4);
    filters->addWidget(eEndDate, 0, 5);
    filters->addWidget(cbNoneInPriceZero, 0, 6);
    filters->addWidget(cbNoneOutPriceZero, 0, 7);
    filters->addWidget(new QLabel(word, this), 1, 0);
    filters->addWidget(eMaterial_ID, 1, 1);
    filters->addWidget(eMaterial_Name, 1, 2, 1, 2);
    filters->addWidget(new QLabel(QStringLiteral("仓库"), this), 1, 4);
    filters->addWidget(eStorePos_ID, 1, 5);
    filters->addWidget(eStorePos_Name, 1, 6);
    filters->addWidget(cbNoneKJ, 1, 7);
    filters->addWidget(cbNoneOwe, 1, 8);
    filters->addWidget(dateMode, 0, 9, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {btnOK, btnSave, btnHelp, btnExit}) buttons->addWidget(b);
    filters->addLayout(buttons, 2, 0, 1, 10);
    filters->setColumnStretch(10, 1);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto* column = new QVBoxLayout(this);
    column->addLayout(filters);
    column->addWidget(PageControl1, 1);

    // Fields and captions are paired by position, here and in the two lists below, so an entry
    // added to one list needs its partner at the same place in the other.
    const QStringList goodsFields{"Material_ID", "Material_Name", "Material_Pattern", "MaterialUnit_Name", "Create_Addr", "Gen_Name",
                                  "ReagentType_Name", "Color_Name", "MaterialBigType_Name", "MidType_Name", "MaterialTinyType_Name"};
    const QStringList goodsCaptions{word + QStringLiteral("编号"), word + QStringLiteral("名称"), QStringLiteral("规格型号"), QStringLiteral("单位"),
                                    SysPara.CreateAddrTitle.isEmpty() ? QStringLiteral("产地") : SysPara.CreateAddrTitle,
                                    QStringLiteral("通用名称"), QStringLiteral("剂型"), QStringLiteral("颜色"), QStringLiteral("大类"),
                                    QStringLiteral("中类"), QStringLiteral("小类")};
    // One list serves all pages, although a grouped page has only some of these columns.
    const QStringList otherFields{"oBillType_Name", "PerOut_Num", "In_Amt", "CurOut_Amt", "CardFee", "InvoiceFee", "Profit_Amt",
                                  "Co_Seller", "ClientType_Name", "Client_Property", "Client_ID2", "Client_Name", "SupplierCom_Name",
                                  "oBizType_Name", "Unit_Price", "Out_UnitPrice", "Diff_Price", "Profit_Rate", "In_Date"};
    const QStringList otherCaptions{QStringLiteral("单据种类"), QStringLiteral("出库数量"), QStringLiteral("成本额"), QStringLiteral("销售额"),
                                    QStringLiteral("刷卡扣费"), QStringLiteral("开发票税"), QStringLiteral("利润额"), seller,
                                    QStringLiteral("客户类别"), QStringLiteral("客户属性"), QStringLiteral("客户编号"), QStringLiteral("客户名称"),
                                    QStringLiteral("供应商"), QStringLiteral("业务类型"), QStringLiteral("入库单价"), QStringLiteral("出库单价"),
                                    QStringLiteral("出入库差价"), QStringLiteral("毛利率%"), QStringLiteral("入库日期")};
    QStringList sums;
    for (const char* s : kSums) sums << QLatin1String(s);
    for (int p = 0; p < PageCount; ++p) {
        auto* grid = new TResultGrid(PageControl1);
        grid->setObjectName(QStringLiteral("dxDBGrid%1").arg(p + 1));
        grids[p] = grid;
        PageControl1->addTab(grid, QString::fromUtf8(kPages[p].caption));
        // "1=0" returns the columns without a row, so the captions, totals and layout set below
        // have columns to work on before anything is counted.
        grid->Open(PageSql(Page(p), QStringLiteral(" and 1=0 ")));
        grid->SetCaptions(goodsFields + otherFields, goodsCaptions + otherCaptions);
        // Set for each page by itself, because the day page calls the same field the sales date.
        grid->SetCaptions({"PerOut_Date"}, {p == ByDate ? QStringLiteral("销售日期") : QStringLiteral("出库日期")});
        grid->SetSumColumns(sums);
        grid->SetCountColumn(QLatin1String(kPages[p].key));
        grid->SetSummaryFormats();
        if (p == Summary || p == Detail) ShowGroups(*grid, "Material_Name", "记录数0", {"PerOut_Num", "In_Amt", "CurOut_Amt", "CardFee", "InvoiceFee", "Profit_Amt"});
        // The day grid keeps the layout of its columns as the program gives them.
        if (p != ByDate) grid->LoadGridLayout();
        // There is nothing to export or print yet; updateExports switches these on once the page
        // has rows.
        for (QAction* a : {grid->N_EXCEL, grid->NPrint}) a->setEnabled(false);
        // The grid's own export command goes through SaveToExcel, so it gets the same report name
        // and period line as the button.
        grid->SetExcelSaver([this] { SaveToExcel(); });
    }
    // The salesperson's filter and page only where salespeople are shown; no client page where
    // clients are hidden.
    const bool sellers = SysPara.ViewSeller.on();
    sellerLabel->setVisible(sellers);
    eCo_Seller->setVisible(sellers);
    // Hiding a tab does not renumber the others, so the tab index can still be used as the Page
    // value.
    PageControl1->setTabVisible(BySeller, sellers);
    PageControl1->setTabVisible(ByClient, !SysPara.HideClient.on());
    PageControl1->setCurrentIndex(Summary);

    // The goods card, on the goods pages only.
    NMaterial = new QAction(word + QStringLiteral("字典"), this);
    NMaterial->setObjectName(QStringLiteral("NMaterial"));
    for (Page p : {Summary, Detail}) {
        QMenu* menu = grids[p]->Menu();
        // Null for an empty menu, in which case both inserts append. Otherwise the goods card
        // comes first, then the separator, then the former first entry.
        QAction* first = menu->actions().value(0);
        menu->insertAction(first, NMaterial);
        menu->insertSeparator(first);
    }
    connect(NMaterial, &QAction::triggered, this, [this] {
        // One action sits in the menus of both goods pages, so the row is taken from the page that
        // is showing.
        TResultGrid* grid = grids[showing()];
        if (grid->RecordCount() == 0) return;
        const QString code = grid->FocusedText(QStringLiteral("Material_ID")).trimmed();
        // The code's prefix picks the kind of card: FW001 opens as 'F', A100 as 'M'.
        EditMaterial('E', QStringLiteral(" and Material_ID=") + QuotedStr(code) + ' ', code.startsWith(QLatin1String("FW")) ? 'F' : 'M');
    });

    loadDateMode();
    PrepareForm(this);
    // Comes after the saved layouts are loaded, so a column whose switch is off is hidden even if
    // the layout shows it.
    ApplyColumnOptions();
    if (const QScreen* s = QGuiApplication::primaryScreen()) resize(s->availableGeometry().width() - 2, 560);

    connect(eCo_Seller, &TComboSMEdit::ButtonClick, this, [this] {
        PickCoSeller(eCo_Seller->text().trimmed(), QStringLiteral("  and ComUnit_ID=") + QuotedStr(DBVarObj->CurComUnitID) + ' ');
        // The picker hands its choice back through the shared CodeResult; an empty code leaves the
        // edit as it was.
        if (!CodeResult.Code().isEmpty()) eCo_Seller->setText(CodeResult.Code());
    });
    connect(eMaterial_ID, &TComboSMEdit::ButtonClick, this, [this] {
        QString substr;
        // Builds the arguments for the substring test on the first two characters of the code,
        // which keeps goods starting with FW out of this picker.
        DBVarObj->SqlSubstrArgs(QStringLiteral("Material_ID"), QStringLiteral("1"), QStringLiteral("2"), substr);
        // Without this, a row left by an earlier pick could be taken for the new choice when the
        // operator picks nothing.
        CodeResult.ClearRow();
        PickMaterial(eMaterial_ID->text().trimmed(), QStringLiteral(" and substring(") + substr + QStringLiteral(")<>'FW' "), 'M');
        // Setting the text fires textChanged below, so a picked code also fills in the name and
        // runs the statistics.
        if (const QString id = CodeResult.Field(QStringLiteral("Material_ID")); !id.isEmpty()) eMaterial_ID->setText(id);
    });
    // Runs on every change of the text. A code that finds no name clears the name box and counts
    // nothing; when A1 and A10 both have names, typing A10 counts A1 on the way.
    connect(eMaterial_ID, &QLineEdit::textChanged, this, [this](const QString& text) {
        QString found;
        if (!text.trimmed().isEmpty())
            LookupValue(QStringLiteral("Material_ID"), QStringLiteral("Material_Name"), QStringLiteral("aMaterial"), text.trimmed(), found);
        eMaterial_Name->setText(found);
        // Goods named by their code are counted at once.
        if (!found.isEmpty()) RunStatistics();
    });
    connect(eStorePos_ID, &TComboSMEdit::ButtonClick, this, [this] {
        PickStorePos(eStorePos_ID->text().trimmed(), QStringLiteral(" and ComUnit_ID=") + QuotedStr(DBVarObj->CurComUnitID) + ' ');
        if (!CodeResult.Code().isEmpty()) eStorePos_ID->setText(CodeResult.Code());
    });
    // Only shows the name; unlike the goods edit it starts no statistics. An empty code clears the
    // label without a query, and the unit is bound because the name is looked up within the
    // current unit.
    connect(eStorePos_ID, &QLineEdit::textChanged, this, [this](const QString& text) {
        const QString code = text.trimmed();
        eStorePos_Name->setText(code.isEmpty() ? QString()
                                               : SqlValue(QStringLiteral("select StorePos_Name from aStorePos where StorePos_ID=? and ComUnit_ID=?"),
                                                                 {code, DBVarObj->CurComUnitID}));
    });
    connect(btnOK, &QPushButton::clicked, this, &TQryProfit_F::RunStatistics);
    connect(btnSave, &QPushButton::clicked, this, &TQryProfit_F::SaveToExcel);
    connect(btnHelp, &QPushButton::clicked, this, [] { ShowHelp(FormulaText()); });
    connect(btnExit, &QPushButton::clicked, this, [this] { CloseFunctionWindow(this); });
    // Changing the page runs no query. A page keeps the rows of the last run made while it was
    // showing, and the export commands are set to match them.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { updateExports(); });
}

// Only hides columns: where a switch is on, the column stays as the grid or its saved layout has
// it.
void TQryProfit_F::ApplyColumnOptions() {
    const bool card = SysPara.ProfitRidCard.on(), invoice = SysPara.ProfitRidInvoice.on();
    // The two fee columns are on every page, so all grids are covered; the columns in the table
    // below matter on the two goods pages.
    for (TResultGrid* grid : grids) {
        if (!card) grid->SetColVisible(QStringLiteral("CardFee"), false);
        if (!invoice) grid->SetColVisible(QStringLiteral("InvoiceFee"), false);
    }
    const struct { const char* field; bool shown; } columns[] = {
        {"Co_Seller", SysPara.ViewSeller.on()},   {"MidType_Name", SysPara.FourDir.on()},
        {"oBizType_Name", SysPara.ViewBizType.on()}, {"Color_Name", !SysPara.IsHideColor.on()},
        {"ReagentType_Name", reagentSeries()},    {"Gen_Name", reagentSeries()},
    };
    for (Page p : {Summary, Detail})
        for (const auto& c : columns)
            if (!c.shown) grids[p]->SetColVisible(QLatin1String(c.field), false);
}

// Adds each condition together with its value, so the question marks in the text and the values
// stay in the same order.
TQryProfit_F::Where TQryProfit_F::BuildWhere() const {
    // A period of whole days, whatever time the sales dates carry; the unit and the period are
    // compared as the sales rows' unit-and-date index can take them, so only the period's rows
    // are read (with the unit compared as a value a month read the whole table).
    Where w{QStringLiteral(" and ComUnit_ID=? and PerOut_Date>=? and PerOut_Date<? "),
            {DBVarObj->CurComUnitID, QDateTime(eStartDate->date(), QTime(0, 0)), QDateTime(eEndDate->date().addDays(1), QTime(0, 0))}};
    // The salesperson counts as empty while salespeople are hidden, so text left in the invisible
    // edit cannot narrow the result unnoticed.
    const struct { const char* column; QString value; } filters[] = {
        {"Co_Seller", SysPara.ViewSeller.on() ? eCo_Seller->text().trimmed() : QString()},
        {"Material_ID", eMaterial_ID->text().trimmed()},
        {"OStorePos_ID", eStorePos_ID->text().trimmed()}};
    // Empty filters add nothing. With only goods A100 entered, " and Material_ID=? " is appended
    // and A100 becomes the fourth value, after the unit and the two limits of the period.
    for (const auto& f : filters)
        if (!f.value.isEmpty()) {
            w.sql += QStringLiteral(" and %1=? ").arg(QLatin1String(f.column));
            w.values << f.value;
        }
    // The price tests also drop rows whose price is NULL, because NULL<>0 is not true in SQL.
    if (cbNoneInPriceZero->isChecked()) w.sql += QStringLiteral(" and Unit_Price<>0 ");
    if (cbNoneOutPriceZero->isChecked()) w.sql += QStringLiteral(" and Out_UnitPrice<>0 ");
    if (cbNoneKJ->isChecked()) w.sql += QStringLiteral(" and oBillType_ID<>2 ");
    if (cbNoneOwe->isChecked()) {
        // Documents fully paid: their first row carries what was due and what came in.
        w.sql += QStringLiteral(" and OutBase_No in (select OutBase_No from aOutMemo where OShould_Amt=OReal_Amt and RowNo=1 and ComUnit_ID=?) ");
        // The unit is bound a second time for the subselect, whose question mark stands after all
        // the earlier ones.
        w.values << DBVarObj->CurComUnitID;
    }
    if (SysPara.NeedAudit.on()) w.sql += QStringLiteral(" and Audit_State='通过' ");
    return w;
}

// The tabs were added in Page order, so the index is the page; the bound turns the -1 of a tab
// widget without a current tab into the first page.
TQryProfit_F::Page TQryProfit_F::showing() const { return Page(qBound(0, PageControl1->currentIndex(), PageCount - 1)); }

// Counts only the page that is showing and returns whether its grid opened. The goods edit calls
// this as well as the button, so the disabled button also serves as the mark that a run is under
// way.
bool TQryProfit_F::RunStatistics() {
    if (!btnOK->isEnabled()) return false;
    btnOK->setEnabled(false);
    bool ok = false;
    // Equal dates pass and cover that one day. A start after the end moves the focus to the end
    // date and leaves the grid as it was.
    if (eStartDate->date() > eEndDate->date()) {
        eEndDate->setFocus();
        ShowInfo(QStringLiteral("起始日期不能大于截至日期！"));
    } else {
        btnSave->setEnabled(false);
        UserPrompts().StepProgress(10);
        const Where w = BuildWhere();
        TResultGrid* grid = grids[showing()];
        ok = grid->Open(PageSql(showing(), w.sql), w.values);
        if (ok) {
            grid->SetSummaryFormats();
            UserPrompts().StepProgress(20);
        }
        // Also called when opening failed, so that the export commands follow what the grid holds
        // now and not what it held before.
        updateExports();
    }
    // Reached by the refused period too, so the progress is cleared and the button enabled again
    // on both paths.
    UserPrompts().HideProgress();
    btnOK->setEnabled(true);
    return ok;
}

// Relies on the grids and NMaterial already existing, which is why the tab signal that calls it is
// connected at the end of the constructor.
void TQryProfit_F::updateExports() {
    TResultGrid* grid = grids[showing()];
    const bool rows = grid->IsOpen() && grid->RecordCount() > 0;
    btnSave->setEnabled(rows);
    for (QAction* a : {grid->N_EXCEL, grid->NPrint}) a->setEnabled(rows);
    // The grouped pages other than the summary have no Material_ID column, so there is no goods
    // card to open from them.
    NMaterial->setEnabled(rows && (showing() == Summary || showing() == Detail));
}

QString TQryProfit_F::reportName(Page page) const {
    // Only the salesperson page's name holds %1: 销售利润%1汇总表 with 业务员 becomes 销售利润业务员汇总表; the other
    // names come back unchanged.
    return QString::fromUtf8(kPages[page].name).arg(SysPara.SellerTitle.isEmpty() ? QStringLiteral("业务员") : SysPara.SellerTitle);
}

void TQryProfit_F::SaveToExcel() {
    const Page page = showing();
    const QString name = reportName(page), end = eEndDate->date().toString(QStringLiteral("yyyy-MM-dd"));
    // Proposes the report name followed by the end date as the file name; an empty answer ends the
    // export with nothing written.
    const QString file = AskExportFile(this, name + end, false);
    if (file.isEmpty()) return;
    QString line2 = QStringLiteral("统计日期：") + eStartDate->date().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 至 ") + end;
    // The warehouse is named in the heading only when a code has been entered, and then by the
    // name shown in the label.
    if (!eStorePos_ID->text().trimmed().isEmpty()) line2 += QStringLiteral(" 仓库：") + eStorePos_Name->text();
    ExportGridToExcel(grids[page], file, name, line2, QString(), QStringLiteral("    表格结束"));
}

// With a date of 15 March, mode 1 starts on 15 March, mode 2 on 1 February, and anything else, an
// empty text included, on 1 March.
void TQryProfit_F::loadDateMode() {
    const QString mode = ReadLineFile(kDateModeFile).trimmed();
    const QDate log = MVars->LogDate.isValid() ? MVars->LogDate : QDate::currentDate();
    const QDate monthStart(log.year(), log.month(), 1);
    if (mode == QLatin1String("1")) {
        rbToday->setChecked(true);
        eStartDate->setDate(log);
    } else if (mode == QLatin1String("2")) {
        rbPriorMonth->setChecked(true);
        // Stepping back from the first of a month also crosses the year: January gives 1 December
        // of the year before.
        eStartDate->setDate(monthStart.addMonths(-1));
    } else {
        rbThisMonth->setChecked(true);
        eStartDate->setDate(monthStart);
    }
    eEndDate->setDate(log);
}

void TQryProfit_F::saveDateMode() const {
    // The numbers must agree with those loadDateMode tests; 3 is not tested there and falls into
    // its last branch, the start of this month.
    const QString mode = rbToday->isChecked() ? QStringLiteral("1") : rbPriorMonth->isChecked() ? QStringLiteral("2") : QStringLiteral("3");
    try {
        // A failed write is shown as a warning and goes no further, so it does not keep the window
        // from closing.
        WriteLineFile(kDateModeFile, mode);
    } catch (const std::runtime_error& e) {
        ShowWarning(QString::fromUtf8(e.what()));
    }
}

void TQryProfit_F::closeEvent(QCloseEvent* event) {
    saveDateMode();
    // Stops before the day page, whose layout is not loaded either; this holds as long as ByDate
    // is the last page.
    for (int p = 0; p < ByDate; ++p) grids[p]->SaveGridLayout();
    ClearFunctionCaption();
    QWidget::closeEvent(event);
}

namespace {
const bool registered = [] {
    // The role is ignored here: the window takes its title from MVars->FormCaption in the
    // constructor.
    RegisterWindow(QStringLiteral("TQryProfit_F"), [](const WindowRole&) -> QWidget* { return new TQryProfit_F; });
    return true;
}();
}  // namespace
