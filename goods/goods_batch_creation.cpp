// Batch creation of goods of one small class: the window and the save.
#include "goods/goods_batch_creation.h"

#include "common/entry_grid.h"
#include "common/entry_grid_rows.h"
#include "common/message_boxes.h"
#include "common/pinyin.h"
#include "common/string_grid.h"
#include "common/value_format.h"
#include "core/app_setup.h"
#include "core/code_names.h"
#include "core/code_result.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/product_series.h"
#include "core/record_builder.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "platform/dialog_host.h"
#include "common/picker_services.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

namespace {
using C = TWareBat_F;

// Creates many goods of one small class from a grid. batchColumns lays out the grid by product
// line and settings; the window helps with entry, checks the rows and fills in provisional codes.
// btnOKClick then copies the named rows into a GoodsBatch, and SaveGoodsBatch inserts them in a
// single transaction, where the final codes are settled and unit, colour and reagent type names
// are turned into keys. SetClass has to run before checking or saving, since the class edits
// supply the code prefix. saving_ guards the save against a second start and against entries that
// would re-enable the buttons.
QList<SheetColumn> batchColumns() {
    const bool drugs = CurrentSeries().drugs;
    using E = SheetEntry;
    // Unit, colour and reagent type have two columns each, a locked one for the key and a text one
    // for the name. The save goes by the name alone and looks up or adds the key itself.
    QList<SheetColumn> columns{
        {C::cID, "{goods}编号", "Material_ID", E::Locked, false},
        {C::cName, "{goods}名称", "Material_Name", E::Text, true, 120, "{goods}名称超长，最长120位！"},
        {C::cPattern, "规格型号", "Material_Pattern", E::Text, true, 60, "规格型号超长，最长60位！"},
        {C::cUnitID, "单位编号", "Material_Unit", E::Locked, false},
        {C::cUnit, "单位", "", E::Text, true, 12, "单位超长，最长12位！"},
        {C::cCreate_Addr, "{addr}", "Create_Addr", E::Text, SysPara.ViewCreate_Addr.on(), 60, "产地超长，最长60位！"},
        {C::cColorID, "颜色编号", "Color_ID", E::Locked, false},
        {C::cColor, "颜色", "", E::Text, !SysPara.IsHideColor.on(), 10, "颜色超长，最长10位！"},
        {C::cBar_No, "条码号", "Bar_No", E::Text, SysPara.ScanBar.on(), 30, "条码号超长，最长30位！"},
        {C::cGen_Name, "通用名称", "Gen_Name", E::Text, drugs, 60, "通用名称超长，最长60位！"},
        {C::cAuthorize_No, "批准文号", "Authorize_No", E::Text, drugs || SysPara.ViewAuthorNo.on(), 300, "批准文号超长，最长300位！"},
        {C::cReagentTypeID, "剂型编号", "ReagentType_ID", E::Locked, false},
        {C::cReagentType, "剂型", "", E::Text, drugs, 20, "剂型超长，最长20位！"},
        {C::cReg_Mark, "注册商标", "Reg_Mark", E::Text, true, 50, "注册商标超长，最长50位！"},
        {C::cWare_No, "柜组/货位", "Ware_No", E::Text, true, 20, "货位超长，最长20位！"},
        {C::cSelfDef_No, "自设编号", "SelfDef_No", E::Text, SysPara.SelfDef.on(), 15, "自设编号超长，最长15位！"},
        {C::cMediInsure_No, "医保药品编号", "MediInsure_No", E::Text, drugs, 40, "医保药品编号超长，最长40位！"},
        {C::cSelfPay_Type, "医保自付类别", "SelfPay_Type", E::Text, drugs, 6, "医保自付类别超长，最长6位！"},
        {C::cSelfPay_Rate, "自付百分比", "SelfPay_Rate", E::Text, drugs},
        {C::cCertValidDate, "注册证效期", "CertValidDate", E::Text, true, 10, "注册证效期超长，最长10位！"},
        {C::cRemark, " 备注 ", "mRemark", E::Text, true, 100, "备注超长，最长100位！"},
    };
    return columns + SheetPriceColumns(C::cFirst_Price) + SheetCommissionColumns(C::cmFix_Per);
}

// Amounts may carry thousands separators: "1,250.50" is parsed as 1250.50. The copy is needed
// because remove() changes the string it is called on.
double number(const QString& text) { return StrToFloatSafe(QString(text).remove(',')); }

// The counter of a code of the class: its last four characters when they are digits, else -1.
int counterOf(const QString& code, const QString& prefix) {
    // With prefix 0102, 01020037 gives 37. The length test drops the codes of longer prefixes,
    // which a search for 0102% also returns.
    if (code.size() != prefix.size() + 4 || !code.startsWith(prefix)) return -1;
    bool ok = false;
    const int n = code.right(4).toInt(&ok);
    return ok ? n : -1;
}

// A code record found by name or added, in the saving transaction: Firebird's procedure
// does both; elsewhere the next two-digit key after a look-up.
QString findOrAddInTx(SqlTransaction& tx, const QString& procedure, const QString& table, const QString& idColumn, const QString& nameColumn,
                      const QString& name) {
    if (AppSetup.IsFirebird()) return LookupText(tx, QStringLiteral("select RltNo from ") + procedure + QStringLiteral("(?)"), {name});
    QString id = LookupText(tx, QStringLiteral("select %1 from %2 where %3=?").arg(idColumn, table, nameColumn), {name});
    if (!id.isEmpty()) return id;
    // The cast makes the maximum numeric, so 10 ranks above 9. An empty answer counts as 0 and
    // gives 01; 99 gives 100, as rightJustified pads but does not cut.
    id = QString::number(LookupText(tx, QStringLiteral("select max(cast(%1 as int)) from %2").arg(idColumn, table), {}).toInt() + 1)
             .rightJustified(2, '0');
    tx.Exec(QStringLiteral("insert into %1(%2,%3) values(?,?)").arg(table, idColumn, nameColumn), {id, name});
    return id;
}
}  // namespace

// Classes 01, 02 and 03 give 010203 with the middle level on and 0103 without it. AssignCodes and
// SaveGoodsBatch both use this, so the shown and the saved codes share one prefix.
QString GoodsClassPrefix(const GoodsBatch& b) { return b.big + (b.fourDir ? b.mid : QString()) + b.tiny; }

// Returns one code per row of b.rows in the same order, which lets the caller write them back by
// index. A failure leaves as SqlError and the caller gets no codes.
QStringList SaveGoodsBatch(QSqlDatabase db, const GoodsBatch& b, const std::function<void(int)>& progress) {
    const QString prefix = GoodsClassPrefix(b);
    QStringList codes;
    RunSave(db, [&](SqlTransaction& tx) {
        codes.clear();
        // Two stations creating goods of one class take turns: the class row is the lock.
        tx.Exec(QStringLiteral("update cMaterialTinyType set MaterialTinyType_Name=MaterialTinyType_Name "
                               "where MaterialBigType_ID=? and MidType_ID=? and MaterialTinyType_ID=?"),
                {b.big, b.mid, b.tiny});
        QSet<QString> taken;
        int counter = 0;
        // Read after the class row is locked: a read before it could miss codes another station
        // was just adding.
        QSqlQuery existing = tx.Exec(QStringLiteral("select Material_ID from aMaterial where Material_ID like ?"), {prefix + '%'});
        while (existing.next()) {
            const QString code = existing.value(0).toString().trimmed();
            taken.insert(code);
            // A code that does not fit yields -1 and leaves the maximum alone, so a class without
            // codes starts at 0.
            counter = std::max(counter, counterOf(code, prefix));
        }
        QHash<QString, QString> units, colours, reagents;
        // Runs find only for a name not met before in this batch, so 200 rows in one unit cost one
        // lookup, and a unit added for the first row is reused by the rest.
        const auto cached = [&](QHash<QString, QString>& cache, const QString& name, const std::function<QString()>& find) {
            auto it = cache.find(name);
            if (it == cache.end()) it = cache.insert(name, find());
            return *it;
        };
        // The marks are filled by position from the list in RepeatValue below. Columns with a
        // literal here, such as Use_Flag and IsODC, have no entry there; a new column needs its
        // mark and its value at the same place in both.
        const QString insert = QStringLiteral(
            "insert into aMaterial(Material_ID,Material_Name,Material_BigType,Material_TinyType,Material_Unit,Material_Pattern,Use_Flag,"
            "Cost_Price,Retail_Price,Job_Price,Lowest_Amt,M_Abbr,Lowest_Num,Top_Num,Color_ID,Bar_No,Create_Addr,Ware_No,Gen_Name,"
            "Authorize_No,ReagentType_ID,M_Weight,MidType_ID,Def_Num,IsAgentSale,Valid_Year,Reg_Mark,Pack_Num,MidPack_Num,First_Price,"
            "SelfDef_No,Gen_Abbr,In_Agio,Work_Price,RetailPrice_Per,IsODC,mFix_Per,Mid_Unit,Tiny_Unit,mtInput_Date,MediInsure_No,"
            "CertValidDate,SelfPay_Type,SelfPay_Rate,Mate_ScoreRate,Mate_ScoreFix,Mate_PrizeFix,SellerLow_Price,mRemark) "
            "values(?,?,?,?,?,?,'Y',?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,'',?,?,?,?,?,?,?,?,?,?,'',?,'','',?,?,?,?,?,?,?,?,?,?)");
        const QDate entered = QDate::fromString(EntryDateText(), QStringLiteral("yyyy-MM-dd"));
        for (int i = 0; i < b.rows.size(); ++i) {
            const QStringList& r = b.rows[i];
            const auto c = [&](int col) { return r.value(col); };
            QString code = c(C::cID).trimmed();
            // The code from the grid is kept if it is still free and fits the class. Say the grid
            // holds 01020038 and 01020039 and another station has saved 01020038 meanwhile: the
            // counter stands at 38, the first row becomes 01020039, and the second, now finding
            // its code taken, becomes 01020040.
            if (code.isEmpty() || taken.contains(code) || counterOf(code, prefix) < 0) {
                // Four digits are all a code has for its counter. Gaps lower down are not
                // searched, so a class whose highest code ends in 9999 counts as full.
                if (counter >= 9999) throw SqlError(QStringLiteral("aMaterial"), QStringLiteral("该小类的编号已用完，请分配到别的小类中！"));
                code = prefix + QString::number(++counter).rightJustified(4, '0');
            }
            // A kept code can lie above the counter. Keeping 01020050 with the counter at 37 lifts
            // it to 50, so the next generated code is 01020051 and cannot collide.
            counter = std::max(counter, counterOf(code, prefix));
            taken.insert(code);
            const QString unitName = c(C::cUnit).trimmed(), colourName = c(C::cColor).trimmed(), reagentName = c(C::cReagentType).trimmed();
            const QString unit = unitName.isEmpty() ? QString() : cached(units, unitName, [&] {
                return findOrAddInTx(tx, QStringLiteral("P_NewMaterialUnit"), QStringLiteral("cMaterialUnit"), QStringLiteral("MaterialUnit_ID"),
                                     QStringLiteral("MaterialUnit_Name"), unitName);
            });
            // A blank colour becomes key 0, while a blank reagent type is stored as null further
            // down.
            const QString colour = colourName.isEmpty() ? QStringLiteral("0") : cached(colours, colourName, [&] {
                return findOrAddInTx(tx, QStringLiteral("P_NEWCOLOR"), QStringLiteral("cColor"), QStringLiteral("Color_ID"),
                                     QStringLiteral("Color_Name"), colourName);
            });
            const QString reagent = reagentName.isEmpty() ? QString() : cached(reagents, reagentName, [&] {
                QString id = LookupText(tx, QStringLiteral("select ReagentType_ID from cReagentType where ReagentType_Name=?"), {reagentName});
                if (id.isEmpty()) {
                    // This key is bound as an integer, so unlike units and colours it gets no cast
                    // for the maximum and no padding to two digits.
                    id = QString::number(LookupText(tx, QStringLiteral("select max(ReagentType_ID) from cReagentType"), {}).toInt() + 1);
                    tx.Exec(QStringLiteral("insert into cReagentType(ReagentType_ID,ReagentType_Name) values(?,?)"), {id.toInt(), reagentName});
                }
                return id;
            });
            const QString name = c(C::cName).trimmed();
            // The typed null variant makes a missing reagent type an SQL NULL; toInt() on the
            // empty text would store 0. Both abbreviations are derived from the names here, not
            // read from the grid.
            tx.RepeatValue(insert, {code, name, b.big, b.tiny, unit, c(C::cPattern), number(c(C::cCost_Price)), number(c(C::cRetail_Price)),
                                    number(c(C::cJob_Price)), number(c(C::cLowest_Amt)), GetAbbrN(name, 30),
                                    number(c(C::cLowest_Num)), number(c(C::cTop_Num)), colour.toInt(), c(C::cBar_No), c(C::cCreate_Addr),
                                    c(C::cWare_No), c(C::cGen_Name), c(C::cAuthorize_No),
                                    reagent.isEmpty() ? QVariant(QMetaType(QMetaType::Int)) : QVariant(reagent.toInt()), number(c(C::cM_Weight)),
                                    b.mid, number(c(C::cDef_Num)), number(c(C::cValid_Year)), c(C::cReg_Mark), number(c(C::cPack_Num)),
                                    number(c(C::cMidPack_Num)), number(c(C::cFirst_Price)), c(C::cSelfDef_No),
                                    GetAbbrN(c(C::cGen_Name), 10), number(c(C::cIn_Agio)), number(c(C::cWork_Price)),
                                    number(c(C::cRetailPrice_Per)), number(c(C::cmFix_Per)), entered.isValid() ? entered : QDate::currentDate(),
                                    c(C::cMediInsure_No), c(C::cCertValidDate), c(C::cSelfPay_Type), number(c(C::cSelfPay_Rate)),
                                    number(c(C::cMate_ScoreRate)), number(c(C::cMate_ScoreFix)), number(c(C::cMate_PrizeFix)),
                                    number(c(C::cSellerLow_Price)), c(C::cRemark)});
            codes << code;
            // Reports rows 0, 100, 200 and so on, which keeps screen updates rare in a long save.
            if (progress && i % 100 == 0) progress(i);
        }
    });
    return codes;
}

// ---------------------------------------------------------------- the window

TWareBat_F::TWareBat_F(QWidget* parent)
    : TGoodsSheet({cID, cName, cPattern, cFirst_Price, cCost_Price, cRetail_Price, cJob_Price, cLowest_Amt, cIn_Agio, cWork_Price,
                   cRetailPrice_Per},
                  parent) {
    setObjectName(QStringLiteral("WareBat_F"));
    setWindowTitle(QStringLiteral("成批新建"));
    QWidget* top = btnOK->parentWidget();
    btnXLSIn = SheetButton(top, "btnXLSIn", QStringLiteral("从Excel导入(&E)"));
    btnXLSOut = SheetButton(top, "btnXLSOut", QStringLiteral("导出Excel模板"));
    btnInsert = SheetButton(pSet, "btnInsert", QStringLiteral("插入一行(&I)"));
    btnDelete = SheetButton(pSet, "btnDelete", QStringLiteral("删除一行(&R)"));
    for (QWidget* w : std::initializer_list<QWidget*>{btnOK, btnXLSIn, btnXLSOut, btnCacu, lRowCount, lHint}) TopRow->addWidget(w);
    TopRow->addStretch();
    TopRow->addWidget(btnExit);
    // Each button is inserted at position 0, so the last one comes first: insert, delete, help
    // from left to right.
    SetRow->insertWidget(0, btnHelp);
    SetRow->insertWidget(0, btnDelete);
    SetRow->insertWidget(0, btnInsert);
    pSet->show();
    btnInsert->setMenu(Entry->insertMenu(btnInsert, nullptr));
    connect(btnDelete, &QPushButton::clicked, Entry, &TEntryGrid::askDeleteRow);

    // The class panel and the window's own progress bar.
    auto* classes = new QWidget(this);
    classes->setObjectName(QStringLiteral("pHintType"));
    auto* row = new QHBoxLayout(classes);
    row->setContentsMargins(4, 0, 4, 0);
    const auto classEdit = [&](const QString& caption, const char* name, QLineEdit*& edit, QLabel*& panel) {
        auto* l = new QLabel(caption, classes);
        edit = new QLineEdit(classes);
        edit->setObjectName(QLatin1String(name));
        edit->setReadOnly(true);
        edit->setMaximumWidth(40);
        panel = new QLabel(classes);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setMinimumWidth(90);
        row->addWidget(l);
        row->addWidget(edit);
        row->addWidget(panel);
        return l;
    };
    classEdit(QStringLiteral("大类"), "eMaterial_BigType", eMaterial_BigType, eMaterialBigType_Name);
    QLabel* midLabel = classEdit(QStringLiteral("中类"), "eMidType_ID", eMidType_ID, eMidType_Name);
    classEdit(QStringLiteral("小类"), "eMaterial_TinyType", eMaterial_TinyType, eMaterialTinyType_Name);
    // Hidden, the middle class still has its code in the edit: it is left out of the prefix but
    // saved in MidType_ID.
    for (QWidget* w : {static_cast<QWidget*>(midLabel), static_cast<QWidget*>(eMidType_ID), static_cast<QWidget*>(eMidType_Name)})
        w->setVisible(SysPara.FourDir.on());
    btnAutoLowestAmt = SheetButton(classes, "btnAutoLowestAmt", QStringLiteral("最低售价=进货价"));
    btnAutoLowestAmt->setVisible(SysPara.ViewLowestPrice.on());
    row->addWidget(btnAutoLowestAmt);
    row->addStretch();
    SMProgressBar1 = new QProgressBar(classes);
    SMProgressBar1->setObjectName(QStringLiteral("SMProgressBar1"));
    SMProgressBar1->setTextVisible(false);
    SMProgressBar1->setMaximumWidth(160);
    lPercent = new QLabel(classes);
    SMProgressBar1->hide();
    row->addWidget(SMProgressBar1);
    row->addWidget(lPercent);
    Root->insertWidget(2, classes);

    InitGrid(batchColumns(), kColCount);
    lRowCount->hide();
    btnOK->setEnabled(false);
    btnInsert->setEnabled(false);
    btnDelete->setEnabled(false);
    connect(btnAutoLowestAmt, &QPushButton::clicked, this, &TWareBat_F::btnAutoLowestAmtClick);
    connect(btnXLSOut, &QPushButton::clicked, this, &TWareBat_F::btnXLSOutClick);
    connect(btnXLSIn, &QPushButton::clicked, this, &TWareBat_F::btnXLSInClick);
    connect(btnHelp, &QPushButton::clicked, this, [this] {
        ShowHelp(QStringLiteral("两种录入方式：\r\n方式一：1.按行直接录入一个小类的") + GoodsWord() + QStringLiteral("，2.保存。\r\n方式二：1.导出Excel模板，"
                                                                                                      "2.在模板中录入一小类的") +
                 GoodsWord() + QStringLiteral("，3.从录入好的Excel文件中导入，4.保存。\r\n注：一次只能处理一个小类的") + GoodsWord() +
                 QStringLiteral("\r\nAlt + Insert：插入一行\r\nAlt + Delete：删除一行\r\n"));
    });
}

void TWareBat_F::SetClass(const QString& big, const QString& mid, const QString& tiny) {
    eMaterial_BigType->setText(big);
    eMidType_ID->setText(mid);
    eMaterial_TinyType->setText(tiny);
    eMaterialBigType_Name->setText(BigClassName(big));
    eMidType_Name->setText(MidClassName(big, mid));
    eMaterialTinyType_Name->setText(TinyClassName(big, mid, tiny));
    // Class FW, in either letter case, holds services; the layout change needs the grid that the
    // constructor has already set up.
    ItemKind = big.toUpper() == QLatin1String("FW") ? 'F' : 'M';
    if (ItemKind == 'F') ApplyServiceLayout();
}

void TWareBat_F::ApplyServiceLayout() {
    if (ItemKind != 'F') return;
    setCell(cName, 0, QStringLiteral("服务项目名称"));
    StringGrid1->SetColWidths(cName, 8 * 12);
    setCell(cRetail_Price, 0, QStringLiteral("服务费"));
    for (int c : {int(cPattern), int(cUnit), int(cCreate_Addr), int(cColor), int(cReg_Mark), int(cWare_No), int(cFirst_Price), int(cCost_Price), int(cJob_Price)})
        StringGrid1->SetColWidths(c, -1);
    // The loop depends on the order of the column constants: whatever is declared between these
    // two is covered as well, so a price column inserted there would also get the width of -1 for
    // services.
    for (int c = cJob_Price; c <= cRetailPrice_Per; ++c) StringGrid1->SetColWidths(c, -1);
    btnAutoLowestAmt->hide();
}

QString TWareBat_F::className() const {
    return eMaterialBigType_Name->text() + QStringLiteral("的 ") + eMidType_Name->text() + ' ' + eMaterialTinyType_Name->text();
}

QList<NumberCheck> TWareBat_F::NumberChecks() const {
    return SheetNumberChecks(cFirst_Price, cmFix_Per, QStringLiteral("量")) << NumberCheck{cSelfPay_Rate, QStringLiteral("自付百分比录入错误！")};
}

bool TWareBat_F::gridShortcut(QKeyEvent* e) {
    return Entry->rowKey(e, btnInsert->isEnabled(), [this] {
        // The delete key obeys the button's state at the moment it is pressed, so the keyboard
        // cannot do what the disabled button forbids.
        if (btnDelete->isEnabled()) Entry->askDeleteRow();
    });
}

void TWareBat_F::gridEntered() {
    if (saving_) return;
    for (QPushButton* b : {btnOK, btnInsert, btnDelete}) b->setEnabled(true);
}

void TWareBat_F::gridEnter() {
    const int c = StringGrid1->Col(), r = StringGrid1->Row();
    if (RowNamed(r)) {
        // Only blank cells are filled: with a cost price of 12.50 both the first price and the
        // lowest price become 12.50, while a figure already typed stays.
        if (cell(cFirst_Price, r).isEmpty()) setCell(cFirst_Price, r, cell(cCost_Price, r));
        if (cell(cLowest_Amt, r).isEmpty()) setCell(cLowest_Amt, r, cell(cCost_Price, r));
    }
    if (c == cName && cell(cName, r).trimmed().isEmpty()) return;
    if (c == cUnit || c == cColor || c == cReagentType) return PickCodeCell();
    // In these two columns Enter runs down the column instead of across, and stops at the last
    // data row.
    if (c == cIn_Agio || c == cRetailPrice_Per) {
        if (r < LastDataRow()) focusCell(c, r + 1);
        return;
    }
    if (c == cRemark) return GotoNextRow();
    GotoNextColumn();
}

void TWareBat_F::GotoNextRow() {
    const int r = StringGrid1->Row();
    NumberRows(StringGrid1);
    // On the last data row the focus goes back to that row's own name cell.
    focusCell(cName, r < LastDataRow() ? r + 1 : r);
}

void TWareBat_F::PickCodeCell() {
    const int c = StringGrid1->Col(), r = StringGrid1->Row();
    if (c != cUnit && c != cColor && c != cReagentType) return;
    // Cleared first, so that a cancelled picker is not taken for the choice made last time.
    CodeResult.Clear();
    if (c == cUnit) PickByTable(QString(), QStringLiteral("cMaterialUnit"));
    else if (c == cColor) PickColor(QString());
    else PickReagentType(QString(), QString());
    if (CodeResult.Code().trimmed().isEmpty()) return;
    setCell(c, r, CodeResult.Name().trimmed());
    GotoNextColumn();
}

void TWareBat_F::btnAutoLowestAmtClick() {
    if (AskWarning(QStringLiteral("确实要使所有的最低售价=进货价吗？")) == IDNO) return;
    // Overwrites lowest prices already typed, unlike the fill in gridEnter.
    for (int r = 1; r <= LastDataRow(); ++r) setCell(cLowest_Amt, r, cell(cCost_Price, r));
    CalcTotals();
}

// True means something is wrong and the save must stop; false means the rows passed and have their
// codes.
bool TWareBat_F::Validate() {
    if (!RowNamed(1)) {
        focusCell(cName, 1);
        ShowWarning(QStringLiteral("第一行必须输入") + GoodsWord() + QStringLiteral("！"));
        return true;
    }
    BeginValidation();
    QList<int> numberCols;
    for (int c = cFirst_Price; c <= cRetailPrice_Per; ++c) numberCols << c;
    numberCols << cmFix_Per;
    const QList<int> lengthOrder{cName,   cUnit,     cColor,        cReagentType, cPattern,     cCreate_Addr,   cWare_No,      cBar_No,
                                 cGen_Name, cAuthorize_No, cReg_Mark, cSelfDef_No, cMediInsure_No, cCertValidDate, cSelfPay_Type, cRemark};
    for (int r = 1; r <= LastDataRow(); ++r)
        if (RowNamed(r) && !ValidateRow(r, numberCols, lengthOrder, true)) return true;
    AssignCodes();
    return false;
}

// These codes are provisional: they are worked out without the class lock, and SaveGoodsBatch
// replaces those that clash. A counter past 9999 makes five digits here, which counterOf rejects
// in the save, where the limit is enforced.
void TWareBat_F::AssignCodes() {
    GoodsBatch b{eMaterial_BigType->text(), eMidType_ID->text(), eMaterial_TinyType->text(), SysPara.FourDir.on(), {}};
    const QString prefix = GoodsClassPrefix(b);
    int counter = 0;
    try {
        for (const QVariantList& row : SqlRows(MainDatabase(), QStringLiteral("select Material_ID from aMaterial where Material_ID like ?"), {prefix + '%'}))
            counter = std::max(counter, counterOf(row.value(0).toString().trimmed(), prefix));
    } catch (const SqlError& e) {
        // The error is shown but numbering goes on from the counter as it stands; the save checks
        // each code against the table again.
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
    }
    // A blank row between named rows takes no counter.
    for (int r = 1; r <= LastDataRow(); ++r)
        setCell(cID, r, RowNamed(r) ? prefix + QString::number(++counter).rightJustified(4, '0') : QString());
}

void TWareBat_F::btnOKClick() {
    if (saving_) return;
    if (!AskBatchSave([this] { return Validate(); }, QStringLiteral("当前所有信息都将保存在：") + className() + QStringLiteral("小类中，继续吗？")))
        return;
    GoodsBatch b{eMaterial_BigType->text(), eMidType_ID->text(), eMaterial_TinyType->text(), SysPara.FourDir.on(), {}};
    QList<int> gridRows;
    for (int r = 1; r <= LastDataRow(); ++r) {
        if (!RowNamed(r)) continue;
        QStringList cells;
        // Hidden columns are copied too, so a cell's place in the list equals its column constant,
        // which is how the save reads it.
        for (int c = 0; c < kColCount; ++c) cells << cell(c, r);
        b.rows << cells;
        // Remembers the grid row of each saved row: with rows 1 and 3 named, the second code
        // returned belongs in row 3.
        gridRows << r;
    }
    saving_ = true;
    SMProgressBar1->show();
    QStringList codes;
    try {
        codes = SaveGoodsBatch(MainDatabase(), b, [this, total = b.rows.size()](int row) {
            // Of 250 rows, index 100 shows 40 and index 200 shows 80. The lower bound of 1 rules
            // out a division by zero.
            SMProgressBar1->setValue(int(row * 100.0 / std::max<qsizetype>(1, total)));
            lPercent->setText(QString::number(SMProgressBar1->value()) + '%');
        });
    } catch (const SqlError& e) {
        // After a failure the window stays open with the entries in place, and clearing the flag
        // lets the operator save again.
        saving_ = false;
        SMProgressBar1->hide();
        lPercent->clear();
        ReportSaveError(e, QStringLiteral("成批新建失败："));
        return;
    }
    saving_ = false;
    for (int i = 0; i < codes.size(); ++i) setCell(cID, gridRows[i], codes[i]);
    btnInsert->setEnabled(false);
    btnDelete->setEnabled(false);
    DBVarObj->DataChanged = true;
    close();
}

// exec() blocks until the window is closed, so the form can live on the stack. The class has to be
// set before it.
void OpenGoodsBatchCreation(QWidget* parent, const QString& big, const QString& mid, const QString& tiny) {
    TWareBat_F form(parent);
    form.SetClass(big, mid, tiny);
    const QScreen* s = QGuiApplication::primaryScreen();
    const QRect screen = s ? s->geometry() : QRect(0, 0, 1024, 768);
    form.resize(screen.width() - 1, screen.width() < 1024 ? 538 : 678);
    form.exec();
}
