// The goods code change: the form, and the rewrite of the code everywhere in one transaction.
#include "goods/goods_code_change.h"

#include "common/button_edit.h"
#include "common/message_boxes.h"
#include "common/result_grid.h"
#include "common/value_format.h"
#include "core/app_setup.h"
#include "core/code_names.h"
#include "core/code_result.h"
#include "core/dbvar.h"
#include "core/operator.h"
#include "core/schema_catalogue.h"
#include "core/sql_exec.h"
#include "core/sql_lang.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "platform/dialog_host.h"
#include "goods/goods_services.h"
#include "common/picker_services.h"

#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace {

QLabel* namePanel(QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(120);
    return l;
}
}  // namespace

// Builds its list from the program schema, so a table that later gains a Material_ID column is
// covered without a change here. Temporary and derived tables are skipped, and so is aMaterial,
// because ChangeGoodsCode updates that row itself together with its class columns.
QStringList GoodsCodeTables(bool firebird) {
    QStringList tables;
    for (const SchemaTable& t : ProgramSchema(firebird).tables)
        if (!t.temporary && !t.def->derived && t.name.compare(QLatin1String("aMaterial"), Qt::CaseInsensitive) != 0 && t.column(QStringLiteral("Material_ID")))
            tables << t.name;
    return tables;
}

// Rewrites every dependent table and then the goods row inside one RunSave. An empty mid means the
// mid class is not in use, and the second form of the update then leaves MidType_ID as it was.
// btnOKClick catches the SqlError of a failed save.
void ChangeGoodsCode(QSqlDatabase db, const QString& oldCode, const QString& newCode, const QString& big, const QString& mid,
                     const QString& tiny) {
    const QStringList tables = GoodsCodeTables(AppSetup.IsFirebird());
    RunSave(db, [&](SqlTransaction& tx) {
        // Table names cannot be bound as parameters, so they are joined into the text; they come
        // from the schema, not from user input. The codes are bound in the order new, old.
        for (const QString& t : tables) tx.Exec(QStringLiteral("update ") + t + QStringLiteral(" set Material_ID=? where Material_ID=?"), {newCode, oldCode});
        // The goods row last: the class columns are found by the old code before it changes.
        if (mid.isEmpty())
            tx.Exec(QStringLiteral("update aMaterial set Material_BigType=?,Material_TinyType=?,Material_ID=? where Material_ID=?"),
                    {big, tiny, newCode, oldCode});
        else
            tx.Exec(QStringLiteral("update aMaterial set Material_BigType=?,MidType_ID=?,Material_TinyType=?,Material_ID=? where Material_ID=?"),
                    {big, mid, tiny, newCode, oldCode});
    });
}

// Builds the form and wires it. The class edits are read-only, so their codes arrive through the
// pickers, while only the order number is typed. textChanged also fires for setText, which is why
// the name panels follow a picked code.
TModiMateID_F::TModiMateID_F(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ModiMateID_F"));
    setWindowTitle(QStringLiteral("修改编号"));
    auto* form = new QFormLayout(this);
    eMaterial_ID = new QLineEdit(this);
    eMaterial_ID->setObjectName(QStringLiteral("eMaterial_ID"));
    eMaterial_ID->setReadOnly(true);
    eMaterial_Name = new QLineEdit(this);
    eMaterial_Name->setObjectName(QStringLiteral("eMaterial_Name"));
    eMaterial_Name->setReadOnly(true);
    lName = new QLabel(GoodsWord() + QStringLiteral("名称"), this);
    form->addRow(QStringLiteral("旧编号"), eMaterial_ID);
    form->addRow(lName, eMaterial_Name);
    // Takes the edit and panel pointers by reference so that one lambda can fill the members for
    // all three classes. The event filter gives each read-only edit its Enter, F2 and Down keys.
    auto classRow = [&](const char* name, const QString& caption, TComboSMEdit*& edit, QLabel*& panel) {
        auto* row = new QHBoxLayout;
        edit = new TComboSMEdit(this);
        edit->setObjectName(QLatin1String(name));
        edit->setReadOnly(true);
        edit->setMaxLength(2);
        edit->setMaximumWidth(70);
        panel = namePanel(this);
        row->addWidget(edit);
        row->addWidget(panel);
        form->addRow(caption, row);
        edit->installEventFilter(this);
    };
    classRow("eMaterial_BigType", QStringLiteral("新大类"), eMaterial_BigType, eMaterialBigType_Name);
    classRow("eMidType_ID", QStringLiteral("新中类"), eMidType_ID, eMidType_Name);
    classRow("eMaterial_TinyType", QStringLiteral("新小类"), eMaterial_TinyType, eMaterialTinyType_Name);
    eOrderID_N = new QLineEdit(this);
    eOrderID_N->setObjectName(QStringLiteral("eOrderID_N"));
    eOrderID_N->setMaxLength(4);
    eOrderID_N->installEventFilter(this);
    eMaterial_ID_N = new QLineEdit(this);
    eMaterial_ID_N->setObjectName(QStringLiteral("eMaterial_ID_N"));
    eMaterial_ID_N->setReadOnly(true);
    form->addRow(QStringLiteral("新顺序号"), eOrderID_N);
    form->addRow(QStringLiteral("新编号"), eMaterial_ID_N);
    auto* buttons = new QHBoxLayout;
    btnOK = new QPushButton(QStringLiteral("确定(&O)"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setAutoDefault(false);
    btnCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    form->addRow(buttons);
    // Form rows count from 0: old code, name, big class, then the mid class as row 3. Adding a row
    // above it means changing this index.
    form->setRowVisible(3, fourDir());   // the mid class row

    connect(eMaterial_BigType, &TComboSMEdit::ButtonClick, this, &TModiMateID_F::PickBigType);
    connect(eMidType_ID, &TComboSMEdit::ButtonClick, this, &TModiMateID_F::PickMidType);
    connect(eMaterial_TinyType, &TComboSMEdit::ButtonClick, this, &TModiMateID_F::PickTinyType);
    connect(eOrderID_N, &QLineEdit::textChanged, this, &TModiMateID_F::updateNewCode);
    connect(btnOK, &QPushButton::clicked, this, &TModiMateID_F::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The class names follow their codes.
    connect(eMaterial_BigType, &QLineEdit::textChanged, this, [this](const QString& big) { eMaterialBigType_Name->setText(BigClassName(big)); });
    // A mid class is looked up under its big class, so the big class edit must already be filled
    // when this text changes. The tiny class below needs both of its parents in the same way.
    connect(eMidType_ID, &QLineEdit::textChanged, this,
            [this](const QString& mid) { eMidType_Name->setText(MidClassName(eMaterial_BigType->text(), mid)); });
    connect(eMaterial_TinyType, &QLineEdit::textChanged, this, [this](const QString& tiny) {
        eMaterialTinyType_Name->setText(TinyClassName(eMaterial_BigType->text(), eMidType_ID->text(), tiny));
    });
}

// This setting decides the shape of the code: with it on, the mid class is part of the code and
// the total is 10 characters; with it off, the total is 8.
bool TModiMateID_F::fourDir() const { return SysPara.FourDir.on(); }

// Joins the class codes and the order number without separators. For example 01, 02, 03 and 0007
// give 0102030007 with the mid class in use, and 01030007 without it.
void TModiMateID_F::updateNewCode() {
    eMaterial_ID_N->setText(eMaterial_BigType->text() + (fourDir() ? eMidType_ID->text() : QString()) + eMaterial_TinyType->text() +
                            eOrderID_N->text());
}

namespace {
// The picked code into the edit; false when the picker was cancelled.
bool picked(TComboSMEdit* edit) {
    const QString id = CodeResult.Code().trimmed();
    if (id.isEmpty()) return false;
    edit->setText(id);
    return true;
}
}  // namespace

void TModiMateID_F::PickBigType() {
    // CodeResult is shared between pickers. Without this clearing, a cancelled picker would leave
    // an earlier code there and picked() would accept it.
    CodeResult.Clear();
    ::PickBigType(QString(), QString());
    // A cancelled pick leaves the edit, the order number and the new code as they were.
    if (!picked(eMaterial_BigType)) return;
    ProposeOrderNo();
    (fourDir() ? static_cast<QWidget*>(eMidType_ID) : eMaterial_TinyType)->setFocus();
}

// Offers only the mid classes of the chosen big class, so the big class has to come first.
void TModiMateID_F::PickMidType() {
    if (eMaterial_BigType->text().isEmpty()) return refuse(QStringLiteral("请先选择大类"), eMaterial_BigType);
    CodeResult.Clear();
    ::PickMidType(QString(), QStringLiteral(" and MaterialBigType_ID=") + QuotedStr(eMaterial_BigType->text()) + ' ');
    if (!picked(eMidType_ID)) return;
    ProposeOrderNo();
    eMaterial_TinyType->setFocus();
}

// The filter narrows by big class, and by mid class when that is in use, so both are demanded
// first. The proposed order number ends up selected, ready to be overtyped.
void TModiMateID_F::PickTinyType() {
    if (eMaterial_BigType->text().isEmpty()) return refuse(QStringLiteral("请先选择大类"), eMaterial_BigType);
    if (fourDir() && eMidType_ID->text().isEmpty()) return refuse(QStringLiteral("请先选择中类"), eMidType_ID);
    CodeResult.Clear();
    QString filter = QStringLiteral(" and MaterialBigType_ID = ") + QuotedStr(eMaterial_BigType->text()) + QStringLiteral("  ");
    if (fourDir()) filter += QStringLiteral(" and MidType_ID = ") + QuotedStr(eMidType_ID->text()) + ' ';
    ::PickTinyType(QString(), filter);
    if (!picked(eMaterial_TinyType)) return;
    ProposeOrderNo();
    eOrderID_N->setFocus();
    eOrderID_N->selectAll();
}

void TModiMateID_F::refuse(const QString& message, QWidget* focus) {
    ShowWarning(message);
    focus->setFocus();
}

// Finds the highest order number in use under the chosen classes and proposes the one after it.
// With classes 01 and 03 the prefix is 0103, so the four characters from position 5 are compared.
// It does nothing until every class in use is filled.
void TModiMateID_F::ProposeOrderNo() {
    const QString big = eMaterial_BigType->text(), mid = fourDir() ? eMidType_ID->text() : QString(), tiny = eMaterial_TinyType->text();
    if (big.isEmpty() || tiny.isEmpty() || (fourDir() && mid.isEmpty())) return;
    const QString prefix = big + mid + tiny;
    QString args;
    DBVarObj->SqlSubstrArgs(QStringLiteral("Material_ID"), QString::number(prefix.size() + 1), QStringLiteral("4"), args);
    const QString max = SqlValue(QStringLiteral("select max(substring(") + args + QStringLiteral(")) from aMaterial where Material_ID like ?"),
                                        {prefix + '%'})
                            .trimmed();
    try {
        // No goods under the prefix gives an empty maximum, and numbering starts at 0001. NextCode
        // may throw InputError, in which case the order number stays as it was.
        eOrderID_N->setText(max.isEmpty() ? QStringLiteral("0001") : NextCode(max));
    } catch (const InputError& e) {
        ShowError(QString::fromUtf8(e.what()));
    }
    // Needed even though textChanged calls it too: setText with an unchanged text emits no signal,
    // so moving from one empty class to another, both at 0001, would keep the old prefix in the
    // new code.
    updateNewCode();
}

// Returning true swallows the key. The filter sits on the three class edits and the order number
// only, so past the order number branch the watched object is a class edit and the cast to
// TComboSMEdit holds.
bool TModiMateID_F::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* k = static_cast<QKeyEvent*>(event);
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    if (watched == eOrderID_N) {
        if (enter) {
            if (!eMaterial_ID_N->text().isEmpty()) btnOKClick();
            return true;
        }
        // The test uses an upper-cased copy, so f and w pass as well. Backspace and similar keys
        // carry no printable text and go through to the edit.
        const QString t = k->text().toUpper();
        // The order number takes digits and the letters of a service code.
        if (!t.isEmpty() && t.at(0).isPrint() && !t.at(0).isDigit() && t != QLatin1String("F") && t != QLatin1String("W")) return true;
        return false;
    }
    if (enter) {
        focusNextChild();
        return true;
    }
    // Emitting the button's own signal sends the keyboard through the same picker slot as a mouse
    // click.
    if (k->key() == Qt::Key_F2 || k->key() == Qt::Key_Down) {
        emit static_cast<TComboSMEdit*>(watched)->ButtonClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Checks run from the classes to the finished code, each putting the focus on the field to
// correct. Nothing is written until the code is known to be free and the user has answered yes.
void TModiMateID_F::btnOKClick() {
    const QString oldCode = eMaterial_ID->text().trimmed(), newCode = eMaterial_ID_N->text().trimmed();
    if (eMaterial_BigType->text().isEmpty()) return ShowInfo(QStringLiteral("请选择新大类！")), eMaterial_BigType->setFocus();
    if (fourDir() && eMidType_ID->text().isEmpty()) return ShowInfo(QStringLiteral("请选择新中类！")), eMidType_ID->setFocus();
    if (eMaterial_TinyType->text().isEmpty()) return ShowInfo(QStringLiteral("请选择新小类！")), eMaterial_TinyType->setFocus();
    const auto refuseCode = [this](const QString& message) {
        ShowInfo(message);
        eOrderID_N->setFocus();
    };
    if (eOrderID_N->text().size() != 4) return refuseCode(QStringLiteral("新顺序号必须为4位！"));
    if (newCode.isEmpty()) return refuseCode(QStringLiteral("新编号不能为空！"));
    // Class edits hold at most 2 characters, so 2+2+4 makes 8, or 2+2+2+4 makes 10 with the mid
    // class. A one-character class code is therefore turned away by the total length.
    if (!fourDir() && newCode.size() != 8) return refuseCode(QStringLiteral("新编号必须为8位！"));
    if (fourDir() && newCode.size() != 10) return refuseCode(QStringLiteral("新编号必须为10位！"));
    if (newCode == oldCode) return refuseCode(QStringLiteral("新旧编号一样了，请重新输入新顺序号！"));
    try {
        // This transaction object leaves scope before the question below, so it is not held while
        // the user decides.
        SqlTransaction tx;
        QSqlQuery row = tx.Exec(QStringLiteral("select MaterialBigType_Name,MaterialTinyType_Name,Material_Name from V_aMaterial where Material_ID=?"),
                                {newCode});
        if (row.next()) {
            ShowWarning(QStringLiteral("已有(") + row.value(0).toString().trimmed() + ' ' + row.value(1).toString().trimmed() + ' ' +
                        row.value(2).toString().trimmed() + QStringLiteral(")的编号与新编号重复！"));
            eOrderID_N->setFocus();
            return;
        }
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
        return;
    }
    if (AskWarning(QStringLiteral("您确实要修改[") + eMaterial_Name->text() + QStringLiteral("]的编号吗？请慎重考虑！\r\n"
                                                                                   "如果您的其它库房/分部/历史数据/已打印数据也使用了该编号\r\n"
                                                                                   "，请务必同时修改其编号，否则会造成数据的不一致！")) != IDYES)
        return;
    try {
        ChangeGoodsCode(MainDatabase(), oldCode, newCode, eMaterial_BigType->text(), fourDir() ? eMidType_ID->text() : QString(),
                        eMaterial_TinyType->text());
    } catch (const SqlError& e) {
        // After a failure the form stays open with its entries and Changed is not set, so the user
        // can try again.
        ReportSaveError(e);
        ShowError(QStringLiteral("编号修改失败，请重试！"));
        return;
    }
    ShowInfo(QStringLiteral("编号修改成功！"));
    // ChangeMaterialID reads this flag after exec() and ignores the dialog's result code.
    Changed = true;
    accept();
}

// Runs the form for the grid's current row and returns true only after a saved change. It needs
// the ADMIN operator and an open grid with a current row; otherwise it returns false.
bool ChangeMaterialID(TResultGrid* grid) {
    if (CurOperator.OperatorID != QLatin1String("ADMIN")) {
        ShowInfo(QStringLiteral("权限不够，只有超级管理员才能修改！"));
        return false;
    }
    if (!grid->IsOpen() || grid->RecordCount() == 0 || !grid->currentIndex().isValid()) return false;
    const TResultModel* m = grid->Model();
    const int row = grid->currentIndex().row();
    const auto text = [&](const char* field) { return m->RawText(row, m->FieldIndex(QLatin1String(field))).trimmed(); };
    // Read before the form opens, because the reopened grid is searched by these two values: the
    // code itself has changed by then.
    const QString name = text("Material_Name"), cost = text("Cost_Price");
    TModiMateID_F form;
    form.eMaterial_ID->setText(text("Material_ID"));
    form.eMaterial_Name->setText(name);
    // Places the form 5 pixels from the right edge: a 1920 wide screen and a 400 wide form give x
    // = 1515.
    if (const QScreen* s = QGuiApplication::primaryScreen()) form.move(s->geometry().width() - form.sizeHint().width() - 5, 200);
    form.exec();
    if (!form.Changed) return false;
    grid->Open(grid->CurrentSql(), grid->CurrentValues());
    TResultModel* model = grid->Model();
    // Loads the remaining rows first so that the search below covers the whole result.
    model->FetchAll();
    for (int r = 0; r < model->rowCount(); ++r)
        if (model->RawText(r, model->FieldIndex(QStringLiteral("Material_Name"))).trimmed() == name &&
            model->RawText(r, model->FieldIndex(QStringLiteral("Cost_Price"))).trimmed() == cost) {
            grid->setCurrentIndex(model->index(r, 0));
            break;
        }
    DBVarObj->DataChanged = true;
    return true;
}
