// The SQL Server text that fills the bill types older databases left empty.
#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/sql_exec.h"
#include "goods/goods_services.h"

QString FillEmptyBillTypesSql(char kind) {
    if (kind == 'I')
        return QStringLiteral(" update aAuditor set iBillType_ID=1 where In_Num>=0 and (iBillType_ID='' or iBillType_ID is NULL) "
                              " update aAuditor set iBillType_ID=2 where In_Num<0 and (iBillType_ID='' or iBillType_ID is NULL) ");
    return QStringLiteral(" update aOutMemo set oBillType_ID=1 where (oBillType_ID='' or oBillType_ID is NULL) ");
}

// Older SQL Server databases hold rows without a bill type; Firebird databases never do.
void FillEmptyBillTypes(char kind) {
    if (!AppSetup.IsFirebird()) ExecSql(FillEmptyBillTypesSql(kind));
}
