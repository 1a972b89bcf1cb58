#pragma once
#include <QDialog>
#include <QString>
#include <QVariantList>

#include "common/goods_text_search.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class TResultGrid;
class TWareHouseIn_F;

// The goods dictionary: the class tree, the goods of the chosen class or of a quick search,
// and the commands that add, change and delete goods through the goods card.  Kind 'M' holds
// the goods, kind 'F' the service items (big class "FW").
class TWareIni_F : public QDialog {
    Q_OBJECT
public:
    explicit TWareIni_F(char itemKind, QWidget* parent = nullptr);

    char ItemKind;
    QString BaseSql;
    QString KindFilter;
    QString CurBigType, CurMidType, CurTinyType;

    QTreeWidget* TreeView1;
    TResultGrid* dxDBGrid1;
    QPushButton *btnAdd, *btnModify, *btnDel, *btnQry, *btnPrice, *btnBatAdd, *btnExit, *btnRefresh, *btnViewRemain,
        *btnAddBig, *btnMid, *btnAddSmall, *btnFW;
    QLineEdit *eM_Abbr, *eGen_Abbr, *eSelfDef_No, *eMaterial_Pattern, *eFactory_Code, *eTypeName;
    QComboBox *ePrnPriceLabel, *eCodeTool;
    QCheckBox *cbNotFresh, *cbBigFont;

    // The class tree and the goods of its first class; false (after telling why) when they
    // cannot be read.
    bool FillTree();
    // Fills the window before it shows; false when it cannot be read: it is then not shown.
    bool Load();
    void ApplyColumnOptions();
    void ApplyServiceColumns();
    // The class codes of a tree node, and its goods in the grid.
    void TreeView1Click();
    // The first class codes where none is chosen; false (after saying so) when a level is empty.
    bool ResolveCategory();
    void FindTreeNode(const QString& text);
    // Runs the quick search of the fields now; typing runs it once the keys are taken.  The
    // first screen of matches shows at once, the rest up to a long list loads between keys.
    void RunQuickSearch();
    // True while a typed search waits for its turn or its matches still load.
    bool SearchLoading() const;

    void btnAddClick();
    void AddServiceItem();
    void btnModifyClick();
    void btnDelClick();
    void btnAddBigClick();
    void btnMidClick();
    void btnAddSmallClick();
    void btnBatAddClick();
    void btnPriceClick();
    void btnQryClick();
    void btnRefreshClick();
    void Browse();

    // The grid opened on the base text, the kind and a condition with its values.
    bool OpenGrid(const QString& condition, const QVariantList& values);
    // The grid opened on the goods of the kind whose codes a select of Hit_ID gives, in its order.
    bool OpenHits(const QString& hits, const QVariantList& values);
    // The grid's query again (the last filter stays), on the row of `code` when it is there.
    void Reopen(const QString& code);
    void ReloadGrid();
    QString RowValue(const QString& field) const;
    bool Locate(const QString& code);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // A class may be added under the chosen big class; false after saying why not.
    bool bigClassChosen() const;
    QString first(const QString& sql, const QVariantList& values) const;
    void applyBigFont();
    void PriceLabelCommand(int index);
    void afterCard(TWareHouseIn_F* card, const QString& code);
    void loadMoreMatches();
    QString selectList_;   // "select <the grid's columns>"
    QTimer* searchTimer_;
    QTimer* loadTimer_;
    bool piecesSearch_ = false;   // the grid lists the goods a typed text's pieces found, by code
    bool shownOnce_ = false;
    bool loaded_ = false;
};

void RegisterGoodsDictionary();

// A select of Hit_ID: the goods whose short code holds the typed text literally and, with
// `names`, those whose name does, each once.  It scans the narrow copies of the codes and
// names that the goods table's trigger keeps, not the whole goods rows.  Adds its values.
QString GoodsAbbrHits(const QString& typed, bool names, QVariantList& values);
// The same for each alternative's text in its column (short code or name), any of them.
QString GoodsAbbrHits(const QList<GoodsTextAlternative>& alternatives, QVariantList& values);
