// 业务员销售提成台帐: the commission of a salesperson on the sales whose money came back in a
// period, reckoned in the grid and saved row by row in one transaction.
#include "finance/sale_prize.h"

#include "common/button_edit.h"
#include "common/entry_grid.h"
#include "common/entry_grid_rows.h"
#include "common/excel_export.h"
#include "common/message_boxes.h"
#include "common/picker_services.h"
#include "common/string_grid.h"
#include "common/value_format.h"
#include "common/window_registry.h"
#include "config/config_services.h"
#include "core/app_setup.h"
#include "core/background_query.h"
#include "core/code_result.h"
#include "core/dbvar.h"
#include "core/local_files.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_exec.h"
#include "core/sql_lang.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "core/user_prompts.h"
#include "finance/finance_windows.h"
#include "platform/dialog_host.h"
#include "shell/shell_services.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <future>
#include <limits>
#include <optional>

namespace {
// The totals' parts of the period: each reads its lines on a connection of its own.
constexpr int kTotalsParts = 2;
// Shown in the seller box while nobody is chosen. seller() turns it into an empty string, so no
// load or save runs under this text.
const QString kChoose = QStringLiteral("请选择...");
// Local file holding the index of the reward mode list: the constructor reads it and closeEvent
// writes it back.
const QString kRewardModeFile = QStringLiteral("WardSellerMode.emd");
// Stands for "no date" in the tables. dateText shows it as blank, dateOf turns it into an invalid
// date, and dateValue writes it when a cell holds no readable date, so the three must agree on the
// same day.
const QDate kEmptyDate(1900, 1, 1);

QString dateText(const QVariant& v) {
    const QDate d = v.toDate();
    return d.isValid() && d != kEmptyDate ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}
// Takes only the first ten characters, so a time after the day is dropped: "2024-03-05 10:20"
// gives 2024-03-05. Blank or unreadable text gives 1900-01-01 rather than null.
QVariant dateValue(const QString& text) {
    const QDate d = QDate::fromString(text.trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? d : kEmptyDate;
}
// The text goes through CheckNumText first, so cells are read the same way here as in Validate and
// in the SQL Server text.
double number(const QString& text) { return StrToFloatSafe(CheckNumText(text)); }

// The columns a row's values go to, as the save writes them.
QVariantList savedValues(const SalePrizeRow& r) {
    // Nineteen values bound by position. Their order has to match the column list of the update
    // from PerOut_Date to Remark, and the procedure's parameters after the seller; moving one here
    // without the others would put amounts in the wrong columns.
    return {dateValue(r.saleDate), dateValue(r.paybackDate), r.clientID, r.materialID, number(r.quantity), number(r.price),
            number(r.tax), number(r.floorAmount), number(r.commission), number(r.award), number(r.forfeit), number(r.real),
            number(r.back), number(r.pay), r.sellerSign, r.leaderSign, dateValue(r.giveDate), number(r.deposit), r.remark};
}
}  // namespace

// Writes the rows one statement at a time inside the caller's transaction, so an error thrown at
// any row leaves it to the caller to undo the ones before. A row with a ListNo above 0 is already
// stored and is updated in place; 0 means a new one, added through the procedure.
void SaveSalePrizeRows(SqlTransaction& tx, const QString& unit, const QString& seller, const QList<SalePrizeRow>& rows) {
    for (const SalePrizeRow& r : rows) {
        const QVariantList values = savedValues(r);
        if (r.listNo > 0) {
            // The seller comes first, then the nineteen shared values, the three rate fields, and
            // last the two values of the where clause. ListNo is looked up together with the unit,
            // as numbers are counted within each unit.
            tx.Exec(QStringLiteral("update rSalePrize set C_Seller=?,PerOut_Date=?,sGet_Date=?,Client_ID=?,Material_ID=?,PerOut_Num=?,"
                                   "Out_UnitPrice=?,Tax_Amt=?,Cost_Amt=?,DeDuct_Amt=?,Award_Amt=?,Forfeit_Amt=?,Real_Amt=?,Back_Amt=?,"
                                   "Pay_Amt=?,Seller_Sign=?,Leader_Sign=?,Give_Date=?,Deposit_Amt=?,Remark=?,IsFixAmt=?,Mate_PrizePer=?,"
                                   "Mate_PrizeFix=? where ListNo=? and ComUnit_ID=?"),
                    QVariantList{seller} + values +
                        QVariantList{r.isFixed.toUpper(), number(r.ratePercent), number(r.fixedPerUnit), r.listNo, unit});
            continue;
        }
        // New rows also carry the operator and the input date, which the update leaves alone, so a
        // later change of a stored row keeps who entered it first.
        tx.Exec(QStringLiteral("execute procedure P_RSALEPRIZE('A',?,0,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                QVariantList{unit, seller} + values +
                    QVariantList{CurOperator.OperatorName, dateValue(MVars->InputDateText), r.isFixed.toUpper(), number(r.ratePercent),
                                 number(r.fixedPerUnit)});
    }
}

// Builds the same save as SaveSalePrizeRows, but as one batch of text with quoted values instead
// of bound ones. Texts pass through QuotedStr, and numbers through CheckNumText before it, so a
// quote inside a remark does not end the literal.
QString SalePrizeSqlServerText(const QString& unit, const QString& seller, const QList<SalePrizeRow>& rows) {
    const auto q = [](const QString& s) { return QuotedStr(s); };
    const auto n = [](const QString& s) { return QuotedStr(CheckNumText(s)); };
    QString inserts, updates;
    for (const SalePrizeRow& r : rows) {
        // The same nineteen fields in the same order as savedValues. The names array below is
        // indexed in parallel with this list, and the insert joins it as a whole, so all three
        // have to change together.
        const QStringList common{q(r.saleDate), q(r.paybackDate), q(r.clientID), q(r.materialID), n(r.quantity), n(r.price), n(r.tax),
                                 n(r.floorAmount), n(r.commission), n(r.award), n(r.forfeit), n(r.real), n(r.back), n(r.pay),
                                 q(r.sellerSign), q(r.leaderSign), q(r.giveDate), n(r.deposit), q(r.remark)};
        if (r.listNo > 0) {
            static const char* const names[] = {"PerOut_Date", "sGet_Date", "Client_ID", "Material_ID", "PerOut_Num", "Out_UnitPrice",
                                                "Tax_Amt", "Cost_Amt", "DeDuct_Amt", "Award_Amt", "Forfeit_Amt", "Real_Amt", "Back_Amt",
                                                "Pay_Amt", "Seller_Sign", "Leader_Sign", "Give_Date", "Deposit_Amt", "Remark"};
            QStringList sets{QStringLiteral("C_Seller=") + q(seller)};
            for (int i = 0; i < common.size(); ++i) sets << QLatin1String(names[i]) + '=' + common[i];
            sets << QStringLiteral("IsFixAmt=") + q(r.isFixed.toUpper()) << QStringLiteral("Mate_PrizePer=") + n(r.ratePercent)
                 << QStringLiteral("Mate_PrizeFix=") + n(r.fixedPerUnit);
            // The three texts go into one arg call, which replaces the markers in a single pass.
            // With chained calls, a remark containing "%2" would have the row number written into
            // it.
            updates += QStringLiteral(" update rSalePrize set %1 where ListNo =%2 and ComUnit_ID=%3 ")
                           .arg(sets.join(','), q(QString::number(r.listNo)), q(unit));
            continue;
        }
        // The key under a lock held to the end of the batch: no other station takes it.
        inserts += QStringLiteral(" select @List_No=isnull(max(ListNo),0)+1 from rSalePrize with(UPDLOCK,HOLDLOCK) where ComUnit_ID=%1 "
                                  " insert into rSalePrize(ComUnit_ID,ListNo,C_Seller,PerOut_Date ,sGet_Date,Client_ID,Material_ID,PerOut_Num,"
                                  "Out_UnitPrice,Tax_Amt ,Cost_Amt,DeDuct_Amt,Award_Amt,Forfeit_Amt,Real_Amt,Back_Amt,Pay_Amt ,Seller_Sign,"
                                  "Leader_Sign,Give_Date,Deposit_Amt,Remark,Input_Man,Input_Date,IsFixAmt,Mate_PrizePer,Mate_PrizeFix) "
                                  " values(%1,@List_No,%2,%3,%4,%5,%6,%7,%8)")
                       .arg(q(unit), q(seller), common.join(','), q(CurOperator.OperatorName), q(MVars->InputDateText), q(r.isFixed.toUpper()),
                            n(r.ratePercent), n(r.fixedPerUnit));
    }
    // The variable is declared once for the batch and given a new value before each insert.
    // Inserts run ahead of updates; with no rows, the batch is just the declaration.
    return QStringLiteral(" declare @List_No int ") + inserts + updates;
}

TSalePrize_F::TSalePrize_F(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SalePrize_F"));
    setWindowTitle(MVars->FormCaption.isEmpty() ? QStringLiteral("业务员销售提成台帐") : MVars->FormCaption);
    auto* column = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    column->addLayout(bar);
    const auto button = [&](QHBoxLayout* row, const QString& caption, const char* name) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        row->addWidget(b);
        return b;
    };
    btnAdd = button(bar, QStringLiteral("提成&A"), "btnAdd");
    bar->addWidget(new QLabel(SysPara.SellerTitle.isEmpty() ? QStringLiteral("业务员") : SysPara.SellerTitle, this));
    eCo_Seller = new TComboSMEdit(this);
    eCo_Seller->setObjectName(QStringLiteral("eCo_Seller"));
    eCo_Seller->setReadOnly(true);
    eCo_Seller->setMaxLength(10);
    eCo_Seller->setText(kChoose);
    eCo_Seller->setFixedWidth(110);
    bar->addWidget(eCo_Seller);
    eYear = new QSpinBox(this);
    eYear->setObjectName(QStringLiteral("eYear"));
    eYear->setRange(1950, 2200);
    eYear->setSuffix(QStringLiteral(" 年"));
    bar->addWidget(eYear);
    cbIsMonth = new QCheckBox(QStringLiteral("月份"), this);
    cbIsMonth->setObjectName(QStringLiteral("cbIsMonth"));
    bar->addWidget(cbIsMonth);
    eMonth = new QSpinBox(this);
    eMonth->setObjectName(QStringLiteral("eMonth"));
    eMonth->setRange(1, 12);
    bar->addWidget(eMonth);
    rbNot = new QRadioButton(QStringLiteral("未发"), this);
    rbYes = new QRadioButton(QStringLiteral("已发"), this);
    rbAll = new QRadioButton(QStringLiteral("全部"), this);
    rbNot->setObjectName(QStringLiteral("rbNot"));
    rbYes->setObjectName(QStringLiteral("rbYes"));
    rbAll->setObjectName(QStringLiteral("rbAll"));
    rbNot->setChecked(true);
    for (QRadioButton* b : {rbNot, rbYes, rbAll}) bar->addWidget(b);
    lWardSellerMode = new QLabel(QStringLiteral("奖惩计算方法"), this);
    bar->addWidget(lWardSellerMode);
    eWardSellerMode = new QComboBox(this);
    eWardSellerMode->setObjectName(QStringLiteral("eWardSellerMode"));
    eWardSellerMode->addItems({QStringLiteral("按回款日期计算"), QStringLiteral("按销售额×比例")});
    bar->addWidget(eWardSellerMode);
    bar->addStretch();

    auto* buttons = new QHBoxLayout;
    column->addLayout(buttons);
    btnOK = button(buttons, QStringLiteral("保存&S"), "btnOK");
    btnCancel = button(buttons, QStringLiteral("取消&C"), "btnCancel");
    btnSave = button(buttons, QStringLiteral("存成EXCEL &E"), "btnSave");
    btnSetPercent = button(buttons, QStringLiteral("设置&P"), "btnSetPercent");
    btnHelp = button(buttons, QStringLiteral("奖惩规则&H"), "btnHelp");
    btnQry = button(buttons, QStringLiteral("已发提成查询&Q"), "btnQry");
    buttons->addStretch();
    auto* paid = new QLabel(QStringLiteral("发放日期不为空时表示提成已发"), this);
    paid->setStyleSheet(QStringLiteral("color: red"));
    buttons->addWidget(paid);
    btnExit = button(buttons, QStringLiteral("返回&X"), "btnExit");

    StringGrid1 = new TStringGrid(kCols, 6, this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    column->addWidget(StringGrid1, 1);
    // Tells the entry grid which cells may be typed in: the listed columns, in rows that hold a
    // loaded line, and only while the column is visible. The headings, the totals row and reckoned
    // columns such as 实提金额 and 支付现金总额 are thereby closed.
    Entry = new TEntryGrid(StringGrid1, [this](int c, int row) {
        static const QList<int> open{cIsFix, cDeduct, cAward, cForfeit, cBack, cSellerSign, cLeaderSign, cGiveDate, cDeposit, cRemark};
        return row >= kFirstRow && row <= LastDataRow() && open.contains(c) && Entry->Shown(c);
    });
    StringGrid1->installEventFilter(this);
    const QColor red(Qt::red), navy(0, 0, 128), green(0, 128, 0), blue(Qt::blue);
    SetColumnLooks(StringGrid1, [red, navy, green, blue](int c) -> std::optional<ColumnLook> {
        ColumnLook look;
        if ((c >= cQty && c <= cCost) || (c >= cDeduct && c <= cPay)) look.align = Qt::AlignRight | Qt::AlignVCenter;
        if (c == cIsFix) look.align = Qt::AlignCenter;
        if (QList<int>{cBackDate, cIsFix, cFix, cForfeit, cBack}.contains(c)) look.colour = red;
        else if (QList<int>{cClient, cQty, cPrice, cAward, cSellerSign}.contains(c)) look.colour = navy;
        else if (c == cSales || c == cPer) look.colour = green;
        else if (c == cPay) look.colour = blue;
        return look;
    });

    // Year and month are set before the signals are connected further down, so giving them their
    // first values starts no load.
    eYear->setValue(MVars->LogDate.isValid() ? MVars->LogDate.year() : QDate::currentDate().year());
    eMonth->setValue(MVars->LogDate.isValid() ? MVars->LogDate.month() : QDate::currentDate().month());
    eMonth->setEnabled(false);
    // The two local settings have to be read before InitGrid below, because style() looks at
    // PrizeSheetStyle to decide the headings and the hidden columns.
    SysPara.PrizeNoneZero = DBVarObj->ReadAPara(QStringLiteral("LocalPara"), QStringLiteral("PrizeNoneZero"), QStringLiteral("N"));
    SysPara.PrizeSheetStyle = DBVarObj->ReadAPara(QStringLiteral("LocalPara"), QStringLiteral("PrizeSheetStyle"), QStringLiteral("N"));
    const int stored = ReadLineFile(kRewardModeFile).trimmed().toInt();   // empty, "-1" or no number: the first
    eWardSellerMode->setCurrentIndex(stored == 1 ? 1 : 0);
    InitGrid();

    connect(btnAdd, &QPushButton::clicked, this, &TSalePrize_F::btnAddClick);
    // The picker leaves its answer in the shared CodeResult. An empty code means nothing was
    // picked, and the rows on screen then stay as they are.
    connect(eCo_Seller, &TComboSMEdit::ButtonClick, this, [this] {
        PickCoSeller(QString(), QStringLiteral("  and ComUnit_ID='%1' ").arg(DBVarObj->CurComUnitID));
        if (!CodeResult.Code().isEmpty()) ChooseSeller(CodeResult.Code());
    });
    connect(eYear, &QSpinBox::valueChanged, this, [this] { reloadUnlessUnchosen(); });
    // Without the month box checked the period is the whole year, so a change of month would only
    // load the same rows again.
    connect(eMonth, &QSpinBox::valueChanged, this, [this] {
        if (cbIsMonth->isChecked()) reloadUnlessUnchosen();
    });
    connect(cbIsMonth, &QCheckBox::toggled, this, [this](bool on) {
        eMonth->setEnabled(on && eCo_Seller->isEnabled());
        reloadUnlessUnchosen();
    });
    // One click toggles two radio buttons, the old one off and the new one on. Acting only on the
    // one switched on loads the rows once instead of twice.
    for (QRadioButton* b : {rbNot, rbYes, rbAll})
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on) reloadUnlessUnchosen();
        });
    // The mode changes the headings and the formulas in them as well as the award and forfeit of
    // unpaid lines, so the grid is set up again before the lines are reckoned anew.
    connect(eWardSellerMode, &QComboBox::currentIndexChanged, this, [this] {
        if (eCo_Seller->text().isEmpty()) return;
        InitGrid();
        reloadUnlessUnchosen();
    });
    connect(btnOK, &QPushButton::clicked, this, &TSalePrize_F::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TSalePrize_F::btnCancelClick);
    connect(btnExit, &QPushButton::clicked, this, [this] { CloseFunctionWindow(this); });
    connect(btnSave, &QPushButton::clicked, this, &TSalePrize_F::exportToExcel);
    connect(btnSetPercent, &QPushButton::clicked, this, &TSalePrize_F::setPercents);
    connect(btnHelp, &QPushButton::clicked, this, &TSalePrize_F::showRules);
    connect(btnQry, &QPushButton::clicked, this, [this] { OpenFunctionWindow(QStringLiteral("OpenSalePrizeQry"), this); });
    // A double click in 按固定金额 switches the cell between Y and blank, as an alternative to typing.
    // The line and the totals are reckoned again at once, since the mark decides how the
    // commission is treated.
    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this, [this] {
        const int c = StringGrid1->Col(), r = StringGrid1->Row();
        if (c != cIsFix || r < kFirstRow || r > LastDataRow()) return;
        StringGrid1->SetCells(c, r, StringGrid1->Cells(c, r).trimmed().isEmpty() ? QStringLiteral("Y") : QString());
        CalcTotals();
    });
    connect(StringGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        // Freezes the columns to the left of the goods, which takes in the client name. The entry
        // below it goes back to the freeze InitGrid sets, ending before the client's number.
        menu.addAction(QStringLiteral("锁定客户列"), this, [this] { StringGrid1->SetFixedCols(cGoodsID); });
        menu.addAction(QStringLiteral("取消客户列锁定"), this, [this] { StringGrid1->SetFixedCols(cClientID); });
        menu.exec(StringGrid1->viewport()->mapToGlobal(at));
    });
    // Scrolling to the bottom is what brings in the next page of lines; see showMoreAtTheEnd.
    connect(StringGrid1->verticalScrollBar(), &QScrollBar::valueChanged, this, &TSalePrize_F::showMoreAtTheEnd);
    eCo_Seller->installEventFilter(this);
    // Comes last because it works on the finished widgets: it disables the entry controls, puts
    // the placeholder in the seller box and empties the grid until 提成 is pressed.
    setEditing(false);
}

// Returns the chosen code, or an empty string while the placeholder stands in the box. Callers
// test for empty and need not know the placeholder.
QString TSalePrize_F::seller() const {
    const QString s = eCo_Seller->text().trimmed();
    return s == kChoose ? QString() : s;
}

PrizeSheetStyle TSalePrize_F::style() const { return PrizeSheetStyleOf(SysPara.PrizeSheetStyle); }

// The mode list is hidden outside the plain style but keeps its index, so the style has to be
// tested too. Otherwise a remembered choice of 按销售额×比例 would affect sheets that do not offer it.
RewardMode TSalePrize_F::mode() const {
    return style() == PrizeSheetStyle::Plain && eWardSellerMode->currentIndex() == 1 ? RewardMode::BySales : RewardMode::ByPayback;
}

// Amounts in the cells can carry thousands separators, which are taken out before reading:
// "1,234.50" becomes 1234.5.
double TSalePrize_F::cellNum(int col, int row) const { return StrToFloatSafe(QString(StringGrid1->Cells(col, row)).remove(',')); }

// With nothing loaded this is one less than kFirstRow, so loops from kFirstRow up to it run no
// turn. The totals row stands directly below the row returned.
int TSalePrize_F::LastDataRow() const { return kFirstRow + loaded_ - 1; }

// Sets headings, widths and hidden columns from the style, the mode and the current percentages.
// It has to run again whenever one of these changes, because the percentages are written into the
// headings themselves. Line data and the running sums are not touched.
void TSalePrize_F::InitGrid() {
    const PrizeSheetStyle s = style();
    const bool bySales = s == PrizeSheetStyle::Plain && eWardSellerMode->currentIndex() == 1;
    lWardSellerMode->setVisible(s == PrizeSheetStyle::Plain);
    eWardSellerMode->setVisible(s == PrizeSheetStyle::Plain);
    const QSignalBlocker block(StringGrid1);
    StringGrid1->SetColCount(kCols);
    if (StringGrid1->RowCount() < 6) StringGrid1->SetRowCount(6);
    const QString goods = SysPara.GoodsTitle;
    const QString tax = SysPara.PercentTax.text, prize = SysPara.PercentPrize.text, award = SysPara.PercentAward.text;
    // "D%" shows that the rate comes from the goods dictionary line by line. Otherwise the common
    // rate is shown: with a rate of 5 the second heading row reads 4=(1-2-3)*5%, or 4=1*5% when
    // reckoned by sales.
    const QString rate = SysPara.PrizeFromDic.on() ? QStringLiteral("D%") : prize + '%';
    const QString formula = s != PrizeSheetStyle::Plain ? QString()
                            : bySales                   ? QStringLiteral("4=1*") + rate
                                                        : QStringLiteral("4=(1-2-3)*") + rate;
    // The digits in the second heading row number the amount columns so that the formulas can
    // refer to them: 7=4+5-6 is commission plus award less forfeit, and 9=7+8 adds the returned
    // deposit.
    const struct { int col; QString title, row1; } titles[] = {
        {cListNo, QStringLiteral("序号"), {}},
        {cSaleDate, QStringLiteral(" 销售日期 "), {}},
        {cBackDate, QStringLiteral(" 回款日期 "), {}},
        {cClientID, QStringLiteral("客户编号"), {}},
        {cClient, QStringLiteral(" 客 户 "), {}},
        {cGoodsID, goods + QStringLiteral("编号"), {}},
        {cGoods, goods + QStringLiteral("名称"), {}},
        {cUnit, QStringLiteral("单位"), {}},
        {cPattern, QStringLiteral("规格型号"), {}},
        {cQty, QStringLiteral(" 数量 "), {}},
        {cPrice, QStringLiteral(" 单价 "), {}},
        {cSales, QStringLiteral("销售金额(元)"), QStringLiteral("1")},
        {cTax, QStringLiteral("税款") + tax + '%', QStringLiteral("2=1*") + tax + '%'},
        {cCost, QStringLiteral("底价(元)"), QStringLiteral("3")},
        {cIsFix, QStringLiteral("按固定金额"), QStringLiteral("提成(Y=是)")},
        {cPer, QStringLiteral("提成比例"), {}},
        {cFix, QStringLiteral("固定提成"), {}},
        {cDeduct, QStringLiteral(" 提成金额 "), formula},
        {cAward, bySales ? QStringLiteral(" 奖励") + award + QStringLiteral("% ") : QStringLiteral(" 奖励 "),
         bySales ? QStringLiteral("5=1*") + award + '%' : QStringLiteral("5")},
        {cForfeit, bySales ? QStringLiteral("罚款") + SysPara.PercentForfeit.text + '%' : QStringLiteral("罚款"), QStringLiteral("6")},
        {cReal, QStringLiteral("实提金额"), QStringLiteral("7=4+5-6")},
        {cBack, QStringLiteral("退还押金"), QStringLiteral("8")},
        {cPay, QStringLiteral("支付现金总额"), QStringLiteral("9=7+8")},
        {cSellerSign, QStringLiteral("本人确认"), {}},
        {cLeaderSign, QStringLiteral("领导审批"), {}},
        {cGiveDate, QStringLiteral(" 发放日期 "), {}},
        {cDeposit, QStringLiteral("交押金情况"), {}},
        {cRemark, QStringLiteral(" 备注 "), {}},
    };
    for (const auto& t : titles) {
        StringGrid1->SetCells(t.col, 0, t.title);
        StringGrid1->SetCells(t.col, 1, t.row1);
    }
    // The order of the width steps matters: first a fit to the contents, then the minimum for
    // amounts, then the fixed widths, and hiding last. A width set after the hiding loop would
    // bring a hidden column back.
    FitAllGridColumns(StringGrid1);
    // Captions shorter than their amounts: room for a five-digit amount.
    for (int c : {cQty, cPrice, cSales, cTax, cCost, cPer, cFix, cDeduct, cAward, cForfeit, cReal, cBack, cPay, cDeposit})
        StringGrid1->SetColWidths(c, qMax(StringGrid1->ColWidths(c), 72));
    StringGrid1->SetColWidths(cClient, 110);
    StringGrid1->SetColWidths(cGoods, 130);
    QList<int> hidden{cListNo, cClientID, cGoodsID, cFix};
    if (s != PrizeSheetStyle::Plain)
        hidden << cBackDate << cClient << cUnit << cPattern << cTax << cIsFix << cAward << cForfeit << cReal << cBack << cPay << cSellerSign
               << cLeaderSign << cDeposit << cRemark;
    // The fixed style shows the amount per unit in place of the percentage, so cFix leaves the
    // hidden list and cPer joins it.
    if (s == PrizeSheetStyle::Fixed) {
        hidden.removeAll(cFix);
        hidden << cPer;
        StringGrid1->SetColWidths(cFix, 70);
    }
    // A width of -1 hides a column without removing it. The cells keep their values, and the save
    // still reads the list number, the client and goods codes and the rates from them.
    for (int c : hidden) StringGrid1->SetColWidths(c, -1);
    StringGrid1->SetFixedCols(cClientID);
    NumberRowsFrom(StringGrid1, kFirstRow);
}

// Switches the window between waiting and entry. Save and export are disabled either way, and
// LoadRows alone enables them once lines are on screen. Switching off also resets the seller and
// drops the loaded lines.
void TSalePrize_F::setEditing(bool on) {
    btnAdd->setEnabled(!on);
    btnOK->setEnabled(false);
    btnSave->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{eCo_Seller, eYear, cbIsMonth, StringGrid1}) w->setEnabled(on);
    eMonth->setEnabled(on && cbIsMonth->isChecked());
    if (!on) {
        const QSignalBlocker block(eCo_Seller);
        eCo_Seller->setText(kChoose);
        clearRows();
    }
}

// Brings the grid and everything known about the lines back to the empty state. LoadRows calls it
// before reading, and again when a read fails or has to be done the other way, so no half-read
// state is left for the next attempt.
void TSalePrize_F::clearRows() {
    const QSignalBlocker block(StringGrid1);
    loaded_ = 0;
    lineCount_ = 0;
    // Dropped before the reader, because under the paged read this function holds a plain pointer
    // into it.
    nextSale_ = nullptr;
    reader_.reset();
    hasPending_ = false;
    sales_.clear();
    stored_.clear();
    lines_.clear();
    matchOf_.clear();
    allSums_ = {};
    shownSums_ = {};
    ClearGridFrom(StringGrid1, kFirstRow);
    StringGrid1->SetRowCount(6);
    for (int r = kFirstRow; r < 6; ++r)
        for (int c = 0; c < kCols; ++c) StringGrid1->SetCells(c, r, QString());
}

void TSalePrize_F::btnAddClick() {
    setEditing(true);
    eCo_Seller->setFocus();
}

// Loading starts as soon as a code is set; there is no separate step to confirm the choice.
void TSalePrize_F::ChooseSeller(const QString& code) {
    eCo_Seller->setText(code.trimmed());
    LoadRows();
}

// Used by the period, state and mode controls. It does nothing until a seller is chosen and the
// window is open for entry, so the controls can be set beforehand in any order.
void TSalePrize_F::reloadUnlessUnchosen() {
    if (!seller().isEmpty() && eCo_Seller->isEnabled()) LoadRows();
}

namespace {
// Like dateText, but keeps the date itself: null and 1900-01-01 both come back as an invalid date,
// so callers need one isValid test.
QDate dateOf(const QVariant& v) {
    const QDate d = v.toDate();
    return d == kEmptyDate ? QDate() : d;
}
// What a stored row and a sale are matched on: goods, client, payback day and sale day.
struct LineKey {
    QString goods, client;
    qint64 payback, sale;   // the days' numbers, 0 for none
    bool operator==(const LineKey&) const = default;
};
size_t qHash(const LineKey& k, size_t seed = 0) { return qHashMulti(seed, k.goods, k.client, k.payback, k.sale); }
// Codes are trimmed and times cut down to the day, so padding in a column or a differing hour does
// not keep a stored row from its sale. A missing date becomes 0 on both sides and therefore still
// matches.
LineKey lineKey(const QVariant& goods, const QVariant& client, const QVariant& payback, const QVariant& sale) {
    const auto day = [](const QVariant& v) {
        const QDate d = dateOf(v);
        return d.isValid() ? d.toJulianDay() : 0;
    };
    return {goods.toString().trimmed(), client.toString().trimmed(), day(payback), day(sale)};
}
// The order of lines paid back at the same moment: sale day, document, position, as the
// database orders them (nothing first, trailing blanks not counted).
int compareValues(const QVariant& a, const QVariant& b) {
    // Null sorts before any value: a null against a value gives 0 - 1 = -1, the reverse gives 1,
    // and two nulls give 0.
    if (a.isNull() || b.isNull()) return int(b.isNull()) - int(a.isNull());
    // Values that cannot be compared count as equal, which leaves the decision to the next field
    // of the order.
    return QVariant::compare(a, b) == QPartialOrdering::Less ? -1 : QVariant::compare(a, b) == QPartialOrdering::Greater ? 1 : 0;
}
// Compares the sale day (0), then the text in field 14 without trailing blanks, then field 15. It
// has to follow the database's own order, since this order decides which of several like sales a
// stored row is given to.
bool ledgerOrder(const QVariantList& a, const QVariantList& b) {
    if (const int c = compareValues(a[0], b[0])) return c < 0;
    const auto number = [](const QVariant& v) {
        QString t = v.toString();
        while (t.endsWith(' ')) t.chop(1);
        return t;
    };
    if (const int c = QString::compare(number(a[14]), number(b[14]))) return c < 0;
    return compareValues(a[15], b[15]) < 0;
}
// The ledger's order of lines: by payback, then as above.
bool paybackOrder(const QVariantList& a, const QVariantList& b) {
    if (const int c = compareValues(a[1], b[1])) return c < 0;
    return ledgerOrder(a, b);
}
// Field 16 of a sale identifies the line. matchOf_ is keyed on it, so a match found in one query's
// result can be looked up for the same line read by another.
qint64 rowKeyOf(const QVariantList& sale) { return sale[16].toLongLong(); }
// A stored row counts as paid out once it has a real date in field 11. That one date decides both
// the 未发/已发 filter and whether stored rates and amounts replace newly reckoned ones.
bool isPaid(const QVariantList& stored) { return dateOf(stored[11]).isValid(); }

// Which stored row each line stands with (by the line's row key): a stored row stands for the
// first sale of its goods, client, payback and sale day in the ledger's order that has none yet,
// the rows of one key taken in key order.  `lines` holds at least every line of the keys stored.
QHash<qint64, int> matchStored(const QList<QVariantList>& lines, const QList<QVariantList>& stored) {
    // Holds positions in the stored list, appended in its order, so rows sharing a key are handed
    // out in the order the query returned them.
    QHash<LineKey, QList<int>> byKey;
    for (int i = 0; i < stored.size(); ++i) byKey[lineKey(stored[i][4], stored[i][3], stored[i][2], stored[i][1])] << i;
    QHash<qint64, int> matched;
    if (byKey.isEmpty()) return matched;
    // Only the order among the lines of one key counts: each key's lines are put in the ledger's
    // order apart (a key rarely has more than one), not every line.
    QHash<LineKey, std::vector<const QVariantList*>> linesOfKey;
    for (const QVariantList& line : lines) {
        LineKey key = lineKey(line[4], line[2], line[1], line[0]);
        if (byKey.contains(key)) linesOfKey[std::move(key)].push_back(&line);
    }
    for (auto group = linesOfKey.begin(); group != linesOfKey.end(); ++group) {
        std::vector<const QVariantList*>& keyLines = group.value();
        // Sorts pointers, so the lines themselves are neither moved nor copied.
        std::stable_sort(keyLines.begin(), keyLines.end(), [](const QVariantList* a, const QVariantList* b) { return paybackOrder(*a, *b); });
        const QList<int> rows = byKey.value(group.key());
        // Pairs the lines and rows of one key by position until either runs out. With three like
        // sales and two stored rows, the first two sales get the rows and the third stays
        // unstored; a stored row left over is matched to nothing.
        for (std::size_t k = 0; k < keyLines.size() && k < std::size_t(rows.size()); ++k) matched.insert(rowKeyOf(*keyLines[k]), rows[qsizetype(k)]);
    }
    return matched;
}
// The rows as a source of lines, in turn.
std::function<bool(QVariantList&, QString&)> linesOf(QList<QVariantList> rows) {
    // Gives rows in memory the same calling form as the background reader, so readGroup need not
    // know which one feeds it. The error text is left unset, as there is no read that could break
    // off.
    return [rows = std::make_shared<QList<QVariantList>>(std::move(rows)), next = qsizetype(0)](QVariantList& row, QString&) mutable {
        if (next >= rows->size()) return false;
        row = rows->at(next++);
        return true;
    };
}
}  // namespace

TSalePrize_F::~TSalePrize_F() = default;

PrizeRun TSalePrize_F::run() const {
    return PrizeRunOf(sheet(), rbNot->isChecked()   ? PrizeRun::Shown::NotPaid
                               : rbYes->isChecked() ? PrizeRun::Shown::Paid
                                                    : PrizeRun::Shown::All);
}

namespace {
// Every row of a query run in the background, or SqlError.
QList<QVariantList> allRows(TBackgroundQuery& query, const QString& sql) {
    // A statement that failed at the start and a read that breaks off midway both throw. A short
    // list returned as if complete would give wrong totals and wrong matches.
    if (query.Failed()) throw SqlError(query.ErrorSql(), query.Error());
    QList<QVariantList> rows;
    QVariantList row;
    QString error;
    while (query.Next(row, error)) rows.push_back(std::move(row));
    if (!error.isEmpty()) throw SqlError(sql, error);
    return rows;
}
}  // namespace

// Prepares the paged load on Firebird: fills stored_, matchOf_, the line count and the sums, and
// leaves nextSale_ ready to deliver the lines. It returns false when this way is not available, on
// another database or when a connection does not open, and LoadRows then reads everything at once.
// A failed statement throws SqlError instead.
bool TSalePrize_F::startReading(const QVariantList& period) {
    if (!AppSetup.IsFirebird()) return false;
    const PrizeRun r = run();
    const bool paidOnly = r.shown == PrizeRun::Shown::Paid;
    // Each statement on a connection of its own, at once: the stored rows, the lines they can
    // stand for, and the totals of every line reckoned as if none were stored, in parts of the
    // period added up (the engine runs each connection on a thread of its own, so the parts are
    // read side by side; the stored figures then take the place of those of the lines they
    // stand for); the lines to show are read ahead once the totals are in, as the pages need
    // them (beside the totals they would make them wait).  No transaction of the program's
    // stays open while the ledger is on screen; a save between the statements could make them
    // differ by a line.
    const auto start = [](const QString& sql, const QVariantList& values) {
        return std::make_unique<TBackgroundQuery>(MainDatabase(), TBackgroundQuery::Job{}, sql, values);
    };
    const QString totalsSql = SalePrizeTotalsSql(r);
    // The stored-row select takes the unit, seller, start and end, while period holds the unit,
    // start, end and seller; hence the changed order.
    const QVariantList storedValues{period[0], period[3], period[1], period[2]};
    std::unique_ptr<TBackgroundQuery> stored = start(SalePrizeStoredSql(), storedValues);
    // The lines stored rows stand for are listed only under 已发; else they are only reckoned.
    const QString candidatesSql = SalePrizeStoredLinesSql(paidOnly);
    std::unique_ptr<TBackgroundQuery> candidates = start(candidatesSql, SalePrizeStoredLinesValues(period));
    std::vector<std::unique_ptr<TBackgroundQuery>> totals;
    // The reader opens its connection beside them and runs its select once the totals are in
    // (or once this ends without them: a promise dropped unkept also ends the wait).
    std::promise<void> totalsIn;
    // Under 已发 the candidates already include every line to be listed, so neither the totals nor
    // the separate reader is started.
    if (!paidOnly) {
        for (const QVariantList& part : SalePrizePeriodParts(period, kTotalsParts)) totals.push_back(start(totalsSql, part));
        // The job waits on the future with wait(), not get(): if the promise is dropped on an
        // early return, wait() simply ends, whereas get() would throw inside the job. The future
        // is shared so that the job can be copied.
        reader_ = std::make_unique<TBackgroundQuery>(
            MainDatabase(), [whenIn = totalsIn.get_future().share()](QSqlDatabase) { whenIn.wait(); }, SalePrizeSalesSql(), period);
    }
    for (TBackgroundQuery* q : {stored.get(), candidates.get()})
        if (!q->Opened()) return false;
    stored_ = allRows(*stored, SalePrizeStoredSql());
    const QList<QVariantList> stands = allRows(*candidates, candidatesSql);
    // Matching needs both lists complete, so it comes after the two reads. All that follows
    // depends on it to know which lines have a stored row.
    matchOf_ = matchStored(stands, stored_);
    if (paidOnly) {
        // The lines listed are those paid out: all among those stored rows stand for.
        QList<QVariantList> paid;
        for (const QVariantList& sale : stands)
            if (const int m = matchOf_.value(rowKeyOf(sale), -1); m >= 0 && isPaid(stored_[m])) {
                // Here the sums come from the listed lines themselves, each reckoned with its
                // stored row, so nothing has to be corrected afterwards.
                allSums_ += reckonSale(sale, &stored_[m], nullptr);
                paid.push_back(sale);
            }
        std::stable_sort(paid.begin(), paid.end(), paybackOrder);
        lineCount_ = int(paid.size());
        nextSale_ = linesOf(std::move(paid));
        return true;
    }
    // The lines stored rows stand for are reckoned while the totals are still being summed: as
    // counted there, and as their stored rows make them (none: not listed).
    std::vector<std::pair<PrizeFigures, std::optional<PrizeFigures>>> standIns;
    // For each line with a stored row, works out two sets of figures: what the totals query
    // counted for it, as if nothing were stored, and what it contributes with the stored row
    // applied. Lines without a stored row are already right in the totals and are skipped.
    for (const QVariantList& sale : stands) {
        const int m = matchOf_.value(rowKeyOf(sale), -1);
        if (m < 0) continue;
        // Under 未发 a line already paid out is not listed, so it gets no second set of figures and
        // later leaves both the sums and the count.
        const bool hidden = r.shown == PrizeRun::Shown::NotPaid && isPaid(stored_[m]);
        standIns.emplace_back(reckonSale(sale, nullptr, nullptr), hidden ? std::nullopt : std::optional(reckonSale(sale, &stored_[m], nullptr)));
    }
    for (const std::unique_ptr<TBackgroundQuery>& q : totals)
        if (!q->Opened()) return false;
    // Each part returns one row, with the number of lines in its first field and the sums after
    // it. Adding the parts gives the whole period.
    for (const std::unique_ptr<TBackgroundQuery>& part : totals) {
        const QVariantList sums = allRows(*part, totalsSql).value(0);
        lineCount_ += sums.value(0).toInt();
        allSums_ += PrizeTotalsOf(sums);
    }
    // Swaps the counted figures for the real ones. With 100 lines counted and 3 of them stored,
    // one of those paid, 未发 takes three sets away, puts two back and leaves a count of 99.
    for (const auto& [counted, made] : standIns) {
        allSums_ -= counted;
        if (made) allSums_ += *made;
        else --lineCount_;
    }
    // Lets the waiting reader run its select. It must come before the Opened test below, since the
    // reader's job does not get past its wait until then.
    totalsIn.set_value();
    if (!reader_->Opened()) {
        reader_.reset();
        return false;
    }
    if (reader_->Failed()) throw SqlError(reader_->ErrorSql(), reader_->Error());
    // Captures the reader by plain pointer, so reader_ has to outlive nextSale_. clearRows and
    // endReading both drop the function first for that reason.
    nextSale_ = [reader = reader_.get()](QVariantList& row, QString& failure) { return reader->Next(row, failure); };
    return true;
}

// Takes in all lines of the next payback moment and returns false when there are none left. Such a
// group is collected whole because its lines still have to be put in ledger order, which needs all
// of them at hand.
bool TSalePrize_F::readGroup() {
    QString error;
    if (!hasPending_) hasPending_ = nextSale_ && nextSale_(pending_, error);
    if (!hasPending_) return endReading(error);
    std::vector<QVariantList> group{std::move(pending_)};
    hasPending_ = false;
    QVariantList row;
    while (nextSale_(row, error)) {
        // A group's end is only known from the first line of the next one, which is kept in
        // pending_ for the next call. With paybacks of 3, 3 and 5 March, the first call adds two
        // lines and holds the third.
        if (row[1] != group.front()[1]) {
            pending_ = std::move(row);
            hasPending_ = true;
            break;
        }
        group.push_back(std::move(row));
    }
    // With nothing pending the source has run out, so it is closed at once. The group just read is
    // still added, and the next call finds no source and returns false. A pending line therefore
    // implies that nextSale_ is still set.
    if (!hasPending_) endReading(error);
    std::stable_sort(group.begin(), group.end(), ledgerOrder);
    for (QVariantList& sale : group) addLine(std::move(sale));
    return true;
}

// Closes the source and returns false so that readGroup can return its result directly. An error
// is reported rather than thrown, and the lines read before it stay in the list.
bool TSalePrize_F::endReading(const QString& error) {
    nextSale_ = nullptr;
    reader_.reset();
    if (!error.isEmpty()) ReportSqlError(SalePrizeSalesSql(), QStringLiteral("  ") + error);
    return false;
}

// Keeps each sale read in sales_, but enters into lines_ only those the chosen state lists. An
// entry holds the position in sales_ and that of the stored row, or -1 when there is none.
void TSalePrize_F::addLine(QVariantList sale) {
    const int match = matchOf_.value(rowKeyOf(sale), -1);
    const int index = int(sales_.size());
    sales_.push_back(std::move(sale));
    const bool paid = match >= 0 && isPaid(stored_[match]);
    if ((rbNot->isChecked() && paid) || (rbYes->isChecked() && !paid)) return;
    lines_.push_back({index, match});
}

// Counts listed lines, not those read, so it goes on past groups the filter leaves out entirely.
// As groups are added whole, it can end with more lines than asked for.
void TSalePrize_F::readLines(int count) {
    while (int(lines_.size()) < count && readGroup()) {
    }
}

// Loads the period for the chosen seller and shows the first page. It returns false with no
// seller, after a reported error, or when there is nothing to list; save and export then stay
// disabled.
bool TSalePrize_F::LoadRows() {
    const QString who = seller();
    if (who.isEmpty()) return false;
    UserPrompts().StepProgress(10);
    clearRows();
    btnOK->setEnabled(false);
    btnSave->setEnabled(false);
    const QString unit = DBVarObj->CurComUnitID;
    // The period runs from its first day to the first day after it: December 2024 is 2024-12-01 to
    // 2025-01-01, the whole of 2024 is 2024-01-01 to 2025-01-01.
    const QDate start = cbIsMonth->isChecked() ? QDate(eYear->value(), eMonth->value(), 1) : QDate(eYear->value(), 1, 1);
    const QDate end = cbIsMonth->isChecked() ? start.addMonths(1) : start.addYears(1);
    const QDateTime from(start, QTime(0, 0)), to(end, QTime(0, 0));
    const QVariantList period{unit, from, to, who};
    bool paged = false;
    try {
        paged = startReading(period);
        if (!paged) {
            // startReading may have filled stored_ or started the reader before it gave up, so the
            // state is emptied again ahead of the plain read.
            clearRows();
            stored_ = SqlRows(MainDatabase(), SalePrizeStoredSql(), {unit, who, from, to});
            QList<QVariantList> rows = SqlRows(MainDatabase(), SalePrizeSalesSql(), period);
            matchOf_ = matchStored(rows, stored_);
            nextSale_ = linesOf(std::move(rows));
        }
    } catch (const SqlError& e) {
        clearRows();
        UserPrompts().HideProgress();
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
        return false;
    }
    if (!paged) {
        // Every line read now: the totals are the sums of the lines as the grid reckons them.
        readLines(std::numeric_limits<int>::max());
        lineCount_ = int(lines_.size());
        // Reckoned with each line's stored row applied, so no correction like the one in
        // startReading is needed here.
        for (int k = 0; k < lineCount_; ++k) allSums_ += reckon(k, nullptr);
    }
    readLines(kPageLines);
    if (lineCount_ == 0 || lines_.empty()) {
        UserPrompts().HideProgress();
        // Leaves only the two heading rows, without a totals row, as the sign of an empty period.
        StringGrid1->SetRowCount(kFirstRow);
        return false;
    }
    showMore();
    if (isVisible()) Entry->focusCell(cAward, kFirstRow);
    btnOK->setEnabled(true);
    btnSave->setEnabled(true);
    UserPrompts().HideProgress();
    return true;
}

void TSalePrize_F::showMore() { showUpTo(loaded_ + kPageLines); }

// Extends the grid to the given number of lines, but not past those that exist. Rows already shown
// are not filled again, so what was typed in them stays.
void TSalePrize_F::showUpTo(int lines) {
    readLines(std::min(LineCount(), lines));
    // Also limited by the lines really read: if the reading broke off, or the ledger changed after
    // the totals were counted, there can be fewer than LineCount says.
    const int next = std::min({LineCount(), lines, int(lines_.size())});
    if (next <= loaded_) return;
    {
        const QSignalBlocker block(StringGrid1);
        // One row more than the lines, for the totals. The first new line overwrites the old
        // totals row, and CalcTotals writes the totals anew below the last line.
        StringGrid1->SetRowCount(next + kFirstRow + 1);
        // shownSums_ collects the figures as first reckoned, not as edited later. They are the
        // same figures allSums_ contains for these lines, so the difference of the two is exactly
        // the lines not shown.
        for (int k = loaded_; k < next; ++k) shownSums_ += fillRow(kFirstRow + k, k);
        // Set before CalcTotals runs, because LastDataRow, and with it the place of the totals
        // row, is derived from it.
        loaded_ = next;
        NumberRowsFrom(StringGrid1, kFirstRow);
    }
    CalcTotals();
}

void TSalePrize_F::showMoreAtTheEnd() {
    if (loaded_ < LineCount() && StringGrid1->verticalScrollBar()->value() >= StringGrid1->verticalScrollBar()->maximum()) showMore();
}

void TSalePrize_F::showAll() { showUpTo(LineCount()); }

// The tax percentage is handed on as a fraction, so 17 becomes 0.17.
PrizeSheet TSalePrize_F::sheet() const { return {style(), mode(), SysPara.PercentTax.toDouble() / 100}; }

PrizeFigures TSalePrize_F::reckon(int line, QStringList* cells) const {
    const int storedRow = lines_[std::size_t(line)].second;
    return reckonSale(sales_[lines_[std::size_t(line)].first], storedRow >= 0 ? &stored_[storedRow] : nullptr, cells);
}

// Works out one line from the sale and its stored row. A null stored row means the line is
// reckoned as new, and a null cells pointer means only the figures are wanted, as for sums. Once
// paid out, a line keeps its stored rates, award and forfeit, so a later change of the settings
// does not alter it.
PrizeFigures TSalePrize_F::reckonSale(const QVariantList& sale, const QVariantList* stored, QStringList* cells) const {
    const bool lowPrice = SysPara.SellerLowPrice.on();
    const bool paid = stored && isPaid(*stored);
    // Reads a stored amount as a rounded number, with 0 for no stored row or a null field. The
    // amount helper further down shows the same two cases as blank cells.
    const auto stored0 = [&](int i) { return stored && !(*stored)[i].isNull() ? RoundAmount((*stored)[i].toDouble()) : 0.0; };
    const double qty = sale[8].toDouble(), price = sale[9].toDouble();
    const QDate saleDay = dateOf(sale[0]), payback = dateOf(sale[1]);
    PrizeFigures f;
    f.qty = RoundQuantity(qty);
    // Sales are the rounded quantity times the rounded price, so they agree with a product worked
    // out from the figures on screen.
    const double shownPrice = RoundAmount(price);
    f.sales = RoundAmount(f.qty * shownPrice);
    f.cost = RoundAmount((lowPrice ? sale[12].toDouble() : sale[10].toDouble()) * qty);
    // The rate is picked in order: the one stored when the line was paid out, else the goods
    // dictionary's, else the common percentage.
    const QString perText = paid ? FormatShort((*stored)[15])
                            : SysPara.PrizeFromDic.on() ? FormatShort(sale[13])
                                                        : SysPara.PercentPrize.text;
    f.per = StrToFloatSafe(perText);
    f.fix = RoundAmount(paid ? (*stored)[16].toDouble() : lowPrice ? price - sale[12].toDouble() : sale[11].toDouble());
    f.deduct = stored0(12);
    f.back = stored0(7);
    f.deposit = stored0(13);
    // Kept optional so that "no award" and "an award of 0" stay apart: the first leaves the cell
    // blank, the second shows an amount. Both count as 0 in the figures.
    std::optional<double> award, forfeit;
    if (paid) {
        if (!(*stored)[5].isNull()) award = (*stored)[5].toDouble();
        if (!(*stored)[6].isNull()) forfeit = (*stored)[6].toDouble();
    } else {
        const AwardForfeitAmounts a = AwardForfeitOf(mode(), saleDay, payback, f.cost, f.sales, SysPara.PercentAward.toDouble());
        award = a.award;
        forfeit = a.forfeit;
    }
    f.award = award ? RoundAmount(*award) : 0;
    f.forfeit = forfeit ? RoundAmount(*forfeit) : 0;
    const QString isFix = stored ? (*stored)[10].toString().trimmed() : QString();
    // Only a line with a payback date is reckoned. Without one, tax, real and pay are not worked
    // out, and the commission is whatever the stored row holds.
    if (payback.isValid()) ReckonLine(sheet(), isFix.toUpper() == QLatin1String("Y"), f);
    if (!cells) return f;

    QStringList& c = *cells;
    c = QStringList(kCols);
    const auto amount = [&](int i) { return stored && !(*stored)[i].isNull() ? FormatAmt((*stored)[i]) : QString(); };
    const auto text = [](const QVariant& v) { return v.toString().trimmed(); };
    c[cSaleDate] = dateText(sale[0]);
    c[cBackDate] = dateText(sale[1]);
    c[cClientID] = text(sale[2]);
    c[cClient] = text(sale[3]);
    c[cGoodsID] = text(sale[4]);
    c[cGoods] = text(sale[5]);
    c[cUnit] = text(sale[6]);
    c[cPattern] = text(sale[7]);
    c[cQty] = FormatQty(qty);
    c[cPrice] = FormatAmt(price);
    c[cSales] = FormatAmt(f.sales);
    c[cCost] = FormatAmt(f.cost);
    c[cListNo] = stored ? (*stored)[0].toString() : QString();
    c[cIsFix] = isFix;
    c[cPer] = perText;
    c[cFix] = FormatAmt(f.fix);
    c[cDeduct] = amount(12);
    c[cBack] = amount(7);
    c[cSellerSign] = stored ? (*stored)[8].toString() : QString();
    c[cLeaderSign] = stored ? (*stored)[9].toString() : QString();
    c[cDeposit] = amount(13);
    c[cRemark] = stored ? (*stored)[14].toString() : QString();
    c[cAward] = award ? FormatAmt(*award) : QString();
    c[cForfeit] = forfeit ? FormatAmt(*forfeit) : QString();
    // A paid line shows its stored date. An unpaid one is blank in the plain style, where the date
    // is typed in, while the other styles offer the login date, so saving there marks the line as
    // paid out.
    c[cGiveDate] = paid ? dateText((*stored)[11]) : style() == PrizeSheetStyle::Plain ? QString() : MVars->LogDateText;
    // Replaces the stored commission set above by the reckoned one, and fills the three columns
    // that have no value without a payback date.
    if (payback.isValid()) {
        c[cTax] = FormatAmt(f.tax);
        c[cDeduct] = FormatAmt(f.deduct);
        c[cReal] = FormatAmt(f.real);
        c[cPay] = FormatAmt(f.pay);
    }
    return f;
}

PrizeFigures TSalePrize_F::fillRow(int row, int line) {
    QStringList cells;
    const PrizeFigures f = reckon(line, &cells);
    // Starts at cListNo because the column before it holds the row numbers, which NumberRowsFrom
    // writes.
    for (int c = cListNo; c < kCols; ++c) StringGrid1->SetCells(c, row, cells[c]);
    return f;
}

// Reckons the shown rows again from their cells and writes the totals row. It runs after every
// handled key in the grid, so a typed award or forfeit reaches 实提金额, 支付现金总额 and the totals at
// once.
void TSalePrize_F::CalcTotals() {
    const QSignalBlocker block(StringGrid1);
    const int last = LastDataRow();
    if (last < kFirstRow) return;
    const PrizeSheet s = sheet();
    PrizeFigures sum;
    for (int r = kFirstRow; r <= last; ++r) {
        PrizeFigures f;
        for (auto [figure, col] : {std::pair{&f.qty, int(cQty)}, {&f.sales, cSales}, {&f.tax, cTax}, {&f.cost, cCost}, {&f.per, cPer},
                                   {&f.fix, cFix}, {&f.deduct, cDeduct}, {&f.award, cAward}, {&f.forfeit, cForfeit}, {&f.real, cReal},
                                   {&f.back, cBack}, {&f.pay, cPay}, {&f.deposit, cDeposit}})
            *figure = cellNum(col, r);
        if (!StringGrid1->Cells(cBackDate, r).trimmed().isEmpty()) {
            const bool typed = StringGrid1->Cells(cIsFix, r).trimmed().toUpper() == QLatin1String("Y");
            ReckonLine(s, typed, f);
            // In the plain style by payback, a line marked Y carries a commission typed by hand.
            // Its cell is not written back, because formatting it after each key would disturb the
            // entry.
            const bool kept = typed && s.style == PrizeSheetStyle::Plain && s.mode == RewardMode::ByPayback;
            StringGrid1->SetCells(cTax, r, FormatAmt(f.tax));
            if (!kept) StringGrid1->SetCells(cDeduct, r, FormatAmt(f.deduct));
            StringGrid1->SetCells(cReal, r, FormatAmt(f.real));
            StringGrid1->SetCells(cPay, r, FormatAmt(f.pay));
            // What the cells now show is what the totals add.
            for (auto [figure, col] : {std::pair{&f.tax, int(cTax)}, {&f.deduct, cDeduct}, {&f.real, cReal}, {&f.pay, cPay}})
                *figure = cellNum(col, r);
        }
        sum += f;
    }
    if (loaded_ < LineCount()) {
        // The lines not shown yet: every line's sums less those shown (sums of rounded figures).
        PrizeFigures rest = allSums_;
        // What remains belongs to the lines further down. With 500 lines and 100 shown, the totals
        // are the 100 as they now stand in the grid plus the other 400 as reckoned, so they cover
        // the whole period before it is all on screen.
        rest -= shownSums_;
        // Adding and taking away many rounded figures leaves tiny binary remainders, which
        // rounding removes before they reach the totals.
        rest.qty = RoundQuantity(rest.qty);
        for (double* figure : {&rest.sales, &rest.tax, &rest.cost, &rest.deduct, &rest.award, &rest.forfeit, &rest.real, &rest.back,
                               &rest.pay, &rest.deposit})
            *figure = RoundAmount(*figure);
        sum += rest;
    }
    const int totals = last + 1;
    // Rate and fixed amount per unit are read with the rows but left out here, as a sum of rates
    // has no meaning.
    for (auto [figure, col] : {std::pair{sum.qty, int(cQty)}, {sum.sales, cSales}, {sum.tax, cTax}, {sum.cost, cCost},
                               {sum.deduct, cDeduct}, {sum.award, cAward}, {sum.forfeit, cForfeit}, {sum.real, cReal},
                               {sum.back, cBack}, {sum.pay, cPay}, {sum.deposit, cDeposit}})
        StringGrid1->SetCells(col, totals, col == cQty ? FormatQty(figure) : FormatAmt(figure));
    StringGrid1->SetCells(cSaleDate, totals, QStringLiteral("  合  计"));
    StringGrid1->SetCells(cNo, totals, QString());
}

// Checks the shown rows and puts their texts into the form the save expects. At the first wrong
// cell it moves the focus there, reports it and returns false. Lines not yet shown need no check,
// since nothing was typed in them.
bool TSalePrize_F::Validate() {
    if (seller().isEmpty()) {
        eCo_Seller->setFocus();
        ShowInfo(SysPara.SellerTitle + QStringLiteral("不能为空！"));
        return false;
    }
    for (int r = kFirstRow; r <= LastDataRow(); ++r) {
        // Rows without a payback date are passed over here and are not saved either.
        if (StringGrid1->Cells(cBackDate, r).trimmed().isEmpty()) continue;
        for (int c : {cAward, cForfeit, cBack, cDeposit}) {
            try {
                CheckNumLimit(StringGrid1->Cells(c, r));
            } catch (const InputError&) {
                Entry->focusCell(c, r);
                ShowError(QStringLiteral("金额输入错误！"));
                return false;
            }
        }
        for (int c : {cQty, cPrice, cSales, cTax, cCost, cDeduct, cAward, cForfeit, cReal, cBack, cDeposit})
            StringGrid1->SetCells(c, r, CheckNumText(StringGrid1->Cells(c, r)));
        QString give = StringGrid1->Cells(cGiveDate, r).trimmed();
        // A blank date is allowed and means not yet paid out. A hidden column is not checked,
        // since the focus could not be put into it.
        if (give.isEmpty() || !Entry->Shown(cGiveDate)) continue;
        if (!CheckDateText(give)) {
            Entry->focusCell(cGiveDate, r);
            ShowError(MVars->DateErrorMsg);
            return false;
        }
        StringGrid1->SetCells(cGiveDate, r, give);
    }
    return true;
}

bool TSalePrize_F::btnOKClick() {
    // F5 reaches this without going through the button, so the button's state is tested here as
    // well. It also stops a second save while one is running.
    if (!btnOK->isEnabled()) return false;
    btnOK->setEnabled(false);
    if (!Validate()) {
        btnOK->setEnabled(true);
        return false;
    }
    UserPrompts().StepProgress(10);
    QList<SalePrizeRow> rows;
    const auto add = [&rows](const std::function<QString(int)>& c) {
        // A sale whose money has not come back earns no commission yet, so it gets no stored row.
        if (c(cBackDate).trimmed().isEmpty()) return;
        // A blank list number reads as 0, which makes the save insert the row. The values follow
        // the field order of SalePrizeRow.
        rows << SalePrizeRow{c(cListNo).trimmed().toInt(), c(cSaleDate), c(cBackDate), c(cClientID), c(cGoodsID), c(cQty), c(cPrice),
                             c(cTax), c(cCost), c(cDeduct), c(cAward), c(cForfeit), c(cReal), c(cBack), c(cPay), c(cSellerSign),
                             c(cLeaderSign), c(cGiveDate), c(cDeposit), c(cRemark), c(cIsFix), c(cPer), c(cFix)};
    };
    // Shown rows are taken from the cells, including what was typed; the lines after them are
    // reckoned afresh below. Together they save the whole period, however far the user scrolled.
    for (int r = kFirstRow; r <= LastDataRow(); ++r) add([&](int col) { return StringGrid1->Cells(col, r); });
    // The lines not shown yet are saved as they were reckoned.
    QStringList cells;
    readLines(LineCount());
    for (int line = loaded_; line < std::min(LineCount(), int(lines_.size())); ++line) {
        reckon(line, &cells);
        add([&](int col) { return cells[col]; });
    }
    const QString unit = DBVarObj->CurComUnitID, who = seller();
    try {
        RunSave([&](SqlTransaction& tx) {
            if (AppSetup.IsFirebird()) SaveSalePrizeRows(tx, unit, who, rows);
            else tx.Exec(SalePrizeSqlServerText(unit, who, rows));
        });
    } catch (const SqlError& e) {
        UserPrompts().HideProgress();
        ReportSaveError(e);
        return false;   // the rows stay; 保存 again once they are loaded again
    }
    UserPrompts().HideProgress();
    // After a save the window is emptied and opened again for the next seller, so the saved rows
    // are not left on screen under their old list numbers.
    setEditing(false);
    btnAdd->setFocus();
    btnAddClick();
    return true;
}

void TSalePrize_F::btnCancelClick() {
    // An enabled save button means that lines are loaded, and only then is the user asked. A yes
    // to keeping them leaves everything as it was.
    if (btnOK->isEnabled() && KeepChanges('A')) return;
    setEditing(false);
    btnAdd->setFocus();
}

// Watches the seller box and the grid. F5 saves from either; Enter in the seller box moves on to
// the grid, and keys pressed in the grid go to gridKey.
bool TSalePrize_F::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    auto* e = static_cast<QKeyEvent*>(event);
    if (e->key() == Qt::Key_F5) {
        btnOKClick();
        return true;
    }
    if (watched == eCo_Seller) {
        if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
        StringGrid1->setFocus();
        return true;
    }
    if (watched != StringGrid1) return QWidget::eventFilter(watched, event);
    return gridKey(e);
}

// Handles every key pressed in the grid. The function passed on decides whether a key is accepted
// for the current column: numbers for amounts, date characters for the payment date, Y for the
// fixed mark, and anything for the remaining columns the entry grid lets through.
bool TSalePrize_F::gridKey(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        gridEnter();
        return true;
    }
    const int c = StringGrid1->Col();
    EditCellByKey(Entry, e, true, [&] {
        const QString typed = e->text();
        if (!Entry->Shown(c) || c == cNo) return false;
        if (typed.isEmpty()) return true;   // Backspace, Delete
        const QChar k = typed.at(0);
        // The check gets the text typed so far as well, since a character can be right or wrong
        // depending on what already stands in the cell.
        if ((c >= cQty && c <= cCost) || (c >= cPer && c <= cPay) || c == cDeposit) return !RejectNumKey(k, Entry->typedBase());
        if (c == cGiveDate) return MVars->DateKeys.contains(k) && Entry->typedBase().size() <= 10;
        if (c == cIsFix) return k == 'Y' || k == 'y';
        return true;
    });
    CalcTotals();
    return true;
}

// Moves along the cells meant for typing. A blank payment date takes the login date, and a wrong
// one keeps the focus in its cell. From the forfeit the step goes over the reckoned 实提金额 to the
// deposit, and from there over 支付现金总额 to the signature.
void TSalePrize_F::gridEnter() {
    const int c = StringGrid1->Col(), r = StringGrid1->Row();
    if (c == cGiveDate) {
        QString text = StringGrid1->Cells(c, r).trimmed();
        if (text.isEmpty()) text = MVars->LogDateText;
        if (!CheckDateText(text)) {
            ShowError(MVars->DateErrorMsg);
            return;
        }
        StringGrid1->SetCells(c, r, text);
        return Entry->focusCell(cDeposit, r);
    }
    if (c == cForfeit) return Entry->focusCell(cBack, r);
    if (c == cBack) return Entry->focusCell(cSellerSign, r);
    if (c == cRemark) {
        // At the last loaded row the next page is fetched first, so entry can go on downwards
        // without scrolling. When no line is left, the focus goes back to the award of the same
        // row.
        if (r == LastDataRow()) showMore();
        return Entry->focusCell(cAward, qMin(r + 1, LastDataRow()));
    }
    Entry->stepRight();
}

void TSalePrize_F::exportToExcel() {
    // The export works from the grid, so all lines have to be in it first.
    showAll();
    const QString period = QString::number(eYear->value()) + (cbIsMonth->isChecked() ? '-' + QString::number(eMonth->value()) : QString());
    const QString title = SysPara.SellerTitle;
    ExportStringGridReport(StringGrid1, period + QStringLiteral("年度") + title + QStringLiteral("收入提成-") + seller(),
                           period + QStringLiteral("年度") + title + QStringLiteral("收入提成台帐"), title + QStringLiteral("：") + seller(),
                           QString(), QString());
}

void TSalePrize_F::showRules() {
    const PrizeSheetStyle s = style();
    if (s == PrizeSheetStyle::Fixed) return ShowHelp(QStringLiteral("提成金额=数量*固定提成\r\n固定提成的值在字典中设置"));
    if (s == PrizeSheetStyle::Percent)
        return ShowHelp(QStringLiteral("提成金额=销售额*提成比例\r\n提成比例可以在字典中设不同值，也可在设置界面中设为一个值"));
    if (mode() == RewardMode::BySales) return ShowHelp(QStringLiteral("提成=销售额*提成比例\r\n奖励=销售额*奖励比例\r\n"));
    ShowHelp(QStringLiteral("       奖励/惩罚金额＝底价×比例\r\n比例%根据回款日期和销售日期的差计算：\r\n  1个月内回款的按照2%的比例奖励，\r\n"
                                   "  2个月内回款的按照1%的比例奖励，\r\n  3个月+7天 内回款的不奖不罚，  \r\n  3个月+7天 后 1个月内回款的罚款2%，\r\n"
                                   "  3个月+7天 后 2个月内回款的罚款3%， \r\n  3个月+7天 后 3个月内回款的罚款4%，\r\n  6个月+7天 后 回款的罚款5%，"));
}

// The percentages appear in the headings and enter into the unpaid lines, so after a confirmed
// change the grid is set up again and the rows are loaded anew.
void TSalePrize_F::setPercents() {
    TSetPercent_F dialog(eWardSellerMode->currentIndex() == 1, this);
    dialog.setWindowTitle(QStringLiteral("提成百分比设置"));
    const bool confirmed = dialog.exec() == QDialog::Accepted;
    if (!confirmed || eCo_Seller->text().isEmpty()) return;
    InitGrid();
    reloadUnlessUnchosen();
}

// Asks only while loaded lines can still be saved. Cancel keeps the window open, and so does yes:
// it saves and then leaves the window ready for the next seller. Only no goes on to close.
void TSalePrize_F::closeEvent(QCloseEvent* event) {
    if (btnOK->isEnabled() && btnOK->isVisible() && !seller().isEmpty()) {
        const int answer = AskYesNoCancel(QStringLiteral("数据尚未保存，要保存吗？"));
        if (answer == IDCANCEL || answer == IDYES) {
            event->ignore();
            if (answer == IDYES) btnOKClick();
            return;
        }
        DBVarObj->DataChanged = false;
    }
    try {
        WriteLineFile(kRewardModeFile, QString::number(eWardSellerMode->currentIndex()));
    } catch (const std::runtime_error&) {
        // The mode is only remembered for the next opening; closing goes on without it.
    }
    UserPrompts().ClearFunctionCaption();
    QWidget::closeEvent(event);
}

// --- 提成百分比设置

TSetPercent_F::TSetPercent_F(bool awardShown, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SetPercent_F"));
    auto* form = new QFormLayout(this);
    const auto edit = [&](const char* name, const QString& value) {
        auto* e = new QLineEdit(value, this);
        e->setObjectName(QLatin1String(name));
        e->setAlignment(Qt::AlignRight);
        // Brings the field's keys to eventFilter, which limits them to numbers and lets Enter move
        // on.
        e->installEventFilter(this);
        return e;
    };
    ePercentTax = edit("ePercentTax", SysPara.PercentTax.text);
    ePercentPrize = edit("ePercentPrize", SysPara.PercentPrize.text);
    ePercentAward = edit("ePercentAward", SysPara.PercentAward.text);
    ePercentForfeit = edit("ePercentForfeit", SysPara.PercentForfeit.text);
    form->addRow(QStringLiteral("税率 %"), ePercentTax);
    form->addRow(QStringLiteral("提成比例 %"), ePercentPrize);
    form->addRow(QStringLiteral("奖励 %"), ePercentAward);
    form->labelForField(ePercentAward)->setVisible(awardShown);
    ePercentAward->setVisible(awardShown);
    // The forfeit rate is not shown, but its field still holds the current value, which btnOKClick
    // saves along with the others and so leaves unchanged.
    ePercentForfeit->hide();
    cbPrizeFromDic = new QCheckBox(QStringLiteral("从") + SysPara.GoodsTitle + QStringLiteral("字典读取提成百分比"), this);
    cbPrizeFromDic->setObjectName(QStringLiteral("cbPrizeFromDic"));
    cbPrizeNoneZero = new QCheckBox(QStringLiteral("字典提成＝0的不显示"), this);
    cbPrizeNoneZero->setObjectName(QStringLiteral("cbPrizeNoneZero"));
    form->addRow(cbPrizeFromDic);
    form->addRow(cbPrizeNoneZero);
    ePrizeSheetStyle = new QComboBox(this);
    ePrizeSheetStyle->setObjectName(QStringLiteral("ePrizeSheetStyle"));
    for (const char* s : kPrizeSheetStyles) ePrizeSheetStyle->addItem(QString::fromUtf8(s));
    // The style's number is one higher than its place in the list, hence the minus 1.
    ePrizeSheetStyle->setCurrentIndex(int(PrizeSheetStyleOf(SysPara.PrizeSheetStyle)) - 1);
    form->addRow(QStringLiteral("表格样式"), ePrizeSheetStyle);
    auto* buttons = new QHBoxLayout;
    btnOK = new QPushButton(QStringLiteral("确定&S"), this);
    btnCancel = new QPushButton(QStringLiteral("取消&C"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    form->addRow(buttons);
    // Connected before the box gets its first state, so that a box checked from the settings
    // already disables the common rate, which is not used when rates come from the dictionary.
    connect(cbPrizeFromDic, &QCheckBox::toggled, ePercentPrize, &QWidget::setDisabled);
    cbPrizeFromDic->setChecked(SysPara.PrizeFromDic.on());
    cbPrizeNoneZero->setChecked(SysPara.PrizeNoneZero.on());
    connect(ePrizeSheetStyle, &QComboBox::activated, this, [this] { SysPara.PrizeSheetStyle = ePrizeSheetStyle->currentText(); });
    connect(btnOK, &QPushButton::clicked, this, &TSetPercent_F::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Saves the shared settings first and takes them into SysPara only when that worked, so the
// running program does not reckon with percentages that were not stored.
bool TSetPercent_F::btnOKClick() {
    btnOK->setEnabled(false);
    const QString fromDic = cbPrizeFromDic->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
    const QList<QPair<QString, QString>> values{{QStringLiteral("PrizeFromDic"), fromDic},
                                                {QStringLiteral("PercentTax"), ePercentTax->text().trimmed()},
                                                {QStringLiteral("PercentPrize"), ePercentPrize->text().trimmed()},
                                                {QStringLiteral("PercentAward"), ePercentAward->text().trimmed()},
                                                {QStringLiteral("PercentForfeit"), ePercentForfeit->text().trimmed()}};
    if (!ParaSave(values)) return false;   // reported; the button stays disabled
    SysPara.PercentTax = ePercentTax->text().trimmed();
    SysPara.PercentPrize = ePercentPrize->text().trimmed();
    SysPara.PercentAward = ePercentAward->text().trimmed();
    SysPara.PercentForfeit = ePercentForfeit->text().trimmed();
    SysPara.PrizeFromDic = fromDic;
    accept();
    return true;
}

// Both accept() and reject() end here, so the two local settings, the sheet style and the zero
// filter, are stored however the dialog is closed. The percentages are saved by btnOKClick alone.
void TSetPercent_F::done(int result) {
    const QString noneZero = cbPrizeNoneZero->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
    SysPara.PrizeNoneZero = noneZero;
    SysPara.PrizeSheetStyle = ePrizeSheetStyle->currentText();
    DBVarObj->WriteAPara(QStringLiteral("LocalPara"), QStringLiteral("PrizeNoneZero"), noneZero);
    DBVarObj->WriteAPara(QStringLiteral("LocalPara"), QStringLiteral("PrizeSheetStyle"), SysPara.PrizeSheetStyle);
    QDialog::done(result);
}

bool TSetPercent_F::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* e = static_cast<QKeyEvent*>(event);
        auto* edit = qobject_cast<QLineEdit*>(watched);
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
        const QString typed = e->text();
        // Swallows printable characters that do not fit a number. Control characters such as
        // Backspace are let through so the field can still be edited.
        if (edit && !typed.isEmpty() && typed.at(0).isPrint() && RejectNumKey(typed.at(0), edit->text())) return true;
    }
    return QDialog::eventFilter(watched, event);
}

namespace {
// The variable exists for its initialiser: it runs when the program starts and registers the
// window by name, so the shell can create it without including its header.
const bool registered = [] {
    RegisterWindow(QStringLiteral("TSalePrize_F"), [](const WindowRole& role) -> QWidget* {
        auto* w = new TSalePrize_F;
        // A title given by the role takes the place of the one the constructor chose.
        if (!role.title.isEmpty()) w->setWindowTitle(role.title);
        return w;
    });
    return true;
}();
}  // namespace
