/*
 * Turns typed or picked codes into names, with one select for each call and no cache. Big classes
 * go through CodeName and its vocabulary entry; middle and small classes have their own queries,
 * as their codes need the parent codes too. An empty own code returns before any query.
 */
#include "core/code_names.h"

#include "core/code_vocabulary.h"
#include "core/sql_exec.h"
#include "core/sys_para.h"

QString CodeName(const QString& table, const QString& code) {
    const CodeTable* t = FindCodeTable(table);
    if (!t || code.trimmed().isEmpty()) return {};
    // Only the code is bound as a value; table and columns come from the vocabulary entry, not the
    // caller's text: cColor asks for Color_Name by Color_ID.
    return SqlValue(QStringLiteral("select %1 from %2 where %3=?").arg(t->nameColumn(), QLatin1String(t->table), t->keyColumn()),
                           {code.trimmed()})
        .trimmed();
}

QString BigClassName(const QString& big) { return CodeName(QStringLiteral("cMaterialBigType"), big); }

QString MidClassName(const QString& big, const QString& mid) {
    if (mid.trimmed().isEmpty()) return {};
    return SqlValue(QStringLiteral("select MidType_Name from cMidType where MaterialBigType_ID=? and MidType_ID=?"),
                           {big.trimmed(), mid.trimmed()})
        .trimmed();
}

QString TinyClassName(const QString& big, const QString& mid, const QString& tiny) {
    if (tiny.trimmed().isEmpty()) return {};
    // With FourDir on, mid is part of the match even when empty.
    if (SysPara.FourDir.on())
        return SqlValue(QStringLiteral("select MaterialTinyType_Name from cMaterialTinyType where MaterialBigType_ID=? "
                                              "and MidType_ID=? and MaterialTinyType_ID=?"),
                               {big.trimmed(), mid.trimmed(), tiny.trimmed()})
            .trimmed();
    return SqlValue(QStringLiteral("select MaterialTinyType_Name from cMaterialTinyType where MaterialBigType_ID=? "
                                          "and MaterialTinyType_ID=?"),
                           {big.trimmed(), tiny.trimmed()})
        .trimmed();
}
