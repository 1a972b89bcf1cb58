// The last sale price of a goods item, to a client or to anyone.
#include "common/value_format.h"
#include "core/dbvar.h"
#include "core/record_builder.h"
#include "core/sql_lang.h"
#include "sales/sales_services.h"

bool GetLastSalePrice(const QString& clientID, const QString& goodsID, QString& price) {
    if (goodsID.isEmpty()) return true;
    QString sql = QStringLiteral("select ") + SQLLang.TopWord + QStringLiteral(" 1 Out_UnitPrice from aOutMemo where Material_ID=?");
    QVariantList values{goodsID};
    if (!clientID.isEmpty()) {
        sql += QStringLiteral(" and Client_ID2=?");
        values << clientID;
    }
    // Of two sales on one day the later row is the last price.
    sql += QStringLiteral(" and oBillType_ID=1 and ComUnit_ID=? order by PerOut_Date desc, Order_ID desc");
    values << DBVarObj->CurComUnitID;
    QVariant v;
    if (!ReadValueReported(sql, values, v)) return false;
    // Never sold (to this client) is no price: empty, so that the goods keep their own.
    price = v.isNull() ? QString() : FormatAmt(v);
    return true;
}
