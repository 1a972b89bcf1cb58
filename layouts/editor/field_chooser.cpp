/*
 * Splits the columns of a data set between two lists and hands back the chosen ones in order. The
 * arrow buttons and double clicks go through move, which carries items from one list to the other,
 * so an item sits in just one list at a time. Both lists also report selection changes to
 * updateButtons, which switches the single arrows. The choice lives in the right list alone until
 * ContinueBtnClick copies it to FieldList, so a caller reads FieldList after the dialog was
 * accepted.
 */
#include "layouts/editor/field_chooser.h"

#include "common/message_boxes.h"
#include "layouts/editor/report_data.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QString u(const char* s) { return QString::fromUtf8(s); }
}  // namespace

TQRSMdata_F::TQRSMdata_F(std::shared_ptr<TSMDataSet> data, QWidget* parent) : QDialog(parent), data_(std::move(data)) {
    setObjectName(QStringLiteral("QRSMdata_F"));
    setWindowTitle(u("选择打印数据"));
    auto* root = new QVBoxLayout(this);
    auto* box = new QGroupBox(u("选择报表字段"), this);
    auto* grid = new QGridLayout(box);
    AvailableFields = new QListWidget(box);
    SelectedFields = new QListWidget(box);
    for (QListWidget* l : {AvailableFields, SelectedFields}) l->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Dragging inside this list sets the order of the columns, which ContinueBtnClick keeps by
    // reading row by row.
    SelectedFields->setDragDropMode(QAbstractItemView::InternalMove);
    grid->addWidget(new QLabel(u("所有字段"), box), 0, 0);
    grid->addWidget(new QLabel(u("选中字段"), box), 0, 2);
    grid->addWidget(AvailableFields, 1, 0);
    grid->addWidget(SelectedFields, 1, 2);
    auto* middle = new QVBoxLayout;
    AddOne = new QPushButton(QStringLiteral(">"), box);
    AddAll = new QPushButton(QStringLiteral(">>"), box);
    RemoveOne = new QPushButton(QStringLiteral("<"), box);
    RemoveAll = new QPushButton(QStringLiteral("<<"), box);
    middle->addStretch(1);
    // An auto-default arrow could take the Enter key and move fields.
    for (QPushButton* b : {AddOne, AddAll, RemoveOne, RemoveAll}) b->setAutoDefault(false), middle->addWidget(b);
    middle->addStretch(1);
    grid->addLayout(middle, 1, 1);
    root->addWidget(box);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    ContinueBtn = new QPushButton(u("确定"), this);
    CancelBtn = new QPushButton(u("取消"), this);
    buttons->addWidget(ContinueBtn);
    buttons->addWidget(CancelBtn);
    root->addLayout(buttons);

    connect(AddOne, &QPushButton::clicked, this, [this] { move(AvailableFields, SelectedFields, false); });
    connect(AddAll, &QPushButton::clicked, this, [this] { move(AvailableFields, SelectedFields, true); });
    connect(RemoveOne, &QPushButton::clicked, this, [this] { move(SelectedFields, AvailableFields, false); });
    connect(RemoveAll, &QPushButton::clicked, this, [this] { move(SelectedFields, AvailableFields, true); });
    connect(AvailableFields, &QListWidget::itemDoubleClicked, this, [this] { move(AvailableFields, SelectedFields, false); });
    connect(SelectedFields, &QListWidget::itemDoubleClicked, this, [this] { move(SelectedFields, AvailableFields, false); });
    connect(AvailableFields, &QListWidget::itemSelectionChanged, this, &TQRSMdata_F::updateButtons);
    connect(SelectedFields, &QListWidget::itemSelectionChanged, this, &TQRSMdata_F::updateButtons);
    connect(ContinueBtn, &QPushButton::clicked, this, &TQRSMdata_F::ContinueBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    FillAvailableFields();
    // Filling the lists signals no change of selection, so the single arrows are disabled here for
    // the start.
    updateButtons();
}

void TQRSMdata_F::FillAvailableFields() {
    AvailableFields->clear();
    SelectedFields->clear();
    // Without a data set both lists stay empty.
    if (data_) AvailableFields->addItems(data_->fieldNames());
}

void TQRSMdata_F::updateButtons() {
    AddOne->setEnabled(!AvailableFields->selectedItems().isEmpty());
    RemoveOne->setEnabled(!SelectedFields->selectedItems().isEmpty());
}

void TQRSMdata_F::move(QListWidget* from, QListWidget* to, bool all) {
    // The items are gathered before one is taken out, as takeItem shifts the rows below: with row
    // 1 gone, the old row 2 becomes row 1 and a running index would skip it.
    QList<QListWidgetItem*> moving;
    for (int i = 0; i < from->count(); ++i)
        if (all || from->item(i)->isSelected()) moving << from->item(i);
    // takeItem gives up ownership and addItem passes it to the other list, so nothing is copied or
    // freed; the moved items go to the end in their former order.
    for (QListWidgetItem* item : moving) to->addItem(from->takeItem(from->row(item)));
    to->clearSelection();
    updateButtons();
}

void TQRSMdata_F::ContinueBtnClick() {
    // Nine fields pass; ten show the message and leave the dialog open with FieldList untouched.
    // No field at all is accepted and gives an empty list.
    if (SelectedFields->count() > 9) {
        ShowInfo(u("新建时最多只能选中9个字段，在修改时可以继续增加字段"));
        return;
    }
    FieldList.clear();
    for (int i = 0; i < SelectedFields->count(); ++i) FieldList << SelectedFields->item(i)->text();
    accept();
}
