// 客户购物数量表: the goods a run's clients bought, summed per goods and client in one grouped
// statement.
#include "reports/client_cross_table.h"
#include "core/local_files.h"
#include "core/sql_exec.h"
#include "reports/goods_stat_bar.h"

#include "common/button_edit.h"
#include "common/entry_grid_rows.h"
#include "common/excel_export.h"
#include "common/form_preparation.h"
#include "common/message_boxes.h"
#include "common/picker_services.h"
#include "common/string_grid.h"
#include "common/value_format.h"
#include "core/code_result.h"
#include "core/dbvar.h"
#include "core/gbk_text.h"
#include "core/mvars.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "shell/shell_services.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Holds the codes of the clients ticked last, one per line: closeEvent writes it and
// OpenClientNumStat reads it to tick them again.
const QString kChecked = QStringLiteral("ClientNumStat.emd");
constexpr int kMaxClients = 20;
// Column 0 is left for the row numbers. btnOKClick writes its captions and goods fields by c + 1,
// so the code, name, pattern and total must keep the places 1 to 4, with the clients after them.
enum { CodeCol = 1, NameCol = 2, PatternCol = 3, TotalCol = 4, FirstClientCol = 5 };

// The condition excludes goods whose code begins with FW. SqlSubstrArgs supplies the arguments of
// substring; the leading "and" means that it must follow an existing condition, which is why the
// statement using it has "where 1=1".
QString notService(const char* column) {
    QString args;
    DBVarObj->SqlSubstrArgs(QLatin1String(column), QStringLiteral("1"), QStringLiteral("2"), args);
    return QStringLiteral(" and substring(") + args + QStringLiteral(")<>'FW' ");
}
}  // namespace

TClientNumStat_F::TClientNumStat_F(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TClientNumStat_F"));
    setWindowTitle(QStringLiteral("客户购物数量表"));
    pClient = new QWidget(this);
    dxTreeList1 = new QTreeWidget(pClient);
    dxTreeList1->setObjectName(QStringLiteral("dxTreeList1"));
    dxTreeList1->setHeaderLabels({QStringLiteral("客户编号"), QStringLiteral("是否统计"), QStringLiteral("客户名称")});
    dxTreeList1->setRootIsDecorated(false);
    btnSelAll = new QPushButton(QStringLiteral("全选(&A)"), pClient);
    btnSelNone = new QPushButton(QStringLiteral("全不选(&N)"), pClient);
    auto* choice = new QVBoxLayout;
    choice->addWidget(btnSelAll);
    choice->addWidget(btnSelNone);
    choice->addStretch();
    auto* clients = new QHBoxLayout(pClient);
    clients->setContentsMargins(0, 0, 0, 0);
    clients->addWidget(dxTreeList1, 1);
    clients->addLayout(choice);
    pClient->setFixedHeight(372);

    pTitle = new QLabel(this);
    pSubTitle = new QLabel(this);
    pFooter = new QLabel(this);
    const TGoodsStatBar bar = BuildGoodsStatBar(this, SysPara.GoodsTitle, [this] { btnOKClick(); });
    lMaterial_ID = bar.lMaterial_ID;
    eMaterial_ID = bar.eMaterial_ID;
    eMaterial_Name = bar.eMaterial_Name;
    btnOK = bar.btnOK;
    btnSave = bar.btnSave;
    btnExit = bar.btnExit;
    StringGrid1 = new TStringGrid(FirstClientCol, 2, this);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Green codes and names, blue patterns, red totals; the figures right-aligned.
    SetColumnLooks(StringGrid1, [](int col) -> std::optional<ColumnLook> {
        if (col < CodeCol) return std::nullopt;
        const QColor colour = col <= NameCol ? QColor(Qt::darkGreen) : col == PatternCol ? QColor(Qt::blue) : col == TotalCol ? QColor(Qt::red) : QColor(Qt::black);
        return ColumnLook{(col <= PatternCol ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter, colour};
    });
    // The grid stays hidden until btnOKClick has read its data without an error.
    StringGrid1->hide();

    auto* main = new QVBoxLayout(this);
    main->addWidget(pClient);
    main->addLayout(bar.layout);
    main->addWidget(pTitle);
    main->addWidget(pSubTitle);
    main->addWidget(StringGrid1, 1);
    main->addWidget(pFooter);
    resize(900, 640);
    PrepareForm(this);

    connect(btnSelAll, &QPushButton::clicked, this, [this] { SelectAll(true); });
    connect(btnSelNone, &QPushButton::clicked, this, [this] { SelectAll(false); });
    connect(btnOK, &QPushButton::clicked, this, &TClientNumStat_F::btnOKClick);
    connect(btnSave, &QPushButton::clicked, this, &TClientNumStat_F::btnSaveClick);
}

// The tree owns the item through its parent argument. Column 0 holds the code used in the query
// and as the lookup key, so it has to arrive trimmed; column 2 holds the name used as the column's
// heading.
void TClientNumStat_F::AddClient(const QString& code, const QString& name, bool checked) {
    auto* item = new QTreeWidgetItem(dxTreeList1, {code, QString(), name});
    item->setCheckState(1, checked ? Qt::Checked : Qt::Unchecked);
}

void TClientNumStat_F::SelectAll(bool on) {
    for (int i = 0; i < dxTreeList1->topLevelItemCount(); ++i) dxTreeList1->topLevelItem(i)->setCheckState(1, on ? Qt::Checked : Qt::Unchecked);
}

// Reads the goods first, then the quantities per goods and client, and fills the grid only when
// both statements have succeeded, so a run that stops leaves an earlier table as it was. Returns
// true only when the table was filled.
bool TClientNumStat_F::btnOKClick() {
    // The client list shrinks from 372 to 168 pixels to make room for the table, and stays so even
    // when the run stops early.
    pClient->setFixedHeight(168);
    StepProgress(10);
    const QString unit = DBVarObj->CurComUnitID;
    const QString goods = eMaterial_ID->text().trimmed();
    const QString oneGoods = goods.isEmpty() ? QString() : QStringLiteral(" and a.Material_ID=? ");
    const QVariantList goodsValue = goods.isEmpty() ? QVariantList{} : QVariantList{goods};
    QList<QTreeWidgetItem*> chosen;
    for (int i = 0; i < dxTreeList1->topLevelItemCount(); ++i)
        if (dxTreeList1->topLevelItem(i)->checkState(1) == Qt::Checked) chosen << dxTreeList1->topLevelItem(i);
    // The common way out: it hides the progress, enables the goods field and the button again and
    // returns false, so a check can report and leave in one statement. An empty message shows
    // nothing.
    const auto stop = [this](const QString& message) {
        HideProgress();
        if (!message.isEmpty()) ShowInfo(message);
        eMaterial_ID->setEnabled(true);
        btnOK->setEnabled(true);
        return false;
    };
    QList<QStringList> rows;
    QHash<QString, QHash<QString, double>> bought;   // goods → client → quantity
    try {
        // These goods set the rows of the table. Goods that none of the chosen clients bought
        // still get a row, with blank client cells and a total of 0.
        QSqlQuery g = SqlExec(MainDatabase(),
                              QStringLiteral("select distinct a.Material_ID,b.Material_Name,b.Material_Pattern from aOutMemo a "
                                             "left join aMaterial b on a.Material_ID=b.Material_ID where 1=1 ") +
                                  notService("a.Material_ID") + FExtraWhere + oneGoods + QStringLiteral(" order by a.Material_ID"),
                              goodsValue);
        while (g.next()) rows << QStringList{g.value(0).toString().trimmed(), g.value(1).toString().trimmed(), g.value(2).toString().trimmed()};
        if (rows.isEmpty()) return stop(QStringLiteral("没有满足条件的记录！"));
        if (chosen.isEmpty()) return stop(QStringLiteral("请选择要统计的客户！"));
        if (chosen.size() > kMaxClients) return stop(QStringLiteral("一次最多只能统计20个客户，超出的客户可在下一批次统计！"));
        btnOK->setEnabled(false);
        // Every cell of the table in one grouped statement.
        QStringList marks;
        // The values must follow the order of the question marks in the statement: the unit, then
        // the client codes, then the goods code if one was entered. FExtraWhere is put in as text
        // between them and so must begin with its own "and".
        QVariantList values{unit};
        for (QTreeWidgetItem* c : chosen) {
            marks << QStringLiteral("?");
            values << c->text(0);
        }
        QSqlQuery q = SqlExec(MainDatabase(),
                              QStringLiteral("select a.Material_ID,a.Client_ID2,sum(a.PerOut_Num) from aOutMemo a "
                                             "left join aMaterial b on a.Material_ID=b.Material_ID where a.ComUnit_ID=? and a.Client_ID2 in (") +
                                  marks.join(',') + ')' + FExtraWhere + oneGoods + QStringLiteral(" group by a.Material_ID,a.Client_ID2"),
                              values + goodsValue);
        while (q.next()) bought[q.value(0).toString().trimmed()][q.value(1).toString().trimmed()] = q.value(2).toDouble();
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
        // The error has been reported already, so stop only restores the controls.
        return stop(QString());
    }
    StringGrid1->show();
    ClearGridFrom(StringGrid1, 1);
    // The size counts the fixed columns and two rows besides the goods, for captions and totals: 3
    // clients and 10 goods give 8 columns and 12 rows, with the totals in row 11.
    StringGrid1->SetColCount(FirstClientCol + chosen.size());
    StringGrid1->SetRowCount(rows.size() + 2);
    const QStringList heads{SysPara.GoodsTitle + QStringLiteral("编号"), SysPara.GoodsTitle + QStringLiteral("名称"), QStringLiteral("规格型号"),
                            QStringLiteral("合 计")};
    for (int c = 0; c < heads.size(); ++c) StringGrid1->SetCells(c + 1, 0, heads[c]);
    QList<double> clientTotals(chosen.size(), 0);
    for (int j = 0; j < chosen.size(); ++j) {
        StringGrid1->SetCells(FirstClientCol + j, 0, chosen[j]->text(2));
        // Eight pixels per unit of GbkLength, at most 150: a length of 12 gives 96 pixels, and
        // from 19 on the limit holds.
        StringGrid1->SetColWidths(FirstClientCol + j, qMin(150, 8 * int(GbkLength(chosen[j]->text(2)))));
    }
    // Zero quantities are left blank in the client cells to keep the table readable; the totals
    // call FormatQty directly and do show a 0.
    const auto qty = [](double v) {
        const QString text = FormatQty(v);
        return text == QLatin1String("0") ? QString() : text;
    };
    for (int r = 0; r < rows.size(); ++r) {
        // value returns an empty hash for goods without purchases, and below it returns 0 for a
        // client missing from it, so neither lookup adds entries or needs a test.
        const QHash<QString, double> cells = bought.value(rows[r][0]);
        double total = 0;
        for (int c = 0; c < 3; ++c) StringGrid1->SetCells(c + 1, r + 1, rows[r][c]);
        for (int j = 0; j < chosen.size(); ++j) {
            const double v = cells.value(chosen[j]->text(0));
            total += v;
            clientTotals[j] += v;
            StringGrid1->SetCells(FirstClientCol + j, r + 1, qty(v));
        }
        StringGrid1->SetCells(TotalCol, r + 1, FormatQty(total));
    }
    NumberRows(StringGrid1);
    const int last = rows.size() + 1;
    // Cleared after NumberRows, so that no row number remains beside the totals.
    StringGrid1->SetCells(0, last, QString());
    StringGrid1->SetCells(NameCol, last, QStringLiteral("    合 计"));
    double grand = 0;
    for (int j = 0; j < chosen.size(); ++j) {
        StringGrid1->SetCells(FirstClientCol + j, last, FormatQty(clientTotals[j]));
        grand += clientTotals[j];
    }
    StringGrid1->SetCells(TotalCol, last, FormatQty(grand));
    StepProgress(10);
    btnSave->setEnabled(true);
    // Called for its clean-up only; its false is dropped and the run reports success.
    stop(QString());
    return true;
}

void TClientNumStat_F::btnSaveClick() {
    // The grid itself is handed over, so the export carries the cells of the last successful
    // btnOKClick, not a new query. Only the first title has the log date added, in the form
    // (2024-03-05).
    ExportStringGridReport(StringGrid1, windowTitle() + '(' + MVars->LogDate.toString(QStringLiteral("yyyy-MM-dd")) + ')',
                           windowTitle(), pTitle->text(), pSubTitle->text(), pFooter->text());
}

void TClientNumStat_F::closeEvent(QCloseEvent* event) {
    QStringList codes;
    for (int i = 0; i < dxTreeList1->topLevelItemCount(); ++i)
        if (dxTreeList1->topLevelItem(i)->checkState(1) == Qt::Checked) codes << dxTreeList1->topLevelItem(i)->text(0);
    try {
        WriteLineFile(kChecked, codes.join('\n'));
    } catch (const std::exception&) {
        // The choice is only a convenience for the next time.
    }
    QDialog::closeEvent(event);
}

// The caller's condition reaches both statements of btnOKClick through FExtraWhere, so it must use
// the aliases a and b defined there. It does not narrow the client list, which holds all named
// clients of the current unit.
void OpenClientNumStat(const QString& store, const QString& maker, const QString& date, const QString& condition, const QString& title) {
    if (!DBVarObj->CheckPower(QStringLiteral("VO"))) {
        HideProgress();
        return;
    }
    QSqlQuery q = SqlExec(MainDatabase(),
                          QStringLiteral("select distinct a.Client_ID2,a.Client_Name from aOutMemo a where a.Client_Name<>'' and a.ComUnit_ID=? "
                                         "order by a.Client_ID2"),
                          {DBVarObj->CurComUnitID});
    // Carriage returns are removed so that each line is a bare code that can be compared. A saved
    // code that is no longer in the list is ignored here and drops out of the file at the next
    // save.
    const QStringList before = ReadTextFile(kChecked).remove('\r').split('\n', Qt::SkipEmptyParts);
    TClientNumStat_F f;
    while (q.next()) {
        const QString code = q.value(0).toString().trimmed();
        f.AddClient(code, q.value(1).toString().trimmed(), before.contains(code));
    }
    // The progress is hidden before a message or the dialog appears, as it also is when the right
    // is refused above.
    HideProgress();
    if (f.dxTreeList1->topLevelItemCount() == 0) {
        ShowInfo(QStringLiteral("没有满足条件的客户！"));
        return;
    }
    f.FExtraWhere = condition;
    f.pTitle->setText(QStringLiteral("   ") + title);
    f.pSubTitle->setText(QStringLiteral("单位名称：") + DBVarObj->CurComUnitName + QStringLiteral("   ") +
                         (store.trimmed().isEmpty() ? QStringLiteral("所有仓库") : QStringLiteral("仓库：") + store));
    f.pFooter->setText(QStringLiteral("  制表人：") + maker + QStringLiteral("   制表日期：") + date);
    f.exec();
}
