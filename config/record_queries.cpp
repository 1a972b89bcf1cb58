// The query windows of the staff and the company units: the condition-builder window over
// their table or view, without a date range.
#include "config/record_queries.h"

// Reads the table aStuff directly. The condition 1=1 is true for every row, so further conditions
// can follow as plain "and" terms, even the first one. Stuff_ID is declared as a Number because
// the column is an Int; the other fields leave the kind at its default. Field names must match the
// columns of aStuff.
TStuffQry_F::TStuffQry_F(QWidget* parent)
    : TQueryWindow(
          QueryWindowSpec{
              .designSql = QStringLiteral(" select * from aStuff where 1=1 "),
              .fields = {{"Stuff_ID", "序号", QueryFieldKind::Number},
                         {"Stuff_Name", "员工姓名"},
                         {"Stuff_Abbr", "简码"},
                         {"Stuff_No", "员工工号"},
                         {"Duty", "职务"},
                         {"Tel", "电话"},
                         {"Stuff_Addr", "通讯地址"},
                         {"Remark", "备注"}},
              .keyField = QStringLiteral("Stuff_ID"),
              .countField = QStringLiteral("Stuff_Name"),
          },
          parent) {
    setObjectName(QStringLiteral("StuffQry_F"));
}

// Reads the view V_cComUnit because ClientType_Name, the readable level, is not a column of the
// table cComUnit. Input_Date gets the Date kind to match its day column. The last two fields,
// Com_Short and ComUnit_Level, spell out the Text kind only to reach the fourth value, false,
// which the other fields leave at its default.
TQrycComUnit_F::TQrycComUnit_F(QWidget* parent)
    : TQueryWindow(
          QueryWindowSpec{
              .designSql = QStringLiteral(" select * from V_cComUnit where 1=1 "),
              .fields = {{"ComUnit_ID", "单位编号"},
                         {"ComUnit_Name", "单位名称"},
                         {"Com_Abbr", "简码"},
                         {"ClientType_Name", "单位级别", QueryFieldKind::Code},
                         {"linkMan_Name", "负责人"},
                         {"Tel", "联系电话"},
                         {"Mobile", "手机"},
                         {"Post_Addr", "通讯地址"},
                         {"PostNo", "邮编"},
                         {"Web_Addr", "网址"},
                         {"E_Mail", "E-Mail"},
                         {"Fax", "传真"},
                         {"LeaguerCard_Pre", "会员卡号前缀"},
                         {"Report_Head", "报表表头"},
                         {"Client_Bank", "开户行"},
                         {"Bank_AccNo", "银行帐号"},
                         {"License_No", "营业执照号"},
                         {"Input_Man", "录入人"},
                         {"Input_Date", "录入日期", QueryFieldKind::Date},
                         {"Remark", "备注"},
                         {"Com_Short", "单位简称", QueryFieldKind::Text, false},
                         {"ComUnit_Level", "级别编号", QueryFieldKind::Text, false}},
              .keyField = QStringLiteral("ComUnit_ID"),
              .countField = QStringLiteral("ComUnit_Name"),
          },
          parent) {
    setObjectName(QStringLiteral("QrycComUnit_F"));
}
