// Cities; a city belongs to one province and is numbered within it.
#include "core/table_def.h"

using namespace schema;

namespace {
const TableDef cCity{
    .name = "cCity",
    .columns = {
        Text("Province_ID", 5).notNull(),
        Text("City_ID", 5).notNull(),
        Text("City_Name", 60),
        Text("City_Abbr", 10),
    },
    .key = {"PK_cCity_1", {"Province_ID", "City_ID"}},
    .indexes = {
        // The client's city is looked up by its number alone where the province is not at hand.
        Index("IDX_CCITY_ID", {"City_ID"}),
    },
};
const RegisterTable registered(cCity);
}  // namespace
