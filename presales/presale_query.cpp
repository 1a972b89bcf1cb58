// The pre-sales documents' master-detail query.
#include "presales/presale_query.h"

#include "common/document_reopeners.h"
#include "common/form_preparation.h"
#include "common/message_boxes.h"
#include "common/result_grid.h"
#include "common/window_registry.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/not_provided.h"
#include "core/operator.h"
#include "core/sql_exec.h"
#include "core/sys_para.h"
#include "platform/dialog_host.h"
#include "presales/presale_document_window.h"
#include "shell/shell_services.h"
#include "common/picker_services.h"

#include <QAction>
#include <QBoxLayout>
#include <QMenu>
#include <QPushButton>

namespace {
// The detail grid of every kind is these head fields, the kind's own columns and the tail. The
// window below shows the documents in the upper grid and the rows of the focused one in the lower:
// moving the focus runs LoadDetail, which also sets the buttons by the document's state. Captions
// are paired with captionedFields by position, so a field added here needs a caption at the same
// place in the constructor.
const QStringList kDetailHead{"RowNo", "Material_ID", "Material_Name"};
const QStringList kDetailTail{"Retail_Price", "Sell_Amt", "Out_Agio", "UnitPrice", "CurOut_Amt", "FitPrice", "Material_Pattern",
                              "Create_Addr", "MaterialUnit_Name", "Row_Remark", "MaterialBigType_Name", "MidType_Name",
                              "MaterialTinyType_Name", "Color_Name"};

// The detail's columns in the order of their captions, and in the order the grid shows them.
QStringList captionedFields(const PresaleQueryKind& k) { return kDetailHead + k.detailColumns + kDetailTail; }
// A kind may show its columns in another order. The captions are still given against
// captionedFields, so changing the display order does not shift them.
QStringList detailFields(const PresaleQueryKind& k) { return k.detailOrder.isEmpty() ? captionedFields(k) : k.detailOrder; }

QString detailSql(const PresaleQueryKind& k) { return QStringLiteral(" select ") + detailFields(k).join(',') + QStringLiteral(" from ") + k.view; }

// Without a current cell the first row is read, and an empty grid gives an empty string. The value
// is the model's raw text, trimmed.
QString textAt(const TResultGrid* grid, const QString& field) {
    const TResultModel* m = grid->Model();
    const QModelIndex at = grid->currentIndex();
    const int row = at.isValid() ? at.row() : 0;
    if (row >= m->rowCount()) return QString();
    return m->RawText(row, m->FieldIndex(field)).trimmed();
}

// The number and date columns come from TableOf, so the same window serves the three kinds; only
// the SQL, fields, columns and captions are the kind's own.
QueryWindowSpec masterSpec(const PresaleQueryKind& k) {
    QueryWindowSpec s = PaperQuerySpec(k.masterSql, k.fields, TableOf(k.kind).number, TableOf(k.kind).number, TableOf(k.kind).date, k.dateCaption);
    s.columns = k.masterColumns;
    return s;
}
}  // namespace

TPresaleQry::TPresaleQry(const PresaleQueryKind& kind, QWidget* parent)
    : TQueryWindow(masterSpec(kind), parent),
      kind_(kind) {
    setObjectName(kind.regName);
    SetPaperQueryTips(dxDBGrid1, dxDBGrid2);
    const QString g = SysPara.GoodsTitle;
    const bool job = SysPara.JobPriceSale.on();
    const QString agio = SysPara.AgioTitle.isEmpty() ? QStringLiteral("折扣") : SysPara.AgioTitle;
    // Fields and captions must agree in count and order. The 14 captions after the kind's own
    // match the 14 fields of kDetailTail, with the wording of price and amount switched between
    // wholesale and retail by JobPriceSale.
    dxDBGrid2->SetCaptions(captionedFields(kind),
                           QStringList{"行号", g + "号", g + "名称"} + kind.detailCaptions +
                               QStringList{job ? "批发价" : "零售价", job ? "批发金额" : "零售金额", agio, "单价", "销售金额", "优惠额", "规格",
                                           SysPara.CreateAddrTitle, "单位", "行备注", "大类", "中类", "小类", "颜色"});
    dxDBGrid2->SetCountColumn(QStringLiteral("Material_Name"));
    dxDBGrid2->SetSumColumns(kind.detailSums + QStringList{"Sell_Amt", "CurOut_Amt", "FitPrice"});
    dxDBGrid1->SetSumColumns({"Sum_Amt"});

    // Buttons start disabled; UpdateActions and LoadDetail enable them once there is a document to
    // act on.
    const auto button = [this](const QString& caption, const char* name) {
        auto* b = new QPushButton(caption, pButtons);
        b->setObjectName(QLatin1String(name));
        if (auto* box = qobject_cast<QBoxLayout*>(pButtons->layout())) box->addWidget(b);
        b->setEnabled(false);
        return b;
    };
    btnGetInfor = button(QStringLiteral("信息回带&G"), "btnGetInfor");
    btnNew = button(QStringLiteral("新建&A"), "btnNewOutPrice");
    btnUpdate = button(QStringLiteral("修改&E"), "btnUpdate");
    btnDel = button(QStringLiteral("删除&D"), "btnDel");
    btnPrint = button(kind.printCaption, "btnOutPrice");
    // Bringing back makes sense only when another window asked for a document, so the button stays
    // hidden until PickPresale shows it. BringBack itself also refuses to run while it is hidden.
    btnGetInfor->hide();
    btnNew->setEnabled(true);
    btnPrint->setVisible(!kind.printCaption.isEmpty());

    const PaperRowMenu rowMenu = AddPaperRowMenu(this, dxDBGrid1, [this](char mode) { Modify(mode); });
    NView = rowMenu.NinView;
    NView->setText(kind.viewCaption);
    // The documents are modified by 修改&E, the double click and F2 of the grid only.
    dxDBGrid1->Menu()->removeAction(rowMenu.NInModify);
    QMenu* lower = dxDBGrid2->Menu();
    // Taken before the menu grows, so that both additions below receive the same action as their
    // reference point.
    QAction* lowerFirst = lower->actions().value(0);
    // A sale's history stands where a purchase's would.
    Goods = AddGoodsRowMenu(this, lower, lowerFirst, [this](const QString& f) { return focusedDetail(f); }, false,
                            ShowOutPriceHistory);
    Goods.NInDentHis->setText(QStringLiteral("报价历史"));
    NShowAllCols = AddShowAllColumns(this, dxDBGrid2, lowerFirst);

    connect(btnUpdate, &QPushButton::clicked, this, [this] { Modify('E'); });
    connect(btnDel, &QPushButton::clicked, this, &TPresaleQry::DeleteDocument);
    connect(btnGetInfor, &QPushButton::clicked, this, &TPresaleQry::BringBack);
    connect(btnNew, &QPushButton::clicked, this, &TPresaleQry::NewDocument);
    connect(btnPrint, &QPushButton::clicked, this, [this] {
        if (!FocusedNumber().isEmpty() && kind_.print) kind_.print(FocusedNumber());
    });
    // Two signals are needed: one for moving between documents, the other for a list that was
    // opened again.
    connect(dxDBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { LoadDetail(); });
    connect(dxDBGrid1, &TResultGrid::Reopened, this, [this] { LoadDetail(); });
    // The order matters: UpdateActions enables the buttons for any list with rows, and LoadDetail
    // then narrows them to what the focused document's state allows.
    UpdateActions();
    LoadDetail();
}

bool TPresaleQry::hasRows() const { return dxDBGrid1->IsOpen() && dxDBGrid1->RecordCount() > 0; }
QString TPresaleQry::focused(const QString& field) const { return textAt(dxDBGrid1, field); }
QString TPresaleQry::focusedDetail(const QString& field) const { return dxDBGrid2->RecordCount() ? textAt(dxDBGrid2, field) : QString(); }
QString TPresaleQry::FocusedNumber() const { return hasRows() ? focused(TableOf(kind_.kind).number) : QString(); }

// Sets the actions by whether there are documents at all, and makes the last row current. The
// state of the document is not looked at here, so LoadDetail has to follow.
void TPresaleQry::UpdateActions() {
    const bool rows = hasRows();
    if (rows) btnPrint->setEnabled(true);   // once there was something to print it stays offered
    btnUpdate->setEnabled(rows);
    for (QPushButton* b : {btnDel, btnGetInfor}) b->setEnabled(rows);
    for (QAction* a : Goods.All() + QList<QAction*>{NView}) a->setEnabled(rows);
    if (rows) {
        const TResultModel* m = dxDBGrid1->Model();
        dxDBGrid1->setCurrentIndex(m->index(m->rowCount() - 1, dxDBGrid1->VisibleColumnsInOrder().value(0, 0)));
    }
}

void TPresaleQry::LoadDetail() {
    const PresaleTable& t = TableOf(kind_.kind);
    if (!hasRows()) {
        // The condition is true for no row, so the grid empties but keeps its columns for
        // ApplyColumnOptions to work on.
        dxDBGrid2->Open(detailSql(kind_) + QStringLiteral(" where 1=0"));
        ApplyColumnOptions();
        return;
    }
    dxDBGrid2->Open(detailSql(kind_) + QStringLiteral(" where 1=1 and ") + t.number + QStringLiteral("=? and ComUnit_ID=? order by RowNo"),
                    {focused(t.number), DBVarObj->CurComUnitID});
    ApplyColumnOptions();
    // The state is read from the list as it was loaded, and the kind decides which of modify,
    // delete and bring back it permits.
    const PresaleAllowed allowed = kind_.allowed(focused(t.state));
    btnUpdate->setEnabled(allowed.modify);
    btnDel->setEnabled(allowed.remove);
    btnGetInfor->setEnabled(allowed.bringBack);
}

// Run again after each opening of the detail and after saved layouts are loaded, so that settings
// and rights decide over these columns. Prices and amounts, the list's total included, need P2;
// the discount needs P5 as well.
void TPresaleQry::ApplyColumnOptions() {
    const bool prices = CurOperator.P2;
    const struct {
        const char* field;
        bool shown;
    } columns[] = {{"MidType_Name", SysPara.FourDir.on()},
                   {"Color_Name", !SysPara.IsHideColor.on()},
                   {"Row_Remark", SysPara.ViewRow_Remark.on()},
                   {"FitPrice", SysPara.CacuFitPrice.on()},
                   {"Retail_Price", prices},
                   {"Out_Agio", prices && CurOperator.P5},
                   {"UnitPrice", prices},
                   {"CurOut_Amt", prices},
                   {"Sell_Amt", prices}};
    for (const auto& c : columns) dxDBGrid2->SetColVisible(QLatin1String(c.field), c.shown);
    dxDBGrid1->SetColVisible(QStringLiteral("oBizType_Name"), SysPara.ViewBizType.on());
    dxDBGrid1->SetColVisible(QStringLiteral("Sum_Amt"), prices);
    for (const char* hidden : {"oBizType_ID", "ClientType_ID", "Client_ID2", "SupplierCom_ID", "TrafficMode_ID", "StorePos_ID"})
        dxDBGrid1->SetColVisible(QLatin1String(hidden), false);
}

void TPresaleQry::requeryAt(const QString& number) {
    ReopenAt(number);
    LoadDetail();
}

// Only 'E' passes the checks; any other mode just opens the document to look at. The button's
// state is tested because this is also reached without a click on it, and a disabled button means
// the document's state forbids modifying.
void TPresaleQry::Modify(char mode) {
    if (!hasRows()) return;
    if (mode == 'E') {
        if (!btnUpdate->isVisible() || !btnUpdate->isEnabled() || !DBVarObj->CheckPower(kind_.editRight)) return;
        const QString warning = kind_.modifyWarning(focused(TableOf(kind_.kind).state));
        if (!warning.isEmpty() && AskWarning(warning) != IDYES) return;
    }
    // The number is kept before the document window opens, so the same document can be found again
    // after the list is read anew.
    const QString number = FocusedNumber();
    DBVarObj->DataChanged = false;
    const bool changed = ReopenDocument(kind_.reopenName, mode, number, kind_.viewCaption);
    SetFunctionCaption(windowTitle());
    if (changed) requeryAt(number);
}

void TPresaleQry::DeleteDocument() {
    if (!btnDel->isVisible() || !btnDel->isEnabled() || !hasRows()) return;
    if (!DBVarObj->CheckPower(kind_.editRight) || !DBVarObj->CheckOwnData(focused(QStringLiteral("Input_Man")))) return;
    const QString number = FocusedNumber();
    const QString unit = DBVarObj->CurComUnitID;
    const PresaleTable& t = TableOf(kind_.kind);
    // This early check spares the operator a question about a document that cannot go.
    // DeletePresale repeats it inside its transaction, because a sale may be saved while the
    // question is open.
    if (SqlValue(QStringLiteral("select count(*) from aOutMemo where ") + t.number + QStringLiteral("=? and ComUnit_ID=?"), {number, unit}) !=
        QLatin1String("0")) {
        ShowWarning(PresaleUsedMessage(kind_.kind));
        return;
    }
    if (AskYesNo(QStringLiteral("确实要删除这条记录吗？")) != IDYES) return;
    try {
        DeletePresale(MainDatabase(), kind_.kind, unit, number);
    } catch (const PresaleRefused& e) {
        // PresaleRefused derives from SqlError, so it must be caught first; otherwise a refusal
        // would be reported as a failed save.
        ShowWarning(e.message);
        return;
    } catch (const SqlError& e) {
        ReportSaveError(e, QStringLiteral("删除") + t.word + QStringLiteral("失败："));
        return;
    }
    // The list is opened with its own last SQL and values, so the operator's search still applies
    // after the deletion.
    dxDBGrid1->Open(dxDBGrid1->CurrentSql(), dxDBGrid1->CurrentValues());
    UpdateActions();
    LoadDetail();
}

void TPresaleQry::BringBack() {
    if (!btnGetInfor->isVisible() || !btnGetInfor->isEnabled() || !hasRows()) return;
    if (!DBVarObj->CheckOwnData(focused(QStringLiteral("Input_Man")))) return;
    const QString number = FocusedNumber();
    if (AskYesNo(QStringLiteral("确实要将 ") + number + QStringLiteral(" 回带吗？")) != IDYES) return;
    // The number is handed over before the window closes, since PickPresale returns as soon as the
    // modal window ends.
    if (OnBringBack) OnBringBack(number);
    CloseWindow();
}

void TPresaleQry::NewDocument() {
    if (!DBVarObj->CheckPower(kind_.newRight)) return;
    ShowNewPaperWindow(kind_.newWindow(this), kind_.newCaption);
    // Acts as a press of bAppend once the new document's window call returns, running whatever
    // that button is connected to.
    emit bAppend->clicked();
    SetFunctionCaption(windowTitle());
}

// Shows the query modally and gives the chosen number. It stays empty unless BringBack runs, so a
// caller must treat an empty result as nothing chosen.
QString PickPresale(TPresaleQry* query, const QString& caption) {
    QString number;
    query->setWindowTitle(caption);
    query->btnGetInfor->setVisible(SysPara.OutArith != QLatin1String("B"));
    // A sale may start the document it wants to bring back.
    query->btnNew->show();
    query->OnBringBack = [&number](const QString& no) { number = no; };
    query->dxDBGrid1->LoadGridLayout();
    query->dxDBGrid2->LoadGridLayout();
    PrepareForm(query);
    // Comes after the layouts are loaded, so that a saved layout cannot bring back a price column
    // the operator has no right to see.
    query->ApplyColumnOptions();
    ShowModalWindow(query);
    return number;
}
