/*
 * Runs the window that draws the analyses as charts and lists their figures. A tree node and the
 * inputs go through RunAnalysis, which has the workstation's dAnalysis refilled; readRows then
 * copies the value or percentage columns into rows_, and ApplyGraphType builds a chart from that
 * copy. Changing the chart type or the label direction redraws from rows_ without touching the
 * database. The data page reads dAnalysis itself when it is opened, so it has to come after a run,
 * and its exports stay disabled until then. The window is registered under its class name and
 * created on demand.
 */
#include "reports/analysis_chart.h"

#include "common/button_edit.h"
#include "common/form_preparation.h"
#include "common/message_boxes.h"
#include "common/picker_services.h"
#include "common/result_grid.h"
#include "common/window_registry.h"
#include "common/excel_export.h"
#include "core/app_setup.h"
#include "core/code_result.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "platform/dialog_host.h"
#include "reports/analysis_export.h"
#include "shell/shell_services.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPieSeries>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScatterSeries>
#include <QSqlQuery>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <QAreaSeries>
#include <QLineSeries>
#include <cmath>

namespace {

// The literals below are UTF-8 bytes; a conversion as Latin-1 would garble the Chinese texts that
// are also compared with node and group names.
QString u(const char* s) { return QString::fromUtf8(s); }

// A name's position is its index in cbGraphType and also its GraphType value, so both lists must
// keep the same order.
const char* const kGraphTypes[] = {"柱状图", "曲线图", "快速曲线图", "面积图", "点状图", "箭头图",
                                   "横向柱状图", "其它...", "圆柱图", "角锥图", "柱型箭头图"};
// The order carries meaning: buildChart draws every type from Cylinders on as plain vertical bars,
// so a type added at the end becomes a bar chart unless that test changes.
enum GraphType { Bars = 0, Lines, FastLines, Areas, Points, Arrows, HorizontalBars, Other, Cylinders, Pyramids, BarArrows };
// Indexed by series number, with no wrap-around: three colours for the three values that readRows
// puts in a row. A fourth series would need another entry here and another value there.
const QColor kSeriesColours[] = {Qt::red, Qt::green, Qt::yellow};

// The trend analyses with two or three series have no "other" chart type.
bool hasOtherType(const QString& node) { return node != u("进销存趋势") && node != u("现金收支"); }

// Takes its text by value, so the node text, which is the key of the analysis, keeps its blanks.
QString withoutBlanks(QString s) { return s.remove(QLatin1Char(' ')); }

// What buildChart needs, gathered beforehand so that it reads neither widgets nor the database.
struct ChartInput {
    QString title;
    QStringList series;
    // One row per category; values[s] of a row belongs to series[s].
    QList<TChart1_F::Row> rows;
    int type;
    // Only adds the % sign to labels; the rows already hold percentages when it is set.
    bool percent;
    bool verticalLabels;
};

// Values as the chart shows them: two decimals at most.
double shown(double v) { return std::round(v * 100) / 100; }

// Returns a new chart that the caller must hand to a view or delete. There are three ways through
// it: a pie, which needs no axes and returns early, then the bar types, then the types made of
// points and lines.
QChart* buildChart(const ChartInput& in) {
    auto* chart = new QChart;
    QFont titleFont(u("黑体"), 24, QFont::Bold);
    chart->setTitleFont(titleFont);
    chart->setTitleBrush(Qt::red);
    chart->setTitle(in.title);
    chart->legend()->setFont(QFont(QStringLiteral("Arial"), 14));
    // In bounding-box mode the coordinates 0 to 1 span the chart's height, so the gradient
    // stretches with the window.
    QLinearGradient back(0, 0, 0, 1);
    back.setCoordinateMode(QGradient::ObjectBoundingMode);
    back.setColorAt(0, Qt::white);
    back.setColorAt(1, QColor(0xdd, 0xe8, 0xf6));
    chart->setBackgroundBrush(back);
    // Qt Charts puts the bar's own value in place of @value; the line types below need @yPoint
    // instead.
    const QString label = in.percent ? QStringLiteral("@value%") : QStringLiteral("@value");
    QStringList names;
    for (const auto& r : in.rows) names << r.name;
    const int count = int(in.series.size());

    // A pie can show one series, so only the first value of each row counts here.
    if (in.type == Other) {
        auto* pie = new QPieSeries;
        // Rows of 0 get no slice, which keeps their labels from piling up at one spot. The slice
        // has the exact value and just its label is rounded: 12.346 is written as 12.35.
        for (const auto& r : in.rows)
            if (r.values[0] != 0)
                pie->append(r.name + QStringLiteral(" ") + QString::number(shown(r.values[0])) + (in.percent ? QStringLiteral("%") : QString()),
                            r.values[0]);
        pie->setLabelsVisible(true);
        chart->addSeries(pie);
        return chart;
    }
    auto* categories = new QBarCategoryAxis;
    categories->append(names);
    QFont axisFont(u("宋体"), 9);
    categories->setLabelsFont(axisFont);
    categories->setLabelsAngle(in.verticalLabels ? -90 : 0);
    auto* values = new QValueAxis;
    // Horizontal bars swap the two axes: categories go up the left side and values along the
    // bottom.
    const bool horizontal = in.type == HorizontalBars;
    // Both axes must belong to the chart before a series can be attached to them, and so must the
    // series; hence addAxis, addSeries, attachAxis in that order.
    chart->addAxis(categories, horizontal ? Qt::AlignLeft : Qt::AlignBottom);
    chart->addAxis(values, horizontal ? Qt::AlignBottom : Qt::AlignLeft);
    // Starting both ends at 0 keeps the zero line inside the range, even when the values are all
    // positive or all negative.
    double low = 0, high = 0;
    for (const auto& r : in.rows)
        for (int s = 0; s < count; ++s) {
            low = qMin(low, r.values[s]);
            high = qMax(high, r.values[s]);
        }
    // The tenth on top leaves room for the labels: values from 20 to 50 give an axis from 0 to 55.
    // With no rows, or nothing but zeros, low and high are both 0 and the axis runs from 0 to 1,
    // as an empty range could not be drawn.
    values->setRange(low, high > low ? high * 1.1 : low + 1);

    const bool bars = in.type == Bars || in.type == HorizontalBars || in.type >= Cylinders;
    if (bars) {
        // The two classes are siblings, so both branches are cast to their common base to give the
        // conditional one type.
        QAbstractBarSeries* series = horizontal ? static_cast<QAbstractBarSeries*>(new QHorizontalBarSeries)
                                                : static_cast<QAbstractBarSeries*>(new QBarSeries);
        // One set per series, with a value for each row in row order: a value's position in the
        // set is what ties it to its category.
        for (int s = 0; s < count; ++s) {
            auto* set = new QBarSet(in.series[s]);
            set->setColor(kSeriesColours[s]);
            set->setLabelColor(Qt::black);
            for (const auto& r : in.rows) set->append(shown(r.values[s]));
            series->append(set);
        }
        series->setLabelsVisible(true);
        series->setLabelsFormat(label);
        series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
        chart->addSeries(series);
        series->attachAxis(categories);
        series->attachAxis(values);
        return chart;
    }
    // One chart series per data series. The x value is the row's index, because a bar category
    // axis centres category i at x = i.
    for (int s = 0; s < count; ++s) {
        // Only Points makes a scatter series; the area branch below relies on this when it casts
        // back to QLineSeries.
        QXYSeries* line = in.type == Points ? static_cast<QXYSeries*>(new QScatterSeries) : new QLineSeries;
        line->setName(in.series[s]);
        line->setColor(kSeriesColours[s]);
        for (int i = 0; i < in.rows.size(); ++i) line->append(i, shown(in.rows[i].values[s]));
        line->setPointLabelsVisible(true);
        line->setPointLabelsFormat(in.percent ? QStringLiteral("@yPoint%") : QStringLiteral("@yPoint"));
        // The point markers are what sets Lines and Arrows apart from FastLines, which is drawn as
        // the bare line.
        line->setPointsVisible(in.type == Arrows || in.type == Lines);
        // From here to the end of the loop body this name hides the function shown(), so the
        // values must be rounded before this line.
        QAbstractSeries* shown = line;
        // The line becomes the upper edge of the area, and the area is added to the chart in its
        // place. That is why the area needs the series name for the legend. The partly transparent
        // fill lets a series behind it show through.
        if (in.type == Areas) {
            auto* area = new QAreaSeries(static_cast<QLineSeries*>(line));
            area->setName(in.series[s]);
            QColor fill = kSeriesColours[s];
            fill.setAlpha(140);
            area->setBrush(fill);
            shown = area;
        }
        chart->addSeries(shown);
        shown->attachAxis(categories);
        shown->attachAxis(values);
    }
    return chart;
}

}  // namespace

// Builds the widgets, fills in the starting values and connects the signals last, so that setting
// the values starts no handler. No analysis runs on opening, since the tree starts on a group.
TChart1_F::TChart1_F(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Chart1_F"));
    setWindowTitle(MVars->FormCaption.isEmpty() ? u("分析图表") : MVars->FormCaption);

    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView1->setMinimumWidth(170);
    TreeView1->setMaximumWidth(220);

    pYear = new QWidget(this);
    lYear = new QLabel(u("年度"), pYear);
    eYear = new QLineEdit(pYear);
    eYear->setObjectName(QStringLiteral("eYear"));
    // Up to four digits; the empty text is accepted too, as it stands for all years.
    eYear->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), eYear));
    eYear->setMaximumWidth(60);
    eYear->setToolTip(u("年度为空时对所有年度进行分析"));
    auto* year = new QHBoxLayout(pYear);
    year->setContentsMargins(0, 0, 0, 0);
    year->addWidget(lYear);
    year->addWidget(eYear);
    pCom = new QWidget(this);
    pCom->setToolTip(u("为空时对所有库房进行分析"));
    eComUnit_ID = new TComboSMEdit(pCom);
    eComUnit_ID->setObjectName(QStringLiteral("eComUnit_ID"));
    eComUnit_ID->setMaximumWidth(90);
    eComUnit_Name = new QLineEdit(pCom);
    eComUnit_Name->setReadOnly(true);
    eComUnit_Name->setMaximumWidth(160);
    auto* com = new QHBoxLayout(pCom);
    com->setContentsMargins(0, 0, 0, 0);
    com->addWidget(new QLabel(u("单位"), pCom));
    com->addWidget(eComUnit_ID);
    com->addWidget(eComUnit_Name);

    rbNum = new QRadioButton(u("按数量"), this);
    rbNum->setChecked(true);
    rbPer = new QRadioButton(u("按百分比"), this);
    cbGraphType = new QComboBox(this);
    cbGraphType->setObjectName(QStringLiteral("cbGraphType"));
    for (const char* t : kGraphTypes) cbGraphType->addItem(u(t));
    cbViewTree = new QCheckBox(u("显示导航"), this);
    cbViewTree->setChecked(true);
    cbDirection = new QCheckBox(u("纵向字体"), this);

    const auto button = [this](const char* name, const QString& caption, bool enabled) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setEnabled(enabled);
        return b;
    };
    btnPrint = button("btnPrint", u("打印图片(&P)"), false);
    btnSaveGraph = button("btnSaveGraph", u("保存图片(&S)"), false);
    btnWord = button("btnWord", u("存成Word"), false);
    btnExcelChart = button("btnExcelChart", u("Excel图表"), false);
    btnExit = button("btnExit", u("返回(&X)"), true);
    btnGraphStyle = button("btnGraphStyle", u("选择图形样式(&C)"), true);
    btnGraphStyle->hide();

    PageControl1 = new QTabWidget(this);
    tsChart = new QWidget;
    tsData = new QWidget;
    PageControl1->addTab(tsChart, u(" 图表 "));
    PageControl1->addTab(tsData, u(" 数据 "));
    lUnit = new QLabel(tsChart);
    lMaterial_Name = new QLabel(tsChart);
    lMaterial_Name->hide();
    DBChart1 = new QChartView(tsChart);
    DBChart1->setObjectName(QStringLiteral("DBChart1"));
    DBChart1->setRenderHint(QPainter::Antialiasing);
    auto* labels = new QHBoxLayout;
    labels->addWidget(lUnit);
    labels->addWidget(lMaterial_Name);
    labels->addStretch();
    auto* chartPage = new QVBoxLayout(tsChart);
    chartPage->addLayout(labels);
    chartPage->addWidget(DBChart1, 1);
    dxDBGrid1 = new TResultGrid(tsData);
    dxDBGrid1->setObjectName(QStringLiteral("dxDBGrid1"));
    dxDBGrid1->setToolTip(u("点击右键可弹出菜单"));
    auto* dataPage = new QVBoxLayout(tsData);
    dataPage->addWidget(dxDBGrid1);
    QMenu* menu = dxDBGrid1->Menu();
    // Null when the menu has no actions; insertAction then appends, so the entries still get in.
    // Otherwise both exports, each followed by a separator, come before the grid's own entries.
    QAction* first = menu->actions().value(0);
    NEXCEL = new QAction(u("存成 EXCEL "), this);
    NEXCEL->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    NWord = new QAction(u("存成word"), this);
    menu->insertAction(first, NEXCEL);
    menu->insertSeparator(first);
    menu->insertAction(first, NWord);
    menu->insertSeparator(first);
    // Added to the window as well as the menu, so that Ctrl+S works without the menu being open.
    addAction(NEXCEL);
    for (QAction* a : {NEXCEL, NWord}) a->setEnabled(false);

    auto* bar = new QHBoxLayout;
    bar->addWidget(pYear);
    bar->addWidget(pCom);
    bar->addWidget(rbNum);
    bar->addWidget(rbPer);
    bar->addWidget(cbGraphType);
    bar->addWidget(cbDirection);
    bar->addWidget(cbViewTree);
    bar->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {btnGraphStyle, btnPrint, btnSaveGraph, btnWord, btnExcelChart, btnExit}) buttons->addWidget(b);
    auto* right = new QVBoxLayout;
    right->addLayout(bar);
    right->addWidget(PageControl1, 1);
    right->addLayout(buttons);
    auto* main = new QHBoxLayout(this);
    main->addWidget(TreeView1);
    main->addLayout(right, 1);

    // Must be filled before buildTree reads it. Selected() hands out pointers into this list, so
    // it must not change while one is in use.
    analyses_ = AnalysisList();
    buildTree();
    eComUnit_ID->setText(DBVarObj->CurComUnitID);
    // Called by hand because textChanged is not connected yet; without it the unit's name would
    // stay blank.
    eComUnit_IDChange();
    eYear->setText(MVars->LogDate.isValid() ? QString::number(MVars->LogDate.year()) : QString());
    PageControl1->setCurrentWidget(tsChart);
    PrepareForm(this);

    connect(TreeView1, &QTreeWidget::itemClicked, this, [this] { TreeView1Click(); });
    connect(TreeView1, &QTreeWidget::itemActivated, this, [this] { TreeView1Click(); });
    connect(eComUnit_ID, &QLineEdit::textChanged, this, [this] { eComUnit_IDChange(); });
    connect(eComUnit_ID, &QLineEdit::returnPressed, this, [this] { RunAnalysis(); });
    // The result row is cleared first, so an empty code afterwards means nothing was picked and
    // the unit stays as it is. Setting the text also refreshes the unit's name through
    // textChanged.
    connect(eComUnit_ID, &TComboSMEdit::ButtonClick, this, [this] {
        CodeResult.ClearRow();
        PickComUnit(QString(), QString());
        if (CodeResult.Code().isEmpty()) return;
        eComUnit_ID->setText(CodeResult.Code());
        RunAnalysis();
    });
    // A typed year counts once it is confirmed, not at every key.
    connect(eYear, &QLineEdit::returnPressed, this, [this] { RunAnalysis(); });
    connect(eYear, &QLineEdit::textChanged, this, [this](const QString& t) { lYear->setText(t.trimmed().isEmpty() ? u("所有年度") : u("年度")); });
    // With clicked, one change of choice gives one run; toggled would fire for both buttons, as
    // one goes on and the other off.
    connect(rbNum, &QRadioButton::clicked, this, [this] { RunAnalysis(); });
    connect(rbPer, &QRadioButton::clicked, this, [this] { RunAnalysis(); });
    // Activated comes from the user's choice alone, so when RunAnalysis resets the index no chart
    // is drawn from the previous rows.
    connect(cbGraphType, &QComboBox::activated, this, [this] { ApplyGraphType(); });
    // The data page is filled anew each time it is shown. RunAnalysis goes back to the chart page,
    // so opening the data page after a run reads the new figures.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        cbDirection->setVisible(PageControl1->currentWidget() == tsChart);
        if (PageControl1->currentWidget() == tsData) ShowDataPage();
    });
    connect(cbViewTree, &QCheckBox::toggled, TreeView1, &QWidget::setVisible);
    connect(cbDirection, &QCheckBox::toggled, this, [this] { cbDirectionClick(); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { btnPrintClick(); });
    connect(btnSaveGraph, &QPushButton::clicked, this, [this] { btnSaveGraphClick(); });
    // The window goes with its frame: no empty frame is left behind the navigator.
    connect(btnExit, &QPushButton::clicked, this, [this] { CloseFunctionWindow(this); });
    connect(NEXCEL, &QAction::triggered, this, [this] {
        if (dxDBGrid1->IsOpen() && dxDBGrid1->RecordCount() > 0) SaveGridAsExcel(dxDBGrid1, u("    表格结束"));
    });
    connect(NWord, &QAction::triggered, this, [this] {
        if (dxDBGrid1->IsOpen() && dxDBGrid1->RecordCount() > 0) SaveAnalysisDocument(*this);
    });
    // Goes through the action, which ignores the trigger while it is disabled; button and menu
    // entry share one handler.
    connect(btnWord, &QPushButton::clicked, NWord, &QAction::trigger);
    connect(btnExcelChart, &QPushButton::clicked, this, [this] {
        if (dxDBGrid1->IsOpen() && dxDBGrid1->RecordCount() > 0) SaveAnalysisWorkbook(*this);
    });
}

// Groups become top items and their analyses children, in list order. The child's text is the key
// that Selected() looks up, so it must stay exactly the node text.
void TChart1_F::buildTree() {
    const QIcon group = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon leaf = style()->standardIcon(QStyle::SP_FileIcon);
    for (const QString& g : AnalysisGroups()) {
        auto* node = new QTreeWidgetItem(TreeView1, {g});
        node->setIcon(0, group);
        for (const TAnalysis& a : analyses_)
            if (a.group == g) new QTreeWidgetItem(node, {a.node});
        for (int i = 0; i < node->childCount(); ++i) node->child(i)->setIcon(0, leaf);
    }
    TreeView1->expandAll();
    // Selects a group, for which Selected() is null.
    if (TreeView1->topLevelItemCount() > 0) TreeView1->setCurrentItem(TreeView1->topLevelItem(0));
}

QTreeWidgetItem* TChart1_F::selectedItem() const { return TreeView1->currentItem(); }

// Null when nothing is selected or the item is a group, which has no parent item. The result
// points into analyses_ and is not the caller's to delete.
const TAnalysis* TChart1_F::Selected() const {
    QTreeWidgetItem* item = selectedItem();
    if (!item || !item->parent()) return nullptr;
    return FindAnalysis(analyses_, item->text(0));
}

// A goods analysis asks for its item at each click, and leaving the picker without a choice ends
// here without a run. The chosen item is kept, so a later run for another year or unit does not
// ask again.
void TChart1_F::TreeView1Click() {
    const TAnalysis* a = Selected();
    if (a && a->needsGoods()) {
        CodeResult.ClearRow();
        PickMaterial(QString(), QString(), 'M');
        if (CodeResult.Code().isEmpty()) return;
        FMaterialID = CodeResult.Code();
        FMaterialName = CodeResult.Name();
    }
    RunAnalysis();
}

// Sets up the controls for the selected analysis, fills dAnalysis, then reads and draws it. The
// order of the last steps matters: readRows needs the filled table and ApplyGraphType the rows
// read.
void TChart1_F::RunAnalysis() {
    // The exports work from the grid, which still holds the previous figures; ShowDataPage enables
    // them again once it has loaded the new ones.
    for (QWidget* w : std::initializer_list<QWidget*>{cbGraphType, btnWord, btnExcelChart}) w->setEnabled(false);
    NWord->setEnabled(false);
    NEXCEL->setEnabled(false);
    QTreeWidgetItem* item = selectedItem();
    const TAnalysis* a = Selected();
    if (!item) return;
    if (!a) {
        btnPrint->setEnabled(false);
        btnSaveGraph->setEnabled(false);
        return;
    }
    btnPrint->setEnabled(true);
    btnSaveGraph->setEnabled(true);
    pYear->setVisible(a->shape != AnalysisShape::Clients);
    // Money when the node names an amount or the group is a trend, otherwise a count of pieces.
    lUnit->setText(a->node.contains(u("额")) || a->group.contains(u("趋势")) ? u("单位：元") : u("单位：个"));
    cbGraphType->setEnabled(true);
    if (!hasOtherType(a->node)) {
        // The entry's text is blanked instead of the entry being removed, because removal would
        // shift the later types away from their GraphType values. A pie already chosen falls back
        // to bars.
        cbGraphType->setItemText(Other, QString());
        if (cbGraphType->currentIndex() == Other) cbGraphType->setCurrentIndex(Bars);
    } else {
        cbGraphType->setItemText(Other, u(kGraphTypes[Other]));
    }
    const bool goods = a->needsGoods();
    lMaterial_Name->setVisible(goods);
    lMaterial_Name->setText(FMaterialID + QStringLiteral(" ") + FMaterialName);
    // Percentages have no unit, and for a goods analysis the item's code and name stand in this
    // place.
    lUnit->setVisible(!goods && !rbPer->isChecked());

    const TAnalysisInputs inputs{eComUnit_ID->text().trimmed(), eYear->text().trimmed(), FMaterialID};
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The error is caught here so that the wait cursor, which Qt keeps on a stack, is taken off
    // again on failure too.
    try {
        FillAnalysisTable(MainDatabase(), *a, inputs);
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
    }
    QApplication::restoreOverrideCursor();
    readRows();
    ApplyGraphType();
    PageControl1->setCurrentWidget(tsChart);
}

// Chooses between values and percentages by the columns it reads, so switching needs a new read.
// The three columns come in series order, and a null turns into 0. The rows are cleared first, so
// a failing query leaves no rows of the previous analysis behind.
void TChart1_F::readRows() {
    rows_.clear();
    const bool per = rbPer->isChecked();
    try {
        QSqlQuery q = SqlExec(MainDatabase(), per ? QStringLiteral("select TypeName,Num_Per,Amt_Per,Amt_Per2 from dAnalysis order by TypeID")
                                                  : QStringLiteral("select TypeName,Type_Num,Type_Amt,Type_Amt2 from dAnalysis order by TypeID"));
        while (q.next()) rows_.append(Row{q.value(0).toString().trimmed(), {q.value(1).toDouble(), q.value(2).toDouble(), q.value(3).toDouble()}});
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
    }
}

// Draws rows_ with the current type and label direction. Without a selected analysis the chart on
// view stays.
void TChart1_F::ApplyGraphType() {
    const TAnalysis* a = Selected();
    QChart* old = DBChart1->chart();
    if (!a) return;
    // A combo box without a selection gives -1, which is drawn as bars.
    const int type = qMax(0, cbGraphType->currentIndex());
    const ChartInput in{withoutBlanks(a->node) + u("分析"), a->series, rows_, type, rbPer->isChecked(), cbDirection->isChecked()};
    DBChart1->setChart(buildChart(in));
    // setChart releases the previous chart to the caller, so it is deleted here, and only after
    // the view has let go of it.
    delete old;
}

void TChart1_F::cbDirectionClick() { ApplyGraphType(); }

// Runs at each change of the code. An empty code means all units and needs no lookup; for other
// codes the name stays blank unless the lookup fills it.
void TChart1_F::eComUnit_IDChange() {
    const QString code = eComUnit_ID->text().trimmed();
    QString name;
    if (!code.isEmpty()) LookupValue(QStringLiteral("ComUnit_ID"), QStringLiteral("ComUnit_Name"), QStringLiteral("cComUnit"), code, name);
    eComUnit_Name->setText(code.isEmpty() ? u("所有单位") : name);
}

// Names the grid's columns for the selected analysis and hides the others. Needs the grid open, as
// it goes through the model's columns.
void TChart1_F::setDataCaptions() {
    const TAnalysis* a = Selected();
    if (!a) return;
    QStringList fields{QStringLiteral("dAna_ID"), QStringLiteral("TypeName")};
    QStringList captions{u("编号"), a->nameCaption};
    const char* const values[] = {"Type_Num", "Type_Amt", "Type_Amt2"};
    const char* const percents[] = {"Num_Per", "Amt_Per", "Amt_Per2"};
    // Adds a value column and its percentage for each caption, keeping fields and captions in
    // step: two captions give six columns, from dAna_ID and TypeName to Type_Amt and Amt_Per. The
    // arrays allow for three captions.
    for (int i = 0; i < a->valueCaptions.size(); ++i) {
        fields << QLatin1String(values[i]) << QLatin1String(percents[i]);
        captions << a->valueCaptions[i] << u("百分比(%)");
    }
    dxDBGrid1->SetCaptions(fields, captions);
    TResultModel* m = dxDBGrid1->Model();
    // The grid is opened with select *, so the columns not listed above have to be hidden one by
    // one.
    for (int c = 0; c < m->columnCount(); ++c) dxDBGrid1->SetColVisible(m->FieldName(c), fields.contains(m->FieldName(c), Qt::CaseInsensitive));
    // Skips dAna_ID and TypeName, which are not amounts to be added up.
    dxDBGrid1->SetSumColumns(fields.mid(2));
    dxDBGrid1->SetCountColumn(QStringLiteral("TypeName"));
    const bool trend = a->group == u("趋势分析") && !a->needsGoods();
    // A goods analysis is titled with the item's code and name, a trend with its node text as it
    // stands, and the rest with the node text without blanks.
    funcCaption_ = a->needsGoods() ? lMaterial_Name->text() + (a->shape == AnalysisShape::Daily ? u(" 日销售情况") : u(" 月销售情况"))
                   : trend         ? a->node
                                   : withoutBlanks(a->node);
    dxDBGrid1->ReportTitle = funcCaption_;
    MVars->FuncCaption = funcCaption_;
}

// Prepares dAnalysis for display in one transaction, then opens the grid on it and enables the
// exports if there are rows.
void TChart1_F::ShowDataPage() {
    try {
        RunSave(MainDatabase(), [](SqlTransaction& tx) {
            // Nulls become 0 before the grid opens, so unused values read as 0 there.
            for (const char* c : {"Type_Num", "Num_Per", "Type_Amt", "Amt_Per", "Type_Amt2", "Amt_Per2", "Type_Amt3", "Amt_Per3", "Type_Amt4", "Amt_Per4"})
                tx.Exec(QStringLiteral("update dAnalysis set %1=0 where %1 is null").arg(QLatin1String(c)));
            // Reads the keys to the end before the updates start, so that no update touches the
            // table while the query is still stepping through it.
            QSqlQuery keys = tx.Exec(QStringLiteral("select TypeID from dAnalysis order by TypeID"));
            QStringList ids;
            while (keys.next()) ids << keys.value(0).toString();
            // Numbers the rows from 1 without gaps in TypeID order: keys 03 and 07 alone become 1
            // and 2. The grid is sorted by this number.
            for (int i = 0; i < ids.size(); ++i) tx.Exec(QStringLiteral("update dAnalysis set dAna_ID=? where TypeID=?"), {i + 1, ids[i]});
        });
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
    }
    dxDBGrid1->Open(QStringLiteral("select * from dAnalysis order by dAna_ID"));
    setDataCaptions();
    const bool rows = Selected() && dxDBGrid1->RecordCount() > 0;
    for (QWidget* w : std::initializer_list<QWidget*>{btnWord, btnExcelChart}) w->setEnabled(rows);
    NWord->setEnabled(rows);
    NEXCEL->setEnabled(rows);
}

void TChart1_F::btnPrintClick() {
    if (!Selected() || AskYesNo(u("确实要打印当前图片吗？")) == IDNO) return;
    // The callback returns false when the painter cannot start or finish on the printer. Rendering
    // the view scales what it shows to the page and keeps its proportions.
    PrintOrOpenPdf(
        QStringLiteral("chart.pdf"),
        [this](QPrinter& printer) {
            QPainter painter;
            if (!painter.begin(&printer)) return false;
            DBChart1->render(&painter);
            return painter.end();
        },
        QPageLayout::Landscape);
}

void TChart1_F::btnSaveGraphClick() {
    const TAnalysis* a = Selected();
    if (!a) return;
    QFileDialog dlg(this, u("保存图片"), AppSetup.WorkPath, QStringLiteral("Bitmaps (*.bmp)"));
    dlg.setObjectName(QStringLiteral("SaveGraphDialog"));
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    // Added when the typed name has no extension.
    dlg.setDefaultSuffix(QStringLiteral("bmp"));
    dlg.selectFile(a->node + QStringLiteral(".bmp"));
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return;
    // save() reports failure by its result, so the message of success is shown only after it
    // returns true.
    if (!ChartPicture(*this).save(dlg.selectedFiles().first(), "BMP")) {
        ShowError(u("图片保存失败：") + dlg.selectedFiles().first());
        return;
    }
    ShowInfo(u("图片保存完毕！"));
}

void TChart1_F::closeEvent(QCloseEvent* event) {
    ClearFunctionCaption();
    QWidget::closeEvent(event);
}

namespace {
// The initialiser runs the registration at program start. The window itself is created later, when
// the registered function is called, and a title given by the role then replaces the one set in
// the constructor.
const bool registered = [] {
    RegisterWindow(QStringLiteral("TChart1_F"), [](const WindowRole& role) -> QWidget* {
        auto* w = new TChart1_F;
        if (!role.title.isEmpty()) w->setWindowTitle(role.title);
        return w;
    });
    return true;
}();
}  // namespace
