#pragma once
#include "reports/analyses.h"

#include <QWidget>

class QAction;
class QChart;
class QChartView;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TComboSMEdit;
class TResultGrid;

// 分析图表: a tree of analyses over purchases, stock, sales, cash and clients; the chosen one
// rebuilds the workstation's dAnalysis, is drawn as a chart of up to three series and listed
// on the data page, from which it is exported.
class TChart1_F : public QWidget {
    Q_OBJECT
public:
    explicit TChart1_F(QWidget* parent = nullptr);

    QTreeWidget* TreeView1;
    QWidget* pYear;
    QLabel* lYear;
    QLineEdit* eYear;
    QWidget* pCom;
    TComboSMEdit* eComUnit_ID;
    QLineEdit* eComUnit_Name;
    QRadioButton* rbNum;
    QRadioButton* rbPer;
    QComboBox* cbGraphType;
    QTabWidget* PageControl1;
    QWidget* tsChart;
    QWidget* tsData;
    QChartView* DBChart1;
    QLabel* lUnit;
    QLabel* lMaterial_Name;
    TResultGrid* dxDBGrid1;
    QAction* NEXCEL;
    QAction* NWord;
    QPushButton *btnPrint, *btnSaveGraph, *btnWord, *btnExcelChart, *btnExit, *btnGraphStyle;
    QCheckBox* cbViewTree;
    QCheckBox* cbDirection;

    QString FMaterialID, FMaterialName;

    // The analysis of the selected node, null on a group or nothing.
    const TAnalysis* Selected() const;
    void TreeView1Click();
    void RunAnalysis();
    void ApplyGraphType();
    void ShowDataPage();
    void eComUnit_IDChange();
    void btnPrintClick();
    void btnSaveGraphClick();
    void cbDirectionClick();
    // The title of the analysis' exports: as the data page names it.
    QString FuncCaption() const { return funcCaption_; }
    // The rows as the chart read them: name and the three values (percentages under 按百分比).
    struct Row {
        QString name;
        double values[3];
    };
    const QList<Row>& ChartRows() const { return rows_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildTree();
    void readRows();
    void setDataCaptions();
    QTreeWidgetItem* selectedItem() const;
    QList<TAnalysis> analyses_;
    QList<Row> rows_;
    QString funcCaption_;
};
