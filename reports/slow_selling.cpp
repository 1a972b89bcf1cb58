/*
 * Lists the batches that sold little against the stock left of them. A query has two steps:
 * RefillUnSalable rewrites rUnSalableWarn in one transaction with each batch group's remainder,
 * sales and percent, then btnOKClick reads the groups under the percent limit into the grid. The
 * number of days acts in the first step and the percent in the second. Both limits are read from
 * local files when the window is built and written back when it closes. The window is registered
 * by name, and its opener queues the first query.
 */
#include "reports/slow_selling.h"

#include "common/excel_export.h"
#include "common/message_boxes.h"
#include "common/result_grid.h"
#include "common/window_registry.h"
#include "core/dbvar.h"
#include "core/local_files.h"
#include "core/mvars.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "shell/shell_services.h"
#include "common/picker_services.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
const QString kMaxDaysFile = QStringLiteral("UnSaleMaxDays.emd");
const QString kMinPercentFile = QStringLiteral("UnSaleMinPercent.emd");

// Text that isn't a whole number, an empty line included, gives def. A number outside the limits
// is brought into range by the spin box that receives it.
int remembered(const QString& file, int def) {
    bool ok = false;
    const int v = ReadLineFile(file).trimmed().toInt(&ok);
    return ok ? v : def;
}

// One insert-select per run.  A batch group's sales are the out rows taken from its own
// stock-in rows (they name the row they drew from), over the N days up to the business date.
const char* const kRefillSql =
    "insert into rUnSalableWarn(In_Date,SupplierCom_ID,Material_ID,Batch_No,Valid_Date,Create_Date,"
    "Remain_Num,Sale_Num,Sale_Percent,StorePos_ID) "
    "select min(t.In_Date),min(t.Supplier_Com),t.Material_ID,t.Batch_No,t.Valid_Date,t.Create_Date,"
    "sum(t.Remain_Num),sum(t.Sale_Num),"
    "cast(sum(t.Sale_Num) as double precision)*100/sum(t.Remain_Num),t.StorePos_ID from "
    "(select a.In_Date,a.Supplier_Com,a.Material_ID,a.Batch_No,a.Valid_Date,a.Create_Date,a.StorePos_ID,"
    "a.In_Num-a.Out_Num as Remain_Num,"
    "coalesce((select sum(o.PerOut_Num) from aOutMemo o where o.ComUnit_ID=a.ComUnit_ID "
    "and o.OutList_No=a.List_No and o.OutInWare_No=a.InWare_No and o.PerOut_Date>=? and o.PerOut_Date<?),0) "
    "as Sale_Num from aAuditor a where a.In_Num<>a.Out_Num and a.ComUnit_ID=?) t "
    "group by t.Material_ID,t.Batch_No,t.Valid_Date,t.Create_Date,t.StorePos_ID "
    "having sum(t.Remain_Num)<>0";
}  // namespace

// Runs in the caller's transaction and leaves the commit to it, so a failed insert can be rolled
// back together with the delete. With today 31 May and maxDays 30, sales count from 1 May 0:00 up
// to, but not including, 1 June 0:00.
void RefillUnSalable(SqlTransaction& tx, const QString& unit, const QDate& today, int maxDays) {
    const QDateTime from(today.addDays(-maxDays), QTime(0, 0));
    // The end is the next midnight, compared with "<", so a sale at any hour of today is counted.
    const QDateTime to(today.addDays(1), QTime(0, 0));
    tx.Exec(QStringLiteral("delete from rUnSalableWarn"));
    // The values follow the question marks: the two dates in the inner select of sales, then the
    // unit. A group with 100 left and 4 sold gets 4 percent; one without sales gets 0. Groups with
    // a remainder of 0 are left out, which also keeps the division valid.
    tx.Exec(QString::fromLatin1(kRefillSql), {from, to, unit});
}

TQryUnSalable_F::TQryUnSalable_F(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TQryUnSalable_F"));
    eMaxDays = new QSpinBox(this);
    eMaxDays->setObjectName(QStringLiteral("eMaxDays"));
    // The range comes before the value: a spin box starts with a maximum of 99 and would cut a
    // remembered 120 down to it.
    eMaxDays->setRange(0, 10000);
    eMaxDays->setValue(remembered(kMaxDaysFile, 30));
    eMinPercent = new QSpinBox(this);
    eMinPercent->setObjectName(QStringLiteral("eMinPercent"));
    eMinPercent->setRange(0, 100);
    eMinPercent->setValue(remembered(kMinPercentFile, 5));
    lStating = new QLabel(this);
    lStating->hide();
    btnOK = new QPushButton(QStringLiteral("查询(&Q)"), this);
    btnSave = new QPushButton(QStringLiteral("存成EXCEL(&A)"), this);
    btnExit = new QPushButton(QStringLiteral("返回(&X)"), this);
    dxDBGrid1 = new TResultGrid(this);
    dxDBGrid1->setObjectName(QStringLiteral("dxDBGrid1"));
    dxDBGrid1->setToolTip(QStringLiteral("点击右键可弹出菜单"));
    const QString word = SysPara.GoodsTitle;
    const bool series5 = SysPara.SeriesNo == QLatin1String("5");
    // Fields and captions are paired by position, so a column added to one list needs its partner
    // at the same place in the other.
    dxDBGrid1->SetCaptions(
        {"In_Date", "Material_ID", "Material_Name", "Gen_Name", "Material_Pattern", "MaterialUnit_Name", "Remain_Num",
         "Sale_Num", "Sale_Percent", "Create_Addr", "SupplierCom_Name", "Batch_No", "Valid_Date", "Create_Date",
         "StorePos_Name", "MaterialBigType_Name"},
        {QStringLiteral("入库日期"), word + QStringLiteral("号"), word + QStringLiteral("名称"),
         series5 ? QStringLiteral("商品名") : QStringLiteral("通用名"), QStringLiteral("规格型号"), QStringLiteral("单位"),
         QStringLiteral("库存数量"), QStringLiteral("销售数量"), QStringLiteral("销售占库存%"), SysPara.CreateAddrTitle,
         QStringLiteral("供应商"), QStringLiteral("批号"), QStringLiteral("有效期"), QStringLiteral("生产日期"),
         QStringLiteral("仓库"), QStringLiteral("大类")});
    // The percent isn't totalled, since percentages of different stocks don't add up.
    dxDBGrid1->SetSumColumns({"Remain_Num", "Sale_Num"});

    auto* top = new QHBoxLayout;
    // The labels and the two boxes read as one sentence; Definition() builds the same sentence for
    // the export, so a change of wording belongs in both.
    top->addWidget(new QLabel(QStringLiteral("滞销定义，在"), this));
    top->addWidget(eMaxDays);
    top->addWidget(new QLabel(QStringLiteral("天内，销量小于库存的"), this));
    top->addWidget(eMinPercent);
    top->addWidget(new QLabel(QStringLiteral("％"), this));
    top->addWidget(lStating, 1);
    top->addStretch();
    top->addWidget(btnOK);
    top->addWidget(btnSave);
    top->addWidget(btnExit);
    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(dxDBGrid1, 1);
    // The grid menu: the focused goods' stock first (F3 anywhere in the window); no record
    // hiding, and export and print go with 存成EXCEL.
    NRemain_Num = new QAction(QStringLiteral("库存数量"), this);
    NRemain_Num->setObjectName(QStringLiteral("NRemain_Num"));
    NRemain_Num->setShortcut(QKeySequence(Qt::Key_F3));
    NRemain_Num->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // The shortcut works from the window and its children only because the window itself owns the
    // action; the menu entry alone wouldn't give that.
    addAction(NRemain_Num);
    // With an empty menu value(0) is null, and insertAction then appends.
    dxDBGrid1->Menu()->insertAction(dxDBGrid1->Menu()->actions().value(0), NRemain_Num);
    dxDBGrid1->NHideAnRec->setVisible(false);
    dxDBGrid1->NViewAllRec->setVisible(false);
    setSaveEnabled(false);
    connect(NRemain_Num, &QAction::triggered, this, &TQryUnSalable_F::NRemain_NumClick);
    connect(btnOK, &QPushButton::clicked, this, &TQryUnSalable_F::btnOKClick);
    connect(btnSave, &QPushButton::clicked, this, &TQryUnSalable_F::btnSaveClick);
    connect(btnExit, &QPushButton::clicked, this, [this] {
        // Inside an MDI area the frame is closed and passes the close on to this widget; standing
        // alone, the window closes itself.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->close();
        else close();
    });
}

QString TQryUnSalable_F::Definition() const {
    return QStringLiteral("滞销定义，在") + eMaxDays->text() + QStringLiteral("天内，销量小于库存的") + eMinPercent->text() +
           '%';
}

// Only visibility changes here: the query fetches these columns in any case.
void TQryUnSalable_F::ApplyColumnOptions() {
    const QString series = SysPara.SeriesNo;
    dxDBGrid1->SetColVisible(QStringLiteral("Gen_Name"), series == "1" || series == "3" || series == "5");
    dxDBGrid1->SetColVisible(QStringLiteral("Batch_No"), SysPara.ViewBatch_No.on());
    dxDBGrid1->SetColVisible(QStringLiteral("Valid_Date"), SysPara.ViewValid_Date.on());
    dxDBGrid1->SetColVisible(QStringLiteral("Create_Date"), SysPara.ViewCreate_Date.on());
    dxDBGrid1->SetColVisible(QStringLiteral("Create_Addr"), SysPara.ViewCreate_Addr.on());
}

void TQryUnSalable_F::btnOKClick() {
    // A second click, or the queued first run, can arrive while processEvents is working below;
    // the disabled button turns it away.
    if (!btnOK->isEnabled()) return;
    QPointer<TQryUnSalable_F> self(this);
    btnOK->setEnabled(false);
    setSaveEnabled(false);
    StepProgress(20);
    lStating->setText(QStringLiteral("正在查询：滞销") + SysPara.GoodsTitle);
    lStating->show();
    // Lets the message be painted before the long statement blocks the thread. It can also deliver
    // a close, so the window may be closed or deleted on return; self is tested before closed_
    // because a deleted window has no members to read.
    QCoreApplication::processEvents();
    if (!self || closed_) {
        HideProgress();
        return;
    }
    const QString unit = DBVarObj->CurComUnitID;
    // The business date rules the period; the computer's date stands in only when there is none.
    const QDate today = MVars->LogDate.isValid() ? MVars->LogDate : QDate::currentDate();
    bool refilled = false;
    try {
        SqlTransaction tx;
        RefillUnSalable(tx, unit, today, eMaxDays->value());
        tx.Commit();
        refilled = true;
    } catch (const SqlError& e) {
        // The table keeps the last run after a rollback: show nothing rather than that.
        dxDBGrid1->Model()->Clear();
        ShowError(QStringLiteral("滞销分析失败：") + e.message);
    }
    // The error box runs its own event loop, so the window is tested again before its members are
    // used.
    if (self && !closed_ && refilled) {
        SetProgress(80);
        const QString sql =
            QStringLiteral(
                " select a.In_Date,a.Material_ID,b.Material_Name,b.Gen_Name,b.Material_Pattern,e.MaterialUnit_Name,"
                "a.Remain_Num,a.Sale_Num,cast(a.Sale_Percent as NUMERIC(15,2)) as Sale_Percent,b.Create_Addr,"
                "bb.SupplierCom_Name,a.Batch_No,a.Valid_Date,"
                // An empty production date is stored as the zero date (1900-01-01) in both dialects.
                "case when a.Create_Date<'1900-01-02' then null else a.Create_Date end Create_Date,"
                "k.StorePos_Name,c.MaterialBigType_Name "
                " from rUnSalableWarn a"
                " left join aMaterial b on a.Material_ID=b.Material_ID"
                " left join cMaterialBigType c on b.Material_BigType = c.MaterialBigType_ID"
                " left join cMaterialUnit e on e.MaterialUnit_ID = b.Material_Unit"
                " left join aStorePos k on  k.StorePos_ID = a.StorePos_ID and k.ComUnit_ID=? "
                " left join cSupplierCom bb on a.SupplierCom_ID = bb.SupplierCom_ID and bb.ComUnit_ID=? "
                " where  a.Remain_Num>0 and a.Sale_Percent<?");
        // The values are the unit for the warehouse, the unit for the supplier, then the limit.
        // The limit is strict: at 5, a group with 100 left and 4 sold is listed and one with 5
        // sold isn't. It is compared with the stored percent, not with the two decimals shown.
        if (dxDBGrid1->Open(sql, {unit, unit, eMinPercent->value()})) {
            dxDBGrid1->SetSummaryFormats();
            setSaveEnabled(dxDBGrid1->RecordCount() > 0);
        }
    }
    HideProgress();
    // Reached after success and failure alike, so the button comes back for another try.
    if (self) {
        btnOK->setEnabled(true);
        lStating->hide();
    }
}

// The button and the grid's own export and print entries switch together, so none of them is
// offered while a query runs or when it brought no rows.
void TQryUnSalable_F::setSaveEnabled(bool enabled) {
    for (QAction* a : {dxDBGrid1->N_EXCEL, dxDBGrid1->NPrint}) a->setEnabled(enabled);
    btnSave->setEnabled(enabled);
}

void TQryUnSalable_F::NRemain_NumClick() {
    const QModelIndex current = dxDBGrid1->currentIndex();
    if (!dxDBGrid1->IsOpen() || dxDBGrid1->RecordCount() == 0 || !current.isValid()) return;
    TResultModel* m = dxDBGrid1->Model();
    // Fields are found by name, so the lookup doesn't depend on the order of the columns.
    const auto field = [&](const char* name) { return m->RawText(current.row(), m->FieldIndex(QLatin1String(name))); };
    ShowRemainNum(field("Material_ID"), field("Material_Name") + field("Material_Pattern"));
}

void TQryUnSalable_F::btnSaveClick() {
    ExportGridToExcel(dxDBGrid1, windowTitle() + MVars->LogDateText, MVars->FuncCaption, Definition(), QString(),
                      QStringLiteral("    表格结束"));
}

void TQryUnSalable_F::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    SetFunctionCaption(windowTitle());
}

void TQryUnSalable_F::closeEvent(QCloseEvent* event) {
    // Set before anything else, so that a btnOKClick waiting in processEvents stops instead of
    // querying for a closed window.
    closed_ = true;
    try {
        WriteLineFile(kMaxDaysFile, eMaxDays->text());
        WriteLineFile(kMinPercentFile, eMinPercent->text());
    } catch (const std::runtime_error& e) {
        // Limits that can't be written are reported, but the window still closes and the grid
        // layout is still saved.
        ShowError(QString::fromUtf8(e.what()));
    }
    dxDBGrid1->SaveGridLayout();
    ClearFunctionCaption();
    QWidget::closeEvent(event);
}

namespace {
// Runs while the program loads, before main, so the window can be opened by its name from then on.
const bool registered = [] {
    RegisterWindow(QStringLiteral("TQryUnSalable_F"), [](const WindowRole& role) -> QWidget* {
        auto* w = new TQryUnSalable_F;
        // An empty title in the role leaves the window's own title as it is.
        if (!role.title.isEmpty()) w->setWindowTitle(role.title);
        w->ApplyColumnOptions();
        // The opener's first run, once the window stands on the screen.
        QMetaObject::invokeMethod(w, &TQryUnSalable_F::btnOKClick, Qt::QueuedConnection);
        return w;
    });
    return true;
}();
}  // namespace
