/*
 * Defines the clinic record table, one row per unit and record number, and registers it at static
 * initialisation. Recipe_No, wRecipe_No and Fee_No carry the numbers under which gReciCn,
 * gReciWest and gReciFee keep the record's detail rows.
 */
#include "gsp/clinic/schema/history_columns.h"

using namespace schema;

namespace {
// The column lists are named as QList<ColumnDef> because a bare braced list cannot be an operand
// of +. HistoryTextColumns() also supplies gRecModal, so a change there alters both tables. The
// three list numbers are not marked notNull, so the schema accepts a record that lacks any of
// them.
const TableDef gRecHis{
    .name = "gRecHis",
    .columns = QList<ColumnDef>{
        Text("ComUnit_ID", 15).notNull(),
        Text("RecMedi_No", 12).notNull(),
        Date("See_Date"),
        Date("See_Time"),
        Char("IsFirst", 4),
        Text("Client_Name", 20),
        Text("Client_Abbr", 20),
        Char("Sex", 2),
        Text("Age", 20),
        Text("Folk_Name", 12),
        Char("Wed_State", 4),
        Text("Metier_ID", 5),
        Text("EduDegree_ID", 5),
        Text("Work_Unit", 60),
        Text("Tel", 60),
        Text("Post_Addr", 100),
        Text("PostNo", 6),
        Int("CertifiType_ID"),
        Text("IDcard", 18),
    } + HistoryTextColumns() + QList<ColumnDef>{
        Text("Doctor_Name", 20),
        Text("Input_Man", 20),
        Date("Input_Date"),
        Text("Leaguer_Card", 20),
        Text("Client_ID", 12),
        Text("Recipe_No", 20),
        Text("DocSaid", 100),
        Text("wRecipe_No", 20),
        Text("wDocSaid", 100),
        Text("Init_Diag", 100),
        Text("wInit_Diag", 100),
        Text("Fee_No", 20),
    },
    .key = {"PK_gRecHis_1", {"ComUnit_ID", "RecMedi_No"}},
    .indexes = {
        // The list views name their record by its list numbers; the query by visit date.
        Index("IDX_GRECHIS_RECIPE", {"ComUnit_ID", "Recipe_No"}),
        Index("IDX_GRECHIS_WRECIPE", {"ComUnit_ID", "wRecipe_No"}),
        Index("IDX_GRECHIS_FEE", {"ComUnit_ID", "Fee_No"}),
        Index("IDX_GRECHIS_DATE", {"ComUnit_ID", "See_Date"}),
        // The day's next record number follows the unit's largest.
        Index("IDX_GRECHIS_NO", {"ComUnit_ID", "RecMedi_No"}).descending(),
    },
    .group = SchemaGroup::Clinic,
};
const RegisterTable registered(gRecHis);
}  // namespace
