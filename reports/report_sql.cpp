/*
 * Tells whether a text fragment uses an alias, meaning the alias followed directly by a dot.
 */
#include "reports/report_sql.h"

#include <QRegularExpression>

bool UsesAlias(const QString& fragment, const QString& alias) {
    // For alias "a", both "A.ID" and "(a.ID" match, but "ba.ID" does not; escaping keeps special
    // characters literal.
    const QRegularExpression named(QStringLiteral("(^|[^A-Za-z0-9_])") + QRegularExpression::escape(alias) + QStringLiteral("\\."),
                                   QRegularExpression::CaseInsensitiveOption);
    return fragment.contains(named);
}
