#pragma once
#include "common/document_reopeners.h"

#include <QGroupBox>
#include <QString>
#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class TResultGrid;

// A column of the debt list: a field of the document's first sales row (or the names of its
// client type and bill type) and its caption.
struct TDebtColumn {
    QString field, caption;
};

// 客 户 欠 款: the client's sales documents that are not settled (a negative debt is money paid
// in advance), their total and count, with a menu that exports them or reopens the focused
// document to collect its debt or to browse it.  It lists the sales window's columns unless
// given its own.
class TClientDebtsPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit TClientDebtsPanel(QWidget* parent = nullptr);

    TResultGrid* DBGridClientOwe;
    QLineEdit* eClientOweSum;   // 欠款总额
    QLabel* lOweCount;          // 共 N 次
    QMenu* PopupMenuOwe;
    QAction *NXls, *NCollect, *NBrowse;

    // The columns listed, in order, and the date field that orders documents owing the same.
    // Fields: ClientType_Name, Client_ID2, Client_Name, Client_Property, oBillType_Name,
    // PerOut_Date, Settle_Date, OutBase_No, Owe_Amt, Co_Seller, Out_Name, Work_Man.
    void SetColumns(const QList<TDebtColumn>& columns, const QString& dateField);
    // Lists the client's unsettled documents of the current unit; the panel shows exactly when
    // there are some.
    void ShowClientDebts(const QString& clientID);
    // 导出客户欠款: the listed documents to a workbook the operator names.
    void NXlSClick();
    // What NCollect ('Q') and NBrowse ('0') do with the focused document's number: true when a
    // change was saved.  Unset, the document reopens in the sales window.
    void SetDocumentReopener(std::function<ReopenerCommand> reopen) { reopener_ = std::move(reopen); }

signals:
    // A reopened document was saved: what the client owes may have changed.
    void DocumentChanged();

private:
    void reopenFocused(char mode);
    QList<TDebtColumn> columns_;   // empty: the sales window's
    std::function<ReopenerCommand> reopener_;
    QString dateField_ = QStringLiteral("PerOut_Date");
};
