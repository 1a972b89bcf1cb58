// The column chooser "栏目设置": which columns a result grid shows, and in which order.
#include "common/result_grid.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// The hidden third column holds each row's field name, by which btnOKClick finds the grid column
// again once rows have been moved. The grid itself changes only on OK, so Cancel has nothing to
// undo.
TSetColumn_F::TSetColumn_F(TResultGrid* grid, QWidget* parent) : QDialog(parent), grid_(grid) {
    setObjectName(QStringLiteral("SetColumn_F"));
    setWindowTitle(QStringLiteral("栏目设置"));
    TLCustomize = new QTreeWidget(this);
    TLCustomize->setObjectName(QStringLiteral("TLCustomize"));
    TLCustomize->setColumnCount(3);
    TLCustomize->setHeaderLabels({QStringLiteral("列名"), QStringLiteral("显示"), QString()});
    TLCustomize->setColumnHidden(2, true);
    TLCustomize->setRootIsDecorated(false);
    TLCustomize->setDragDropMode(QAbstractItemView::InternalMove);   // drags from elsewhere are refused
    TLCustomize->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    auto button = [this](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        // QDialog makes its push buttons auto-default; switched off, Enter in the list presses
        // none of them.
        b->setAutoDefault(false);
        return b;
    };
    btnUp = button("btnUp", "上移");
    btnDown = button("btnDown", "下移");
    btnAll = button("btnAll", "全选");
    btnNone = button("btnNone", "全不选");
    btnDefault = button("btnDefault", "恢复默认");
    btnOK = button("btnOK", "确定(&0)");
    btnCancel = button("btnCancel", "取消(&C)");
    auto* side = new QVBoxLayout;
    for (QPushButton* b : {btnUp, btnDown, btnAll, btnNone, btnDefault}) side->addWidget(b);
    side->addStretch();
    side->addWidget(btnOK);
    side->addWidget(btnCancel);
    auto* main = new QHBoxLayout(this);
    main->addWidget(TLCustomize, 1);
    main->addLayout(side);
    resize(360, 420);

    connect(btnUp, &QPushButton::clicked, this, [this] { move(-1); });
    connect(btnDown, &QPushButton::clicked, this, [this] { move(1); });
    connect(btnAll, &QPushButton::clicked, this, [this] { Fill(1); });
    connect(btnDefault, &QPushButton::clicked, this, [this] { Fill(1); });
    connect(btnNone, &QPushButton::clicked, this, [this] { Fill(0); });
    connect(btnOK, &QPushButton::clicked, this, &TSetColumn_F::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(TLCustomize, &QTreeWidget::currentItemChanged, this, &TSetColumn_F::updateButtons);
    // Comes last because Fill ends in updateButtons, which needs btnUp and btnDown to exist.
    Fill(-1);
}

// A negative checkMode takes over what the grid shows now, 1 checks every row, and another value
// clears them. Rows are rebuilt in the grid's own order, so moves not yet confirmed with OK are
// dropped.
void TSetColumn_F::Fill(int checkMode) {
    TLCustomize->clear();
    TResultModel* m = grid_->Model();
    for (int c : grid_->ColumnsInOrder()) {
        // Left out of the list, such a column cannot be switched on by the user, and OK leaves its
        // hidden state alone.
        if (grid_->IsProgramHidden(c)) continue;
        auto* item = new QTreeWidgetItem(TLCustomize, {m->Caption(c), QString(), m->FieldName(c)});
        // Without the drop flag a row can only land between others; nested under one, it would be
        // missed by the loops over top-level items.
        item->setFlags((item->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled) & ~Qt::ItemIsDropEnabled);
        const bool on = checkMode < 0 ? !grid_->isColumnHidden(c) : checkMode == 1;
        item->setCheckState(1, on ? Qt::Checked : Qt::Unchecked);
    }
    if (TLCustomize->topLevelItemCount()) TLCustomize->setCurrentItem(TLCustomize->topLevelItem(0));
    updateButtons();
}

void TSetColumn_F::move(int delta) {
    const int row = TLCustomize->indexOfTopLevelItem(TLCustomize->currentItem());
    const int to = row + delta;
    if (row < 0 || to < 0 || to >= TLCustomize->topLevelItemCount()) return;
    // The target index still holds after the removal: in A B C, moving B down takes it out and
    // inserts at 2, giving A C B.
    QTreeWidgetItem* item = TLCustomize->takeTopLevelItem(row);
    TLCustomize->insertTopLevelItem(to, item);
    // Taking the item out made another one current; restoring it lets repeated clicks carry the
    // same row on.
    TLCustomize->setCurrentItem(item);
    updateButtons();
}

void TSetColumn_F::updateButtons() {
    // With no current item the index is -1, which disables both buttons.
    const int row = TLCustomize->indexOfTopLevelItem(TLCustomize->currentItem());
    btnUp->setEnabled(row > 0);
    btnDown->setEnabled(row >= 0 && row < TLCustomize->topLevelItemCount() - 1);
}

void TSetColumn_F::btnOKClick() {
    TResultModel* m = grid_->Model();
    QHeaderView* h = grid_->horizontalHeader();
    for (int i = 0; i < TLCustomize->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = TLCustomize->topLevelItem(i);
        const int c = m->FieldIndex(item->text(2));
        if (c < 0) continue;
        grid_->setColumnHidden(c, item->checkState(1) != Qt::Checked);
        // Positions below i are already settled, so a move shifts only columns further right. For
        // grid order A B C and list C A B, step 0 moves C from 2 to 0, and A and B then stand in
        // place.
        h->moveSection(h->visualIndex(c), i);
    }
    grid_->SaveGridLayout();
    accept();
}
