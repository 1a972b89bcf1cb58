// The pieces of every clinic record's patient name, each with its record: cut as the goods
// names are (two characters where a Chinese character begins the piece or follows its first,
// three otherwise, shorter at the end).  The history picker looks up the rarest piece of a
// typed name by its key and checks only the records that hold it, in record order, instead of
// walking every record of the unit.  Kept by the record table's trigger (TR_GRECHIS_GRAM);
// nothing else writes it.
#include "core/table_def.h"

using namespace schema;

namespace {
const TableDef gRecHisGram{
    .name = "gRecHisGram",
    .columns = {
        Text("ComUnit_ID", 15).notNull(),
        Text("Gram", 3).notNull(),
        Text("RecMedi_No", 12).notNull(),
    },
    .key = {"PK_GRECHISGRAM", {"ComUnit_ID", "Gram", "RecMedi_No"}},
    .indexes = {Index("IDX_GRECHISGRAM_RECORD", {"ComUnit_ID", "RecMedi_No"})},
    .derived = true,
    .group = SchemaGroup::Clinic,
};
const RegisterTable registered(gRecHisGram);
}  // namespace
