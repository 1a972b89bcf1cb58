// Goods groups: the quantities a group lists for its goods, brought back into an entry grid.
#include "goods/goods_groups.h"

#include "common/value_format.h"
#include "core/code_result.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "common/string_grid.h"
#include "goods/goods_services.h"

#include <QSqlQuery>

// Carries the quantities of a picked goods group into an entry grid. The picker leaves the group's
// name in CodeResult.crMateGroup; TakeMateGroupNums consumes it and loads the quantities by goods
// code, and ApplyMateGroupNums writes them into matching rows. The name is cleared before the
// query, so one pick is applied at most once, even when the query fails.
bool TakeMateGroupNums(QHash<QString, QVariant>& nums) {
    nums.clear();
    const QString group = CodeResult.crMateGroup;
    if (!SysPara.BackMateNum.on() || group.trimmed().isEmpty()) return false;
    CodeResult.crMateGroup.clear();
    try {
        QSqlQuery q = SqlExec(MainDatabase(),
                              QStringLiteral("select Material_ID,Mate_Num from V_aMateGroup where MateGroup_Name=? and ComUnit_ID=? order by List_No"),
                              {group, DBVarObj->CurComUnitID});
        while (q.next()) {
            const QString goods = q.value(0).toString().trimmed();
            if (!nums.contains(goods)) nums.insert(goods, q.value(1));   // a goods listed twice: its first row counts
        }
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
        return false;
    }
    return true;
}

void ApplyMateGroupNums(TStringGrid* grid, int codeCol, int checkCol, int qtyCol, int rowCount) {
    QHash<QString, QVariant> nums;
    if (!TakeMateGroupNums(nums)) return;
    const int first = std::max(1, grid->Row());
    // With the current row 3, rowCount 5 and a grid of 6 rows, last is min(7, 5) = 5, so rows 3 to
    // 5 are visited.
    const int last = std::min(first + rowCount - 1, grid->RowCount() - 1);
    for (int row = first; row <= last; ++row) {
        const QString code = grid->Cells(codeCol, row).trimmed();
        if (code.isEmpty() || grid->Cells(checkCol, row).trimmed().isEmpty()) continue;
        const auto found = nums.constFind(code);
        if (found == nums.constEnd()) continue;
        // A null quantity in the group empties the cell.
        grid->SetCells(qtyCol, row, found->isNull() ? QString() : FormatQtyRaw(*found));
    }
}
