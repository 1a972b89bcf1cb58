// The clinic record window's prescription and fee grids: columns, keys, pickers, doses,
// totals and the fixed fee rows.
#include "core/local_files.h"
#include "core/sql_exec.h"
#include "gsp/clinic/clinic_entry_grid.h"
#include "gsp/clinic/clinic_window.h"

#include "common/button_edit.h"
#include "common/category_picker.h"
#include "common/entry_grid.h"
#include "common/entry_grid_rows.h"
#include "common/grid_col_widths.h"
#include "common/message_boxes.h"
#include "common/picker_services.h"
#include "common/record_pickers.h"
#include "common/screen_fit.h"
#include "common/string_grid.h"
#include "common/value_format.h"
#include "core/code_result.h"
#include "core/command_registry.h"
#include "core/dbvar.h"
#include "core/sql_lang.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "core/user_prompts.h"
#include "platform/dialog_host.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Builds the Chinese prescription, Western prescription and fee tabs of the clinic record window
// and keeps their figures in step. Each build method gives a TClinicEntryGrid its columns and
// hooks, and the hooks lead back to the window's methods for pickers, code look-up and totals.
// Picked goods go into a row through fillCnRow, or straight into the fee cells. The prescription
// totals feed fee rows 1 and 2, and these feed the fee total. The tabs have to be built before
// InitGrid or attachUsageLists runs, as both use the grids.
const QString kCnFee = QStringLiteral("FW000001"), kWestFee = QStringLiteral("FW000002"), kRegFee = QStringLiteral("FW000000");
// Keeps the codes of the fixed fee rows out of the fee picker, so the operator cannot add a second
// drug or registration fee from there.
const QString kNoFixedFees = QStringLiteral(" and Material_ID<>'FW000001' and Material_ID<>'FW000002' and Material_ID<>'FW000000' ");

// The Chinese prescription's widths in ACol.ini.
const QString kWidthsSection = QStringLiteral("RecRecipe");
// The empty first entry lets the drop-down in the grid clear a usage; adviceMenu leaves it out.
const QStringList kCnUsages{"", "水煎服", "不宜久煎,温服", "水煎冲服牛黄丸", "须久煎微温服", "煎数沸微温服",
                            "煎服", "作丸内服", "加地骨煎服", "作汤或丸内服", "水冲服"};
// Each entry is a short form, a blank and its meaning. Only the part before the first blank is
// stored, so "B.i.d. 每日2次" becomes "B.i.d."; a new entry must not have a blank inside its short
// form.
const QStringList kWestUsages{"", "B.i.d. 每日2次", "T.i.d. 每日3次", "Q.d. 每日1次", "Q.i.d. 每日4次", "h.s. 睡时",
                              "q.o.d. 隔日一次", "q.2d. 每2日一次", "q.h. 每小时一次", "q.m.(o.m.) 每晨", "q.n.(o.n.) 每晚",
                              "a.c. 饭前", "p.c. 饭后", "a.m. 上午", "p.m. 下午", "p.r.n. 必要时(重复数次)", "s.o.s. 需用时(1次)",
                              "stst. 立即", "cito. 急速地", "q.4.h. 每四小时一次", "i.d. 皮内注射", "i.h. 皮下注射",
                              "i.v.gtt. 静脉滴注", "i.m. 肌内注射", "i.v. 静脉注射", "p.o. 口服", "us.int 内服", "us.ext 外用",
                              "pro.o. 眼用"};
const QStringList kAdvice{"忌食硬固,油煎,生冷等食物", "忌食用醋和生冷食物", "忌食用茶叶、萝卜", "忌食用辛辣香燥油炸食物", "忌食辣",
                          "忌食牛羊鱼蟹等食物", "忌食胡椒辛辣酒等", "忌食油腻厚味", "忌食生冷食物", "忌食发物", "忌食粘滑,油腻等食物",
                          "忌食苋菜,有荆芥时忌食水产动物,有蜂蜜忌", "禁止房事", "多喝开水", "低盐饮食"};

// Computed columns refuse typing and are filled by the code. Here the single dose is typed and the
// total dose is worked out from the number of doses.
QList<GridColumn> cnColumns() {
    using namespace grid_column;
    using W = TRecRecipe_F;
    return {
        {W::cnList, "", "序号", CellEntry::Computed, kL, kBlue},
        {W::cnBar, "cnBar", "条码号", CellEntry::Typed, kL, kBlue},
        {W::cnID, "cnID", "{goods}编号", CellEntry::Goods, kL, kBlack},
        {W::cnName, "cnName", "    {goods}名称   ", CellEntry::Computed, kL, kNavy},
        {W::cnUnitNum, "cnUnitNum", "单剂量", CellEntry::Number, kR, kBlack},
        {W::cnDoNum, "cnDoNum", "总剂量", CellEntry::Computed, kR, kBlue},
        {W::cnUsage, "cnUsage", "  用法/用量  ", CellEntry::Typed, kL, kBlack},
        {W::cnPrice, "cnPrice", " 单价 ", CellEntry::Typed, kR, kNavy},
        {W::cnAmt, "cnAmt", "  金额  ", CellEntry::Computed, kR, kBlack},
        {W::cnRemark, "cnRemark", " 备注 ", CellEntry::Typed, kL, kNavy},
        {W::cnPattern, "cnPattern", "规格型号", CellEntry::Computed, kL, kNavy},
        {W::cnUnit, "cnUnit", "单位", CellEntry::Computed, kL, kBlack},
    };
}

// Total and single dose are both typed here, unlike on the Chinese tab. The keys are empty because
// only the Chinese grid loads and saves column widths.
QList<GridColumn> westColumns() {
    using namespace grid_column;
    using W = TRecRecipe_F;
    return {
        {W::wList, "", "序号", CellEntry::Computed, kL, kBlue},
        {W::wBar, "", "条码号", CellEntry::Typed, kL, kBlue},
        {W::wID, "", "{goods}编号", CellEntry::Goods, kL, kBlack},
        {W::wName, "", "    {goods}名称   ", CellEntry::Computed, kL, kGreen},
        {W::wSumNum, "", " 总剂量 ", CellEntry::Number, kR, kBlack},
        {W::wDoNum, "", "单剂量", CellEntry::Number, kR, kBlack},
        {W::wDoNumUnit, "", "单剂量单位", CellEntry::Typed, kL, kBlack},
        {W::wUsage, "", "   用法(用量)   ", CellEntry::Typed, kL, kBlack},
        {W::wPrice, "", "  单价  ", CellEntry::Number, kR, kGreen},
        {W::wAmt, "", "   金额   ", CellEntry::Computed, kR, kRed},
        {W::wRemark, "", "  备注  ", CellEntry::Typed, kL, kGreen},
        {W::wPattern, "", "规格型号", CellEntry::Computed, kL, kGreen},
        {W::wUnit, "", "单位", CellEntry::Computed, kL, kBlack},
    };
}

// A fee has no quantity: its amount is typed or taken from the picked item's retail price.
QList<GridColumn> feeColumns() {
    using namespace grid_column;
    using W = TRecRecipe_F;
    return {
        {W::fList, "", "序号", CellEntry::Computed, kL, kBlue},
        {W::fBar, "", " 条码号 ", CellEntry::Typed, kL, kBlue},
        {W::fID, "", " 费用编号 ", CellEntry::Goods, kL, kBlack},
        {W::fName, "", "    费用名称   ", CellEntry::Computed, kL, kGreen},
        {W::fAmt, "", " 金额 ", CellEntry::Number, kR, kBlack},
        {W::fRemark, "", " 备注 ", CellEntry::Typed, kL, kBlack},
    };
}

QLineEdit* sumField() {
    auto* e = new QLineEdit;
    e->setReadOnly(true);
    e->setMaximumWidth(110);
    e->setAlignment(Qt::AlignRight);
    return e;
}

QToolButton* dropButton(const QString& hint) {
    auto* b = new QToolButton;
    b->setArrowType(Qt::DownArrow);
    b->setToolTip(hint);
    b->setFixedSize(18, 16);
    return b;
}

// An empty caption adds only the widget and a null widget only the caption. The labels and parts
// are made without a parent; the layout gives them to w, which then owns them.
QWidget* row(std::initializer_list<std::pair<QString, QWidget*>> parts, bool stretch = true) {
    auto* w = new QWidget;
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    for (const auto& [caption, part] : parts) {
        if (!caption.isEmpty()) h->addWidget(new QLabel(caption));
        if (part) h->addWidget(part);
    }
    if (stretch) h->addStretch();
    return w;
}

// The grid's tools under its tab's header: the hint to the left, the buttons to the right.
QWidget* toolRow(QLabel* hint, std::initializer_list<QWidget*> tools) {
    auto* w = new QWidget;
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    if (hint) h->addWidget(hint);
    h->addStretch();
    for (QWidget* t : tools) h->addWidget(t);
    return w;
}

double num(const QString& s) { return StrToFloatSafe(s.trimmed()); }

// A field of a picked goods record, trimmed: the driver may give the field names in capitals.
QString fieldOf(const QVariantMap& goods, const char* field) {
    for (auto it = goods.begin(); it != goods.end(); ++it)
        if (it.key().compare(QLatin1String(field), Qt::CaseInsensitive) == 0) return it.value().toString().trimmed();
    // A missing field reads as empty, so callers need not tell it from a blank one.
    return QString();
}
}  // namespace

QString TRecRecipe_F::DoseUnitFromPattern(const QString& pattern) {
    // indexOf gives -1 for no match; adding 1 turns that into 0, so a position can be tested like
    // a flag.
    const auto p = [&](const char* x) { return int(pattern.indexOf(QLatin1String(x))) + 1; };
    const int mg = p("mg"), g = p("g"), ml = p("ml");
    if (mg && g && ml) {
        if (g < mg || ml < mg) return QStringLiteral("mg");
        if (ml < g) return QStringLiteral("g");
        return QStringLiteral("ml");
    }
    // mg has to be tested before g, because "g" is also found inside "mg": "250mg" gives mg at 4
    // and g at 5 and is answered with mg, while "0.25g" has no mg and is answered with g.
    if (mg) return QStringLiteral("mg");
    if (g) return QStringLiteral("g");
    if (ml) return QStringLiteral("ml");
    return QString();
}

// The window owns the menu. The actions keep their own copies of the item and of take, since both
// arguments may be gone when an entry is clicked.
QMenu* TRecRecipe_F::adviceMenu(const QStringList& items, const std::function<void(const QString&)>& take) {
    auto* menu = new QMenu(this);
    for (const QString& item : items)
        if (!item.isEmpty()) menu->addAction(item, this, [take, item] { take(item); });
    return menu;
}

void TRecRecipe_F::appendAdvice(QPlainTextEdit* memo, const QString& text) {
    // A text the memo already contains, even inside a longer one, is not added again. The blank
    // put after each text separates it from the next.
    if (memo->toPlainText().contains(text)) return;
    memo->setPlainText(memo->toPlainText() + text + QLatin1Char(' '));
}

namespace {
void popUnder(QMenu* menu, QWidget* button) { menu->popup(button->mapToGlobal(QPoint(-5, button->height()))); }
}  // namespace

QWidget* TRecRecipe_F::buildCnTab() {
    auto* page = new QWidget;
    eRecipe_No = new QLineEdit;
    eRecipe_No->setReadOnly(true);
    eJi_Num = new QLineEdit;
    eJi_Num->setObjectName(QStringLiteral("eJi_Num"));
    eJi_Num->setMaxLength(5);
    eJi_Num->setMaximumWidth(60);
    // Digits only, at most five by the length limit above. An empty field is allowed, so the
    // number can be cleared and typed anew.
    eJi_Num->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), eJi_Num));
    eSumDo_Num1 = sumField();
    eSumDo_Amt1 = sumField();
    eInit_Diag = new QLineEdit;
    eInit_Diag->setMaxLength(100);
    eDocSaid = new QPlainTextEdit;
    eDocSaid->setMaximumHeight(44);
    btnUsage1 = dropButton(QStringLiteral("选择中药用法/用量"));
    btnDocSaid = dropButton(QStringLiteral("选择中医医嘱"));
    // The menu looks at the tab when an entry is clicked, so on the Western tab the text goes into
    // that tab's advice.
    QMenu* usage = adviceMenu(kCnUsages, [this](const QString& t) { appendAdvice(tab() == 2 ? ewDocSaid : eDocSaid, t); });
    QMenu* advice = adviceMenu(kAdvice, [this](const QString& t) { appendAdvice(eDocSaid, t); });
    connect(btnUsage1, &QToolButton::clicked, this, [this, usage] { popUnder(usage, btnUsage1); });
    connect(btnDocSaid, &QToolButton::clicked, this, [this, advice] { popUnder(advice, btnDocSaid); });

    auto* v = new QVBoxLayout(page);
    v->addWidget(row({{QStringLiteral("处方编号"), eRecipe_No}, {QStringLiteral("剂(服)数"), eJi_Num},
                      {QStringLiteral("总剂量=剂数*单剂量"), nullptr}}));
    // This is what the grid's hooks take as a record being entered: an action is under way and the
    // window is not just browsing. It is asked anew at each event, so it follows ActionCode.
    const auto open = [this] { return ActionCode != '0' && !browsing(); };
    // The hooks are given by position, so their order must follow the fields of
    // TClinicEntryGrid::Hooks. The last one, keys, is given only for this grid: its key presses go
    // to cnKeyPress instead of the common handling.
    Cn = new TClinicEntryGrid(cnColumns(),
                             {[this](int c, int r) { return CanSelectCell(c, r); }, open, [this] { cnEnter(); },
                              [this](QKeyEvent* e) { return cnKeyUp(e); },
                              [this] {
                                  btnOK->setEnabled(true);
                                  Cn->EnableTools(true);
                              },
                              [this] { DeleteCurrentRow(); },
                              [this] {
                                  // Codes starting with FW are left out of the search list. A
                                  // cancelled picker gives an empty code and the cursor stays
                                  // where it is.
                                  PickMaterial(QString(), QStringLiteral(" and Material_ID not like 'FW%' "), 'M');
                                  if (const QString id = CodeResult.Field(QStringLiteral("Material_ID")); !id.isEmpty())
                                      LocateInGrid(id, StringGrid1, cnID);
                              },
                              [this](int, int) { ChooseMaterial(); },
                              [](bool) { return true; }, [this](QKeyEvent* e) { return cnKeyPress(e); }},
                             page);
    // StringGrid1 and the tool buttons are second names for the parts of Cn, so changing one
    // through either name changes the same widget.
    StringGrid1 = Cn->Grid;
    btnLoc = Cn->btnLoc;
    btnInsert = Cn->btnInsert;
    btnDelete = Cn->btnDelete;
    // A row is dragged by its number to another place; the numbers follow.
    Cn->Entry->allowRowDrag(open);
    lSelID = new QLabel;
    v->addWidget(toolRow(lSelID, {btnLoc, btnInsert, btnDelete}));
    v->addWidget(StringGrid1, 1);
    // The focus goes from the tools to the grid.
    QWidget::setTabOrder(btnDelete, StringGrid1);
    v->addWidget(row({{QStringLiteral("总剂量合计"), eSumDo_Num1}, {QStringLiteral("总金额"), eSumDo_Amt1}}));
    v->addWidget(row({{QStringLiteral("初 步 诊 断"), eInit_Diag}, {QString(), btnUsage1}}, false));
    v->addWidget(row({{QStringLiteral("医  嘱"), eDocSaid}, {QString(), btnDocSaid}}, false));
    eJi_Num->installEventFilter(this);
    return page;
}

QWidget* TRecRecipe_F::buildWestTab() {
    auto* page = new QWidget;
    const auto open = [this] { return ActionCode != '0' && !browsing(); };
    // Enter leads along the row: the bar code is looked up, the code opens the picker, a filled
    // total dose goes on to the single dose, and an empty price opens the stock batches. From the
    // remark it goes to the next row. With an empty total dose the cursor stays put, so a row is
    // not passed without a quantity.
    West = new TClinicEntryGrid(westColumns(),
                               {[this](int c, int r) { return canSelectIn(2, c, r); }, open,
                                [this] {
                                    const int c = StringGrid2->Col(), r = StringGrid2->Row();
                                    if (c == wBar) {
                                        if (!SysPara.SelfNoOnScan.on()) FindMaterialByCode();
                                    } else if (c == wID) ChooseMaterial();
                                    else if (c == wSumNum) {
                                        if (!West->cell(c, r).trimmed().isEmpty()) West->Entry->focusCell(wDoNum, r);
                                    } else if (c == wPrice) {
                                        if (West->cell(c, r).trimmed().isEmpty()) pickBatchPrice(StringGrid2, wPrice, wRemark);
                                        else West->Entry->focusCell(wRemark, r);
                                    } else if (c == wRemark) West->GotoNextRow();
                                    else if (!West->Entry->stepRight()) West->GotoNextRow();
                                },
                                [this, open](QKeyEvent*) {
                                    if (!open()) return false;
                                    const int c = StringGrid2->Col();
                                    // The row is checked by the bar code while the cursor is in
                                    // that column, and by the goods code otherwise.
                                    if (c == wBar) CheckRowKey(StringGrid2, wBar, 'A');
                                    else CheckRowKey(StringGrid2, wID, 'M');
                                    btnOK->setEnabled(true);
                                    // With self-defined numbers the look-up runs at each key
                                    // release, which is why the Enter hook above leaves it out in
                                    // that mode.
                                    if (c == wBar && SysPara.SelfNoOnScan.on()) FindMaterialByCode();
                                    CalcWestTotals();
                                    return true;
                                },
                                [this] {
                                    btnOK->setEnabled(true);
                                    West->EnableTools(true);
                                },
                                [this] { deleteSideRow(West); },
                                [this] {
                                    PickMaterial(QString(), QString(), 'M');
                                    if (!CodeResult.Code().isEmpty()) LocateInGrid(CodeResult.Code(), StringGrid2, wID);
                                },
                                [this](int c, int) {
                                    // A double click on the price opens the stock batches;
                                    // elsewhere ChooseMaterial decides by the column whether there
                                    // is anything to pick.
                                    if (c == wPrice) pickBatchPrice(StringGrid2, wPrice, wRemark);
                                    else ChooseMaterial();
                                },
                                [](bool) { return true; }},
                               page);
    StringGrid2 = West->Grid;
    ewRecipe_No = new QLineEdit;
    ewRecipe_No->setReadOnly(true);
    eSum_Num2 = sumField();
    eSumDo_Amt2 = sumField();
    ewInit_Diag = new QLineEdit;
    ewInit_Diag->setMaxLength(100);
    ewDocSaid = new QPlainTextEdit;
    ewDocSaid->setMaximumHeight(44);
    btnUsage2 = dropButton(QStringLiteral("选择西药用法(用量)"));
    btnwDocSaid = dropButton(QStringLiteral("选择西医医嘱"));
    // A Western usage goes into the advice by its short form.
    QMenu* usage = adviceMenu(kWestUsages, [this](const QString& t) { appendAdvice(ewDocSaid, t.section(QLatin1Char(' '), 0, 0)); });
    QMenu* advice = adviceMenu(kAdvice, [this](const QString& t) { appendAdvice(ewDocSaid, t); });
    connect(btnUsage2, &QToolButton::clicked, this, [this, usage] { popUnder(usage, btnUsage2); });
    connect(btnwDocSaid, &QToolButton::clicked, this, [this, advice] { popUnder(advice, btnwDocSaid); });
    auto* v = new QVBoxLayout(page);
    v->addWidget(row({{QStringLiteral("处方编号"), ewRecipe_No}}));
    v->addWidget(toolRow(nullptr, {West->btnLoc, West->btnInsert, West->btnDelete}));
    v->addWidget(StringGrid2, 1);
    v->addWidget(row({{QStringLiteral("总剂量合计"), eSum_Num2}, {QStringLiteral("总金额"), eSumDo_Amt2}}));
    v->addWidget(row({{QStringLiteral("初 步 诊 断"), ewInit_Diag}, {QString(), btnUsage2}}, false));
    v->addWidget(row({{QStringLiteral("医  嘱"), ewDocSaid}, {QString(), btnwDocSaid}}, false));
    return page;
}

QWidget* TRecRecipe_F::buildFeeTab() {
    auto* page = new QWidget;
    const auto open = [this] { return ActionCode != '0' && !browsing(); };
    // The fixed rows at the top shape these hooks: their codes are not checked on key release, and
    // no row may be inserted among them. FillFixedFeeRows writes to rows 1 to 3 by number, so a
    // row pushed between them would be overwritten.
    Fee = new TClinicEntryGrid(feeColumns(),
                              {[this](int c, int r) { return canSelectIn(3, c, r); }, open,
                               [this] {
                                   const int c = StringGrid3->Col(), r = StringGrid3->Row();
                                   if (c == fBar) {
                                       if (!SysPara.SelfNoOnScan.on()) FindMaterialByCode();
                                   } else if (c == fID) ChooseMaterial();
                                   else if (c == fAmt) {
                                       // An empty amount keeps the cursor in its cell.
                                       if (!Fee->cell(c, r).trimmed().isEmpty()) Fee->GotoNextRow();
                                   } else if (c == fRemark) Fee->GotoNextRow();
                                   else if (!Fee->Entry->stepRight()) Fee->GotoNextRow();
                               },
                               [this, open](QKeyEvent*) {
                                   if (!open()) return false;
                                   const int c = StringGrid3->Col();
                                   if (c == fBar) CheckRowKey(StringGrid3, fBar, 'A');
                                   else if (StringGrid3->Row() > 3) CheckRowKey(StringGrid3, fID, 'M');
                                   btnOK->setEnabled(true);
                                   CalcFeeTotals();
                                   return true;
                               },
                               [this] {
                                   btnOK->setEnabled(true);
                                   Fee->EnableTools(true);
                               },
                               [this] { deleteSideRow(Fee); },
                               [this] {
                                   PickMaterial(QString(), QString(), 'M');
                                   if (!CodeResult.Code().isEmpty()) LocateInGrid(CodeResult.Code(), StringGrid3, fID);
                               },
                               [this](int, int) { ChooseMaterial(); },
                               [this](bool before) {
                                   // The fixed rows keep their places.
                                   const int r = StringGrid3->Row();
                                   // Row 3 belongs to the registration fee unless ReciNotGHFee is
                                   // on; that moves the limits below by one row.
                                   const bool reg = !SysPara.ReciNotGHFee.on();
                                   // With a registration fee, inserting before rows 1 to 3 is
                                   // refused and so is inserting after rows 1 and 2. The first
                                   // place for a new row is after row 3, as row 4; without that
                                   // fee it is after row 2, as row 3.
                                   if (before && r <= (reg ? 3 : 2)) {
                                       ShowWarning(reg ? QStringLiteral("前三行不能向前插入行！") : QStringLiteral("前两行不能向前插入行！"));
                                       return false;
                                   }
                                   if (!before && r <= (reg ? 2 : 1)) {
                                       ShowWarning(reg ? QStringLiteral("前两行不能向后插入行！") : QStringLiteral("前一行不能向后插入行！"));
                                       return false;
                                   }
                                   return true;
                               }},
                              page);
    StringGrid3 = Fee->Grid;
    eFee_No = new QLineEdit;
    eFee_No->setReadOnly(true);
    eSumFee_Amt3 = sumField();
    auto* v = new QVBoxLayout(page);
    v->addWidget(row({{QStringLiteral("费用单号"), eFee_No}}));
    v->addWidget(toolRow(nullptr, {Fee->btnLoc, Fee->btnInsert, Fee->btnDelete}));
    v->addWidget(StringGrid3, 1);
    v->addWidget(row({{QStringLiteral("费用合计"), eSumFee_Amt3}}));
    return page;
}

// Sets all the grids up for a new record. The Chinese grid goes through Reset and is arranged
// here, because it also hides its code column when SysModel is 1; the other two use the common
// Init.
void TRecRecipe_F::InitGrid() {
    const int width = ScreenArea().width() - 300;
    const bool scan = SysPara.ScanBar.on(), concise = SysPara.SysModel == 1;
    Cn->Reset();
    if (SysPara.SelfNoOnScan.on()) StringGrid1->SetCells(cnBar, 0, QStringLiteral("自设编号"));
    // The hidden columns take no share of the width.
    StringGrid1->SetColWidths(cnList, -1);
    if (!scan) StringGrid1->SetColWidths(cnBar, -1);
    if (concise) StringGrid1->SetColWidths(cnID, -1);
    // The cursor only: the focus stays where the new record puts it, the grid not entered yet.
    StringGrid1->SetRow(1);
    StringGrid1->SetCol(concise ? cnName : scan ? cnBar : cnID);
    FitGridColumnsTo(StringGrid1, width);
    if (SysPara.FourDir.on()) StringGrid1->SetColWidths(cnID, 75);
    TClinicEntryGrid::ShowWholeCodes(StringGrid1, cnID);
    // Comes after the fitting, so the widths kept by the operator replace the computed ones.
    Cn->LoadColWidths(kWidthsSection);
    West->Init(width);
    Fee->Init(width);
    // Must follow Fee->Init, which empties the fee grid and would wipe the fixed rows.
    FillFixedFeeRows();
    CalcFeeTotals();
}

bool TRecRecipe_F::CanSelectCell(int c, int r) const { return canSelectIn(1, c, r); }

// Decides by rule which cells the cursor may enter; grid is 1 for Chinese, 2 for Western and 3 for
// fees. Titles, the number column and a window with 浏览 in its title are refused before the rules
// of each grid apply, and the columns the code fills are refused in each.
bool TRecRecipe_F::canSelectIn(int grid, int c, int r) const {
    if (c < 1 || r < 1 || windowTitle().contains(QStringLiteral("浏览"))) return false;
    // The goods of a saved row stay as they were saved.
    const auto savedRowLocked = [&](const TStringGrid* g, int list, int bar, int id) {
        // The list column holds a saved row's key. While a record is edited (ActionCode 'E'), such
        // a row keeps its bar code and code closed, but its doses, price and remark stay open.
        // Rows added during the edit have no key yet and are fully open.
        return ActionCode == 'E' && !g->Cells(list, r).trimmed().isEmpty() && (c == bar || c == id);
    };
    if (grid == 2) {
        if (c == wName || c == wAmt || c == wPattern || c == wUnit || c == wList) return false;
        return !savedRowLocked(StringGrid2, wList, wBar, wID);
    }
    if (grid == 3) {
        if (c == fName || c == fList) return false;
        // Rows 1 and 2 take their amounts from the prescriptions, so only their remark can be
        // typed.
        if (r <= 2) return c == fRemark;
        // The registration fee keeps its code, but its amount may be changed; FillFixedFeeRows
        // respects that.
        if (r == 3 && !SysPara.ReciNotGHFee.on() && (c == fBar || c == fID)) return false;
        return !savedRowLocked(StringGrid3, fList, fBar, fID);
    }
    if (c == cnName || c == cnDoNum || c == cnAmt || c == cnPattern || c == cnUnit || c == cnList) return false;
    return !savedRowLocked(StringGrid1, cnList, cnBar, cnID);
}

// A tab other than 2 and 3 counts as the Chinese prescription.
TStringGrid* TRecRecipe_F::activeGrid() const {
    switch (tab()) {
        case 2: return StringGrid2;
        case 3: return StringGrid3;
        default: return StringGrid1;
    }
}

// Goods picked into a prescription row: code, name, pattern, unit and the retail price (none
// when prices come from the stock batches), and a first dose.
void TRecRecipe_F::fillCnRow(int r, const QVariantMap& g) {
    // Serves the Chinese and the Western grid despite its name. The target is chosen by tab() and
    // not by an argument, so a caller must be on the tab whose row it fills.
    const auto f = [&](const char* field) { return fieldOf(g, field); };
    // An empty price is meaningful: Enter on it opens the stock batches, so the price can come
    // from there.
    const QString price = SysPara.ReciPreRePrice.on() ? QString() : FormatAmt(f("Retail_Price"));
    if (tab() == 2) {
        for (auto [c, field] : {std::pair{wBar, "Bar_No"}, {wID, "Material_ID"}, {wName, "Material_Name"}, {wPattern, "Material_Pattern"},
                                {wUnit, "MaterialUnit_Name"}})
            West->setCell(c, r, f(field));
        West->setCell(wPrice, r, price);
        // A single dose already typed is kept; only an empty or zero one becomes 1.
        if (West->cell(wDoNum, r).trimmed().isEmpty() || num(West->cell(wDoNum, r)) == 0) West->setCell(wDoNum, r, QStringLiteral("1"));
        West->setCell(wDoNumUnit, r, DoseUnitFromPattern(f("Material_Pattern")));
        return;
    }
    for (auto [c, field] : {std::pair{cnBar, "Bar_No"}, {cnID, "Material_ID"}, {cnName, "Material_Name"}, {cnPattern, "Material_Pattern"},
                            {cnUnit, "MaterialUnit_Name"}})
        StringGrid1->SetCells(c, r, f(field));
    StringGrid1->SetCells(cnPrice, r, price);
    // An empty dose first takes the goods' own default, unless HideDefOutNum is on.
    if (StringGrid1->Cells(cnUnitNum, r).trimmed().isEmpty() && !SysPara.HideDefOutNum.on())
        StringGrid1->SetCells(cnUnitNum, r,
                              FormatQty(SqlValue(QStringLiteral("select Def_Num from aMaterial where Material_ID=?"), {f("Material_ID")})));
    // Catches a goods item without a default, or with 0, so the row always ends with a usable
    // dose. A dose of 9 typed before the goods were picked passes both tests unchanged.
    if (num(StringGrid1->Cells(cnUnitNum, r)) == 0) StringGrid1->SetCells(cnUnitNum, r, QStringLiteral("1"));
}

// Opens the picker for the current row of the current tab, on the code and name columns only.
// Cancelling leaves the row as it was.
void TRecRecipe_F::ChooseMaterial() {
    if (ActionCode == '0' || browsing()) return;
    const int t = tab();
    TStringGrid* g = activeGrid();
    const int c = g->Col(), r = g->Row();
    if (t == 3) {
        if (c != fID && c != fName) return;
        // Rows 1 and 2 are never picked. Row 3 is free only when ReciNotGHFee is on and it does
        // not hold the registration fee.
        if (r <= 3 && !(r == 3 && SysPara.ReciNotGHFee.on())) return;
        PickMaterial(Fee->cell(fID, r), kNoFixedFees, 'F');
        if (CodeResult.Code().isEmpty()) return;
        // The bar code belonged to the item that was there before, so it is emptied with the new
        // pick.
        Fee->setCell(fBar, r, QString());
        Fee->setCell(fID, r, CodeResult.Code());
        Fee->setCell(fName, r, CodeResult.Field(QStringLiteral("Material_Name")));
        Fee->setCell(fAmt, r, FormatAmt(CodeResult.Field(QStringLiteral("Retail_Price"))));
        Fee->Entry->focusCell(fAmt, r);
        CalcFeeTotals();
        btnOK->setEnabled(true);
        return;
    }
    const bool west = t == 2;
    if (c != (west ? int(wID) : int(cnID)) && c != (west ? int(wName) : int(cnName))) return;
    QString filter;
    if (west) filter = classFilter(QStringLiteral("西"));
    else if (SysPara.OnlyCnMedi.on()) filter = classFilter(QStringLiteral("中"));
    PickMaterial(g->Cells(west ? int(wID) : int(cnID), r), filter, 'M');
    if (!CodeResult.Code().isEmpty()) {
        QVariantMap goods;
        // The picked record is copied into a map, so fillCnRow takes it in the same form as the
        // results of the code look-up and the type picker.
        for (const QString& name : CodeResult.crNames) goods.insert(name, CodeResult.Field(name));
        fillCnRow(r, goods);
        if (west) West->Entry->focusCell(wSumNum, r);
        else Cn->Entry->focusCell(cnUnitNum, r);
    }
    // The picker was cancelled on an empty row, so there is nothing to total or save.
    if (g->Cells(west ? int(wID) : int(cnID), r).trimmed().isEmpty()) return;
    // No total is worked out at this point; the quantity is typed next, and its key release runs
    // CalcWestTotals.
    if (west) {
        btnOK->setEnabled(true);
        return;
    }
    if (StringGrid1->Cells(cnUnitNum, r).trimmed().isEmpty()) StringGrid1->SetCells(cnUnitNum, r, QStringLiteral("1"));
    // For a code starting with FW the single dose of 1 is left as it is, and the cursor goes on to
    // the column after it.
    if (StringGrid1->Cells(cnID, r).trimmed().toUpper().startsWith(QLatin1String("FW"))) Cn->Entry->focusCell(cnUnitNum + 1, r);
    CalcCnTotals();
    btnOK->setEnabled(true);
}

QString TRecRecipe_F::classFilter(const QString& prefix) {
    const QString like = prefix + QLatin1Char('%');
    // The count binds its value, but the filter returned is SQL text for the picker to put into
    // its own query, so there the prefix has to be quoted.
    if (SqlValue(QStringLiteral("select count(*) from cMaterialBigType where MaterialBigType_Name like ?"), {like}).toInt() > 0)
        return QStringLiteral(" and MaterialBigType_Name like ") + QuotedStr(like) + ' ';
    // A shop without such a class would see an empty list: it sees every goods item instead,
    // told once a window how to narrow the list.
    if (!classHintsShown_.contains(prefix)) {
        classHintsShown_ << prefix;
        const QString goods = GoodsWord(), kind = prefix + QStringLiteral("药");
        ShowInfo(QStringLiteral("本店还没有名称以“") + prefix + QStringLiteral("”开头的") + goods + QStringLiteral("大类，现列出所有") + goods +
                 QStringLiteral("。\r\n要只列") + kind + QStringLiteral("：在 ") + goods + QStringLiteral("字典 中点 大类(B)，新建名称以“") +
                 prefix + QStringLiteral("”开头的大类（如“") + kind + QStringLiteral("”），再把") + kind + QStringLiteral("归入该类。"));
    }
    return QString();
}

// Fills the current row from the code in its bar code column. Does nothing when scanning is off or
// the cell is empty, and an unknown code leaves the row as typed.
void TRecRecipe_F::FindMaterialByCode() {
    const int t = tab();
    TStringGrid* g = activeGrid();
    const int barCol = t == 2 ? int(wBar) : t == 3 ? int(fBar) : int(cnBar);
    const int r = g->Row();
    const QString code = g->Cells(barCol, r).trimmed();
    if (!SysPara.ScanBar.on() || code.isEmpty()) return;
    // The column name is one of two fixed texts, as a name cannot be bound; the scanned code
    // itself is.
    const QString column = SysPara.SelfNoOnScan.on() ? QStringLiteral("SelfDef_No") : QStringLiteral("Bar_No");
    QSqlQuery q(MainDatabase());
    q.prepare(QStringLiteral("select Material_ID,Material_Name,MaterialUnit_Name,Material_Pattern,Retail_Price from V_aMaterial where ") + column +
              QStringLiteral("=?"));
    q.addBindValue(code);
    if (!q.exec() || !q.next()) return;
    if (t == 3) {
        Fee->setCell(fID, r, q.value(0).toString().trimmed());
        Fee->setCell(fName, r, q.value(1).toString().trimmed());
        Fee->setCell(fAmt, r, FormatAmt(q.value(4)));
        CalcFeeTotals();
    } else {
        // Bar_No is passed as scanned, so with self-defined numbers the typed number stays in the
        // column.
        fillCnRow(r, {{"Bar_No", code}, {"Material_ID", q.value(0)}, {"Material_Name", q.value(1)}, {"MaterialUnit_Name", q.value(2)},
                      {"Material_Pattern", q.value(3)}, {"Retail_Price", q.value(4)}});
        if (t != 2) CalcCnTotals();
    }
    // On the last row another one is added first, so the cursor has a row to go to.
    if (r == g->RowCount() - 1) {
        g->SetRowCount(g->RowCount() + 1);
        NumberRows(g);
    }
    // setCurrentCell counts from 0 without the title row and number column, unlike Row() and
    // Cells(). Passing r therefore selects the row below: from grid row 4 the cursor goes to grid
    // row 5, in the bar code column, ready for the next scan.
    g->setCurrentCell(r, barCol - 1);
    btnOK->setEnabled(true);
}

void TRecRecipe_F::pickBatchPrice(TStringGrid* g, int priceCol, int remarkCol) {
    const int r = g->Row();
    const int idCol = g == StringGrid2 ? int(wID) : int(cnID);
    // Only batches of this row's goods are offered. Without a choice the price and the cursor stay
    // as they are.
    PickStockBatch(QString(), QStringLiteral(" and Material_ID=") + QuotedStr(g->Cells(idCol, r).trimmed()) + ' ');
    if (CodeResult.Code().isEmpty()) return;
    g->SetCells(priceCol, r, FormatAmt(CodeResult.Field(QStringLiteral("Pre_RetailPrice"))));
    if (g == StringGrid2) {
        West->Entry->focusCell(remarkCol, r);
        CalcWestTotals();
    } else {
        Cn->Entry->focusCell(remarkCol, r);
        CalcCnTotals();
    }
}

void TRecRecipe_F::GotoNextRow() { Cn->GotoNextRow(); }

void TRecRecipe_F::cnEnter() {
    const int c = StringGrid1->Col(), r = StringGrid1->Row();
    // Whether the current cell has text decides below if Enter moves on or stays.
    const bool filled = !StringGrid1->Cells(c, r).trimmed().isEmpty();
    switch (c) {
        case cnBar:
            // In self-defined number mode cnKeyUp does the look-up, so Enter does nothing here.
            if (!SysPara.SelfNoOnScan.on()) FindMaterialByCode();
            return;
        case cnID: return ChooseMaterial();
        case cnUnitNum:
            // An empty single dose holds the cursor, so no row is left without one by Enter.
            if (filled) Cn->Entry->focusCell(cnUsage, r);
            return;
        case cnUsage: return Cn->Entry->focusCell(cnPrice, r);
        case cnPrice:
            // When prices come from stock batches, an empty price opens them and the choice leads
            // to the remark. Otherwise a filled price ends the row and an empty one keeps the
            // cursor.
            if (SysPara.ReciPreRePrice.on()) {
                if (filled) Cn->Entry->focusCell(cnRemark, r);
                else pickBatchPrice(StringGrid1, cnPrice, cnRemark);
            } else if (filled) GotoNextRow();
            return;
        case cnRemark: return GotoNextRow();
        // The other columns step to the right and, at the end of the row, go down to the next one.
        default:
            if (!Cn->Entry->stepRight()) GotoNextRow();
    }
}

// Takes over all key presses of the Chinese grid and answers true for each, so the grid's built-in
// handling never sees them. F5 does not arrive here, as TClinicEntryGrid lets it through to the
// window first. The order of the tests matters: the Ctrl combinations for Delete and Insert must
// come ahead of the plain keys, or Ctrl+Delete would only empty a cell.
bool TRecRecipe_F::cnKeyPress(QKeyEvent* e) {
    const int c = StringGrid1->Col(), r = StringGrid1->Row();
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    if (ctrl && e->key() == Qt::Key_Delete) DeleteCurrentRow();
    else if (ctrl && e->key() == Qt::Key_Insert) {
        if (btnInsert->isEnabled()) Cn->InsertMenu->popup(btnInsert->mapToGlobal(QPoint(0, btnInsert->height())));
    }
    else if (ctrl && e->key() == Qt::Key_B) ChooseServiceItem();
    else if (e->key() == Qt::Key_F2) {
        if (c == cnID) ChooseMaterial();
    } else if (e->modifiers() & Qt::AltModifier) {
        // The clinic's rows go by Ctrl.
    } else if (ctrl) {
        if (e->key() == Qt::Key_T) SelectByType();
        else if (e->key() == Qt::Key_C) CopyToClipboard(StringGrid1->Cells(c, r));
    } else if (e->key() == Qt::Key_F3) {
        // The name and pattern are joined only as the caption for the stock shown; the code
        // selects the goods.
        ShowRemainNum(Cn->cell(cnID, r), Cn->cell(cnName, r) + Cn->cell(cnPattern, r));
    } else if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        TEntryGrid::runEnter([this] { cnEnter(); }, [this] { GotoNextRow(); });
    } else if (e->key() == Qt::Key_Delete) {
        // Erasing a code is how a filled row is emptied; the key release then clears the row.
        if (ActionCode != '0' && CanSelectCell(c, r)) StringGrid1->SetCells(c, r, QString());
    } else if (e->key() != Qt::Key_Escape) {
        Cn->TypeKey(e);
    }
    return true;
}

// Runs after the key press has changed the cell, so the row check and the totals see the new text.
// It is the step that brings the totals up to date while doses and prices are typed.
bool TRecRecipe_F::cnKeyUp(QKeyEvent* e) {
    if (StringGrid1->Col() == cnBar && (e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Period))
        CheckRowKey(StringGrid1, cnBar, 'A');
    else CheckRowKey(StringGrid1, cnID, 'M');
    // Unlike the hooks of the other tabs, this one also runs without an open record, so the button
    // is guarded by ActionCode.
    if (ActionCode != '0') btnOK->setEnabled(true);
    if (StringGrid1->Col() == cnBar && SysPara.SelfNoOnScan.on()) FindMaterialByCode();
    CalcCnTotals();
    return true;
}

void TRecRecipe_F::saveColWidths() {
    AskSaveColWidths([this] { return Cn->SaveColWidths(kWidthsSection); });
}

void TRecRecipe_F::cnEntered() {
    if (ActionCode == '0' || browsing()) return;
    btnOK->setEnabled(true);
    Cn->EnableTools(true);
}

// Works out each row's total dose and amount, then the sums. With 7 doses, a single dose of 10 and
// a price of 0.5, the row gets a total dose of 70 and an amount of 35.
void TRecRecipe_F::CalcCnTotals() {
    const double doses = num(eJi_Num->text());
    double sumNum = 0, sumAmt = 0;
    for (int r = 1; r <= Cn->LastDataRow(); ++r) {
        // A row without a name has no goods yet, so stray numbers in it do not count.
        if (StringGrid1->Cells(cnName, r).trimmed().isEmpty()) continue;
        StringGrid1->SetCells(cnDoNum, r, FormatQty(num(StringGrid1->Cells(cnUnitNum, r)) * doses));
        // The amount is made from the total dose as just written, and the sums below read the
        // cells again. The totals therefore equal the sum of the figures on screen, with the same
        // rounding.
        StringGrid1->SetCells(cnAmt, r, FormatAmt(num(StringGrid1->Cells(cnDoNum, r)) * num(StringGrid1->Cells(cnPrice, r))));
        sumNum += num(StringGrid1->Cells(cnDoNum, r));
        sumAmt += num(StringGrid1->Cells(cnAmt, r));
    }
    eSumDo_Amt1->setText(FormatAmt(sumAmt));
    eSumDo_Num1->setText(FormatQty(sumNum));
    // The sum fields have to be set by now, because the fixed fee rows take their amounts from the
    // text in them.
    FillFixedFeeRows();
    CalcFeeTotals();
}

void TRecRecipe_F::CalcWestTotals() {
    double sumNum = 0, sumAmt = 0;
    for (int r = 1; r <= West->LastDataRow(); ++r) {
        if (West->cell(wName, r).trimmed().isEmpty()) continue;
        // Only the total dose and the price count: 24 at 0.5 make 12. The single dose is
        // information for the patient's use and does not enter the amount.
        West->setCell(wAmt, r, FormatAmt(num(West->cell(wSumNum, r)) * num(West->cell(wPrice, r))));
        sumNum += num(West->cell(wSumNum, r));
        sumAmt += num(West->cell(wAmt, r));
    }
    eSumDo_Amt2->setText(FormatAmt(sumAmt));
    eSum_Num2->setText(FormatQty(sumNum));
    FillFixedFeeRows();
    CalcFeeTotals();
}

// The fixed rows are included, so this sum covers both prescriptions as well as the separate fees.
void TRecRecipe_F::CalcFeeTotals() {
    double sum = 0;
    for (int r = 1; r <= Fee->LastDataRow(); ++r)
        if (!Fee->cell(fName, r).trimmed().isEmpty()) sum += num(Fee->cell(fAmt, r));
    eSumFee_Amt3->setText(FormatAmt(sum));
}

void TRecRecipe_F::FillFixedFeeRows() {
    // Four rows are the titles and the three places written to below.
    if (StringGrid3->RowCount() < 4) StringGrid3->SetRowCount(4);
    // Rows 1 and 2 are rewritten at each call, so they follow the prescription totals at once.
    Fee->setCell(fID, 1, kCnFee);
    Fee->setCell(fName, 1, QStringLiteral("中药费"));
    // A prescription not reckoned yet (its total still empty) costs 0.00, as on the other row.
    Fee->setCell(fAmt, 1, FormatAmt(num(eSumDo_Amt1->text())));
    Fee->setCell(fID, 2, kWestFee);
    Fee->setCell(fName, 2, QStringLiteral("西药费"));
    Fee->setCell(fAmt, 2, FormatAmt(num(eSumDo_Amt2->text())));
    // An amount typed over the registration fee stays.
    if (SysPara.ReciNotGHFee.on() || Fee->cell(fID, 3).trimmed() == kRegFee) return;
    Fee->setCell(fID, 3, kRegFee);
    Fee->setCell(fName, 3, QStringLiteral("挂号费"));
    // Reached only while row 3 does not yet carry the registration code, so the price is read once
    // for a fresh grid and not at every recalculation.
    Fee->setCell(fAmt, 3, FormatAmt(SqlValue(QStringLiteral("select Retail_Price from aMaterial where Material_ID=?"), {kRegFee})));
}

// Puts a service item into the current row of whichever tab is open. The cells are written
// directly and not through fillCnRow, so the retail price is set even when ReciPreRePrice leaves
// the price of goods empty.
void TRecRecipe_F::ChooseServiceItem() {
    if (ActionCode == '0' || browsing()) return;
    TStringGrid* g = activeGrid();
    const int r = g->Row();
    if (tab() == 3 && r <= 3) return ShowWarning(QStringLiteral("前三行不能编辑！"));
    // The fixed fee codes are excluded on the prescription tabs as well.
    PickMaterial(QString(), QStringLiteral(" ") + kNoFixedFees, 'F');
    const QString id = CodeResult.Code();
    if (id.isEmpty()) return;
    const QString name = CodeResult.Field(QStringLiteral("Material_Name"));
    const QString price = FormatAmt(CodeResult.Field(QStringLiteral("Retail_Price")));
    if (tab() == 3) {
        Fee->setCell(fID, r, id);
        Fee->setCell(fName, r, name);
        Fee->setCell(fAmt, r, price);
        Fee->Entry->focusCell(fAmt, r);
        CalcFeeTotals();
    } else if (tab() == 2) {
        West->setCell(wID, r, id);
        West->setCell(wName, r, name);
        West->setCell(wDoNum, r, QStringLiteral("1"));
        West->setCell(wPrice, r, price);
        West->Entry->focusCell(wSumNum, r);
    } else {
        StringGrid1->SetCells(cnID, r, id);
        StringGrid1->SetCells(cnName, r, name);
        // A service counts once per dose until changed; the cursor goes to this cell so that it
        // can be.
        StringGrid1->SetCells(cnUnitNum, r, QStringLiteral("1"));
        StringGrid1->SetCells(cnPrice, r, price);
        Cn->Entry->focusCell(cnUnitNum, r);
        CalcCnTotals();
    }
    btnOK->setEnabled(true);
}

QList<QVariantMap> TRecRecipe_F::pickByType(const QString& bigTypeFilter) {
    TSelByType_F picker(this);
    // The filter must be set before exec(), while the picker has not yet been used.
    picker.BigTypeFilter = bigTypeFilter;
    picker.setWindowTitle(QStringLiteral("按类别选择"));
    picker.exec();
    const int mode = picker.ReturnMode();
    // Only these three ways of leaving the picker deliver goods. Any other gives an empty list,
    // which the callers treat as a cancel.
    if (mode != 0 && mode != 1 && mode != 3) return {};
    return picker.ReturnedRecords();
}

// The goods go in the picker's order from the current row on: an empty current row takes the
// first, a filled one gets a row inserted before it.  The first row of them is returned.
int TRecRecipe_F::placeByType(TStringGrid* g, int idCol, int nameCol, const QList<QVariantMap>& goods,
                              const std::function<void(int, const QVariantMap&)>& fill) {
    const int first = g->Row();
    // Runs backwards, because each insertion at the current row pushes the goods placed earlier
    // one row down. With A, B and C on an empty row 5, C takes row 5, B is inserted above it and
    // then A, which leaves A, B and C in rows 5, 6 and 7.
    for (qsizetype i = goods.size() - 1; i >= 0; --i) {
        const int r = g->Row();
        if (!g->Cells(idCol, r).trimmed().isEmpty() || !g->Cells(nameCol, r).trimmed().isEmpty()) InsertRow(g);
        // The fill must write the code or the name; otherwise the next round would take the row
        // for an empty one and overwrite it.
        fill(r, goods[i]);
    }
    NumberRows(g);
    return first;
}

void TRecRecipe_F::SelectByType() {
    if (!btnInsert->isVisible() || ActionCode == '0') return;
    // In an edit, the list cell of a saved row is filled, and such a row is not accepted as the
    // place to insert.
    if (ActionCode == 'E' && !Cn->cell(cnList, StringGrid1->Row()).trimmed().isEmpty()) return;
    const QList<QVariantMap> goods = pickByType(QStringLiteral(" and MaterialBigType_ID<>'FW' "));
    if (goods.isEmpty()) return;
    // Each at a single dose of 1 and its retail price, as the Western prescription takes them.
    const int first = placeByType(StringGrid1, cnID, cnName, goods, [this](int r, const QVariantMap& g) {
        // Set before fillCnRow on purpose: a filled dose keeps it from reading the goods' default
        // dose.
        Cn->setCell(cnUnitNum, r, QStringLiteral("1"));
        fillCnRow(r, g);
    });
    Cn->Entry->focusCell(cnUnitNum, first);
    CalcCnTotals();
    btnOK->setEnabled(true);
}

void TRecRecipe_F::SelectByTypeOnTab() {
    if (ActionCode == '0' || browsing()) return;
    TStringGrid* g = activeGrid();
    if (tab() == 3 && g->Row() <= 3) return ShowWarning(QStringLiteral("前三行不能编辑！"));
    // The Chinese tab has its own path, which leaves out the FW class and respects saved rows.
    if (tab() <= 1) return SelectByType();
    const QList<QVariantMap> goods = pickByType(QString());
    if (goods.isEmpty()) return;
    if (tab() == 3) {
        const int first = placeByType(g, fID, fName, goods, [this](int r, const QVariantMap& m) {
            Fee->setCell(fID, r, fieldOf(m, "Material_ID"));
            Fee->setCell(fName, r, fieldOf(m, "Material_Name"));
            Fee->setCell(fAmt, r, FormatAmt(fieldOf(m, "Retail_Price")));
        });
        Fee->Entry->focusCell(fAmt, first);
        CalcFeeTotals();
    } else {
        const int first = placeByType(g, wID, wName, goods, [this](int r, const QVariantMap& m) {
            fillCnRow(r, m);
            // Set after fillCnRow, so the single dose is 1 whatever the row held before.
            West->setCell(wDoNum, r, QStringLiteral("1"));
        });
        West->Entry->focusCell(wDoNum, first);
    }
    btnOK->setEnabled(true);
}

namespace {
// Runs `enter` on Enter or Return instead of handing the key on.
class EnterKey : public QObject {
public:
    // The parent owns the filter, so it lives as long as the box it is made for.
    EnterKey(QObject* parent, std::function<void()> enter) : QObject(parent), enter_(std::move(enter)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                enter_();
                // Swallows the key, so Enter in the list cannot also press a default button of the
                // dialog.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> enter_;
};
}  // namespace

// Lays a single drop-down over the pressed usage cell instead of making one for each row. The row
// it stands on is kept in its "row" property, which both the writing and the Enter handling use.
void TRecRecipe_F::attachUsageList(TStringGrid* g, int usageCol, int nextCol, const QStringList& items, bool shortForm) {
    // A child of the viewport, so the rectangle from visualRect can be used for its place without
    // conversion.
    auto* box = new QComboBox(g->viewport());
    box->setObjectName(shortForm ? QStringLiteral("eUsage2") : QStringLiteral("eUsage1"));
    box->addItems(items);
    box->setMaxVisibleItems(20);
    box->hide();
    connect(g, &QAbstractItemView::pressed, this, [this, g, box, usageCol, items, shortForm](const QModelIndex& i) {
        // Model indexes count from 0 and grid cells from 1, hence the added 1 here and below. A
        // press in another column only hides the list.
        if (i.column() + 1 != usageCol || browsing()) return box->hide();
        const QString cell = g->Cells(usageCol, i.row() + 1);
        int at = -1;
        for (int k = 0; k < items.size() && at < 0; ++k)
            if (shortForm ? items[k].contains(cell) : items[k] == cell) at = k;
        // The box may still be visible over another row, with that row in its property. Without
        // the blocker, setting the index would write the new cell's usage into the old row.
        const QSignalBlocker quiet(box);
        // A text not on the list shows as no choice on the Western grid and as the blank entry on
        // the Chinese one. The cell keeps its text until the operator chooses something.
        box->setCurrentIndex(shortForm ? at : std::max(at, 0));
        box->setProperty("row", i.row() + 1);
        box->setGeometry(g->visualRect(i));
        box->show();
        box->setFocus();
    });
    // A choice is written to the cell at once, so nothing remains to be stored when the list
    // closes. The visibility test keeps changes to a hidden box out of the grid.
    connect(box, &QComboBox::currentTextChanged, this, [g, box, usageCol, shortForm](const QString& t) {
        if (box->isVisible()) g->SetCells(usageCol, box->property("row").toInt(), shortForm ? t.section(QLatin1Char(' '), 0, 0) : t);
    });
    // The text is already in the cell; Enter only hides the list and takes the cursor to nextCol
    // on the row the list stood on.
    box->installEventFilter(new EnterKey(box, [g, box, nextCol] {
        box->hide();
        g->SetRow(box->property("row").toInt());
        g->SetCol(nextCol);
        g->setFocus();
    }));
}

// Needs both grids, so it must run after buildCnTab and buildWestTab. Enter leads from the usage
// to the price on each, and only the Western usages are stored by their short form.
void TRecRecipe_F::attachUsageLists() {
    attachUsageList(StringGrid1, cnUsage, cnPrice, kCnUsages, false);
    attachUsageList(StringGrid2, wUsage, wPrice, kWestUsages, true);
}
