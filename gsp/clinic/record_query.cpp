// The clinic record query and the history picker of the record window.
#include "gsp/clinic/record_query.h"

#include "common/message_boxes.h"
#include "core/sql_exec.h"
#include "gsp/clinic/clinic_histories.h"
#include "gsp/clinic/clinic_records.h"
#include "gsp/clinic/clinic_window.h"
#include "gsp/clinic/modal_run.h"
#include "common/document_reopeners.h"
#include "common/excel_export.h"
#include "common/goods_text_search.h"
#include "common/picker_services.h"
#include "common/result_grid.h"
#include "common/screen_fit.h"
#include "common/window_registry.h"
#include "core/app_setup.h"
#include "core/code_result.h"
#include "core/command_registry.h"
#include "core/dbvar.h"
#include "core/sql_transaction.h"
#include "core/sql_lang.h"
#include "core/sys_para.h"
#include "core/user_prompts.h"
#include "config/config_services.h"
#include "goods/goods_services.h"
#include "platform/dialog_host.h"
#include "printing/print_services.h"
#include "shell/shell_services.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
// The fields of V_gRecHis with their captions. Recipe_No, wRecipe_No and Fee_No must stay in the
// list, because LoadDetail reads them from the focused row to find the three detail lists.
QList<QueryField> recordFields() {
    const std::pair<const char*, const char*> fields[] = {
        {"RecMedi_No", "病历号"},    {"See_Date", "就诊日期"},      {"IsFirst", "出/复诊"},        {"Client_Name", "姓名"},
        {"Client_Abbr", "简码"},     {"Sex", "性别"},               {"Age", "年龄"},               {"Recipe_No", "中医处方号"},
        {"wRecipe_No", "西医处方号"}, {"Fee_No", "费用单号"},       {"Tel", "电话"},               {"Post_Addr", "住址"},
        {"Cure_View", "治疗意见"},   {"Doctor_Name", "医师"},       {"Init_Diag", "中医初步诊断"}, {"DocSaid", "中医医嘱"},
        {"wInit_Diag", "西医初步诊断"}, {"wDocSaid", "西医医嘱"},   {"Client_ID", "客户编号"},     {"Leaguer_Card", "会员卡号"},
        {"Work_Unit", "工作单位"},   {"EduDegree_Name", "学历"},    {"Metier_Name", "职业"},       {"Folk_Name", "民族"},
        {"Wed_State", "婚姻状况"},   {"Main_Info", "主诉"},         {"Now_His", "现病史"},         {"Old_His", "既往史"},
        {"Drug_His", "药物过敏史"},  {"Person_His", "个人史"},      {"Wed_His", "婚育史"},         {"Month_His", "月经史"},
        {"Family_His", "家庭史"},    {"Body_Chk", "体格检查"},      {"Assis_Chk", "辅助检查"},     {"IDcard", "证件号码"},
        {"CertifiType_Name", "证件类型"}, {"PostNo", "邮编"},       {"Input_Man", "录入人"},       {"Input_Date", "录入日期"},
        {"See_Time", "就诊时间"}};
    QList<QueryField> out;
    for (const auto& [field, label] : fields) out.append({QLatin1String(field), QString::fromUtf8(label)});
    // These ID columns are added without a caption and with the last flag off, unlike the
    // captioned fields above.
    for (const char* hidden : {"ComUnit_ID", "Metier_ID", "EduDegree_ID", "CertifiType_ID"})
        out.append({QLatin1String(hidden), QString(), QueryFieldKind::Text, false});
    return out;
}

// A detail grid of the focused record: its view, the record's number column, captions and sums.
struct DetailGrid {
    // The name goes into the statement text as it stands, so it must remain a constant of the
    // program.
    const char* view;
    // Used on both sides of the link: LoadDetail reads this field from the focused record, and
    // openDetail compares the view's column of the same name with it.
    const char* number;
    // Serves as select list and as headings at once, so a pair added here is both read and shown;
    // the field must exist in the view.
    std::vector<std::pair<const char*, const char*>> captions;
    QStringList sums;
    // Its pop-up menu: the name proposed for its Excel file and its rows' prescription history.
    const char* excelName;
    const char* historyCaption;
    // Lets the shared menu open the right history without asking which grid it is on.
    void (*history)(const QString& materialID, const QString& materialName);
};

const DetailGrid kCn{"V_gReciCn", "Recipe_No",
                     {{"List_No", "序号"}, {"Recipe_No", "中医处方号"}, {"RowNo", "行号"}, {"Material_ID", "药品编号"},
                      {"Material_Name", "药品名称"}, {"Unit_Num", "单剂量"}, {"Ji_Num", "剂(服)数"}, {"Do_Num", "总剂量"},
                      {"Unit_Price", "单价"}, {"Do_Amt", "金额"}, {"Usage", "用法/用量"}, {"MaterialUnit_Name", "单位"},
                      {"Material_Pattern", "规格型号"}, {"Create_Addr", "产地"}, {"Remark", "备注"}},
                     {"Unit_Num", "Do_Num", "Do_Amt"},
                     "中医处方列表",
                     "中医处方历史",
                     ShowCnRecipeHistory};
// Here Do_Num is the single dose and Sum_Num the total, whereas the Chinese list has the total in
// Do_Num. That is why this grid sums Sum_Num and leaves Do_Num out.
const DetailGrid kWest{"V_gReciWest", "wRecipe_No",
                       {{"List_No", "序号"}, {"wRecipe_No", "西医处方号"}, {"RowNo", "行号"}, {"Material_ID", "药品号"},
                        {"Material_Name", "药品名称"}, {"Do_Num", "单剂量"}, {"DoNum_Unit", "单剂量单位"}, {"Sum_Num", "总剂量"},
                        {"Unit_Price", "单价"}, {"Do_Amt", "金额"}, {"Usage", "服法(用法)"}, {"MaterialUnit_Name", "单位"},
                        {"Material_Pattern", "规格型号"}, {"Create_Addr", "产地"}, {"Remark", "备注"}},
                       {"Sum_Num", "Do_Amt"},
                       "西医处方列表",
                       "西医处方历史",
                       ShowWestRecipeHistory};
// Fees use the same Material_ID and Material_Name columns as the goods, which lets the count
// column and the shared menu work on this grid unchanged.
const DetailGrid kFee{"V_gReciFee", "Fee_No",
                      {{"List_No", "序号"}, {"Fee_No", "费用单号"}, {"RowNo", "行号"}, {"Material_ID", "费用编号"},
                       {"Material_Name", "费用名称"}, {"Fee_Amt", "金额"}, {"Remark", "备注"}},
                      {"Fee_Amt"},
                      "处方费用列表",
                      "处方费用历史",
                      ShowRecipeFeeHistory};

// Sets up the columns without reading anything; the grid has no statement until closeDetail or
// openDetail gives it one.
TResultGrid* detailGrid(QWidget* parent, const char* name, const DetailGrid& d) {
    auto* g = new TResultGrid(parent);
    g->setObjectName(QLatin1String(name));
    g->setToolTip(QStringLiteral("点击右键可弹出菜单"));
    QStringList fields, captions;
    for (const auto& [field, caption] : d.captions) {
        fields << QLatin1String(field);
        captions << QString::fromUtf8(caption);
    }
    g->SetCaptions(fields, captions);
    g->SetCountColumn(QStringLiteral("Material_ID"));
    g->SetSumColumns(d.sums);
    return g;
}

// The grid's own columns of its view, in their order.
QString detailSelect(const DetailGrid& d) {
    QStringList fields;
    for (const auto& [field, caption] : d.captions) fields << QLatin1String(field);
    return QStringLiteral("select ") + fields.join(',') + QStringLiteral(" from ") + QLatin1String(d.view);
}

// Table and column names come from the constants above; the number and unit are bound as values.
// The result tells LoadDetail whether the list was read.
bool openDetail(TResultGrid* g, const DetailGrid& d, const QString& number) {
    return g->Open(detailSelect(d) + QStringLiteral(" where ") + QLatin1String(d.number) + QStringLiteral("=? and ComUnit_ID=? order by RowNo"),
            {number, DBVarObj->CurComUnitID});
}

// The condition is never true, so the grid gets its columns but no rows, and no lines of an
// earlier record remain on view.
void closeDetail(TResultGrid* g, const DetailGrid& d) { g->Open(detailSelect(d) + QStringLiteral(" where 1=0")); }

// The lists of a detail grid of the window.
const DetailGrid& detailOf(const TRecRecipeQry_F* w, const TResultGrid* g) {
    // Any grid other than the first and the third is taken for the Western one, a null pointer
    // included, so callers test popupGrid_ before asking.
    if (g == w->dxDBGrid2) return kCn;
    return g == w->dxDBGrid4 ? kFee : kWest;
}
}  // namespace

TRecRecipeQry_F::TRecRecipeQry_F(QWidget* parent)
    : TGspDocumentQuery({"V_gRecHis", recordFields(), "RecMedi_No", "See_Date", QStringLiteral("就诊日期 从"),
                         QStringLiteral("病历处方单据查询"), "ReopenRecRecipe", QStringLiteral("病历处方"), QStringLiteral("浏览病历处方"),
                         QStringLiteral("修改病历处方"), "RecMedi_No", "Input_Man"},
                        parent) {
    setObjectName(QStringLiteral("RecRecipeQry_F"));
    dxDBGrid1->setToolTip(QStringLiteral("点击右键可弹出菜单 双击可修改选中的记录"));
    btnPrintReci = AddActionButton("btnPrintReci", QStringLiteral("打印处方&P"));
    connect(btnPrintReci, &QPushButton::clicked, this, &TRecRecipeQry_F::btnPrintReciClick);
    AddMenuSeparator();
    NDel = AddMenuItem("NDel", QStringLiteral("删除当前病历处方"));
    connect(NDel, &QAction::triggered, this, &TRecRecipeQry_F::NDelClick);

    // The patient filter of the history picker, in place of the condition panel.
    pClientSel = new QWidget(this);
    auto* filter = new QHBoxLayout(pClientSel);
    eLeaguer_Card = new QLineEdit(pClientSel);
    eClient_Name = new QLineEdit(pClientSel);
    eClient_Abbr = new QLineEdit(pClientSel);
    btnAll = new QPushButton(QStringLiteral("全部显示&A"), pClientSel);
    btnBackInfo = new QPushButton(QStringLiteral("回带处方&B"), pClientSel);
    btnBackHis = new QPushButton(QStringLiteral("回带病历&H"), pClientSel);
    btnClientExit = new QPushButton(QStringLiteral("返回&X"), pClientSel);
    for (auto [caption, edit] : {std::pair{"会员卡号", eLeaguer_Card}, {"病人姓名", eClient_Name}, {"姓名简码", eClient_Abbr}}) {
        filter->addWidget(new QLabel(QString::fromUtf8(caption), pClientSel));
        filter->addWidget(edit);
        edit->installEventFilter(this);
    }
    for (QPushButton* b : {btnAll, btnBackInfo, btnBackHis, btnClientExit}) filter->addWidget(b);
    filter->addStretch();
    pClientSel->hide();
    // The cast holds as long as the base window is laid out in a vertical box. The filter goes in
    // as its second item, the detail grids at its end.
    auto* column = static_cast<QVBoxLayout*>(layout());
    column->insertWidget(1, pClientSel);

    dxDBGrid2 = detailGrid(this, "dxDBGrid2", kCn);
    dxDBGrid3 = detailGrid(this, "dxDBGrid3", kWest);
    dxDBGrid4 = detailGrid(this, "dxDBGrid4", kFee);
    auto* details = new QHBoxLayout;
    for (auto [caption, grid] : {std::pair{"中医处方", dxDBGrid2}, {"西医处方", dxDBGrid3}, {"费用合计", dxDBGrid4}}) {
        auto* box = new QVBoxLayout;
        box->addWidget(new QLabel(QString::fromUtf8(caption), this));
        box->addWidget(grid, 1);
        // The two prescriptions get twice the width of the fees.
        details->addLayout(box, grid == dxDBGrid4 ? 1 : 2);
    }
    column->addLayout(details, 1);
    for (const auto& [g, d] : {std::pair{dxDBGrid2, &kCn}, {dxDBGrid3, &kWest}, {dxDBGrid4, &kFee}}) {
        // Opened without rows first, so the headings are there before a record is chosen.
        closeDetail(g, *d);
        WatchDetailGrid(g);
    }

    buildDetailMenu();

    // After a new query the cursor may stand on the same record number while its lines have
    // changed. Clearing detailNo_ keeps LoadDetail from taking the lists as already shown.
    connect(dxDBGrid1, &TResultGrid::Reopened, this, [this] {
        detailNo_.clear();
        LoadDetail();
    });
    // A query shows the newest record first: the rows come in record order, the cursor on the last.
    connect(bAppend, &QPushButton::clicked, this, [this] {
        const int rows = dxDBGrid1->RecordCount();
        if (rows == 0) return;
        // The cursor needs a column as well as a row: the first visible one is taken, or column 0
        // when there is none.
        dxDBGrid1->setCurrentIndex(dxDBGrid1->Model()->index(rows - 1, dxDBGrid1->VisibleColumnsInOrder().value(0, 0)));
        LoadDetail();
    });
    // Fires on a change of row, not when the cursor moves between the columns of one record.
    connect(dxDBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { LoadDetail(); });
    // textEdited is sent for typing, not for setText, so a text set by the program starts no query
    // by itself.
    connect(eClient_Name, &QLineEdit::textEdited, this, &TRecRecipeQry_F::filterByName);
    // Matches the text as typed or in capitals: "zs" finds abbreviations holding "zs" or "ZS".
    connect(eClient_Abbr, &QLineEdit::textEdited, this, [this](const QString& t) {
        filterBy(QStringLiteral(" and (Client_Abbr like ? or Client_Abbr like ?) "),
                 {QLatin1Char('%') + t + QLatin1Char('%'), QLatin1Char('%') + t.toUpper() + QLatin1Char('%')});
    });
    connect(eLeaguer_Card, &QLineEdit::textEdited, this, [this](const QString& t) {
        filterBy(QStringLiteral(" and Leaguer_Card like ? "), {QLatin1Char('%') + t + QLatin1Char('%')});
    });
    connect(btnAll, &QPushButton::clicked, this, [this] { filterBy(QString(), {}); });
    connect(btnBackInfo, &QPushButton::clicked, this, [this] { ReturnRecord(QLatin1Char('A')); });
    connect(btnBackHis, &QPushButton::clicked, this, [this] { ReturnRecord(QLatin1Char('H')); });
    connect(btnClientExit, &QPushButton::clicked, this, [this] { close(); });
    // Comes last because it touches the menu items and buttons created above.
    UpdateActions();
}

// The detail grids share one pop-up menu: its items act on the focused row of the grid it was
// opened on, and name themselves after that grid's rows.
void TRecRecipeQry_F::buildDetailMenu() {
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    const auto add = [this](const char* name, const QString& caption, auto slot) {
        QAction* a = PopupMenu1->addAction(caption, this, slot);
        a->setObjectName(QLatin1String(name));
        return a;
    };
    // Evaluated when an item is chosen, so both read the row focused at that moment in the grid
    // the menu belongs to.
    const auto code = [this] { return popupGrid_->FocusedText(QStringLiteral("Material_ID")); };
    const auto name = [this] { return popupGrid_->FocusedText(QStringLiteral("Material_Name")); };
    // Tests the pointer first, as popupGrid_ is not set until a menu has been opened. The goods
    // items call it before code() or name(), which use the pointer unchecked.
    const auto rows = [this] { return popupGrid_ && popupGrid_->RecordCount() > 0; };
    NRemainNum2 = add("NRemainNum", QStringLiteral("库存数量"), [this, code, name, rows] {
        if (rows()) ShowRemainNum(code(), name() + popupGrid_->FocusedText(QStringLiteral("Material_Pattern")));
    });
    // Starts without a text, like the history item below: both are named when the menu opens,
    // since their captions depend on the grid.
    NGoodsInfo2 = add("NMaterial", QString(), [this, code, name, rows] {
        if (!rows() || code().isEmpty()) return;
        // The condition is passed as SQL text, so the code is quoted here instead of bound. A code
        // beginning with FW is opened with 'F', any other with 'M'.
        EditMaterial('E', QStringLiteral(" and Material_ID=") + QuotedStr(code()) + ' ', code().startsWith(QLatin1String("FW")) ? 'F' : 'M');
    });
    NRecipeHis = add("NRecipeHis", QString(), [this, code, name, rows] {
        // The grid's own entry supplies the function, so a fee row leads to the fee history and a
        // medicine to that of its kind.
        if (rows()) detailOf(this, popupGrid_).history(code(), name());
    });
    NInOutHis = add("NInOutHis", QStringLiteral("出/入库历史"), [this, code, name, rows] {
        if (rows()) ShowInOutHistory(code(), name(), QString());
    });
    NInHis = add("NInHis", QStringLiteral("入库历史"), [this, code, name, rows] {
        if (rows()) ShowInHistory(code(), name(), QString());
    });
    NOutHis = add("NOutHis", QStringLiteral("出库历史"), [this, code, name, rows] {
        if (rows()) ShowOutHistory(code(), name(), QString());
    });
    PopupMenu1->addSeparator();
    add("NViewAllField", QStringLiteral("显示所有列"), [this] {
        if (popupGrid_) popupGrid_->ShowAllColumns();
    });
    add("N_EXCEL", QStringLiteral("存成 EXCEL 文件"), [this] {
        if (!popupGrid_) return;
        // An empty name means no file was chosen, and nothing is written. Otherwise the file's
        // name without its last extension is passed to the export too.
        const QString file = AskExportFile(this, QString::fromUtf8(detailOf(this, popupGrid_).excelName), false);
        if (!file.isEmpty())
            ExportGridToExcel(popupGrid_, file, QFileInfo(file).completeBaseName(), QString(), QString(), QStringLiteral("    表格结束"));
    });
    for (TResultGrid* g : {dxDBGrid2, dxDBGrid3, dxDBGrid4}) {
        g->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(g, &QWidget::customContextMenuRequested, this, [this, g](const QPoint& at) {
            // Must be set before the menu appears: the items act on popupGrid_ and would otherwise
            // use the grid of the previous menu.
            popupGrid_ = g;
            const DetailGrid& d = detailOf(this, g);
            NGoodsInfo2->setText(g == dxDBGrid4 ? QStringLiteral("服务项目") : SysPara.GoodsTitle + QStringLiteral("字典"));
            NRecipeHis->setText(QString::fromUtf8(d.historyCaption));
            g->setFocus(Qt::MouseFocusReason);
            // For a scrolling view Qt gives this position in viewport coordinates; mapping it from
            // the grid itself would shift the menu by the header's height.
            PopupMenu1->popup(g->viewport()->mapToGlobal(at));
        });
    }
}

QString TRecRecipeQry_F::FocusedDocument() const { return FocusedText(QStringLiteral("RecMedi_No")); }
void TRecRecipeQry_F::LocateDocument(const QString& no) {
    // Forgets the shown record so that its lists are read again even if the cursor has not left
    // it, as its lines may have changed.
    detailNo_.clear();
    dxDBGrid1->LocateRow(QStringLiteral("RecMedi_No"), no);
    LoadDetail();
}
QList<QObject*> TRecRecipeQry_F::RowCommands() const { return {btnPrintReci, NDel}; }

void TRecRecipeQry_F::UpdateActions() {
    TGspDocumentQuery::UpdateActions();
    // Repeated after the base's pass, so that the delete item stays hidden while the window serves
    // as a picker.
    if (picking_) NDel->setVisible(false);
    // The items do not exist until buildDetailMenu has run.
    if (!PopupMenu1) return;
    // Goes by the record list, not by the detail grid under the menu; an item chosen over an empty
    // grid is caught by the `rows` test in its own handler.
    const bool rows = dxDBGrid1->IsOpen() && dxDBGrid1->RecordCount() > 0;
    for (QAction* a : {NRemainNum2, NGoodsInfo2, NRecipeHis, NInOutHis, NInHis, NOutHis}) a->setEnabled(rows);
}

// Brings the three lists in line with the focused record. Several events lead here for one move of
// the cursor, so detailNo_ remembers which record is shown and spares the repeated reading.
void TRecRecipeQry_F::LoadDetail() {
    if (!dxDBGrid2) return;
    const bool rows = dxDBGrid1->IsOpen() && dxDBGrid1->RecordCount() > 0;
    // The lists are read again only for another record (a list read anew forgets its record).
    const QString shown = rows ? FocusedDocument() : QString();
    // An empty detailNo_ never counts as shown: it stands for no record, for a failed reading or
    // for a forced one, and the lists are then opened or emptied below.
    if (shown == detailNo_ && !detailNo_.isEmpty()) return UpdateActions();
    // A record whose lists could not all be read is read again at its next choice.
    bool read = true;
    for (const auto& [g, d] : {std::pair{dxDBGrid2, &kCn}, {dxDBGrid3, &kWest}, {dxDBGrid4, &kFee}}) {
        // Once one list fails, the && skips the reading of those after it. If the Western list
        // fails, the fees are not tried, and detailNo_ is left empty for the next attempt.
        if (rows) read = read && openDetail(g, *d, FocusedText(QLatin1String(d->number)));
        else closeDetail(g, *d);
    }
    detailNo_ = read ? shown : QString();
    UpdateActions();
}

void TRecRecipeQry_F::btnPrintReciClick() {
    if (dxDBGrid1->RecordCount() == 0) return;
    PrintBill(QStringLiteral("处方"), QString(), FocusedDocument(), QString(), 'V');
}

void TRecRecipeQry_F::NDelClick() {
    // The right is checked before the question, so a user without it is not asked to confirm.
    if (dxDBGrid1->RecordCount() == 0 || !DBVarObj->CheckPower(QStringLiteral("XS"))) return;
    if (AskYesNo(QStringLiteral("确实要删除本病历处方单据吗？严重警告！删除的数据将永久丢失，不能恢复！")) != IDYES) return;
    try {
        // A failure is reported and leaves the list and cursor as they were; the refresh below
        // belongs to a successful deletion.
        DeleteClinicRecord(FocusedDocument());
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, e.message);
        return;
    }
    detailNo_.clear();
    // The same statement and values are run again, so the user's filter survives the deletion.
    dxDBGrid1->Open(dxDBGrid1->CurrentSql(), dxDBGrid1->CurrentValues());
    LoadDetail();
}

void TRecRecipeQry_F::StartHistoryPick(const QString& name) {
    // Set before anything is queried, because UpdateActions and SortReopenedRows choose their
    // behaviour by it.
    picking_ = true;
    setWindowTitle(QStringLiteral("病历处方历史查询"));
    Panel1->hide();
    pClientSel->show();
    NDel->setVisible(false);
    // A double click brings the record back after asking, instead of opening it.
    dxDBGrid1->SetRowOpener([this] {
        if (AskYesNo(QStringLiteral("确实要回带当前处方吗？")) == IDYES) ReturnRecord(QLatin1Char('A'));
    });
    // A keystroke shows the first rows at once, the rest as the list scrolls; the count follows.
    dxDBGrid1->SetFetchBatch(100);
    dxDBGrid1->SetWholeTotals(true);
    eClient_Name->setText(name);
    // Called directly because setText sends no textEdited. An empty name becomes the pattern %%
    // and lists every record that has a name.
    filterByName(name);
}

void TRecRecipeQry_F::SortReopenedRows() {
    // The picker's rows come in record order from the statement: sorted here, every row would
    // be read first.
    if (!picking_) TGspDocumentQuery::SortReopenedRows();
}

// Finds records whose patient name holds the text, by one of two routes: through the table of name
// pieces when the text has a rare piece, or else by walking the unit's records in key order. Both
// use the same `like` condition, so the route affects the speed and not the result.
void TRecRecipeQry_F::filterByName(const QString& name) {
    const QString unit = DBVarObj->CurComUnitID;
    const QString like = QLatin1Char('%') + name + QLatin1Char('%');
    TextPieceDriver piece;
    try {
        piece = RarestTextPiece(name, {QStringLiteral("gRecHisGram"), QStringLiteral("RecMedi_No"), QStringLiteral(" ComUnit_ID = ? and "), {unit}});
    } catch (const SqlError& e) {
        // The records are then walked instead: slower, not wrong; the log says why.
        WriteErrorLog(e.sql, QStringLiteral("  ") + e.message);
        // Marks the piece as unusable, which sends the search down the walking route below.
        piece.start = true;
    }
    // A name too short for a piece, or whose pieces many records hold, finds its first
    // records soon along the record key.
    if (piece.start || piece.Common()) return filterBy(QStringLiteral(" and Client_Name like ? "), {like});
    // Else only the records holding its rarest piece are read, in record order along the
    // piece's key (Firebird keeps a derived table's order through the record lookups joined
    // after it; SQL Server sorts the outer select).
    const bool fb = AppSetup.IsFirebird();
    // The piece narrows the records but does not decide: if 小明 is the rarest piece of 张小明, it also
    // brings 王小明, which the final `like` removes. That condition also drops keys the left join
    // found no record for, so the result is that of an inner join. The values follow the order of
    // the placeholders: unit and piece inside, pattern outside.
    dxDBGrid1->Open(QStringLiteral("select v.* from (select c.ComUnit_ID,c.RecMedi_No from gRecHisGram c where c.ComUnit_ID=? and "
                                   "c.Gram=?") +
                        (fb ? QStringLiteral(" order by c.ComUnit_ID,c.Gram,c.RecMedi_No") : QString()) +
                        QStringLiteral(") k left join V_gRecHis v on v.ComUnit_ID=k.ComUnit_ID and v.RecMedi_No=k.RecMedi_No "
                                       "where v.Client_Name like ?") +
                        (fb ? QString() : QStringLiteral(" order by k.RecMedi_No")),
                    {unit, piece.piece, like});
}

// `condition` is empty or begins with " and", as it is set behind 1=1. Its placeholders stand
// before the unit's, so its values are passed first: a name search binds the pattern, then the
// unit.
void TRecRecipeQry_F::filterBy(const QString& condition, const QVariantList& values) {
    // In record order along the unit's record key: the first matches stream out as the key is
    // walked, without sorting every match first.
    dxDBGrid1->Open(QStringLiteral("select * from V_gRecHis where 1=1 ") + condition +
                        QStringLiteral(" and ComUnit_ID=? order by ComUnit_ID,RecMedi_No"),
                    values + QVariantList{DBVarObj->CurComUnitID});
}

void TRecRecipeQry_F::ReturnRecord(QChar choice) {
    // The button is visible in the picker alone, so this also keeps an ordinary query window from
    // handing a record back.
    if (!btnBackInfo->isVisible() || !btnBackInfo->isEnabled()) return;
    if (!dxDBGrid1->IsOpen() || dxDBGrid1->RecordCount() == 0) return ShowWarning(QStringLiteral("请查询出记录后再回带!"));
    // Both results are stored before closing, as the caller reads them once the modal run has
    // ended. 'A' comes from 回带处方 and the double click, 'H' from 回带病历.
    ChosenNo = FocusedDocument();
    Choice = choice;
    close();
}

namespace {
const bool registered = [] {
    RegisterWindow(QStringLiteral("TRecRecipeQry_F"), [](const WindowRole&) -> QWidget* { return new TRecRecipeQry_F; });
    RegisterCommand<void(const QString&)>(QStringLiteral("PickRecRecipeHistory"), [](const QString& name) {
        TRecRecipeQry_F picker;
        picker.resize(QApplication::primaryScreen()->availableGeometry().width(), 560);
        picker.StartHistoryPick(name);
        RunModalUntilClosed(&picker);
        // Read while the picker still exists; it is a local object and goes at the end of this
        // command. CodeResult is filled even when the window was closed without a choice, so the
        // caller has to look at the number.
        const QString no = picker.ChosenNo;
        const QChar choice = picker.Choice;
        CodeResult.SetRow({QStringLiteral("RecMedi_No")}, {no});
        CodeResult.crChoice = choice;
    });
    RegisterReopener(QStringLiteral("ReopenRecRecipe"), [](const ReopenRequest& r) {
        // Who entered the record is looked up first, so a user limited to own data is turned away
        // before the window is built.
        const QString inputMan =
            SqlValue(QStringLiteral("select Input_Man from gRecHis where RecMedi_No=? and ComUnit_ID=?"), {r.documentNo, DBVarObj->CurComUnitID});
        if (!r.PassesOwnData(inputMan)) return false;
        TRecRecipe_F w;
        if (!w.OpenRecord(r.documentNo, r.mode)) return false;
        // Cleared before the window runs, so that its value afterwards tells whether this visit
        // changed anything; that answer is returned to the caller.
        DBVarObj->DataChanged = false;
        FitReopenedWindow(&w, ReopenedFit::WidthLessOne);
        RunModalUntilClosed(&w);
        UserPrompts().SetFunctionCaption(QString());
        return DBVarObj->DataChanged;
    });
    return true;
}();
}  // namespace
