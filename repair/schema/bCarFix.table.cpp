#include "core/table_def.h"

using namespace schema;

namespace {
const TableDef bCarFix{
    .name = "bCarFix",
    .columns = {
        Text("ComUnit_ID", 15).notNull(),
        Int("Fix_ID").notNull(),
        Text("Fix_No", 15),
        Text("FixYear_No", 15),
        Text("Client_IDF", 12),
        Text("SendCar_Man", 80),
        Text("CarCom_Name", 80),
        Text("CarCom_Abbr", 10),
        Text("GetCar_Man", 20),
        Text("Car_Type", 20),
        Text("Car_No", 15),
        Text("Tel", 60),
        Text("Mobile", 40),
        Text("Post_Addr", 100),
        Text("Car_Color", 10),
        Date("GetCar_Date"),
        Text("Fix_Item", 1600),
        Text("Recept_Man", 20),
        Text("Check_Man", 20),
        Date("UpCar_Date"),
        Text("Input_Man", 20),
        Date("Input_Date"),
        Text("Remark", 100),
        Double("Car_KM"),
        Text("Send_Man", 20),
        Text("Work_Man", 20),
        Char("CurState", 1),
        Int("FixMode_ID"),
        Text("ClientType_ID", 5),
        Text("Engine_No", 20),
        Text("VIN_No", 20),
        Text("Live_Oil", 20),
        Date("GoCar_Date"),
        Date("Return_Date"),
        Text("FollowSlave", 50),
        Text("InnerFace", 100),
        Char("IsAdded", 1),
        Char("IsCareWarn", 1),
    },
    .key = {"PK_bCarFix_1", {"ComUnit_ID", "Fix_ID"}},
    .indexes = {
        // One repair order per number of a unit.
        UniqueIndex("UQ_BCARFIX_NO", {"ComUnit_ID", "Fix_No"}),
        // The next numbers follow the first rows of these indexes.
        Index("IDX_BCARFIX_NO", {"ComUnit_ID", "Fix_No"}).descending(),
        Index("IDX_BCARFIX_YEARNO", {"ComUnit_ID", "FixYear_No"}).descending(),
        // The next key follows the first row of this one.
        Index("IDX_BCARFIX_ID", {"ComUnit_ID", "Fix_ID"}).descending(),
        // The queries find a car's orders by its plate.
        Index("IDX_BCARFIX_CARNO", {"ComUnit_ID", "Car_No"}),
    },
    .group = SchemaGroup::Repair,
};
const RegisterTable registered(bCarFix);
}  // namespace
