// The condition-builder query window: field, condition, value and relation gathered into a
// list of conditions, each carrying its bound values, run over the window's design query.
#include "common/query_window.h"

#include "common/button_edit.h"
#include "common/form_preparation.h"
#include "common/sql_conditions.h"
#include "common/value_format.h"
#include "common/window_registry.h"
#include "core/code_result.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_lang.h"
#include "core/sys_para.h"
#include "core/user_prompts.h"
#include "common/picker_services.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Builds a query from conditions the operator gathers and shows the result in a grid, with an
// optional second grid for the lines of a row. Choosing a field in eFieldClick selects the value
// editor, AddCondition turns field, condition and value into SQL with bound values, and RunQuery
// joins these parts to the design query. SqlParts and the visible list eSql run in parallel, so an
// entry is added to or removed from both. The design query must be opened once before the field
// list is filled, because the fields are read from its result.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

bool isEnter(const QKeyEvent* k) { return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter; }

// Names, types and partners stand out in blue, dates and numbers of papers in green, short
// codes in purple: the fields most often asked for are found at a glance.
class FieldListDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const QString l = index.data().toString();
        QColor color;
        // The first match decides and some labels must match whole: "客户" alone is blue, while
        // "客户简码" falls through to purple.
        if (l.contains(QStringLiteral("名称")) || l.contains(QStringLiteral("类型")) || l == QStringLiteral("客户") ||
            l == QStringLiteral("付款方式") || l == QStringLiteral("仓库"))
            color = Qt::blue;
        else if (l.contains(QStringLiteral("日期")) || l.contains(QStringLiteral("票号")) ||
                 l.contains(QStringLiteral("批号")) || l == QStringLiteral("供应商"))
            color = Qt::darkGreen;
        else if (l.contains(QStringLiteral("简码")))
            color = QColor(0x80, 0x00, 0x80);
        if (!color.isValid()) return;
        option->font.setBold(true);
        option->palette.setColor(QPalette::Text, color);
    }
};

QDateEdit* dateEdit(QWidget* parent, const QDate& date) {
    auto* e = new QDateEdit(date, parent);
    e->setDisplayFormat(kDateFormat);
    e->setCalendarPopup(true);
    return e;
}

// Whole numbers are bound as integers and the rest as doubles: "12" gives 12, "1.5" gives 1.5.
// Text that is no number gives 0.
QVariant numberValue(const QString& text) {
    bool ok = false;
    const qlonglong whole = text.toLongLong(&ok);
    if (ok) return whole;
    return text.toDouble();
}
}  // namespace

// Builds the widgets first, then opens the empty query, then fills the field list, and connects
// most signals last so that filling the window sets off no handler.
TQueryWindow::TQueryWindow(const QueryWindowSpec& spec, QWidget* parent) : QWidget(parent), spec_(spec) {
    setWindowTitle(MVars->FormCaption);
    const QDate logDate = MVars->LogDate.isValid() ? MVars->LogDate : QDate::currentDate();

    auto* top = new QWidget(this);
    Panel1 = top;
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* line = new QGridLayout(top);
    line->setContentsMargins(6, 6, 6, 2);
    lField = new QLabel(QStringLiteral("我想查询"), top);
    eField = new QComboBox(top);
    eField->setObjectName(QStringLiteral("eField"));
    eField->setItemDelegate(new FieldListDelegate(eField));
    eField->setMinimumWidth(140);
    lTypeHInt = new QLabel(top);
    lTypeHInt->setMinimumWidth(60);
    lCondition = new QLabel(QStringLiteral("条件是"), top);
    eCondition = new QComboBox(top);
    eCondition->setObjectName(QStringLiteral("eCondition"));
    eCondition->addItems({QStringLiteral("包含"), QStringLiteral(" ="), QStringLiteral(" >"), QStringLiteral(" <"),
                          QStringLiteral(" >="), QStringLiteral(" <="), QStringLiteral("不等于"), QStringLiteral("左包含"),
                          QStringLiteral("右包含"), QStringLiteral("等于空"), QStringLiteral("不等于空")});
    eCondition->setMaxVisibleItems(11);
    // No condition stands until a field is chosen, and AddCondition adds no field condition while
    // this is empty.
    eCondition->setCurrentIndex(-1);
    lValue = new QLabel(QStringLiteral("查询值"), top);

    auto* values = new QWidget(top);
    auto* valueRow = new QHBoxLayout(values);
    valueRow->setContentsMargins(0, 0, 0, 0);
    eCode = new TComboSMEdit(values);
    eCode->setObjectName(QStringLiteral("eCode"));
    // The code can't be typed. PickCode fills it together with the name beside it, so the two
    // belong together.
    eCode->setReadOnly(true);
    eCode->setMaxLength(5);
    pCode_Name = new QLabel(values);
    pCode_Name->setFrameShape(QFrame::Panel);
    pCode_Name->setFrameShadow(QFrame::Sunken);
    pCode_Name->setMinimumWidth(90);
    eDate = dateEdit(values, logDate);
    eInt = new QLineEdit(values);
    eInt->setObjectName(QStringLiteral("eInt"));
    eInt->setMaxLength(9);
    eFloat = new QLineEdit(values);
    eFloat->setObjectName(QStringLiteral("eFloat"));
    eFloat->setMaxLength(10);
    eString = new QLineEdit(values);
    eString->setObjectName(QStringLiteral("eString"));
    // Texts are asked for in upper case, as codes and short names are stored.
    connect(eString, &QLineEdit::textEdited, eString, [this](const QString& text) {
        // setText moves the cursor to the end, so its place is kept and put back, or typing in the
        // middle of a word would jump. setText does not emit textEdited, so this does not call
        // itself.
        const int at = eString->cursorPosition();
        eString->setText(text.toUpper());
        eString->setCursorPosition(at);
    });
    // A narrow window squeezes the value before anything else: it keeps room for a name or a number.
    for (QLineEdit* e : {eInt, eFloat, eString}) e->setMinimumWidth(120);
    // All editors are hidden and one is shown again, because visibleValueEditor takes the first
    // that is not hidden as the one in use.
    for (QWidget* w : std::initializer_list<QWidget*>{eCode, pCode_Name, eDate, eInt, eFloat, eString}) {
        valueRow->addWidget(w);
        w->hide();
    }
    eString->show();
    valueRow->addStretch();

    lRelation = new QLabel(QStringLiteral("关  系"), top);
    eRelation = new QComboBox(top);
    eRelation->setObjectName(QStringLiteral("eRelation"));
    eRelation->addItems({QStringLiteral("并且"), QStringLiteral(" 或 ")});

    cbDate = new QCheckBox(spec_.dateCaption.isEmpty() ? QStringLiteral("日期 从") : spec_.dateCaption, top);
    cbDate->setObjectName(QStringLiteral("cbDate"));
    cbDate->setChecked(SysPara.CheckedQryDate.on());
    // For a log date of 2024-03-15 the range starts on that day when QryDateToday is on, otherwise
    // on 2024-03-01.
    eBeginDate = dateEdit(top, SysPara.QryDateToday.on() ? logDate
                                                                          : QDate(logDate.year(), logDate.month(), 1));
    lEndDate = new QLabel(QStringLiteral("到"), top);
    eEndDate = dateEdit(top, logDate);
    for (QWidget* w : std::initializer_list<QWidget*>{cbDate, eBeginDate, lEndDate, eEndDate})
        w->setVisible(!spec_.dateField.isEmpty());
    // Changing either date ticks the box. The starting dates are set before these connections, so
    // they leave the configured tick alone.
    connect(eBeginDate, &QDateEdit::dateChanged, cbDate, [this] { cbDate->setChecked(true); });
    connect(eEndDate, &QDateEdit::dateChanged, cbDate, [this] { cbDate->setChecked(true); });

    bAppend = new QPushButton(QStringLiteral("查询(&Q)"), top);
    bAppend->setObjectName(QStringLiteral("bAppend"));
    bAppend->setAutoDefault(true);   // Enter on the focused button runs the query
    bBack = new QPushButton(QStringLiteral("撤销条件(&Z)"), top);
    bBack->setObjectName(QStringLiteral("bBack"));
    bBack->setEnabled(false);
    btnExit = new QPushButton(QStringLiteral("返回(&X)"), top);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    pButtons = new QWidget(top);
    auto* own = new QHBoxLayout(pButtons);
    own->setContentsMargins(0, 0, 0, 0);

    eSql = new QListWidget(top);
    eSql->setObjectName(QStringLiteral("eSql"));
    eSql->setToolTip(QStringLiteral("点击右键可弹出菜单"));
    eSql->setMaximumHeight(64);
    eSql->setContextMenuPolicy(Qt::ActionsContextMenu);
    NDOne = new QAction(QStringLiteral("删除所选条件"), eSql);
    NCAll = new QAction(QStringLiteral("清空所有条件"), eSql);
    eSql->addAction(NDOne);
    eSql->addAction(NCAll);
    connect(NDOne, &QAction::triggered, this, &TQueryWindow::DeleteSelectedCondition);
    connect(NCAll, &QAction::triggered, this, &TQueryWindow::ClearConditions);

    line->addWidget(lField, 0, 0);
    line->addWidget(eField, 0, 1);
    line->addWidget(lTypeHInt, 0, 2);
    line->addWidget(lCondition, 0, 3);
    line->addWidget(eCondition, 0, 4);
    line->addWidget(lValue, 0, 5);
    line->addWidget(values, 0, 6);
    line->addWidget(lRelation, 0, 7);
    line->addWidget(eRelation, 0, 8);
    line->addWidget(bAppend, 0, 9);
    line->addWidget(bBack, 0, 10);
    // The condition list spans both rows in the one column that stretches, so a wider window gives
    // it the extra room.
    line->addWidget(eSql, 0, 11, 2, 1);
    auto* second = new QHBoxLayout;
    second->addWidget(cbDate);
    second->addWidget(eBeginDate);
    second->addWidget(lEndDate);
    second->addWidget(eEndDate);
    second->addWidget(pButtons);
    second->addStretch();
    second->addWidget(btnExit);
    line->addLayout(second, 1, 0, 1, 11);
    line->setColumnStretch(11, 1);

    dxDBGrid1 = new TResultGrid(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(top);
    column->addWidget(dxDBGrid1, 1);
    if (spec_.detailGrid) {
        dxDBGrid2 = new TResultGrid(this);
        dxDBGrid2->setObjectName(QStringLiteral("dxDBGrid2"));
        dxDBGrid2->SetDocumentGrid(dxDBGrid1);
        column->addWidget(dxDBGrid2, 1);
        WatchDetailGrid(dxDBGrid2);
    }

    // The query opened once without rows gives the fields.
    DesignSql = spec_.designSql;
    QStringList fields, captions;
    for (const auto& f : spec_.fields) {
        fields << f.field;
        captions << f.label;
    }
    dxDBGrid1->SetCaptions(fields, captions);
    // The columns stand as listed, wherever the select or the view names them.
    dxDBGrid1->ArrangeColumns(spec_.columns.isEmpty() ? fields : spec_.columns);
    if (!spec_.countField.isEmpty()) dxDBGrid1->SetCountColumn(spec_.countField);
    // Only paged lists get a fetch batch. Their order then comes from keyOrder in the statement
    // and not from sorting in the grid.
    if (spec_.pageRows > 0) {
        dxDBGrid1->SetFetchBatch(spec_.pageRows);
        dxDBGrid1->SetWholeTotals(true);
    }
    dxDBGrid1->SetBaseSql(BaseQuery().sql + keyOrder(), BaseQuery().values);
    // The text is appended as it stands, so the design query must end inside a where clause that
    // can take another " and ". The same holds for every part RunQuery adds.
    dxDBGrid1->Open(DesignSql + QStringLiteral(" and 1=0 "), DesignValues);
    FillFieldList();
    UserPrompts().HideProgress();

    // `activated` fires only for a choice by the operator, so the setCurrentIndex calls in
    // FillFieldList and eFieldClick don't bring the handler back in.
    connect(eField, &QComboBox::activated, this, &TQueryWindow::eFieldClick);
    connect(eCode, &TComboSMEdit::ButtonClick, this, &TQueryWindow::PickCode);
    // The query runs even if AddCondition added nothing, so a click with no field chosen lists the
    // rows under the conditions already gathered.
    connect(bAppend, &QPushButton::clicked, this, [this] {
        AddCondition();
        RunGatheredQuery();
    });
    connect(bBack, &QPushButton::clicked, this, &TQueryWindow::bBackClick);
    connect(btnExit, &QPushButton::clicked, this, &TQueryWindow::CloseWindow);
    connect(dxDBGrid1, &TResultGrid::Reopened, this, [this] {
        detailRow_ = -1;   // new rows: the lines follow
        SortReopenedRows();
    });
    for (QWidget* w : std::initializer_list<QWidget*>{eField, eCondition, eCode, eInt, eFloat, eString, eRelation})
        w->installEventFilter(this);
    eSql->installEventFilter(this);
}

// detailRow_ remembers the row whose lines were last read successfully. When reading another row's
// lines fails, the cursor goes back to it, so both grids keep showing matching data.
void TQueryWindow::WatchDetailGrid(TResultGrid* grid) {
    // With no row focused the lines are the first row's.
    connect(grid, &TResultGrid::Reopened, this, [this] { detailRow_ = qMax(0, dxDBGrid1->currentIndex().row()); });
    // Once the click that moved the cursor has done its selecting.
    connect(grid, &TResultGrid::OpenFailed, this, [this] { QTimer::singleShot(0, this, &TQueryWindow::backToDetailRow); });
}

// Quietly: the lines of that row are the ones shown, nothing is read again.
void TQueryWindow::backToDetailRow() {
    const QModelIndex now = dxDBGrid1->currentIndex();
    // Nothing to do when no lines were read yet, when the remembered row no longer exists, or when
    // the cursor is already there.
    if (detailRow_ < 0 || detailRow_ >= dxDBGrid1->Model()->rowCount() || !now.isValid() || now.row() == detailRow_) return;
    const QModelIndex back = dxDBGrid1->Model()->index(detailRow_, now.column());
    {
        // With the selection model's signals blocked, nobody hears of the move and no lines are
        // read. The view does not hear of it either, which is why it is scrolled and repainted by
        // hand below.
        const QSignalBlocker quiet(dxDBGrid1->selectionModel());
        dxDBGrid1->selectionModel()->setCurrentIndex(back, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    dxDBGrid1->scrollTo(back);
    dxDBGrid1->viewport()->update();
}

void TQueryWindow::SortReopenedRows() {
    // A paged list comes in key order from its statement.
    const int key = dxDBGrid1->Model()->FieldIndex(spec_.keyField);
    // Sorting in memory suits only a list that is not paged. A key field missing from the result
    // gives a negative index and leaves the order as it came.
    if (key >= 0 && spec_.pageRows <= 0) dxDBGrid1->Model()->sort(key, Qt::AscendingOrder);
}

// FieldLabels gets one label for each column, in column order, so a position in it is also a
// column number. eFieldClick relies on this to get from the chosen label back to the field. Labels
// should therefore differ, as the search stops at the first match.
void TQueryWindow::FillFieldList() {
    TResultGrid* grid = ActiveGrid();
    const TResultModel* model = grid->Model();
    eField->clear();
    FieldLabels.clear();
    // The empty first entry stands for no field chosen.
    eField->addItem(QString());
    QStringList unlisted;
    for (int c = 0; c < model->columnCount(); ++c) {
        const QString name = model->FieldName(c);
        FieldLabels << label(name);
        // A field the list doesn't name stays visible and is offered under its own name, unless
        // listedFieldsOnly is set.
        bool listed = false, visible = true;
        for (const auto& f : spec_.fields)
            if (f.field.compare(name, Qt::CaseInsensitive) == 0) {
                listed = true;
                visible = f.visible;
            }
        if (spec_.listedFieldsOnly && !listed) visible = false;
        if (!visible) grid->SetColVisible(name, false);
        else if (!listed) unlisted << name;
    }
    // The listed fields in the list's order, as the grid shows them, whatever order the select
    // or the view gives; the query's others after them.
    for (const auto& f : spec_.fields)
        if (f.visible && model->FieldIndex(f.field) >= 0) eField->addItem(f.label);
    eField->addItems(unlisted);
    eField->setMaxVisibleItems(qMin(eField->count() + 1, 30));
    eField->setCurrentIndex(0);
}

// Field names are compared without regard to case, as the database may return them in another case
// than the list has. An unlisted field is its own label.
QString TQueryWindow::label(const QString& field) const {
    for (const auto& f : spec_.fields)
        if (f.field.compare(field, Qt::CaseInsensitive) == 0) return f.label;
    return field;
}

// The listed kind wins, and the type of the column decides only for the rest. A float column that
// is not listed counts as Number, so Real has to be asked for in the list.
QueryFieldKind TQueryWindow::KindOf(const QString& field) const {
    for (const auto& f : spec_.fields)
        if (f.field.compare(field, Qt::CaseInsensitive) == 0) return f.kind;
    const TResultModel* m = ActiveGrid()->Model();
    switch (m->FieldKind(m->FieldIndex(field))) {
    case TResultModel::IntegerField:
    case TResultModel::FloatField: return QueryFieldKind::Number;
    case TResultModel::DateField:
    case TResultModel::DateTimeField: return QueryFieldKind::Date;
    default: return QueryFieldKind::Text;
    }
}

// Clears the old value, shows the editor for the field's kind and proposes a condition: "包含" for
// texts, " >=" for numbers, " >" for reals and " =" for codes and dates.
void TQueryWindow::eFieldClick() {
    for (QLineEdit* e : {static_cast<QLineEdit*>(eCode), eString, eInt, eFloat}) e->clear();
    pCode_Name->clear();
    eRelation->setCurrentIndex(0);
    const int at = FieldLabels.indexOf(eField->currentText());
    if (eField->currentText().isEmpty() || at < 0) {
        // An empty or unknown label resets the choice and leaves the editors as they were.
        // QueryField keeps its old value, which does no work while the label is empty.
        eField->setCurrentIndex(0);
        lTypeHInt->clear();
        return;
    }
    for (QWidget* w : std::initializer_list<QWidget*>{eCode, pCode_Name, eDate, eInt, eFloat, eString}) w->hide();
    lValue->show();
    QueryField = ActiveGrid()->Model()->FieldName(at);
    QString condition = QStringLiteral(" =");
    switch (KindOf(QueryField)) {
    case QueryFieldKind::Code:
        eCode->show();
        pCode_Name->show();
        lTypeHInt->setText(QStringLiteral("（代码）"));
        break;
    case QueryFieldKind::Date:
        eDate->show();
        lTypeHInt->setText(QStringLiteral("（日期）"));
        break;
    case QueryFieldKind::Number:
        eInt->show();
        lTypeHInt->setText(QStringLiteral("（数字）"));
        condition = QStringLiteral(" >=");
        break;
    case QueryFieldKind::Real:
        eFloat->show();
        eFloat->setText(QStringLiteral("0"));
        lTypeHInt->setText(QStringLiteral("（实数）"));
        condition = QStringLiteral(" >");
        break;
    case QueryFieldKind::Text:
        eString->show();
        lTypeHInt->setText(QStringLiteral("（字符）"));
        condition = QStringLiteral("包含");
        break;
    }
    // The search is for the exact text, so the proposals above need the leading blank the entries
    // have. A text that isn't found would leave no condition selected.
    eCondition->setCurrentIndex(eCondition->findText(condition));
    eCondition->setFocus();
}

// Asks isHidden and not isVisible, since every editor counts as invisible while the window itself
// is not shown. pCode_Name is left out because it only displays.
QWidget* TQueryWindow::visibleValueEditor() const {
    for (QWidget* w : std::initializer_list<QWidget*>{eCode, eDate, eString, eInt, eFloat})
        if (!w->isHidden()) return w;
    return nullptr;
}

// The one place where a part and its line are added together. The values must stand in the order
// of the question marks in `sql`.
void TQueryWindow::addPart(const QString& sql, const QVariantList& values, const QString& line) {
    SqlParts.append({sql, values});
    eSql->addItem(line);
    bBack->setEnabled(true);
}

void TQueryWindow::setBackEnabled() {
    bBack->setEnabled(eSql->count() > 0);
}

// Adds the date range if it is ticked, then the condition on the chosen field. The operator's
// value is always bound and never written into the SQL text. The quoted form in S is for the
// visible line only.
void TQueryWindow::AddCondition() {
    if (cbDate->isChecked() && !spec_.dateField.isEmpty()) {
        const QDate begin = eBeginDate->date(), end = eEndDate->date();
        // With endDayWhole the upper bound moves on by a day, so that times during the last day
        // are included: an end of 2024-03-31 binds 2024-04-01. The visible line still shows the
        // date chosen.
        const SqlPart range{QStringLiteral(" and (") + spec_.dateField + QStringLiteral(" between ? and ?)"),
                            {begin, spec_.endDayWhole ? end.addDays(1) : end}};
        bool present = false;
        // The SQL text is the same for every range of this window, so the values must be compared
        // too. Pressing the button again with the same dates adds nothing.
        for (const SqlPart& p : SqlParts) present = present || (p.sql == range.sql && p.values == range.values);
        if (!present)
            addPart(range.sql, range.values,
                    QStringLiteral("并且 (") + cbDate->text() + begin.toString(kDateFormat) + lEndDate->text() +
                        end.toString(kDateFormat) + ')');
    }
    const QString L = eField->currentText(), C = eCondition->currentText();
    if (L.isEmpty() || C.isEmpty()) return;
    // Only a field of the query's own result reaches the SQL text.
    const QString F = QueryField;
    if (ActiveGrid()->Model()->FieldIndex(F) < 0 || !IsPlainIdentifier(F)) return;

    // A line already gathered is not added twice.
    auto lineOnce = [this](const QString& sql, const QString& line, const QVariantList& values = {}) {
        // The visible line is compared, and it holds the relation, label, condition and value, so
        // a repeat is recognised only if all of these agree.
        for (int i = 0; i < eSql->count(); ++i)
            if (eSql->item(i)->text() == line) return;
        addPart(sql, values, line);
    };
    // The two tests for empty need no value, so they return before an editor is looked for. They
    // are always joined with "and", whatever the relation says, and treat blanks and NULL alike.
    if (C == QStringLiteral("等于空")) {
        lineOnce(QStringLiteral(" and (") + SQLLang.TrimFunc + '(' + F + QStringLiteral(")='' or ") + F +
                     QStringLiteral(" is NULL )"),
                 QStringLiteral("并且 (") + L + QStringLiteral("等于空)"));
        return;
    }
    if (C == QStringLiteral("不等于空")) {
        lineOnce(QStringLiteral(" and (") + SQLLang.TrimFunc + '(' + F + QStringLiteral(")<>'' and ") + F +
                     QStringLiteral(" is not NULL )"),
                 QStringLiteral("并且 (") + L + QStringLiteral("不等于空)"));
        return;
    }

    QString op;
    // The two-character signs are tested first, because " <=" also contains "=" and "<". "包含"
    // covers "左包含" and "右包含" as well, which are told apart further down.
    if (C.contains(QLatin1String("<="))) op = QStringLiteral(" <= ");
    else if (C.contains(QLatin1String(">="))) op = QStringLiteral(" >= ");
    else if (C.contains('=')) op = QStringLiteral(" = ");
    else if (C.contains('>')) op = QStringLiteral(" > ");
    else if (C.contains('<')) op = QStringLiteral(" < ");
    else if (C.contains(QStringLiteral("不等于"))) op = QStringLiteral(" <> ");
    else if (C.contains(QStringLiteral("包含"))) op = QStringLiteral(" like ");
    else return;

    QWidget* editor = visibleValueEditor();
    if (!editor) return;
    QString V, S;
    QVariant bound;
    if (editor == eCode) {
        // The name shown beside the code is what gets compared, not the code itself.
        V = pCode_Name->text();
        bound = V;
        S = '\'' + V + '\'';
    } else if (editor == eDate) {
        V = eDate->date().toString(kDateFormat);
        bound = eDate->date();
        S = '\'' + V + '\'';
    } else if (editor == eString) {
        V = eString->text();
        bound = V;
        S = '\'' + V + '\'';
    } else {
        auto* e = static_cast<QLineEdit*>(editor);
        // An empty number counts as 0, and the 0 is put into the editor so that the operator sees
        // what was asked.
        if (e->text().isEmpty()) e->setText(QStringLiteral("0"));
        V = e->text();
        bound = numberValue(V);
        S = V;
    }

    const QString relation = eRelation->currentText();
    const QString R = relation.trimmed().isEmpty() ? QStringLiteral("    ") : relation;
    // Anything that isn't clearly "或" is treated as "and".
    const bool orRelation = !relation.trimmed().isEmpty() && !relation.contains(QStringLiteral("并且")) &&
                            relation.contains(QStringLiteral("或"));

    QVariantList vals;
    QString atom;
    if (op == QLatin1String(" like ")) {
        // For the value AB, "右包含" matches texts ending in it (%AB) and "左包含" texts beginning with
        // it (AB%). Both are tested before the plain "包含", which their names contain.
        if (C.contains(QStringLiteral("右包含"))) atom = LikePattern(F, '%' + LikeEscaped(V), vals);
        else if (C.contains(QStringLiteral("左包含"))) atom = LikePattern(F, LikeEscaped(V) + '%', vals);
        else atom = LikeCondition(F, V, vals);
    } else {
        atom = F + op + '?';
        vals << bound;
    }
    // `shown` carries the closing bracket but not the opening one, so either relation can be put
    // in front: "并且" with 名称, 包含 and AB reads 并且 (名称 包含 'AB').
    const QString shown = L + ' ' + C + ' ' + S + ')';
    const QString D = R + QStringLiteral(" (") + shown;
    if (!orRelation) {
        lineOnce(QStringLiteral(" and (") + atom + ')', D, vals);
    } else if (SqlParts.isEmpty()) {
        // With nothing gathered there is nothing to be an alternative to, so the first condition
        // is joined with "and" even when "或" was chosen.
        addPart(QStringLiteral(" and (") + atom + ')', vals, QStringLiteral(" 并且 (") + shown);
    } else {
        QListWidgetItem* last = eSql->item(eSql->count() - 1);
        if (!last->text().contains(D)) {
            SqlPart& part = SqlParts.last();
            // An alternative goes inside the last part's brackets, so that "or" can't reach past
            // it to the other conditions. " and (A)" loses its last bracket and becomes " and (A
            // or (B))", and a third gives " and (A or (B) or (C))". The new values go to the end,
            // matching the question marks.
            part.sql = part.sql.chopped(1) + QStringLiteral(" or (") + atom + QStringLiteral("))");
            part.values += vals;
            // The line is extended in the same way, so one row still stands for one part and
            // undoing it removes the whole group.
            last->setText(last->text().chopped(1) + D + ')');
        }
    }
    if (eSql->count() > 0) {
        eRelation->setFocus();
        bBack->setEnabled(true);
    }
}

SqlPart TQueryWindow::unitPart() const {
    if (!spec_.unitCondition) return {};
    return {QStringLiteral(" and ComUnit_ID=? "), {DBVarObj->CurComUnitID}};
}

// Limits the rows to those carrying the operator's name, for each field that is configured and
// whose operator flag is set. If both apply, both must hold.
SqlPart TQueryWindow::ownDataPart() const {
    SqlPart q;
    if (!spec_.ownEntriesField.isEmpty() && CurOperator.VT) {
        q.sql += QStringLiteral(" and ") + spec_.ownEntriesField + QStringLiteral("=? ");
        q.values << CurOperator.OperatorName;
    }
    if (!spec_.ownSalesField.isEmpty() && CurOperator.XF) {
        q.sql += QStringLiteral(" and ") + spec_.ownSalesField + QStringLiteral("=? ");
        q.values << CurOperator.OperatorName;
    }
    return q;
}

// The query without the gathered conditions, but still limited to the unit and the operator's own
// data. The grid gets it as its base beside the full statement.
SqlPart TQueryWindow::BaseQuery() const {
    SqlPart q{DesignSql, DesignValues};
    for (const SqlPart& p : {unitPart(), ownDataPart()}) {
        q.sql += p.sql;
        q.values += p.values;
    }
    return q;
}

// Only paged lists are ordered by the statement. The tie field settles the order of rows with
// equal keys, so that batches follow on from each other: Bill_No and Line_No give " order by
// Bill_No,Line_No". A key that isn't a plain identifier gives no order at all.
QString TQueryWindow::keyOrder() const {
    if (spec_.pageRows <= 0 || !IsPlainIdentifier(spec_.keyField)) return QString();
    const QString tie = IsPlainIdentifier(spec_.pageTieField) ? QStringLiteral(",") + spec_.pageTieField : QString();
    return QStringLiteral(" order by ") + spec_.keyField + tie;
}

// Joins the design query, the unit, the gathered conditions, the own-data limit and the window's
// FormConditions. Text and values are added in step, since the question marks are matched by
// position. The order clause must come last.
bool TQueryWindow::RunQuery() {
    SqlPart q{DesignSql, DesignValues};
    QList<SqlPart> parts{unitPart()};
    parts += SqlParts;
    parts << ownDataPart() << FormConditions();
    for (const SqlPart& p : parts) {
        q.sql += p.sql;
        q.values += p.values;
    }
    const SqlPart base = BaseQuery();
    UserPrompts().StepProgress(30);
    TResultGrid* grid = ActiveGrid();
    grid->SetBaseSql(base.sql + keyOrder(), base.values);
    const bool ok = grid->Open(q.sql + keyOrder(), q.values);
    UserPrompts().HideProgress();
    UpdateActions();
    if (!ok) return false;   // the rows and their lines stay as they were
    // Puts the cursor on the last row, in the first visible column. This comes before LoadDetail,
    // so the focused row is settled when the lines are loaded.
    if (spec_.lastFocused && grid->RecordCount() > 0)
        grid->setCurrentIndex(grid->Model()->index(grid->RecordCount() - 1, grid->VisibleColumnsInOrder().value(0)));
    LoadDetail();
    return true;
}

// Takes back the newest entry, including all alternatives joined to it. The rows stay until the
// query is run again. takeItem hands the item over, so it has to be deleted here.
void TQueryWindow::bBackClick() {
    if (!bBack->isEnabled() || eSql->count() == 0) return;
    delete eSql->takeItem(eSql->count() - 1);
    SqlParts.removeLast();
    setBackEnabled();
}

void TQueryWindow::DeleteSelectedCondition() {
    const int row = eSql->currentRow();
    // A current row isn't enough: it must also be selected, so a row that merely holds the cursor
    // isn't removed.
    if (row < 0 || !eSql->currentItem() || !eSql->currentItem()->isSelected()) return;
    delete eSql->takeItem(row);
    SqlParts.removeAt(row);
}

void TQueryWindow::ClearConditions() {
    eSql->clear();
    SqlParts.clear();
    bBack->setEnabled(false);
}

void TQueryWindow::PickCode() {
    // Emptied first, so that an empty code afterwards means nothing was chosen and not that an
    // earlier result was left over. In that case the previous code and name stay.
    CodeResult.ClearRow();
    PickByFieldName(QueryField, eCode->text());
    if (CodeResult.Code().isEmpty()) return;
    eCode->setText(CodeResult.Code());
    pCode_Name->setText(CodeResult.Name());
    bAppend->setFocus();
}

void TQueryWindow::CloseWindow() { CloseFunctionWindow(this); }

// Lets Enter lead through the entry: field, condition, value, then the query button, and from the
// relation back to the field. Returning true swallows the key, and false passes it on to the
// control.
bool TQueryWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == eSql && event->type() == QEvent::ContextMenu) {
        // Only sets which entries can be used. Returning false lets the menu open as usual.
        NDOne->setEnabled(eSql->count() > 0);
        NCAll->setEnabled(eSql->count() > 0);
        return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(event);
    if (watched == eField) {
        if (isEnter(k)) {
            NextControl(eField);
            return true;
        }
        return false;
    }
    // The text is checked for being empty before its first character is read, as keys such as the
    // arrows carry none. Enter and Backspace are let through before the character is tested.
    if (watched == eInt && !k->text().isEmpty() && !isEnter(k) && k->key() != Qt::Key_Backspace &&
        RejectSignedKey(k->text().at(0), eInt->text()))
        return true;
    if (!isEnter(k)) return false;
    if (watched == eCondition) {
        if (QWidget* e = visibleValueEditor()) {
            e->setFocus();
            if (auto* le = qobject_cast<QLineEdit*>(e)) le->selectAll();
        }
        return true;
    }
    // An empty text may go on to the button, but an empty code or number keeps the focus where it
    // is.
    if (watched == eString || ((watched == eCode || watched == eInt) &&
                               !static_cast<QLineEdit*>(watched)->text().isEmpty())) {
        bAppend->setFocus();
        return true;
    }
    if (watched == eRelation) {
        eField->setFocus();
        return true;
    }
    return false;
}

// Esc closes a query window shown on its own, as 返回 does.
void TQueryWindow::keyPressEvent(QKeyEvent* event) {
    // Inside another window isWindow() is false, and Esc is passed on to the parent.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && isWindow()) {
        CloseWindow();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TQueryWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    UserPrompts().SetFunctionCaption(windowTitle());
}

void TQueryWindow::closeEvent(QCloseEvent* event) {
    // The layouts are saved while the grids still exist. The second grid is there only for windows
    // with detailGrid.
    dxDBGrid1->SaveGridLayout();
    if (dxDBGrid2) dxDBGrid2->SaveGridLayout();
    UserPrompts().ClearFunctionCaption();
    QWidget::closeEvent(event);
}

// Names the columns in the list's order. `rest` follows directly, so it must begin with a blank:
// fields A and B with " from T" give " select A,B from T".
QString ListedFieldsSql(const QList<QueryField>& fields, const QString& rest) {
    QStringList columns;
    for (const QueryField& f : fields) columns << f.field;
    return QStringLiteral(" select ") + columns.join(',') + rest;
}
