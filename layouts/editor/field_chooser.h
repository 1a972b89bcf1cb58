#pragma once
#include <QDialog>
#include <QStringList>
#include <memory>

class QListWidget;
class QPushButton;
class TSMDataSet;

// The field chooser of a new report ("选择打印数据"): the columns of the document's rows on the
// left, the chosen ones in order on the right; at most nine for a new report.
class TQRSMdata_F : public QDialog {
    Q_OBJECT
public:
    explicit TQRSMdata_F(std::shared_ptr<TSMDataSet> data, QWidget* parent = nullptr);
    QListWidget *AvailableFields, *SelectedFields;
    QPushButton *AddOne, *AddAll, *RemoveOne, *RemoveAll, *ContinueBtn, *CancelBtn;
    QStringList FieldList;   // the chosen column names, in order, after OK

    void FillAvailableFields();
    void ContinueBtnClick();

private:
    void move(QListWidget* from, QListWidget* to, bool all);
    void updateButtons();
    std::shared_ptr<TSMDataSet> data_;
};
