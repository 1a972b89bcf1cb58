// The code picker window and its two entry routines.
#include "common/code_picker.h"

#include "common/message_boxes.h"
#include "common/value_format.h"
#include "core/product_series.h"
#include "core/code_result.h"
#include "common/dialog_parts.h"
#include "common/excel_export.h"
#include "common/goods_text_search.h"
#include "common/result_grid.h"
#include "common/sql_conditions.h"
#include "core/sql_exec.h"
#include "core/sys_para.h"
#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_lang.h"
#include "core/sql_transaction.h"
#include "core/operator.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSpinBox>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {
bool drugSeries() { return CurrentSeries().drugs; }
QColor rgb(int r, int g, int b) { return QColor(r, g, b); }
}  // namespace

// ---------------------------------------------------------------- column rules

int PopCodeColumnWidth(const QString& caption, const QString& field, int n, bool maintenance) {
    // The rules are tried from the top and the first that fits gives the width in pixels, so
    // special captions win over the general rule by column count n. When picking, a plain caption
    // with l = 8 gets 11*8+40 = 128 for 6 columns, 11*8+8 = 96 for 7, 10*8 = 80 for 9 and 9*8 = 72
    // for 23.
    const int l = GbkLength(caption);
    // Tested before the name rule, so a goods title that also contains 名称 still gets its wider
    // column: with l = 8 that is 196 when picking and 161 in maintenance. The emptiness test keeps
    // an unset title from matching columns without a caption.
    if (caption == SysPara.GoodsTitle && !caption.isEmpty()) return 12 * l + (maintenance ? 65 : 100);
    if (caption.contains(QStringLiteral("名称"))) return 12 * l + 40;
    if (maintenance) {
        // These captions get a fixed width whatever their length.
        static const QStringList narrow = {QStringLiteral("有效期至"), QStringLiteral("小包装数"),
                                           QStringLiteral("商品简码"), QStringLiteral("中包装数")};
        if (narrow.contains(caption)) return 50;
        if (caption == QStringLiteral("自设编号") || caption == QStringLiteral("规格型号") ||
            caption.contains(QStringLiteral("日期")))
            return 65;
    }
    if (field == QLatin1String("MaterialUnit_Name")) return 30;
    // The limits run from the largest count down, because a smaller one tested first would catch
    // the long lists too. With l = 6 a maintenance list gives 42 at 24 columns, 48 at 23, 54 from
    // 20 to 22 and 60 from 9 to 19; shorter lists fall through to the rules at the end.
    if (maintenance) {
        if (n >= 24) return 7 * l;
        if (n == 23) return 8 * l;
        if (n >= 20) return 9 * l;
        if (n >= 9) return 10 * l;
    } else {
        if (n >= 23) return 9 * l;
        if (n >= 9) return 10 * l;
    }
    if (n >= 7) return 11 * l + 8;
    return 11 * l + 40;
}

// Answers true for a field that must stay out of sight. The fields down to Batch_No follow the
// same settings in both modes, then picking and maintenance part ways. A field no rule names is
// shown, so a new sensitive column needs a rule of its own here.
bool PopCodeColumnHidden(const QString& f, int n, bool m) {
    const bool salesFunction = MVars->FuncCaption.contains(QStringLiteral("销售"));
    if (f == QLatin1String("Color_Name")) return SysPara.IsHideColor.on();
    // A maintenance list of exactly 27 fields drops the bar code whatever ScanBar says; SelfDef_No
    // and M_Abbr have the same exception below.
    if (f == QLatin1String("Bar_No")) return !SysPara.ScanBar.on() || (m && n == 27);
    // Cost needs the operator's P1 in every case. Even with it the column goes while
    // OutHideInPrice is on and the current function's caption contains 销售.
    if (f == QLatin1String("Cost_Price")) return !CurOperator.P1 || (SysPara.OutHideInPrice.on() && salesFunction);
    if (f == QLatin1String("Retail_Price"))
        return !CurOperator.P2 || (m && SysPara.JobHideRetail.on() && SysPara.JobPriceSale.on());
    if (f == QLatin1String("Job_Price")) return !CurOperator.P3;
    if (f == QLatin1String("Valid_Date")) return !SysPara.ViewValid_Date.on();
    if (f == QLatin1String("Tax_Rate")) return SysPara.HideInTax.on();
    if (f == QLatin1String("Leaguer_Card")) return SysPara.HideScore.on();
    if (f == QLatin1String("Batch_No")) return !SysPara.ViewBatch_No.on();
    // Picking ends here with false, so the rules further down, the one for Lowest_Amt among them,
    // have no effect on a picking list.
    if (!m) {
        if (f == QLatin1String("Audit_Man")) return !SysPara.Need_InAudit.on();
        if (f == QLatin1String("Chk_Man")) return !SysPara.ViewChkMan.on();
        if (f == QLatin1String("Keep_Man")) return !SysPara.ViewKeepMan.on();
        if (f == QLatin1String("Acc_Man")) return !SysPara.ViewAccMan.on();
        return false;
    }
    // These are carried in the list for the code and not for the eye. Prepare still notes where
    // mRemain_Num sits in stockColumn_, and cellColour paints that column red.
    if (f == QLatin1String("OStorePos_ID") || f == QLatin1String("StorePos_ID") || f == QLatin1String("Supplier_Level") ||
        f == QLatin1String("mRemain_Num"))
        return true;
    if (f == QLatin1String("Lowest_Amt")) return !(SysPara.ViewLowestPrice.on() && CurOperator.P4);
    if (f == QLatin1String("SelfDef_No")) return !SysPara.SelfDef.on() || n == 27;
    if (f == QLatin1String("M_Abbr")) return n == 27;
    if (f == QLatin1String("mFix_Per")) return SysPara.HideSellorRate.on();
    if (f == QLatin1String("Factory_Code")) return !SysPara.ViewFactory_Code.on();
    if (f == QLatin1String("Gen_Name")) return !drugSeries();
    if (f == QLatin1String("Gen_Abbr")) return !(drugSeries() && n <= 20);
    if (f == QLatin1String("Create_Date")) return !SysPara.ViewCreate_Date.on();
    if (f == QLatin1String("Pack_Num")) return !SysPara.BreakToTiny.on();
    if (f == QLatin1String("MidPack_Num")) return !SysPara.ViewPack.on();
    if (f == QLatin1String("C_Seller")) return SysPara.SellerFromStuff.on();
    // Reads the global source and not a parameter, so CodeResult.crSource must still hold the
    // caller's kind when Prepare asks about the columns.
    if (f == QLatin1String("ClientType_ID")) return CodeResult.crSource != QLatin1String("cClientType");
    return false;
}

// ---------------------------------------------------------------- window

TPopCode_F::TPopCode_F(bool maintenance, QWidget* parent) : QDialog(parent), maintenance_(maintenance) {
    // Construction only lays out the widgets and wires their signals. The list arrives with
    // Prepare, exec then runs the window, and Finish hands over the chosen row; runPicker calls
    // them in that order.
    setObjectName(QStringLiteral("PopCode_F"));
    build();
}

// Defined here and not in the class, because pieceCounts_ is a unique_ptr and deleting what it
// holds needs the complete TextPieceCounts type, which is known in this file.
TPopCode_F::~TPopCode_F() = default;

// Creates the widgets for both modes and all sources once, with the optional ones hidden. Prepare
// and applyMaintenanceOptions later show what a source needs, so the rest of the class can use
// each pointer without asking whether its widget exists.
void TPopCode_F::build() {
    auto button = [this](QWidget* parent, const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), parent);
        b->setObjectName(QString::fromLatin1(name));
        // With autoDefault on, a focused button would take Enter as a click on itself. Off, the
        // key travels up to keyPressEvent, which treats Enter as OK on the current row.
        b->setAutoDefault(false);
        return b;
    };
    auto edit = [](QWidget* parent, const char* name) {
        auto* e = new QLineEdit(parent);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    auto label = [](QWidget* parent, const char* caption) { return new QLabel(QString::fromUtf8(caption), parent); };

    pEdit = new QFrame(this);
    pEdit->setObjectName(QStringLiteral("pEdit"));
    pEdit->setToolTip(QStringLiteral("无内容时可点击新建按钮"));
    btnDel = button(pEdit, "btnDel", "删除&D");
    btnModify = button(pEdit, "btnModify", "修改&E");
    btnAdd = button(pEdit, "btnAdd", "新建&A");
    cbSelfDef_No = new QCheckBox(QStringLiteral("自设编号"), pEdit);
    cbSelfDef_No->setObjectName(QStringLiteral("cbSelfDef_No"));
    cbSelfDef_No->setToolTip(QStringLiteral("选中时默认以自设编号筛选"));
    eSelfDef_No = edit(pEdit, "eSelfDef_No");
    lGen_Abbr = label(pEdit, CurrentSeries().genAbbrWord);
    eGen_Abbr = edit(pEdit, "eGen_Abbr");
    auto* le = new QHBoxLayout(pEdit);
    le->setContentsMargins(4, 2, 4, 2);
    for (QWidget* w : std::initializer_list<QWidget*>{btnAdd, btnModify, btnDel, cbSelfDef_No, eSelfDef_No, lGen_Abbr, eGen_Abbr})
        le->addWidget(w);
    le->addStretch();
    // These stay hidden until applyMaintenanceOptions finds a source and settings that use them.
    // Their visibility is also read as state: showEvent and eventFilter send the focus to
    // eSelfDef_No only when it is visible.
    for (QWidget* w : std::initializer_list<QWidget*>{cbSelfDef_No, eSelfDef_No, lGen_Abbr, eGen_Abbr}) w->hide();

    pnlTop = new QFrame(this);
    Label_Code = new QLabel(pnlTop);
    Edit_Code = edit(pnlTop, "Edit_Code");
    btnOK = button(pnlTop, "btnOK", "确定&O");
    btnCancel = button(pnlTop, "btnCancel", "取消&C");
    btnViewRemain = button(pnlTop, "btnViewRemain", "显示库存F12");
    lViewSum = label(pnlTop, "点击右键可统计总计数");
    auto* lt = new QHBoxLayout(pnlTop);
    lt->setContentsMargins(4, 2, 4, 2);
    lt->addWidget(Label_Code);
    lt->addWidget(Edit_Code, 1);
    for (QWidget* w : std::initializer_list<QWidget*>{btnOK, btnCancel, btnViewRemain, lViewSum}) lt->addWidget(w);
    btnViewRemain->hide();
    lViewSum->hide();

    pOtherFind = new QFrame(this);
    lMaterial_Pattern = label(pOtherFind, "规格型号");
    eMaterial_Pattern = edit(pOtherFind, "eMaterial_Pattern");
    lFactory_Code = label(pOtherFind, "原厂编号");
    eFactory_Code = edit(pOtherFind, "eFactory_Code");
    auto* lo = new QHBoxLayout(pOtherFind);
    lo->setContentsMargins(4, 2, 4, 2);
    for (QWidget* w : std::initializer_list<QWidget*>{lMaterial_Pattern, eMaterial_Pattern, lFactory_Code, eFactory_Code}) {
        lo->addWidget(w);
        w->hide();
    }
    lo->addStretch();
    pOtherFind->hide();

    pViewAll = new QFrame(this);
    cbViewAll = new QCheckBox(QStringLiteral("显示所有"), pViewAll);
    cbYear = new QCheckBox(QStringLiteral("年度"), pViewAll);
    eYear = new QSpinBox(pViewAll);
    eYear->setRange(1950, 2200);
    auto* lv = new QHBoxLayout(pViewAll);
    lv->setContentsMargins(4, 2, 4, 2);
    lv->addWidget(cbViewAll);
    lv->addWidget(cbYear);
    lv->addWidget(eYear);
    lv->addStretch();
    cbYear->hide();
    eYear->hide();
    pViewAll->hide();

    DBGrid_Code = new TResultGrid(this);
    DBGrid_Code->setObjectName(QStringLiteral("DBGrid_Code"));
    DBGrid_Code->SetMenuEnabled(false);
    DBGrid_Code->SetFooterVisible(false);
    DBGrid_Code->SetHeaderSorting(false);
    DBGrid_Code->SetFetchBatch(200);   // a keystroke over a large goods list shows its first rows at once
    DBGrid_Code->SetKeptStatements(true);   // the same few statements run at every keystroke
    DBGrid_Code->verticalHeader()->show();
    DBGrid_Code->setContextMenuPolicy(Qt::CustomContextMenu);
    DBGrid_Code->Model()->SetForeground([this](int r, int c) { return cellColour(r, c); });

    pSum = new QFrame(this);
    eSum = MakeTotalsPanel(pSum);
    pGroupSum = new QFrame(this);
    eGroupSum = new QPlainTextEdit(pGroupSum);
    eGroupSum->setReadOnly(true);
    auto* lg = new QHBoxLayout(pGroupSum);
    lg->setContentsMargins(0, 0, 0, 0);
    lg->addWidget(eGroupSum);
    pGroupSum->hide();
    StatusBar1 = MakeStatusBar(this, &StatusPanel0);

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);
    for (QWidget* w : std::initializer_list<QWidget*>{pEdit, pnlTop, pOtherFind, pViewAll}) main->addWidget(w);
    main->addWidget(DBGrid_Code, 1);
    for (QWidget* w : std::initializer_list<QWidget*>{pSum, pGroupSum, StatusBar1}) main->addWidget(w);
    pEdit->setVisible(maintenance_);

    pDxGrid = new QMenu(this);
    pDxGrid->setObjectName(QStringLiteral("pDxGrid"));
    auto item = [this](const char* name, const char* caption, const QKeySequence& key) {
        QAction* a = pDxGrid->addAction(QString::fromUtf8(caption));
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
        // The action belongs to the dialog as well as to the menu, since a shortcut held only by a
        // closed popup menu would not be reached from the window.
        addAction(a);
        return a;
    };
    NPatternNum = item("NPatternNum", "同型号有库存的...", QKeySequence(Qt::Key_F11));
    NPatternSameHave = item("NPatternSameHave", "可替代型号中有库存的...", QKeySequence(Qt::Key_F10));
    NRemain_Num = item("NRemain_Num", "库存数量", QKeySequence(Qt::Key_F3));
    NViewSour = item("NViewSour", "浏览原始单据", QKeySequence(Qt::Key_F4));
    NStoreSum = item("NStoreSum", "按仓库分组汇总", QKeySequence(Qt::Key_F5));
    NViewSum = item("NViewSum", "显示总计数", QKeySequence(Qt::Key_F8));
    Excel1 = item("Excel1", "导出为Excel文件", QKeySequence(Qt::CTRL | Qt::Key_E));
    NTitleOrder = item("NTitleOrder", "禁止用栏目标题排序", QKeySequence());
    NTitleOrder->setCheckable(true);
    // Hiding an action also turns off its key, because keyPressEvent skips actions that are not
    // visible. Prepare shows the ones that suit the source.
    for (QAction* a : {NRemain_Num, NViewSour, NStoreSum, NViewSum}) a->setVisible(false);

    resize(666, 399);
    minWidth_ = 4 + Label_Code->sizeHint().width() + 160 + btnOK->sizeHint().width() + btnCancel->sizeHint().width() + 15;

    connect(btnOK, &QPushButton::clicked, this, &TPopCode_F::btnOKClick);
    connect(DBGrid_Code, &QAbstractItemView::doubleClicked, this, &TPopCode_F::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Edit_Code, &QLineEdit::textChanged, this, &TPopCode_F::Edit_codeChange);
    // sectionClicked reports the logical section, which is the model's column, so TitleClick sorts
    // the right field even after Prepare has moved the columns about.
    connect(DBGrid_Code->horizontalHeader(), &QHeaderView::sectionClicked, this, &TPopCode_F::TitleClick);
    // A column hidden, shown or dragged narrower leaves no empty band: the name column takes it.
    connect(DBGrid_Code->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column) {
        // The name column is left out because spreading the free width resizes that column itself,
        // and its own signal would bring the handler back in again.
        if (column != nameColumn_) spreadFreeWidth();
    });
    DBGrid_Code->viewport()->installEventFilter(this);
    connect(DBGrid_Code, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        // The tick is read from the setting each time the menu opens, so it is right for a setting
        // that changed after the window was built.
        NTitleOrder->setChecked(SysPara.NoneTitleOrder.on());
        const bool goods = source_ == QLatin1String("aMaterial");
        NRemain_Num->setVisible(goods);
        NPatternNum->setVisible(goods);
        NPatternSameHave->setVisible(goods);
        pDxGrid->popup(DBGrid_Code->viewport()->mapToGlobal(p));
    });
    connect(NViewSum, &QAction::triggered, this, &TPopCode_F::NViewSumClick);
    connect(btnViewRemain, &QPushButton::clicked, this, &TPopCode_F::btnViewRemainClick);
    connect(NRemain_Num, &QAction::triggered, this, &TPopCode_F::NRemain_NumClick);
    connect(NPatternNum, &QAction::triggered, this, &TPopCode_F::NPatternNumClick);
    connect(NPatternSameHave, &QAction::triggered, this, &TPopCode_F::NPatternSameHaveClick);
    connect(NViewSour, &QAction::triggered, this, &TPopCode_F::NViewSourClick);
    connect(NStoreSum, &QAction::triggered, this, &TPopCode_F::NStoreSumClick);
    connect(Excel1, &QAction::triggered, this, &TPopCode_F::Excel1Click);
    connect(NTitleOrder, &QAction::triggered, this, &TPopCode_F::NTitleOrderClick);
    // clicked is used, not toggled, so ticking a box from code does not run the query again.
    connect(cbViewAll, &QCheckBox::clicked, this, &TPopCode_F::cbViewAllClick);
    connect(cbYear, &QCheckBox::clicked, this, &TPopCode_F::cbYearClick);
    connect(eYear, &QSpinBox::valueChanged, this, [this] {
        // Prepare sets the year before the list is opened. The box is unticked then, so that
        // change does not start a query.
        if (cbYear->isChecked()) cbYearClick();
    });
    connect(btnAdd, &QPushButton::clicked, this, [this] { EditCode('A'); });
    connect(btnModify, &QPushButton::clicked, this, [this] { EditCode('E'); });
    connect(btnDel, &QPushButton::clicked, this, [this] { EditCode('D'); });
    for (QLineEdit* box : {eSelfDef_No, eGen_Abbr, eMaterial_Pattern, eFactory_Code})
        connect(box, &QLineEdit::textChanged, this, [this, box] { SearchBoxChange(box); });
    // The keys of these widgets pass through eventFilter first: it drives the list from the search
    // boxes and sends typing in the list back to a search box.
    for (QWidget* w : std::initializer_list<QWidget*>{Edit_Code, eSelfDef_No, eGen_Abbr, eMaterial_Pattern, eFactory_Code,
                                                      DBGrid_Code, cbViewAll})
        w->installEventFilter(this);
}

// Sets the window up for one statement and opens it. The caller must have filled
// CodeResult.crSource and the history settings beforehand; searchCol counts from 1. False means
// the statement did not open, and runPicker then shows no window and does not call Finish.
bool TPopCode_F::Prepare(const QString& sql, const QStringList& fieldNames, const QStringList& captions,
                         int fieldCount, int searchCol, const QString& searchText) {
    if (fieldCount > TCodeResult::kFieldCount)
        ShowInfo(QStringLiteral("PopCode字段个数超过了crFields的上界，请修改crFields上界值！"));
    // The shortest of the three lengths wins, so names and captions can be read in step:
    // fieldCount 12 with 10 names and 11 captions lists 10 columns. The caller's own fieldCount
    // still goes to the width and hiding rules.
    fieldCount_ = std::min<int>({fieldCount, int(fieldNames.size()), int(captions.size())});
    fieldNames_ = fieldNames.mid(0, fieldCount_);
    // A private copy, because each runPicker call clears CodeResult.crSource on its way out, so a
    // picker opened while this one is up would wipe the global value.
    source_ = CodeResult.crSource;
    chosen_ = false;
    // One store of piece counts serves all keystrokes of this opening, and each new opening starts
    // with an empty one.
    pieceCounts_ = std::make_unique<TextPieceCounts>();
    lViewSum->hide();
    // value() returns an empty string for a position outside the list, where operator[] would be
    // out of bounds.
    searchField_ = fieldNames.value(searchCol - 1);
    Label_Code->setText(captions.value(searchCol - 1));
    setWindowTitle(QStringLiteral("请选择记录后双击，输入") + captions.value(searchCol - 1) + QStringLiteral("可快速查找"));

    history_ = CodeResult.crHistory;
    if (history_) {
        Edit_Code->hide();
        Label_Code->hide();
        if (!maintenance_) {
            NViewSour->setVisible(source_ == QLatin1String("InHis") || source_ == QLatin1String("OutHis"));
            // A QAction's visibility is a plain flag, so it can be read before the window shows. A
            // widget's isVisible would still be false here.
            pViewAll->setVisible(NViewSour->isVisible());
            if (source_ == QLatin1String("SellPriceHis")) pViewAll->show();
            // Client and supplier histories are narrowed by year and not by dropping a condition,
            // so the year controls take the place of the show-all box. The year stays disabled
            // until its box is ticked, and the search box hidden above comes back.
            if (source_ == QLatin1String("ClientHis") || source_ == QLatin1String("SupplierHis")) {
                pViewAll->show();
                cbViewAll->hide();
                eYear->show();
                cbYear->show();
                eYear->setValue(MVars->LogDate.year());
                eYear->setEnabled(false);
                Edit_Code->show();
                Label_Code->show();
            }
        }
        pEdit->hide();
        btnOK->setVisible(CodeResult.crHistoryTakeBack);
        btnCancel->setText(QStringLiteral("返回&C"));
        setWindowTitle(CodeResult.crHistoryTitle);
        // Besides offering the command, this visibility is what allows a maintenance list to
        // compute its totals on opening further down.
        NViewSum->setVisible(true);
        lViewSum->show();
        NStoreSum->setVisible(CodeResult.crHistoryTitle.contains(QStringLiteral("出库历史")) ||
                              CodeResult.crHistoryTitle.contains(QStringLiteral("入库历史")));
    }
    // A history opened in maintenance mode had the edit bar hidden just above; this brings it
    // back.
    if (maintenance_) pEdit->show();
    // The goods commands and their keys belong to goods lists.
    for (QAction* a : {NRemain_Num, NPatternNum, NPatternSameHave}) a->setVisible(source_ == QLatin1String("aMaterial"));
    // The row is emptied before the list opens, because Finish does not run when opening fails and
    // the result of an earlier picking must not pass for this one. ClearHistory has to come after
    // the block above, which still reads the history title and the take-back setting.
    CodeResult.SetRow(fieldNames_, {});
    CodeResult.ClearHistory();

    sqlText_ = sql;
    if (!maintenance_) resize(width(), sql.toLower().contains(QLatin1String("soperator")) ? 300 : 399);
    // The filters add their conditions as text that begins with " and ", and NStoreSumClick cuts
    // from " where", so the statement needs a where clause before it is kept.
    sqlText_ = WithWhere(sqlText_);
    // sqlText_ stays the caller's statement for the life of the window, while baseSql_ is the one
    // on show before any typed filter. The show-all and year boxes rebuild baseSql_ from sqlText_,
    // so unticking them restores the first list.
    baseSql_ = sqlText_;
    if (source_ == QLatin1String("OutBaseNo") && sqlText_.contains(QLatin1String(" and OShould_Amt<>OReal_Amt")))
        pViewAll->show();
    // Must follow the lines that set source_ and sqlText_, since it searches both to decide which
    // boxes to show.
    if (maintenance_) applyMaintenanceOptions(fieldCount);

    DBGrid_Code->SetBaseSql(sqlText_);
    if (!DBGrid_Code->Open(sqlText_)) return false;

    // The listed fields in the caller's order; any other field of the select stays out of sight.
    TResultModel* m = DBGrid_Code->Model();
    QHeaderView* h = DBGrid_Code->horizontalHeader();
    for (int c = 0; c < m->columnCount(); ++c) DBGrid_Code->setColumnHidden(c, true);
    for (int i = 0; i < fieldCount_; ++i) {
        const int c = m->FieldIndex(fieldNames_[i]);
        // A listed field that the select does not return is passed over, and the other columns
        // still show.
        if (c < 0) continue;
        m->SetCaption(fieldNames_[i], captions[i]);
        // Places are filled from the left, so a move does not disturb those already filled. With
        // the select giving A, B, C and the caller listing C, A, moving C to place 0 gives C, A,
        // B, and A already stands at place 1.
        h->moveSection(h->visualIndex(c), i);
        const QString field = fieldNames_[i];
        // The caller's full fieldCount is passed here, not the shortened fieldCount_, so limits
        // such as 20 or 27 mean the count the caller asked for.
        const bool hidden = PopCodeColumnHidden(field, fieldCount, maintenance_);
        DBGrid_Code->setColumnHidden(c, hidden);
        int w = PopCodeColumnWidth(captions[i], field, fieldCount, maintenance_);
        if (maintenance_ && field == QLatin1String("Gen_Abbr")) w = 65;
        DBGrid_Code->setColumnWidth(c, w);
        if (field == QLatin1String("mRemain_Num") && maintenance_) stockColumn_ = c;
        if (field == QLatin1String("Batch_No")) m->SetColumnColor(c, rgb(181, 231, 255));
        else if (field == QLatin1String("Remain_Num")) m->SetColumnColor(c, rgb(255, 232, 232));
        else if (field == QLatin1String("In_Num") || field == QLatin1String("PerOut_Num")) m->SetColumnColor(c, rgb(255, 215, 215));
    }
    const int total = widenColumnsToContent();
    UpdateCount();
    // Returns to the goods chosen last time, which Finish stored. It runs after UpdateCount, which
    // has put the cursor on the first row, so a code that is not found leaves it there.
    if (maintenance_ && SysPara.AutoPriorMate.on() && source_ == QLatin1String("aMaterial") && !CodeResult.crLastMateID.isEmpty())
        locate(QStringLiteral("Material_ID"), CodeResult.crLastMateID);
    const bool stockSum = sql.contains(QLatin1String("sum(Remain_Num) as Remain_Num"));
    // A list that sums stock shows its totals at once. When picking, the sum in the select is
    // enough; in maintenance the list must also be a history. The test reads the caller's exact
    // spelling, so other spacing or case in the select turns this off.
    if (maintenance_ ? (NViewSum->isVisible() && stockSum) : (stockSum || sql.contains(QLatin1String("sum(Hold_Num-OutH_Num)")))) {
        NViewSumClick();
        lViewSum->hide();
    }
    const int screenW = screen() ? screen()->availableGeometry().width() : 1920;
    const int margin = maintenance_ ? 70 : 50;
    // The window is as wide as its columns plus the margin, within the screen. A total of 900
    // gives 950 when picking if minWidth_ + 3 is no larger; on a screen 940 wide the window
    // becomes 930 when picking and 940 in maintenance.
    if (screenW < total + margin) resize(screenW - (maintenance_ ? 0 : 10), height());
    else resize(std::max(total + margin, minWidth_ + 3), height());

    // Set after Open on purpose: the text change runs Edit_codeChange, which does nothing while
    // the list is closed.
    if (!searchText.trimmed().isEmpty()) Edit_Code->setText(searchText);
    Edit_Code->setCursorPosition(Edit_Code->text().size());
    SysPara.PopCodeDefaultPos = DBVarObj->ReadAPara(QStringLiteral("LocalPara"), QStringLiteral("PopCodeDefaultPos"), QStringLiteral("C"));
    // The stored letter S ticks the box, and showEvent then starts in eSelfDef_No. Finish writes
    // the state back for the next opening.
    cbSelfDef_No->setChecked(SysPara.PopCodeDefaultPos == QLatin1String("S"));
    return true;
}

// Shows the extra search boxes and withdraws buttons for a maintenance list. It only changes
// visibility, captions and hints, and does not touch the statement.
void TPopCode_F::applyMaintenanceOptions(int fieldCount) {
    const bool goods = source_ == QLatin1String("aMaterial");
    if (source_ == QLatin1String("aClient") && SysPara.ViewSeller.on()) {
        // Show-all makes sense only when there is a salesman condition for cbViewAllClick to drop.
        // A true answer for the power XE takes the box away again.
        pViewAll->setVisible(sqlText_.contains(QLatin1String("and C_Seller")));
        if (DBVarObj->CheckPower(QStringLiteral("XE"))) pViewAll->hide();
    }
    if ((SysPara.SelfDef.on() && goods) || source_ == QLatin1String("aClient")) {
        cbSelfDef_No->show();
        eSelfDef_No->show();
        pEdit->setToolTip(QString());
        // For clients the same box serves as the search by telephone, so only its caption changes.
        if (source_ == QLatin1String("aClient")) cbSelfDef_No->setText(QStringLiteral("电话"));
    }
    if (goods && SysPara.ViewFactory_Code.on()) {
        lFactory_Code->show();
        eFactory_Code->show();
        pOtherFind->show();
    }
    if (goods && SysPara.Pattern_Find.on()) {
        lMaterial_Pattern->show();
        eMaterial_Pattern->show();
        pOtherFind->show();
    }
    if (drugSeries() && goods && fieldCount >= 16) {
        lGen_Abbr->show();
        eGen_Abbr->show();
        pEdit->setToolTip(QString());
    }
    // A list of batches allows modifying but neither adding nor deleting, so two of the three
    // buttons go.
    if (goods && sqlText_.contains(QLatin1String("select Batch_No,Create_Date"))) {
        btnAdd->hide();
        btnDel->hide();
        pEdit->setToolTip(QString());
    }
}

// Runs after the window closes, also after a cancel. The search preference is saved either way,
// but the row's values reach CodeResult only when chosen_ is set; a cancel hands over an empty row
// and returns false.
bool TPopCode_F::Finish() {
    SysPara.PopCodeDefaultPos = cbSelfDef_No->isChecked() ? QStringLiteral("S") : QStringLiteral("C");
    DBVarObj->WriteAPara(QStringLiteral("LocalPara"), QStringLiteral("PopCodeDefaultPos"), SysPara.PopCodeDefaultPos);
    const int row = DBGrid_Code->currentIndex().row();
    TResultModel* m = DBGrid_Code->Model();
    QStringList values;
    if (chosen_ && row >= 0)
        for (const QString& field : fieldNames_) values << m->RawText(row, m->FieldIndex(field));
    CodeResult.SetRow(fieldNames_, values);
    // Code() has to be read after SetRow above, otherwise it would still describe the row that was
    // there before.
    if (chosen_ && maintenance_ && SysPara.AutoPriorMate.on() && source_ == QLatin1String("aMaterial"))
        CodeResult.crLastMateID = CodeResult.Code();
    return chosen_;
}

void TPopCode_F::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // isVisible is false for the children of a window that is not shown yet, so the starting box
    // is chosen here and not in Prepare. Where both boxes are hidden, the focus stays where Qt
    // puts it.
    if (eSelfDef_No->isVisible() && cbSelfDef_No->isChecked()) eSelfDef_No->setFocus();
    else if (Edit_Code->isVisible()) Edit_Code->setFocus();
}

bool TPopCode_F::reopen(const QString& sql, const QVariantList& values) {
    // The marks of the previous search are cleared before the new statement opens, so the delayed
    // count cannot go on reading pages of a search that is no longer on show. A caller whose
    // statement came from a list of codes sets byPieces_ again afterwards.
    byPieces_ = false;
    shownPages_.reset();
    const bool ok = DBGrid_Code->Open(sql, values);
    UpdateCount();
    return ok;
}

// Brings the buttons, the status text and the cursor into line with the list. Call it after each
// change of the rows on show; it does nothing while the list is closed.
void TPopCode_F::UpdateCount() {
    if (!DBGrid_Code->IsOpen()) return;
    const int n = DBGrid_Code->RecordCount();
    btnModify->setEnabled(n > 0);
    btnDel->setEnabled(btnModify->isEnabled());
    // Each call takes a new number, and a timer that finds a newer one gives up. Three letters
    // typed within 300 ms start three timers, and only the third counts.
    const int ticket = ++countTicket_;
    if (DBGrid_Code->Model()->AllFetched()) {
        StatusPanel0->setText(QStringLiteral("记录数：") + QString::number(n));
    } else {
        // The rows not read yet are counted by the database once the operator stops typing:
        // a keystroke never waits for a count over the whole list.
        StatusPanel0->setText(QStringLiteral("记录数：") + QString::number(n) + QStringLiteral("+"));
        QTimer::singleShot(300, this, [this, ticket] {
            if (ticket != countTicket_) return;
            // Goods found by their codes are counted by reading their remaining pages: a count
            // over the whole list of codes costs more than reading them.  Where many goods hold
            // the text, the database counts them.
            if (byPieces_ && (!shownPages_ || shownPages_->Settle(pieceCounts_.get()))) {
                // byPieces_ without shownPages_ means the list came from LiveFilterSql with a
                // short list of codes, so reading the rest is cheap and no search needs settling.
                DBGrid_Code->Model()->FetchAll();
                StatusPanel0->setText(QStringLiteral("记录数：") + QString::number(DBGrid_Code->RecordCount()));
                return;
            }
            const QString count =
                SqlValue(DBGrid_Code->WholeResultSql(QStringLiteral("count(*)")), DBGrid_Code->CurrentValues());
            // An empty answer leaves the number with its plus sign, which is still true: at least
            // that many rows.
            if (!count.isEmpty()) StatusPanel0->setText(QStringLiteral("记录数：") + count);
        });
    }
    // With a current row set, Enter takes the first match straight away. The column is the first
    // one visible, since the model's column 0 may be hidden.
    if (n > 0 && !DBGrid_Code->currentIndex().isValid())
        DBGrid_Code->setCurrentIndex(DBGrid_Code->Model()->index(0, DBGrid_Code->VisibleColumnsInOrder().value(0, 0)));
}

// Moves the cursor to the first row whose field starts with the prefix, in the order shown and
// respecting case. Without a match, or without such a field, the cursor stays where it was, though
// a miss has read the list to its end.
void TPopCode_F::locate(const QString& field, const QString& prefix) {
    TResultModel* m = DBGrid_Code->Model();
    const int c = m->FieldIndex(field);
    if (c < 0) return;
    for (int r = 0; r < m->rowCount() || m->canFetchMore({}); ++r) {
        if (r >= m->rowCount()) m->fetchMore({});   // the row may lie beyond the rows read so far
        // A fetch that brought no row ends the search; otherwise the row number would run past the
        // model's last row.
        if (r >= m->rowCount()) return;
        if (m->RawText(r, c).startsWith(prefix)) {
            // Keeps the column the operator was in, so only the row changes.
            DBGrid_Code->setCurrentIndex(m->index(r, DBGrid_Code->currentIndex().isValid() ? DBGrid_Code->currentIndex().column() : c));
            DBGrid_Code->scrollTo(DBGrid_Code->currentIndex());
            return;
        }
    }
}

// ---------------------------------------------------------------- live filter

QString TPopCode_F::NameFilter(const QString& nameField, const QString& text, QVariantList& values) const {
    // The brackets hold the alternatives together, so they cannot escape the list's other
    // conditions. For "abc" Firebird gets the search field like abc, then like ABC, then the name
    // like abc; other databases get ABC and the name. The conditions are built in the order of
    // their placeholders, so values must be filled in that order too.
    QString c = QStringLiteral(" and (") + LikeCondition(searchField_, AppSetup.IsFirebird() ? text : text.toUpper(), values);
    if (AppSetup.IsFirebird()) c += QStringLiteral(" or ") + LikeCondition(searchField_, text.toUpper(), values);
    c += QStringLiteral(" or ") + LikeCondition(nameField, text, values) + QStringLiteral(" ) ");
    return c;
}

// An empty result tells the callers to use the plain filter. Only goods searched by M_Abbr can be
// looked up by pieces; another source or search column falls back.
QList<GoodsTextAlternative> TPopCode_F::goodsTextAlternatives(const QString& text) const {
    if (source_ != QLatin1String("aMaterial") || searchField_.compare(QLatin1String("M_Abbr"), Qt::CaseInsensitive) != 0)
        return {};
    // The same alternatives as the conditions of the live filter, looked up by the pieces of the text.
    return GoodsAbbrAlternatives(text);
}

QString TPopCode_F::GoodsTextCondition(const QString& text, QVariantList& values) const {
    const QList<GoodsTextAlternative> alternatives = goodsTextAlternatives(text);
    if (alternatives.isEmpty()) return QString();
    const GoodsTextHits hits = FindGoodsByText(alternatives, pieceCounts_.get());
    // Too many hits also give an empty condition. In that case values has not been touched, so the
    // caller can go on to fill it for another filter.
    return hits.narrow ? GoodsCodeCondition(hits.ids, values) : QString();
}

namespace {
// The list's rows of the goods whose codes `codes` selects (one column), in one statement: the
// codes drive, the list's view or table is looked up by each (joined outer, so that the engine
// keeps that order instead of reading the whole list), and its own conditions still apply.
// Empty where the list does not read one view or table by name.
QString rowsOfCodes(const QString& list, const QString& codes) {
    // The groups are the select up to from, the table, an alias if there is one, and the where
    // part. The lookahead stops the word where from being taken for an alias; a list with a join
    // or with several tables does not fit and is refused.
    static const QRegularExpression shape(QStringLiteral("^(\\s*select\\s.*?\\sfrom\\s+)(\\w+)(?:\\s+(?!where\\b)(\\w+))?(\\s+where\\s.*)$"),
                                          QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = shape.match(list);
    // The lazy match may stop at the from of a subselect among the columns. "select (select max(x)
    // from" has two opening brackets and one closing, so the uneven count refuses it. A group by
    // is refused because the conditions added at the end would land behind it.
    if (!m.hasMatch() || m.captured(1).count('(') != m.captured(1).count(')') ||
        m.captured(4).contains(QLatin1String("group by"), Qt::CaseInsensitive))
        return QString();
    // Once a table has an alias, SQL no longer accepts its own name as a qualifier, so the alias
    // is preferred.
    const QString named = m.captured(3).isEmpty() ? m.captured(2) : m.captured(3);
    // For codes Q and the list "select a from T g where c", this gives "select a from (Q) k
    // (Page_ID) left join T g on g.Material_ID = k.Page_ID where c and g.Material_ID is not null
    // order by k.Page_ID". The null test drops the codes for which the outer join found no row.
    return m.captured(1) + QStringLiteral("(") + codes + QStringLiteral(") k (Page_ID) left join ") + m.captured(2) + ' ' +
           m.captured(3) + QStringLiteral(" on ") + named + QStringLiteral(".Material_ID = k.Page_ID") + m.captured(4) +
           QStringLiteral(" and ") + named + QStringLiteral(".Material_ID is not null order by k.Page_ID");
}
}  // namespace

// Tries to show the goods holding the text page by page. True means the list is on show and the
// counting marks are set; false sends Edit_codeChange on to the ordinary filter statement.
bool TPopCode_F::openGoodsPages(const QString& text) {
    // Only a list in code order can be read a page of codes at a time.
    static const QRegularExpression byCode(QStringLiteral("order\\s+by\\s+(\\w+\\.)?material_id\\s*$"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch byCodeOrder = byCode.match(baseSql_);
    // The pattern is anchored at the end, so a descending order or a second sort field does not
    // pass. Its first group keeps a qualifier such as "g." for the code column.
    if (!byCodeOrder.hasMatch()) return false;
    const QList<GoodsTextAlternative> alternatives = goodsTextAlternatives(text);
    if (alternatives.isEmpty()) return false;
    // A text of several pieces is first read along its last one, a few screens of its goods at
    // most: where the last piece holds the text's goods close together (a name's end), the
    // first screen needs no piece counted.  Else the pieces are counted and the rarest is read.
    if (AppSetup.IsFirebird()) {
        auto guess = std::make_shared<GoodsTextPages>(alternatives, GoodsTextPages::GuessLastPiece{}, pieceCounts_.get());
        if (guess->AtEnd()) return showNoGoods(guess, byCodeOrder);
        // If the guess cannot deliver a whole first page, nothing is lost: the search below starts
        // afresh with counted pieces.
        if (guess->Guessed() && showGoodsPages(text, guess, byCodeOrder, true)) return true;
    }
    auto search = std::make_shared<GoodsTextPages>(alternatives, pieceCounts_.get(), true);
    if (search->AtEnd()) return showNoGoods(search, byCodeOrder);
    // A text held by too many goods, with not even its first pages worth reading by code, goes to
    // the plain filter.
    if (!search->Narrow() && !search->FirstPagesOnly()) return false;
    return showGoodsPages(text, search, byCodeOrder, false);
}

bool TPopCode_F::showNoGoods(const std::shared_ptr<GoodsTextPages>& search, const QRegularExpressionMatch& byCodeOrder) {
    // No goods holds a piece of the text: the list empties without a statement; its whole
    // result (asked for by a filter) is the list of no codes.
    const QString base = baseSql_.left(byCodeOrder.capturedStart()) + QStringLiteral("order by ") + byCodeOrder.captured(1) +
                         QStringLiteral("Material_ID");
    const bool ok = DBGrid_Code->ShowNoRows([base] {
        TResultGrid::Statement s;
        s.sql = MoveConditions(base + GoodsCodeCondition({}, s.values));
        return s;
    });
    // Set before UpdateCount, which decides by these two members how the rows are to be counted.
    byPieces_ = ok;
    shownPages_ = ok ? search : nullptr;
    UpdateCount();
    return ok;
}

// Opens the first page and gives the grid two functions, one for the next page and one for the
// whole result. With wholeFirstPageOnly it gives up as soon as the first page would need extra
// reading, and the caller then tries the counted search.
bool TPopCode_F::showGoodsPages(const QString& text, const std::shared_ptr<GoodsTextPages>& search,
                                const QRegularExpressionMatch& byCodeOrder, bool wholeFirstPageOnly) {
    // Short pages: the engine checks each row read against the page's whole list of codes.
    constexpr int kPage = 50;
    const QString code = byCodeOrder.captured(1) + QStringLiteral("Material_ID");
    // A page's rows are sorted once read: found through the code index in its order, the
    // engine would walk the whole index for every page.
    const QString base = baseSql_.left(byCodeOrder.capturedStart()) + QStringLiteral("order by ") + code +
                         (AppSetup.IsFirebird() ? QStringLiteral(" || ''") : QStringLiteral(" + ''"));
    auto listing = [base](const QStringList& ids) {
        TResultGrid::Statement s;
        s.sql = MoveConditions(base + GoodsCodeCondition(ids, s.values));
        return s;
    };
    // Every page has one text (its list padded with its last code, which adds no row), so
    // the pages share one prepared statement.
    auto page = [listing](QStringList ids) {
        // A page of 12 codes gets 38 more copies of its last one to reach 50. An empty page is
        // left alone, since last() on an empty list is not allowed.
        if (!ids.isEmpty())
            while (ids.size() < kPage) ids << ids.last();
        return listing(ids);
    };
    // The first page's rows come in one statement along the pieces where one text drives the
    // search; else its codes are read first.
    TResultGrid::Statement firstPage;
    QStringList first;
    // Tells whether the codes of the first page were known before its statement ran. If not, they
    // are gathered from the rows shown, because the next page has to start after them.
    bool firstRead = false;
    try {
        const QString codes = AppSetup.IsFirebird() ? search->NextPageCodes(kPage, firstPage.values) : QString();
        firstPage.sql = codes.isEmpty() ? QString() : rowsOfCodes(baseSql_.left(byCodeOrder.capturedStart()), codes);
        // The guess is worthwhile only with a single statement for its first page; reading the
        // codes separately is left to the counted search.
        if (firstPage.sql.isEmpty() && wholeFirstPageOnly) return false;
        if (firstPage.sql.isEmpty()) {
            first = search->NextPage(kPage);
            // Replaces the text and the values together, so values that NextPageCodes may have
            // bound do not stay behind for a statement that has no place for them.
            firstPage = page(first);
            firstRead = true;
        }
    } catch (const SqlError& e) {
        WriteErrorLog(e.sql, QStringLiteral("  ") + e.message);
        return false;   // the live filter's conditions find the same goods by reading every row
    }
    // The functions handed to the grid outlive this call, so what they share is held by shared
    // pointers. This one collects the codes already shown.
    auto given = std::make_shared<QStringList>(first);
    // Where many goods hold the text, the rest (and the whole list) come from the live filter's
    // conditions over the goods after the first page, in the same order; else the pages follow.
    TResultGrid::Statement wide;
    const QString condition = wideFilterCondition(text, wide.values);
    wide.sql = MoveConditions(baseSql_ + condition);
    auto after = std::make_shared<TResultGrid::Statement>();
    auto nextPage = [this, search, given, page, after]() -> std::optional<TResultGrid::Statement> {
        // While the search settles for pages, each call reads the next 50 codes and notes them as
        // given. Otherwise the remainder comes as one statement, which is filled in further down
        // once the last code of the first page is known.
        if (search->Settle(pieceCounts_.get())) {
            const QStringList ids = search->NextPage(kPage);
            if (ids.isEmpty()) return std::nullopt;
            *given += ids;
            return page(ids);
        }
        if (after->sql.isEmpty()) return std::nullopt;
        // Taking the statement out leaves an empty one behind, so the next call finds nothing and
        // the reading ends; without this the same rows would be added again.
        return std::exchange(*after, TResultGrid::Statement{});
    };
    // The whole list reads the codes not given yet on a copy, so the pages still follow.
    auto whole = [this, search, given, listing, wide] {
        if (!search->Settle(pieceCounts_.get())) return wide;
        // NextPage moves a search forward, so working on the shared object here would make the
        // grid's following pages skip those codes.
        GoodsTextPages rest = *search;
        return listing(*given + rest.NextPage(0));
    };
    bool ok = DBGrid_Code->OpenPages(firstPage.sql, firstPage.values, nextPage, whole);
    if (ok && !firstRead) {
        // A whole page of rows gave its codes; a shorter one may lack codes that the list's own
        // conditions left out, which are read again to know where the next page starts.  Where
        // the statement gave all the goods, the search has ended and they are all read.
        TResultModel* m = DBGrid_Code->Model();
        // When one statement has brought all the goods, the search is told so and the rows are
        // read to the end, so that the loop below sees the codes of all of them.
        if (search->RestInOne()) {
            search->PageRead({}, kPage);
            m->FetchAll();
        }
        const int column = m->FieldIndex(QStringLiteral("Material_ID"));
        // A list may hold several rows for one goods code, so duplicates are removed before the
        // codes are compared with the page size.
        for (int r = 0; r < m->rowCount() && column >= 0; ++r) first << m->RawText(r, column).trimmed();
        first.removeDuplicates();
        try {
            search->PageRead(first, kPage);
            if (first.size() < kPage && !search->AtEnd()) {
                // The grid already holds the guess's rows at this point. That does no harm: the
                // counted search, or the plain filter after it, opens over them.
                if (wholeFirstPageOnly) return false;   // read again after counting
                first = search->NextPage(kPage);
            }
        } catch (const SqlError& e) {
            // The first rows are on screen by now, so the error is reported and reading stops
            // there, where the earlier failure could still hand over to another way.
            ReportSqlError(e.sql, QStringLiteral(": ") + e.message);
            DBGrid_Code->Model()->StopReading();
        }
        *given = first;
    }
    if (!search->AtEnd() && !first.isEmpty()) {
        *after = wide;
        after->sql = MoveConditions(baseSql_ + condition + QStringLiteral(" and ") + code + QStringLiteral(" > ? "));
        // The added question mark stands behind those of the filter, so its value goes last. Since
        // the page is in code order, the last code is the greatest and the rest begins right after
        // it, with no row twice.
        after->values << first.last();
    }
    // A search that ended with the first page has no more to read: the list knows its count.
    if (ok && search->AtEnd()) DBGrid_Code->Model()->FetchAll();
    byPieces_ = ok;
    shownPages_ = ok ? search : nullptr;
    UpdateCount();
    return ok;
}

// Builds the statement for a typed text, preferably with a short list of codes, else with like
// conditions. byPieces may be null; when given, it tells which of the two was used. values should
// come in empty.
QString TPopCode_F::LiveFilterSql(const QString& text, QVariantList& values, bool* byPieces) const {
    const QString condition = GoodsTextCondition(text, values);
    if (byPieces) *byPieces = !condition.isEmpty();
    if (!condition.isEmpty()) return MoveConditions(baseSql_ + condition);
    return wideFilterSql(text, values);
}

QString TPopCode_F::wideFilterSql(const QString& text, QVariantList& values) const {
    return MoveConditions(baseSql_ + wideFilterCondition(text, values));
}

// Goods, clients and makers are searched by name as well as by the search field, goods only while
// CnAbbrLook is on. Other sources are searched by the search field alone.
QString TPopCode_F::wideFilterCondition(const QString& text, QVariantList& values) const {
    if (SysPara.CnAbbrLook.on() && source_ == QLatin1String("aMaterial"))
        return NameFilter(QStringLiteral("Material_Name"), text, values);
    if (source_ == QLatin1String("aClient")) return NameFilter(QStringLiteral("Client_Name"), text, values);
    if (source_ == QLatin1String("cSupplierCom")) return NameFilter(QStringLiteral("SupplierCom_Name"), text, values);
    // Firebird compares case as stored, so the text is tried both as typed and in capitals: "ab"
    // binds ab and AB. Elsewhere the capitals alone are bound.
    if (AppSetup.IsFirebird())
        return QStringLiteral(" and (") + LikeCondition(searchField_, text, values) + QStringLiteral(" or ") +
               LikeCondition(searchField_, text.toUpper(), values) + QStringLiteral(") ");
    return QStringLiteral(" and ") + LikeCondition(searchField_, text.toUpper(), values) + ' ';
}

void TPopCode_F::Edit_codeChange() {
    const QString text = Edit_Code->text();
    // Clearing the box raises this handler again with an empty text, and that second call shows
    // the list, so this one stops.
    if (text == QStringLiteral("请选择...")) {
        Edit_Code->clear();
        return;
    }
    if (!DBGrid_Code->IsOpen()) return;
    HideStockColumn();
    // Statements with one of these marks are filtered by the database at each keystroke. For the
    // others the rows stay and the cursor jumps to the first one that starts with the text.
    const bool sqlMode = baseSql_.contains(QLatin1String("_Abbr,")) || baseSql_.contains(QLatin1String("Car_No<>''")) ||
                         baseSql_.contains(QLatin1String("select distinct Fix_Man")) ||
                         baseSql_.contains(QLatin1String("(CurState"));
    if (sqlMode) {
        // The field name goes into the statement as text and cannot be bound like a value, so
        // anything but a plain identifier ends the filter here.
        if (!IsPlainIdentifier(searchField_)) return;
        QVariantList values;
        // The paged way has set its own marks and count by the time it returns true. It is tried
        // before any value is bound, so a refusal leaves values empty for the filter below.
        if (!text.isEmpty() && openGoodsPages(text)) return;
        bool byPieces = false;
        const QString sql = text.isEmpty() ? baseSql_ : LiveFilterSql(text, values, &byPieces);
        reopen(sql, values);
        // reopen has just reset this mark and started the delayed count. The timer reads the mark
        // 300 ms later, so setting it now is in time.
        byPieces_ = byPieces;
    } else if (!text.isEmpty()) {
        locate(searchField_, text);
    }
}

// ---------------------------------------------------------------- keys

bool TPopCode_F::eventFilter(QObject* watched, QEvent* event) {
    // A width set before the list showed comes with its showing, not with a resize.
    if (watched == DBGrid_Code->viewport() && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        spreadFreeWidth();
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* k = static_cast<QKeyEvent*>(event);
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box) {
        if (IsListMoveKey(k->key())) {
            // Movement keys are passed to the list, so the operator can type and step through the
            // rows without leaving the box. The key is used up even when the list is empty.
            if (DBGrid_Code->RecordCount() > 0) QApplication::sendEvent(DBGrid_Code, event);
            return true;
        }
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            btnOKClick();
            return true;
        }
        // The code box and eGen_Abbr swallow a typed blank, while patterns, own numbers and
        // factory codes may contain one.
        const bool blanksAllowed = box == eMaterial_Pattern || box == eSelfDef_No || box == eFactory_Code;
        if (k->text() == QLatin1String(" ") && !blanksAllowed) return true;
        return false;
    }
    if (watched == DBGrid_Code || watched == cbViewAll) {
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            btnOKClick();
            return true;
        }
        const QString t = k->text();
        // Typing in the list continues in the search box: the character is inserted there, and the
        // text change filters the list. The print test keeps control characters out. If no search
        // box is visible, the key takes its normal way.
        if (!t.isEmpty() && t[0].isPrint()) {
            QLineEdit* target = nullptr;
            if (eSelfDef_No->isVisible() && cbSelfDef_No->isChecked()) {
                target = eSelfDef_No;
                if (target->text() == QStringLiteral("请输入查找内容")) target->clear();
                QPalette p = target->palette();
                p.setColor(QPalette::Text, Qt::red);
                target->setPalette(p);
            } else if (Edit_Code->isVisible()) {
                target = Edit_Code;
            }
            if (target) {
                target->setFocus();
                target->insert(t);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TPopCode_F::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F12 && btnViewRemain->isVisible()) {
        btnViewRemain->click();
        return;
    }
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        btnOKClick();
        return;
    }
    // The menu's keys work wherever the focus is, also before the menu was ever opened.
    const QKeySequence pressed(e->keyCombination());
    for (QAction* a : pDxGrid->actions())
        if (a->isVisible() && !a->shortcut().isEmpty() && a->shortcut() == pressed) {
            a->trigger();
            return;
        }
    QDialog::keyPressEvent(e);
}

// On an empty list OK does nothing and the window stays open. chosen_ is set only here, so closing
// the window in another way counts as a cancel when Finish looks at it.
void TPopCode_F::btnOKClick() {
    if (DBGrid_Code->RecordCount() < 1) return;
    chosen_ = true;
    accept();
}

// ---------------------------------------------------------------- sorting and colours

void TPopCode_F::TitleClick(int column) {
    // The direction turns with each click, whichever column is clicked: if the first click sorts
    // one column upwards, the next sorts downwards even on another column.
    if (SysPara.NoneTitleOrder.on()) return;
    const Qt::SortOrder order = sortAscending_ ? Qt::AscendingOrder : Qt::DescendingOrder;
    DBGrid_Code->Model()->sort(column, order);
    DBGrid_Code->horizontalHeader()->setSortIndicatorShown(true);
    DBGrid_Code->horizontalHeader()->setSortIndicator(column, order);
    sortAscending_ = !sortAscending_;
}

QVariant TPopCode_F::cellColour(int row, int column) const {
    TResultModel* m = DBGrid_Code->Model();
    const QString f = m->FieldName(column).toUpper();
    if (f == QLatin1String("VALID_DATE")) {
        const QString v = m->RawText(row, column);
        // Dates written year first compare as text in the order of time, so no parsing is needed.
        // With InWarnMonth 3, a batch that expires exactly three months after the login date is
        // already red, and an empty date stays uncoloured.
        const QString limit = MVars->LogDate.addMonths(SysPara.InWarnMonth.toInt()).toString(QStringLiteral("yyyy-MM-dd"));
        if (!v.isEmpty() && v <= limit) return QColor(Qt::red);
    } else if (f == QLatin1String("IN_DATE")) {
        const QString v = m->RawText(row, column).left(10);
        if (v.isEmpty()) return {};
        // The twelve-month test must come first, since a row that old passes the six-month test as
        // well and would turn green instead of blue.
        if (v <= MVars->LogDate.addMonths(-12).toString(QStringLiteral("yyyy-MM-dd"))) return QColor(Qt::blue);
        if (v <= MVars->LogDate.addMonths(-6).toString(QStringLiteral("yyyy-MM-dd"))) return QColor(Qt::darkGreen);
    } else if (f == QLatin1String("REMAIN_NUM")) {
        // The small limit counts a remainder left by rounding as no stock.
        if (m->Value(row, column).toDouble() <= 0.0001) return QColor(Qt::red);
    } else if (stockColumn_ == column) {
        return QColor(Qt::red);
    }
    return {};
}

// ---------------------------------------------------------------- totals, show all, year

void TPopCode_F::NViewSumClick() {
    eSum->clear();
    TResultModel* m = DBGrid_Code->Model();
    // The grid reads its rows in batches, so without this the totals would cover only the rows
    // scrolled into view so far.
    m->FetchAll();
    if (!DBGrid_Code->IsOpen() || m->rowCount() == 0) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QList<int> cols = DBGrid_Code->VisibleColumnsInOrder();
    QStringList captions;
    for (int c : cols) captions << m->Caption(c);
    const QString pieces = ColumnTotalsText(captions, [&](int i) {
        double sum = 0;
        // i is a place in cols, the visible columns from left to right, and not a model column;
        // cols[i] translates it so that sums and captions match.
        for (int r = 0; r < m->rowCount(); ++r) sum += StrToFloatSafe(m->RawText(r, cols[i]));
        return sum;
    });
    QApplication::restoreOverrideCursor();
    eSum->setText(' ' + pieces);
    pSum->show();
}

void TPopCode_F::NStoreSumClick() {
    if (!DBGrid_Code->IsOpen() || DBGrid_Code->RecordCount() == 0) return;
    pGroupSum->hide();
    eGroupSum->clear();
    // The conditions the list shows now ("显示所有" has dropped the store from them).
    const int where = baseSql_.indexOf(QLatin1String(" where"));
    if (where < 0) return;
    const int order = baseSql_.indexOf(QLatin1String(" order by"), where);
    // The conditions are cut out without the order by, which could name columns that the grouped
    // select does not have. The extra 1 keeps the blank in front of it.
    const QString w = order < 0 ? baseSql_.mid(where) : baseSql_.mid(where, order - where + 1);
    QString sql;
    // The view named in the statement decides which quantity and price are multiplied. A list from
    // neither view leaves the text empty, and the panel hidden above stays hidden.
    if (sqlText_.contains(QLatin1String(" V_aOutMemo")))
        sql = QStringLiteral(" select StorePos_Name,sum(PerOut_Num) as Num,sum(PerOut_Num*Out_UnitPrice) as Amt from V_aOutMemo ") + w +
              QStringLiteral(" group by StorePos_Name");
    else if (sqlText_.contains(QLatin1String(" V_aAuditor")))
        sql = QStringLiteral(" select StorePos_Name,sum(In_Num) as Num,sum(In_Num*Unit_Price) as Amt from V_aAuditor ") + w +
              QStringLiteral(" group by StorePos_Name");
    if (sql.isEmpty()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QSqlQuery q(MainDatabase());
    QStringList lines;
    double num = 0, amt = 0;
    if (OpenSql(q, sql)) {
        while (q.next()) {
            lines << q.value(0).toString().trimmed() + QStringLiteral("   数量：") + FormatQty(q.value(1)) +
                         QStringLiteral("   金额：") + FormatAmt(q.value(2));
            num += q.value(1).toDouble();
            amt += q.value(2).toDouble();
        }
    }
    QApplication::restoreOverrideCursor();
    lines << QString() << QStringLiteral("总    计   数量：") + FormatQty(num) + QStringLiteral("   金额：") + FormatAmt(amt);
    eGroupSum->setPlainText(lines.join('\n'));
    // The height follows the lines: three stores make five with the blank line and the total,
    // which gives 20 + 15*5 = 95 pixels.
    pGroupSum->setFixedHeight(20 + 15 * int(lines.size()));
    pGroupSum->show();
}

void TPopCode_F::recomputeShownTotals() {
    UpdateCount();
    // Only totals already on show are computed again, because NViewSumClick reads the whole list
    // to do it.
    if (pSum->isVisible()) NViewSumClick();
    if (pGroupSum->isVisible()) NStoreSumClick();
}

void TPopCode_F::cbViewAllClick() {
    HideStockColumn();
    // Starting again from the caller's statement means that unticking brings the dropped condition
    // back.
    baseSql_ = sqlText_;
    if (cbViewAll->isChecked()) {
        // Only the caller's salesman, store, client or open-amount condition goes: the unit,
        // own-data, in-use and audit conditions stay.
        if (source_ == QLatin1String("aClient") && SysPara.ViewSeller.on()) baseSql_ = DropCondition(sqlText_, QStringLiteral(" and C_Seller="));
        else if (source_ == QLatin1String("SellPriceHis")) baseSql_ = DropCondition(sqlText_, QStringLiteral(" and Client_ID2="));
        else if (source_ == QLatin1String("OutBaseNo")) baseSql_ = DropCondition(sqlText_, QStringLiteral(" and OShould_Amt<>OReal_Amt"));
        else if (source_ == QLatin1String("InHis")) baseSql_ = DropCondition(sqlText_, QStringLiteral(" and StorePos_ID="));
        else if (source_ == QLatin1String("OutHis")) baseSql_ = DropCondition(sqlText_, QStringLiteral(" and OStorePos_ID="));
    }
    reopen(baseSql_);
    recomputeShownTotals();
}

void TPopCode_F::cbYearClick() {
    eYear->setEnabled(cbYear->isChecked());
    baseSql_ = sqlText_;
    if (cbYear->isChecked()) {
        // The year controls appear for client and supplier histories only, so anything but
        // ClientHis can be taken as the supplier case here.
        const bool client = source_ == QLatin1String("ClientHis");
        const QString marker = client ? QStringLiteral("and Client_ID2") : QStringLiteral("and Supplier_Com");
        const int at = sqlText_.indexOf(marker);
        if (at >= 0) {
            QString part;
            DBVarObj->SqlDatePart(QStringLiteral("yyyy"), client ? QStringLiteral("PerOut_Date") : QStringLiteral("In_Date"), part);
            // The year goes in just before the marker: "where a and Client_ID2=5" becomes "where a
            // and", then the year part with its number, then "and Client_ID2=5". Without the
            // marker the list stays unfiltered.
            baseSql_ = sqlText_.left(at) + QStringLiteral(" and ") + part + QStringLiteral("=") +
                       QString::number(eYear->value()) + ' ' + sqlText_.mid(at);
        }
    }
    reopen(baseSql_);
    recomputeShownTotals();
}

void TPopCode_F::Excel1Click() {
    // Reads the remaining rows first, so the file holds the whole list and not just the batches
    // shown so far.
    DBGrid_Code->Model()->FetchAll();
    const QString caption = windowTitle();
    // A picking window's caption is an instruction to the operator, so the sheet takes the caption
    // of the first visible column instead. A history keeps its own title.
    const QString title = caption.contains(QStringLiteral("请选择记录后双击"))
                              ? DBGrid_Code->Model()->Caption(DBGrid_Code->VisibleColumnsInOrder().value(0))
                              : caption;
    ExportDBGridToExcel(DBGrid_Code, title + QStringLiteral("列表"), StatusPanel0->text() + ' ' + eSum->text(),
                        QString(), QString());
}

void TPopCode_F::NTitleOrderClick() {
    // Y means that clicking a title does not sort. The setting changes in memory first, so
    // TitleClick obeys it at once, and is then written to sPaEx.
    SysPara.NoneTitleOrder = SysPara.NoneTitleOrder.on() ? QStringLiteral("N") : QStringLiteral("Y");
    NTitleOrder->setChecked(SysPara.NoneTitleOrder.on());
    // Both forms update the row or insert it when missing, and take the same two values in the
    // same order. The merge form ends in a semicolon, which SQL Server demands of that statement.
    ExecBound(AppSetup.IsFirebird()
                         ? QStringLiteral("update or insert into sPaEx(Para_ID, Para_Name) values(?, ?) matching (Para_ID)")
                         : QStringLiteral("merge sPaEx using (select ? as Para_ID, ? as Para_Name) s on sPaEx.Para_ID = s.Para_ID "
                                          "when matched then update set Para_Name = s.Para_Name "
                                          "when not matched then insert (Para_ID, Para_Name) values (s.Para_ID, s.Para_Name);"),
                     {QStringLiteral("NoneTitleOrder"), SysPara.NoneTitleOrder.text});
}

// ---------------------------------------------------------------- entry routines

namespace {
// Runs one picker from opening to result. A statement that does not open counts as nothing chosen.
// crSource is cleared in each case, so callers must set it anew before every call and read the
// chosen row from CodeResult.
bool runPicker(bool maintenance, const QString& sql, const QStringList& fieldNames, const QStringList& captions,
               int fieldCount, int searchCol, const QString& searchText) {
    TPopCode_F form(maintenance, QApplication::activeWindow());
    bool chosen = false;
    if (form.Prepare(sql, fieldNames, captions, fieldCount, searchCol, searchText)) {
        form.exec();
        chosen = form.Finish();
    }
    CodeResult.crSource.clear();
    return chosen;
}
}  // namespace

// Picking mode: no edit bar, and the hiding and width rules for picking apply.
bool PopCode(const QString& sql, const QStringList& fieldNames, const QStringList& captions, int fieldCount,
             int searchCol, const QString& searchText) {
    return runPicker(false, sql, fieldNames, captions, fieldCount, searchCol, searchText);
}

// Maintenance mode: the same window with the buttons for new, modify and delete, the extra search
// boxes and the rules for maintenance lists.
bool PopCodeEdit(const QString& sql, const QStringList& fieldNames, const QStringList& captions, int fieldCount,
                 int searchCol, const QString& searchText) {
    return runPicker(true, sql, fieldNames, captions, fieldCount, searchCol, searchText);
}
