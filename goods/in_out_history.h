#pragma once
#include <QDialog>
#include <QVariantList>

class QAction;
class QLabel;
class TResultGrid;

// The stock-in and stock-out rows of one goods item side by side.
class TPopInOutHis_F : public QDialog {
    Q_OBJECT
public:
    explicit TPopInOutHis_F(QWidget* parent = nullptr);
    // Opens both lists; false after a reported error.
    bool Open(const QString& inSql, const QVariantList& inValues, const QString& outSql, const QVariantList& outValues);
    // Shows or hides columns by the parameters and the operator's rights.
    void ApplyColumnOptions();
    // Both lists again, as they were asked for.
    void Reopen();
    // The menu items of a grid, on its focused row.
    void ShowRemainNum(TResultGrid* grid);
    void EditGoods(TResultGrid* grid);

    QLabel *pIn, *pOut;
    TResultGrid *dxDBGrid1, *dxDBGrid2;

    void done(int result) override;

private:
    void addItems(TResultGrid* grid);
};
