// The SQL Server texts of the repair subsystem, which cannot run here: checked as text on the
// rules that keep numbers and rows apart between stations and the money right.
#include "core/schema_catalogue.h"

#include <gtest/gtest.h>

namespace {
QString procedureText(const char* name) {
    const SchemaRoutine* r = ProgramSchema(false).procedure(QLatin1String(name));
    return r ? r->text.simplified() : QString();
}
}  // namespace

TEST(RepairSqlServerTexts, OrderItemsAndVehicleOrdersTakeTheirNumbersUnderLockInOneTransaction) {
    const struct {
        const char* procedure;
        const char* rule;
    } rules[] = {
        {"P_bCarSubFix", "SET XACT_ABORT ON begin tran"},
        // No item without its order; an item the order holds is rewritten, not added twice.
        {"P_bCarSubFix", "if (@Fix_ID is null) begin"},
        {"P_bCarSubFix", "where ComUnit_ID = @ComUnit_ID and Fix_ID = @Fix_ID and Material_ID = @Material_ID) update bCarSubFix set"},
        {"P_bCarSubFix", "if (@RowNo = -1) select @RowNo = isnull(max(RowNo), 0) + 1 from bCarSubFix with (updlock, holdlock) "
                         "where ComUnit_ID = @ComUnit_ID and Fix_ID = @Fix_ID"},
        {"P_bCarPre", "SET XACT_ABORT ON begin tran"},
        // YYMM-NNN of the order's month, counted over the unit's numbers of exactly that form.
        {"P_bCarPre", "set @Head = left(convert(varchar(6), @CarPre_Date, 12), 4) + '-'"},
        {"P_bCarPre", "from bCarPre with (updlock, holdlock) where ComUnit_ID = @ComUnit_ID and CarPre_No like @Head + '[0-9][0-9][0-9]'"},
        {"P_bCarPre", "if (@Counter > 999) begin"},
        {"P_bCarPre", "set @CarPre_No = @Head + right('00' + convert(varchar(3), @Counter), 3)"},
        // The receivable owes what the deposit leaves, its key taken under lock.
        {"P_bCarPre", "when isnull(@PrePay_Amt, 0) < 0 then 0 when @PrePay_Amt > @Top then @Top else @PrePay_Amt end"},
        {"P_bCarPre", "from aShouldGet with (updlock, holdlock) where ComUnit_ID = @ComUnit_ID"},
        {"P_bCarPre", "@CarPre_Date, @All_Amt, N'车辆订购', 1, @Paid,"},
        {"P_bCarPre", "sGet_Amt = @All_Amt, sReal_Amt = @Paid, Get_ComName = @Client_ID"},
        {"P_bCarPre", "delete from aShouldGet where ComUnit_ID = @ComUnit_ID and OutListNo = @CarPre_No and GetRemark = N'车辆订购'"},
        {"P_bCarPre", "commit tran select @CarPre_No as CarPre_No"},
    };
    for (const auto& r : rules) EXPECT_TRUE(procedureText(r.procedure).contains(QString::fromUtf8(r.rule))) << r.procedure << ": " << r.rule;
}
