#pragma once
// What each kind of exchange file holds: the export form's boxes, the order in which a run
// writes its tables, and so the tables a reader of that kind accepts.
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <span>

enum class ExchangeTab { Code, Data, System };

// When a box is offered.
enum class BoxShown { Always, Never, FourDir, Medicine, Repair, BizType, Traffic, Receipt, Hold, Pact, Distribution };

struct ExportBox {
    const char* caption;   // "{goods}" stands for the goods word
    const char* table;     // the box is "cb" + table; "PriceOption" is an option, "OperatorRights"
                           // the three operator tables of a distribution
    ExchangeTab tab;
    bool ticked;
    BoxShown shown;
};
std::span<const ExportBox> ExportBoxes();

// The kinds of file; each has its own extension and reader rules.
enum class ExchangeKind { Code, Data, System, Distribution, RemoteStore, HeadFinance };

// One table of a run: its where text (" where 1=1 " unless said), its key count, the name it
// is written under, and whether the goods prices are written as '0'.
struct ExportStep {
    QString table;
    int keys = 1;
    QString where = QStringLiteral(" where 1=1 ");
    QString writtenAs;
    bool zeroPrices = false;
    QString box;   // the box that asked for it (for the status line)
};

// What a run was asked for.
struct ExportChoice {
    ExchangeKind kind = ExchangeKind::Code;
    QSet<QString> ticked;   // tables whose box is shown and ticked; "PriceOption"
    bool fourDir = false;
    QString series;         // "1" … "5"
    QString targetUnit;     // distribution
    QString currentUnit;
};
// The tables in the order the run writes them (mode 'O' then adds its stock blocks).
QList<ExportStep> ExportPlan(const ExportChoice& choice);

// The tables a file of the kind may hold with their key counts (several where the settings
// change it), as every export of that kind could write them.
struct AcceptedTable {
    QString table;
    QList<int> keys;
};
QList<AcceptedTable> AcceptedTables(ExchangeKind kind);

// The goods price columns written as '0' unless prices are exported.
bool IsGoodsPriceColumn(const QString& column);
