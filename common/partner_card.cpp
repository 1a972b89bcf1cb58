// The partner card: what the client and the supplier card share.
#include "common/partner_card.h"

#include "common/form_preparation.h"
#include "common/message_boxes.h"
#include "common/window_registry.h"
#include "core/code_result.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/record_builder.h"
#include "core/sql_transaction.h"
#include "platform/dialog_host.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>

namespace {
// A day in 1900 or earlier counts as no date, like a null or unreadable one, and shows as an empty
// text.
QString shownDay(const QVariant& v) {
    const QDate d = v.toDate();
    return d.isValid() && d.year() > 1900 ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}
}  // namespace

// eCode_Status and the audit choice are still null after this constructor. The derived card has to
// create them and call SetAuditChoice before a record is loaded.
TPartnerCard::TPartnerCard(const PartnerCardSpec& spec, QWidget* parent) : TRecordWindow(spec.record, parent), spec_(spec) {
    setObjectName(QLatin1String(spec.objectName));
    setWindowTitle(MVars->FormCaption.isEmpty() ? QString::fromUtf8(spec.caption) : MVars->FormCaption);
    btnQry->setText(QStringLiteral("查询修改&Q"));
    btnModify->hide();
    btnDel->hide();
    btnBatAdd = new QPushButton(QStringLiteral("成批新建&B"), Panel1);
    btnBatAdd->setObjectName(QStringLiteral("btnBatAdd"));
    btnBatAdd->setAutoDefault(false);
    SetTag(btnBatAdd, -1);
    auto* bar = static_cast<QBoxLayout*>(Panel1->layout());
    // The cast needs Panel1 to have a box layout. count() - 1 puts the button before the last item
    // of the bar.
    bar->insertWidget(spec.batchBeforeAdd ? bar->indexOf(btnAdd) : bar->count() - 1, btnBatAdd);
    for (const auto& [edit, days] : spec.endDates)
        Edit(QLatin1String(edit))->setText(MVars->LogDate.addDays(days).toString(QStringLiteral("yyyy-MM-dd")));
}

// The name must begin with a one-letter prefix, which the caption swaps for "l": "eCode_Status"
// gets "lCode_Status", and ShowField finds it by that rule. Each `col` spans two grid cells, so
// column 1 uses cells 2 and 3. The list starts disabled, with tag 0, the one ToIdle passes to
// DisableByTag.
QComboBox* TPartnerCard::AddChoice(QGridLayout* grid, int row, int col, const char* name, const char* caption,
                                   const QStringList& items) {
    auto* c = new QComboBox(grid->parentWidget() ? grid->parentWidget() : pBack);
    c->setObjectName(QLatin1String(name));
    c->addItems(items);
    c->setEnabled(false);
    SetTag(c, 0);
    auto* l = new QLabel(QString::fromUtf8(caption), c->parentWidget());
    l->setObjectName(QLatin1Char('l') + QLatin1String(name).mid(1));
    SetTag(l, -1);
    grid->addWidget(l, row, col * 2);
    grid->addWidget(c, row, col * 2 + 1);
    return c;
}

// The result is cleared first, so that a code left by an earlier lookup is not taken for this one.
// When the picker chooses nothing, the edit keeps its text.
void TPartnerCard::PickCodeInto(QLineEdit* edit, const char* field, const std::function<void(const QString& text)>& pick) {
    CodeResult.Clear();
    pick(edit->text());
    if (const QString id = CodeResult.Field(QLatin1String(field)); !id.isEmpty()) edit->setText(id);
}

void TPartnerCard::ShowField(const char* name, bool shown) {
    QWidget* w = Edit(QLatin1String(name));
    QLabel* l = Label(QLatin1String(name));
    // Lists made by AddChoice may not be known to Edit() and Label(), so they are looked up by
    // object name. A name found nowhere is ignored.
    if (!w) {
        w = findChild<QWidget*>(QLatin1String(name));
        l = findChild<QLabel*>(QLatin1Char('l') + QLatin1String(name).mid(1));
    }
    if (w) w->setVisible(shown);
    if (l) l->setVisible(shown);
}

void TPartnerCard::StartForOpener(const QString&) { btnAddClick(); }

void TPartnerCard::LoadRecord(const QSqlRecord& row) {
    TRecordWindow::LoadRecord(row);
    const auto value = [&row](const QString& c) { return row.value(c).toString().trimmed(); };
    for (const char* d : spec_.shownDates) Edit(QLatin1Char('e') + QLatin1String(d))->setText(shownDay(row.value(QLatin1String(d))));
    // Any status other than 暂停 selects the first item.
    eCode_Status->setCurrentIndex(value(QStringLiteral("Code_Status")) == QStringLiteral("暂停") ? 1 : 0);
    // The choice's object name is "e" and its column, so mid(1) gives the column to read. With the
    // audit setting off, or a stored text that is not in the list, nothing is selected, which
    // OfferAuditState later turns into 未审核.
    auditState_->setCurrentIndex((SysPara.*spec_.mustAudit).on() ? auditState_->findText(value(auditState_->objectName().mid(1))) : -1);
    // KeepBookedName binds this ID, so it must run after the record is loaded.
    CurPartnerID = value(QLatin1String(spec_.idColumn));
}

// An audit is a modification too: both modes set action 'E' and differ only in title and hint.
void TPartnerCard::EnterModify(char mode) {
    ActionCode = 'E';
    const bool audit = mode == 'V';
    setWindowTitle(QString::fromUtf8(spec_.word) + (audit ? QStringLiteral("审核") : QStringLiteral("修改")));
    SetOprHint(audit ? QStringLiteral("审核") : QStringLiteral("修改"));
}

void TPartnerCard::OfferAuditState() {
    if (auditState_->currentIndex() < 0) auditState_->setCurrentText(QStringLiteral("未审核"));
    ShowField(auditState_->objectName().toLatin1().constData(), true);
    auditState_->setEnabled(true);
}

// Looks at the state now selected, so the record must be loaded before. Acts only with the audit
// setting on and the state 通过; the card must have both date edits named here.
void TPartnerCard::KeepAuditedName() {
    if (!(SysPara.*spec_.mustAudit).on() || auditState_->currentText() != QStringLiteral("通过")) return;
    Edit(QLatin1Char('e') + QLatin1String(spec_.nameColumn))->setReadOnly(true);
    Edit(QLatin1Char('e') + QLatin1String(spec_.abbrColumn))->setReadOnly(true);
    for (const char* n : {"eGSPEnd_Date", "ePermitEnd_Date"}) Edit(QLatin1String(n))->setEnabled(false);
}

void TPartnerCard::KeepBookedName() {
    if (!SysPara.AccDefAmt.on()) return;
    QVariant booked;
    const bool read = ReadValueReported(QLatin1String(spec_.bookedSql), {CurPartnerID, DBVarObj->CurComUnitID}, booked);
    // A failed read locks the name as well, since the books could not be asked. A sum of 0 leaves
    // it open, any other amount locks it, and a null sum, nothing booked, goes by
    // nameKeptWithoutBooks.
    if (!read || (booked.isNull() ? spec_.nameKeptWithoutBooks : booked.toDouble() != 0)) {
        Edit(QLatin1Char('e') + QLatin1String(spec_.nameColumn))->setEnabled(false);
        Edit(QLatin1Char('e') + QLatin1String(spec_.abbrColumn))->setEnabled(false);
    }
}

bool TPartnerCard::NameTaken(SqlTransaction& tx, const QString& exceptID) {
    const QString table = QLatin1String(spec_.record.table), nameColumn = QLatin1String(spec_.nameColumn);
    const QString name = Text(QLatin1Char('e') + nameColumn).trimmed();
    // A null exceptID means a new partner; an empty but non-null text would take the branch for a
    // modified one. The bound values must follow the order of the question marks.
    const int n = exceptID.isNull()
                      ? tx.Value(QStringLiteral("select count(*) from %1 where %2=?").arg(table, nameColumn), {name}).toInt()
                      : tx.Value(QStringLiteral("select count(*) from %1 where %2<>? and ComUnit_ID=? and %3=?")
                                     .arg(table, QLatin1String(spec_.idColumn), nameColumn),
                                 {exceptID, DBVarObj->CurComUnitID, name})
                            .toInt();
    if (n == 0 ||
        AskWarning(QStringLiteral("此") + QString::fromUtf8(spec_.word) + QStringLiteral("名称已存在，确实要保存吗？")) == IDYES)
        return false;
    Edit(QLatin1Char('e') + nameColumn)->setFocus();
    return true;
}

// After a new partner the card stays open and only sets the flag that ToIdle acts on; after a
// modification it marks the data as changed and closes.
void TPartnerCard::AfterSave(char action) {
    if (action == 'A') {
        restart_ = true;   // the next partner starts at once
        return;
    }
    DBVarObj->DataChanged = true;
    btnOK->setEnabled(false);
    close();
}

QStringList TPartnerCard::KeptForNext() const {
    QStringList edits;
    for (const auto& [edit, days] : spec_.endDates) edits << QLatin1String(edit);
    return edits;
}

// Without the flag this is the ordinary way back to idle; with it, the card goes straight on to
// the next record.
void TPartnerCard::ToIdle() {
    if (!restart_) return TRecordWindow::ToIdle();
    // Cleared first, so the flag serves one restart only and a later cancel goes the ordinary way.
    // KeptForNext and StartNext therefore already see Restarting() as false.
    restart_ = false;
    const QStringList kept = KeptForNext();
    QStringList texts;
    // The texts are read before DisableByTag resets the edits and put back before StartNext, so
    // dates the operator changed carry over to the next partner.
    for (const QString& e : kept) texts << Text(e);
    DisableByTag(pBack, true, 0);
    for (int i = 0; i < kept.size(); ++i) Edit(kept[i])->setText(texts[i]);
    StartNext();
}

// Takes over the card: when the partner is not found it is deleted here, so the caller must go on
// with the returned pointer, not its own. The role's title is set first, and a title set while
// loading replaces it.
QWidget* OpenPartnerCard(TPartnerCard* card, const WindowRole& role) {
    if (!role.title.isEmpty()) card->setWindowTitle(role.title);
    if (role.kind == 'E' || role.kind == 'V') {
        card->HideListButtons();
        card->btnBatAdd->hide();
        if (!card->LoadForModify(role.kind, role.condition)) {
            // Built before the delete because it reads the card's spec_.
            const QString missing = QStringLiteral("此") + QString::fromUtf8(card->spec_.word) + QStringLiteral("不存在！");
            delete card;
            ShowInfo(missing);
            return nullptr;
        }
    } else if (role.kind == 'A') {
        card->HideListButtons();
        card->btnBatAdd->hide();
        card->StartForOpener(role.condition);
    } else {
        // Opened from the menu, the card keeps its list buttons and 成批新建, which the other roles
        // hide.
        card->btnAddClick();
    }
    return card;
}
