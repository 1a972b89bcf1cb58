#pragma once
#include <QObject>
#include <QString>

// The stock-and-printing object: stock-out allocation, stock warnings, bill printing and
// POS devices.  One instance, global VxVarObj.
class TVxVar : public QObject {
    Q_OBJECT
public:
    explicit TVxVar(QObject* owner = nullptr);

    // --- Schema upgrade: Firebird procedure steps
    bool ReplaceMainProcsFB();
    bool ReplaceStockInProcsFB();
    bool ReplaceSaleOutProcsFB();

    // --- Stock and validity warnings (goods)
    void StockWarning(const QString& storeName, const QString& reportMan, const QString& reportDate,
                      const QString& condition, char mode);
    void ValidDateWarning(const QString& storePosID, const QString& storeName, const QString& reportMan,
                          const QString& reportDate, const QString& condition, const QString& limitDate, char mode);
};

extern TVxVar* VxVarObj;
