#pragma once
#include <QImage>
#include <QString>

class TChart1_F;

// The exports of the analysis charts, over the data page's rows and captions (open it first).
// The chart as a picture on a white background, without its title.
QImage ChartPicture(TChart1_F& form);
// A text document (.odt): the title, the chart picture, "<year> 年度数据列表" and the data
// table with its footer row.  False with the reason in *error.
bool WriteAnalysisDocument(TChart1_F& form, const QString& fileName, QString* error);
// A workbook (.xlsx): the title, the captions and rows of the value columns and a chart of
// the workbook's own built from them in the window's chart type.  False with the reason.
bool WriteAnalysisWorkbook(TChart1_F& form, const QString& fileName, QString* error);
// The handlers: the file asked for, written, then opened with the desktop's program.
void SaveAnalysisDocument(TChart1_F& form);
void SaveAnalysisWorkbook(TChart1_F& form);
