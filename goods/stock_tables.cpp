// Two SQL Server texts of the stock tables: bill types missing in older databases, and the
// stock-at-date table.
#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/mvars.h"

QString TDBVar::FillEmptyBillTypesSql(char kind) const {
    if (kind == 'I')
        return QStringLiteral(" update aAuditor set iBillType_ID=1 where In_Num>=0 and (iBillType_ID='' or iBillType_ID is NULL) "
                              " update aAuditor set iBillType_ID=2 where In_Num<0 and (iBillType_ID='' or iBillType_ID is NULL) ");
    return QStringLiteral(" update aOutMemo set oBillType_ID=1 where (oBillType_ID='' or oBillType_ID is NULL) ");
}

// Older SQL Server databases hold rows without a bill type; Firebird databases never do.
void TDBVar::FillEmptyBillTypes(char kind) {
    if (!AppSetup.IsFirebird()) MVars->ExecSql(FillEmptyBillTypesSql(kind));
}

void TDBVar::RemainNumTableSql(QString& sql) const {
    if (AppSetup.IsFirebird()) {
        sql.clear();
        return;
    }
    sql = QStringLiteral(
        "if not exists (select * from dbo.sysobjects where id = object_id(N'[dbo].[aRemainNum]') and "
        "OBJECTPROPERTY(id, N'IsUserTable') = 1) begin "
        " CREATE TABLE [dbo].[aRemainNum] ( [ComUnit_ID] [varchar] (15) NOT NULL , [End_Date] [datetime] NOT NULL , "
        "[Material_ID] [varchar] (15) NOT NULL , [Remain_Num] [float] NULL , [Create_Man] [varchar] (20) NULL ) ON [PRIMARY] "
        " ALTER TABLE [dbo].[aRemainNum] WITH NOCHECK ADD CONSTRAINT [PK_aRemainNum] PRIMARY KEY CLUSTERED "
        "( [ComUnit_ID], [End_Date], [Material_ID] ) ON [PRIMARY] "
        " end ");
}
