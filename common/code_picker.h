#pragma once
#include <QDialog>
#include <QStringList>
#include <QVariantList>
#include <memory>

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRegularExpressionMatch;
class QSpinBox;
class QStatusBar;
class TResultGrid;
struct GoodsTextAlternative;
class GoodsTextPages;
class TextPieceCounts;

// The code picker: every lookup of the program shows its rows here.  The caller passes the
// select text, the fields and captions to show, the search column (from 1) and a start text;
// the chosen row comes back in CodeResult, read by those field names.
bool PopCode(const QString& sql, const QStringList& fieldNames, const QStringList& captions, int fieldCount,
             int searchCol, const QString& searchText);
// The same picker with new, modify and delete for the listed code table (CodeResult.crSource)
// and the extra search boxes of goods lists.
bool PopCodeEdit(const QString& sql, const QStringList& fieldNames, const QStringList& captions, int fieldCount,
                 int searchCol, const QString& searchText);

// Column widths and the rules that hide columns, for the plain and the maintenance picker.
int PopCodeColumnWidth(const QString& caption, const QString& field, int fieldCount, bool maintenance);
bool PopCodeColumnHidden(const QString& field, int fieldCount, bool maintenance);

class TPopCode_F : public QDialog {
    Q_OBJECT
public:
    explicit TPopCode_F(bool maintenance, QWidget* parent = nullptr);
    ~TPopCode_F() override;

    // Fills the window for one call; false when the first opening of the query failed.
    bool Prepare(const QString& sql, const QStringList& fieldNames, const QStringList& captions, int fieldCount,
                 int searchCol, const QString& searchText);
    // After the modal loop: the chosen row into CodeResult, the remembered settings written back.
    bool Finish();

    // Widgets, named as the program's forms name them.
    QFrame* pEdit;
    QPushButton *btnDel, *btnModify, *btnAdd;
    QCheckBox* cbSelfDef_No;
    QLineEdit* eSelfDef_No;
    QLabel* lGen_Abbr;
    QLineEdit* eGen_Abbr;
    QFrame* pnlTop;
    QLabel* Label_Code;
    QLineEdit* Edit_Code;
    QPushButton *btnOK, *btnCancel, *btnViewRemain;
    QLabel* lViewSum;
    QFrame* pOtherFind;
    QLabel *lMaterial_Pattern, *lFactory_Code;
    QLineEdit *eMaterial_Pattern, *eFactory_Code;
    QFrame* pViewAll;
    QCheckBox *cbViewAll, *cbYear;
    QSpinBox* eYear;
    TResultGrid* DBGrid_Code;
    QFrame* pSum;
    QLineEdit* eSum;
    QFrame* pGroupSum;
    QPlainTextEdit* eGroupSum;
    QStatusBar* StatusBar1;
    QLabel* StatusPanel0;
    QMenu* pDxGrid;
    QAction *NPatternNum, *NPatternSameHave, *NRemain_Num, *NViewSour, *NStoreSum, *NViewSum, *Excel1, *NTitleOrder;

    // The statement the live filter of the search box runs (values bound).
    // With `byPieces`, whether the goods were found by the pieces of the text (the statement
    // then names their codes, and is made again to see goods saved since).
    QString LiveFilterSql(const QString& text, QVariantList& values, bool* byPieces = nullptr) const;
    // The goods holding the text in their short code (or name), found by the pieces of the
    // text; empty where the pieces are common and the rows are better read.
    QString GoodsTextCondition(const QString& text, QVariantList& values) const;
    QString SqlText() const { return sqlText_; }
    QString BaseSql() const { return baseSql_; }
    bool Chosen() const { return chosen_; }

    void btnOKClick();
    void Edit_codeChange();
    void NViewSumClick();
    void NStoreSumClick();
    void cbViewAllClick();
    void cbYearClick();
    void Excel1Click();
    void NTitleOrderClick();
    void TitleClick(int column);
    // Code maintenance: 'A' new, 'E' modify, 'D' delete.
    void EditCode(char mode);
    void SearchBoxChange(QLineEdit* box);
    // The goods aids: the stock column hidden again (its button shown), the stock of every
    // listed goods (F12), the row's stock (F3), goods of the row's model (F11) and of its
    // alternative models (F10), and the document of a history row (F4).
    void HideStockColumn();
    void btnViewRemainClick();
    void NRemain_NumClick();
    void NPatternNumClick();
    void NPatternSameHaveClick();
    void NViewSourClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void build();
    bool reopen(const QString& sql, const QVariantList& values = {});
    void UpdateCount();
    QString NameFilter(const QString& nameField, const QString& text, QVariantList& values) const;
    QList<GoodsTextAlternative> goodsTextAlternatives(const QString& text) const;
    bool openGoodsPages(const QString& text);
    bool showNoGoods(const std::shared_ptr<GoodsTextPages>& search, const QRegularExpressionMatch& byCodeOrder);
    bool showGoodsPages(const QString& text, const std::shared_ptr<GoodsTextPages>& search,
                        const QRegularExpressionMatch& byCodeOrder, bool wholeFirstPageOnly);
    QString wideFilterSql(const QString& text, QVariantList& values) const;
    QString wideFilterCondition(const QString& text, QVariantList& values) const;
    void recomputeShownTotals();
    void locate(const QString& field, const QString& prefix);
    QVariant cellColour(int row, int column) const;
    void applyMaintenanceOptions(int fieldCount);
    QString rowText(const QString& field) const;
    bool hasRows() const;
    void showModels(const QString& condition, const QVariantList& values);
    // Widens the columns to what they list (the name column aside) and gives the total width.
    int widenColumnsToContent();
    // The grid's width beyond the other columns goes to the name column.
    void spreadFreeWidth();

    bool maintenance_;
    QString sqlText_, baseSql_, searchField_, source_;
    QStringList fieldNames_;
    int fieldCount_ = 0;
    int minWidth_ = 0;
    int stockColumn_ = -1;
    int nameColumn_ = -1;
    int nameWidth_ = 0;   // the name column's own width, kept when the window is narrow
    bool sortAscending_ = false;
    int countTicket_ = 0;
    bool chosen_ = false;
    bool history_ = false;
    bool byPieces_ = false;   // the list shows the goods the live filter found by their codes
    std::shared_ptr<GoodsTextPages> shownPages_;   // the search whose pages the list shows
    // The name pieces counted since the picker was filled: each keystroke counts only new ones.
    std::unique_ptr<TextPieceCounts> pieceCounts_;
};
