#pragma once
#include "core/table_def.h"

// Columns of a sales-out document's header that each of its rows keeps, shared by the out rows
// and by the header a document keeps while it is saved, in their stored order.

// The client's values as the document was saved.
inline QList<schema::ColumnDef> OutMemoClientSnapshotColumns() {
    using namespace schema;
    return {Text("Client_Name", 80), Text("Leaguer_Card", 20), Text("Client_Property", 100), Text("Post_Addr", 100),
            Text("IDcard", 18),      Char("Sex", 2),           Text("Tel", 60),             Text("Mobile", 40),
            Text("linkMan_Name", 30), Text("City_Name", 40)};
}

// The amounts and points of the whole document, on its first row (0 on the others).
inline QList<schema::ColumnDef> OutMemoTotalColumns() {
    using namespace schema;
    return {Money("OShould_Amt"),     Money("OReal_Amt"),     Double("Client_Prize"),     Double("Individual_Integral"),
            Double("Product_AddCent"), Double("Enlist_AddCent"), Double("Halve_Enjoyment"), Double("Other_AddCent"),
            Double("Integral_Consume"), Money("Balance_Integral"), Money("Traffic_Fee")};
}
