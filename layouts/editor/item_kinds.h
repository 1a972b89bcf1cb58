#pragma once
#include "layouts/engine/report.h"

class QPainter;

#include <QFont>
#include <QImage>
#include <functional>
#include <QString>
#include <vector>

// The kinds of printable a designed report may hold, by the name a template gives each kind.
// A template body names every item's kind; a kind not registered here cannot be read.
struct TItemKind {
    QString name;                  // "TQRLabel", …: the name a template body writes
    TReportItem::Kind engineKind;  // what the engine prints it as
    QString button;                // the editor's button caption; empty: none (edited when loaded)
    QString page;                  // the editor's property page
};
const std::vector<TItemKind>& ItemKinds();
const TItemKind* FindItemKind(const QString& name);

// The designed kind of an item (kept in its design settings).
QString KindOf(const TReportItem& item);
// A new item of a kind with the editor's defaults, `band` giving its font.
TReportItem NewItemOfKind(const QString& kind, const TReportBand* band = nullptr);

// Settings an item of some kinds keeps in its design map.
namespace Design {
inline const QString Class = QStringLiteral("class");
inline const QString AutoSize = QStringLiteral("autoSize");
inline const QString ResultType = QStringLiteral("resultType");   // sums: "数字" or "中文"
inline const QString SysKind = QStringLiteral("sysKind");         // system fields: index of SysKinds()
inline const QString Shape = QStringLiteral("shape");             // shapes: index of ShapeKinds()
inline const QString Brush = QStringLiteral("brush");             // shapes: fill of rectangles and circles
inline const QString Stretch = QStringLiteral("stretch");         // pictures
}  // namespace Design

// The system field types and the shape styles, in the order the property pages list them.
QStringList SysKinds();      // "日期", "时间", "页码", "日期与时间", "记录号", "记录总数", "报表标题"
QStringList ShapeKinds();    // "矩形", "圆形", "垂直线", "水平线", "水平平行线", "垂直平行线"
enum TShapeKind { ShapeRect, ShapeCircle, ShapeVLine, ShapeHLine, ShapeTopBottom, ShapeLeftRight };
enum TSysKind { SysDate, SysTime, SysPageNumber, SysDateTime, SysRecordNo, SysRecordCount, SysTitle };

// The font an item prints in, at the engine's pixels (zoom 100).
QFont ItemFont(const TReportItem& item);
// An auto-sized text item takes the size of its text.
void FitToText(TReportItem& item);
// The width of the band area of a report in the engine's pixels (paper less side margins).
double BandWidth(const TReport& report);
// The width of a band: a column's for the bands that print in columns.
double BandWidth(const TReport& report, TBandKind kind);
// Gives every unnamed item a name: its kind without the leading "T" and a number unused so far.
void NameItems(TReport& report);
// What the engine cannot draw itself (art text, circles) prints as a picture of the item at
// three times its designed size: `draw` paints it into the picture's rectangle at that scale.
QImage ItemPicture(const TReportItem& item, const std::function<void(QPainter&, const QRectF&, double scale)>& draw);
// New bands take this height.
constexpr double kNewBandHeight = 40;
