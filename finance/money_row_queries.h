#pragma once
#include "common/query_window.h"

#include <initializer_list>

class QAction;
class QPushButton;

// A kind of document a money row belongs to: its reopener, rights and menu texts.
struct DocumentKind {
    const char* reopener;      // ReopenOutMemo / ReopenInMemo
    const char* browseRight;
    const char* modifyRight;
    const char* browseText;
    const char* modifyText;
};
extern const DocumentKind kOutDocument;   // sales-out
extern const DocumentKind kInDocument;    // stock-in
QString DocumentKindText(const DocumentKind& kind, char mode);
// The money queries' group panel, each group counted under `countField` and summed over
// `sums` (none: the footer's sums).
void ShowGroups(TResultGrid& grid, const char* countField, const char* countFormat, std::initializer_list<const char*> sums = {});
// The document of the focused row of `w`'s grid (its number in `field`) reopened under the
// kind's rights: 'E' to modify, after which the query runs again on the same document, any
// other mode to browse.  Nothing without rows or a number.
void ReopenFocusedDocument(TQueryWindow& w, const QString& field, const DocumentKind& kind, char mode);

// The income and expense queries: the rows of the receivables or payables table, in mode 'A'
// the money received or paid against documents, in mode 'B' every other type.  A window given
// a filter by its opener (the rows of one receipt or payment) shows those rows of any type.
class TMoneyRowsQry : public TQueryWindow {
    Q_OBJECT
public:
    char Mode = 'A';
    bool Linked = false;   // opened on a caller's filter

    SqlPart FormConditions() const override;
    void UpdateActions() override;

    struct Kind {
        const char* typeField;     // EarnType_ID / PayType_ID
        const char* realField;     // sReal_Amt / pReal_Amt
        const char* documentField; // OutListNo / InListNo
        const DocumentKind* document;
    };

protected:
    TMoneyRowsQry(const QueryWindowSpec& spec, const Kind& kind, QWidget* parent);
    void ShowOddColumn();
    QAction *NView, *NModify;

private:
    Kind kind_;
};

// 实收明细查询, 其它款项查询, 关联业务明细 over the receivables.
class TQrySupplierGet_F : public TMoneyRowsQry {
    Q_OBJECT
public:
    TQrySupplierGet_F(char mode, const QString& title, QWidget* parent = nullptr);
    QPushButton *btnSupplyStat, *btnComSun;
    void ApplyColumnOptions() override;
};

// 实付明细查询, 其它支出款项查询, 关联实付业务明细 over the payables.
class TQrySupplierPay_F : public TMoneyRowsQry {
    Q_OBJECT
public:
    TQrySupplierPay_F(char mode, const QString& title, QWidget* parent = nullptr);
    void ApplyColumnOptions() override;
};
