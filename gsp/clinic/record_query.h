#pragma once
#include "gsp/gsp_document_query.h"

class QLineEdit;
class QMenu;
class QPushButton;
class TResultGrid;

// The clinic record query: the unit's records over a visit-date range with the focused
// record's Chinese prescription, Western prescription and fee list below; records reopen in
// the record window to be modified or browsed, print as prescriptions and are deleted whole.
// As the history picker it lists one patient's records by name, abbreviation or member card
// and brings one back: its prescriptions too ('A', 回带处方) or the record alone ('H').
class TRecRecipeQry_F : public TGspDocumentQuery {
    Q_OBJECT
public:
    explicit TRecRecipeQry_F(QWidget* parent = nullptr);

    TResultGrid *dxDBGrid2, *dxDBGrid3, *dxDBGrid4;   // Chinese, Western, fees
    QPushButton *btnPrintReci, *btnAll, *btnBackInfo, *btnBackHis, *btnClientExit;
    QAction* NDel;
    // The detail grids' pop-up menu.
    QMenu* PopupMenu1 = nullptr;
    QAction *NRemainNum2 = nullptr, *NGoodsInfo2 = nullptr, *NRecipeHis = nullptr, *NInOutHis = nullptr, *NInHis = nullptr,
            *NOutHis = nullptr;
    QWidget* pClientSel;
    QLineEdit *eLeaguer_Card, *eClient_Name, *eClient_Abbr;

    // The picker's answer: the record chosen and how ('A', 'H'), or nothing.
    QString ChosenNo;
    QChar Choice;

    // The window as the history picker of the patient `name`, listed at once.
    void StartHistoryPick(const QString& name);
    void LoadDetail() override;
    void UpdateActions() override;
    void btnPrintReciClick();
    void NDelClick();
    void ReturnRecord(QChar choice);

protected:
    QString FocusedDocument() const override;
    void LocateDocument(const QString& no) override;
    QList<QObject*> RowCommands() const override;
    void SortReopenedRows() override;

private:
    void buildDetailMenu();
    TResultGrid* popupGrid_ = nullptr;   // the detail grid the pop-up menu was opened on
    void filterBy(const QString& condition, const QVariantList& values);
    // The records whose patient name holds `name`.
    void filterByName(const QString& name);
    bool picking_ = false;
    QString detailNo_;   // the record whose lists are shown
};
