#pragma once
#include "common/query_window.h"

class QPushButton;
class TComboSMEdit;

// 验方查询: the unit's prescription check registrations over a prescription-date range, narrowed
// by doctor, patient, reviewer and dispensing clerk, with the goods lines of the focused
// registration's sale below.  Registrations are changed (修改处方) and deleted (删除处方) here;
// new ones come only from the sales window.  Fixed filters in place of the condition line.
class TRecipeQry_F : public TQueryWindow {
    Q_OBJECT
public:
    explicit TRecipeQry_F(QWidget* parent = nullptr);

    // The prescription dates are the design's range, eBeginDate to eEndDate.
    TComboSMEdit *eDr_Man, *eSick_Name, *eAudit_Man, *eSend_Man;
    QPushButton *btnOK, *btnTotalRecipe, *btnViewAllMemo, *btnSave;
    QAction *NModiRecipe, *NDelRecipe;
    QAction *NRemainNum, *NGoodsInfo, *NInOutHis, *NInHis, *NOutHis;

    // 'C' the filters, 'A' every registration of the unit.
    void RunQuery(char mode);
    void LoadDetail() override;
    void UpdateActions() override;
    void btnViewAllMemoClick();
    void NModiRecipeClick();
    void NDelRecipeClick();

private:
    SqlPart buildFilter() const;
    void openDetail(const QString& condition, const QVariantList& values);
    void exportMaster();
    void addDetailMenu();
    // A lookup of the names typed earlier into a registration's column.
    using NamePicker = void (*)(const QString& text, const QString& filter);
    static void pickName(TComboSMEdit* edit, NamePicker pick);
    QString detailText(const char* field) const;
    QString shownNo_;   // the registration whose lines the detail shows
};
