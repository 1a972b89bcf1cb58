#pragma once
#include <QDialog>

class QLabel;
class TResultGrid;

// The stock-in and stock-out rows of one goods item side by side.
class TPopInOutHis_F : public QDialog {
    Q_OBJECT
public:
    explicit TPopInOutHis_F(QWidget* parent = nullptr);
    // Opens both lists; false after a reported error.
    bool Open(const QString& inSql, const QString& outSql);
    // Shows or hides columns by the parameters and the operator's rights.
    void ApplyColumnOptions();

    QLabel *pIn, *pOut;
    TResultGrid *dxDBGrid1, *dxDBGrid2;
};
