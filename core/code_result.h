#pragma once
#include <QString>
#include <QStringList>

// The result of a picker, read by the names of the fields the picker listed, and the number
// or goods ID returned by a numbered save.
struct TCodeResult {
    static constexpr int kFieldCount = 27;
    QString crFields[kFieldCount];   // the chosen row, in the order of crNames
    QStringList crNames;             // the fields the last picker listed, as it named them
    QString crSource;
    QString crNewNo;
    QString crNewMateID;
    QString crLastMateID;   // goods taken last in a goods list of the maintenance picker
    QString crMateGroup;
    QChar crChoice;
    // A history list asks its picker for a list without search, under this title; with
    // crHistoryTakeBack the picker offers 确定 to take a row back.
    bool crHistory = false;
    QString crHistoryTitle;
    bool crHistoryTakeBack = false;

    void Clear();
    // Forgets the last picker's answer before a picker shows.
    void ClearRow();
    // A picker's answer: the fields it listed and the chosen row's values (none when nothing
    // was chosen: every field then reads empty).  Slots beyond the listed fields stay as they were.
    void SetRow(const QStringList& names, const QStringList& values);
    // The chosen row's value of a field the picker listed (the name without regard to case);
    // empty when nothing was chosen.
    QString Field(const QString& name) const;
    // The chosen row's values of several listed fields, in the order asked.
    QStringList Fields(const QStringList& names) const;
    // Every picker lists the code first and its name second; the callers of a picker chosen
    // at run time (by a grid field, or a fixed list of words) read these.
    QString Code() const { return crFields[0]; }
    QString Name() const { return crFields[1]; }
    void AskHistory(const QString& title, bool takeBack);
    void ClearHistory();
};

extern TCodeResult CodeResult;
