// Colours of the stock-in rows: what needs attention stands out in the grid.
#include "goods/stock_colors.h"

#include "common/result_grid.h"
#include "core/mvars.h"
#include "core/sys_para.h"

#include <QColor>
#include <QDate>

// Matches the column's field name without regard to case and tests the cell against
// MVars->LogDate, or the system date when that is invalid; a null QVariant means no colour.
QVariant StockInCellColor(const TResultModel* model, int row, int column) {
    const QString field = model->FieldName(column);
    const QDate today = MVars->LogDate.isValid() ? MVars->LogDate : QDate::currentDate();
    if (field.compare(QLatin1String("Remain_Num"), Qt::CaseInsensitive) == 0) {
        const QString text = model->RawText(row, column);
        if (text.contains(':')) return {};
        return model->Value(row, column).toDouble() <= 0.0001 ? QVariant(QColor(Qt::red)) : QVariant();
    }
    if (field.compare(QLatin1String("Valid_Date"), Qt::CaseInsensitive) == 0) {
        const QString text = model->RawText(row, column).trimmed();
        const QString limit = today.addMonths(SysPara.InWarnMonth.toInt()).toString(QStringLiteral("yyyyMMdd"));
        // yyyyMMdd text sorts as dates do: with limit 20240515, 20240515 is red and 20240516 is
        // not.
        return !text.isEmpty() && text <= limit ? QVariant(QColor(Qt::red)) : QVariant();
    }
    if (field.compare(QLatin1String("In_Date"), Qt::CaseInsensitive) == 0) {
        const QDate in = model->Value(row, column).toDate();
        if (!in.isValid()) return {};
        // Tested before the six-month limit, which these dates would pass too.
        if (in <= today.addMonths(-12)) return QColor(Qt::blue);
        if (in <= today.addMonths(-6)) return QColor(Qt::darkGreen);
    }
    return {};
}
