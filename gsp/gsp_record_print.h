#pragma once
#include "gsp/gsp_record_sheets.h"

// What the GSP launcher hands the sheet builder.
struct TGspRecordRequest {
    QString sheetName;
    TGspSheetFilter filter;
    QString dateText;        // "统计日期：…"
    QString rptMan, rptDate; // the maker and the report date
    QString acceptMan;
    QString title, fitCert;  // sheet 2
    QString paper = QStringLiteral("A4");
};

// Builds the named sheet: a printed layout previewed (or printed directly), a grid window where
// the operator asks for a workbook, or "没有满足条件的记录！". A name of no sheet does nothing.
void PrintGspRecord(const TGspRecordRequest& request);
