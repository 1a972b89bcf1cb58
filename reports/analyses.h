#pragma once
#include <QList>
#include <QString>
#include <QStringList>

class QSqlDatabase;

// The analyses of the analysis charts: what each one sums, how its rows are keyed and what
// its series and data columns are called.  Each run rebuilds the workstation's dAnalysis.
enum class AnalysisShape {
    Monthly,   // twelve month rows "01".."12", values by the month of their dates
    Daily,     // a row for every sales day of one goods item, values of the chosen year
    Seller,    // a row per salesperson
    Clients,   // a row per value of a client attribute, the clients counted
};

struct TAnalysis {
    QString node;             // the tree's text, the key of the analysis
    QString group;            // its group's text
    AnalysisShape shape = AnalysisShape::Monthly;
    QStringList series;       // the series titles; one title: a single series
    QStringList valueCaptions;   // the data page's captions of Type_Num, Type_Amt, Type_Amt2
    QString nameCaption;      // the data page's caption of TypeName
    bool multiSeries() const { return series.size() > 1; }
    bool needsGoods() const;  // the goods month and day analyses ask for a goods item first
};

// What an analysis is run for: an empty unit or year takes in every unit or year.
struct TAnalysisInputs {
    QString unit;
    QString year;
    QString materialID;
};

// The tree's groups and analyses in order, as the parameters (goods and seller words, the
// seller and client switches) make them.
QList<TAnalysis> AnalysisList();
QStringList AnalysisGroups();
// The analysis of a node text; null when the text names none.
const TAnalysis* FindAnalysis(const QList<TAnalysis>& list, const QString& node);

// Empties dAnalysis and fills it for the analysis, then the percentage columns of every value
// column whose total is not 0.  Throws SqlError.
void FillAnalysisTable(QSqlDatabase db, const TAnalysis& analysis, const TAnalysisInputs& inputs);
