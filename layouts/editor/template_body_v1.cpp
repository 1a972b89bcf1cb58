// Template bodies as earlier versions of this program saved them: a stream of our own.
//
//   quint32 0x4F525254 ("ORRT"), quint16 version (1)
//   QVariantMap  the report's settings (paper, margins, title, options, designer settings)
//   quint32      band count; per band:
//       qint32 kind (TBandKind), double height (pixels), QVariantMap the band's designer settings,
//       quint32 item count; per item: QString kind name, QVariantMap its settings
//
// QDataStream of Qt 6.0, big-endian.
#include "layouts/editor/template_body.h"

#include "layouts/editor/item_kinds.h"
#include "layouts/engine/report.h"

#include <QBuffer>
#include <QDataStream>

namespace {
// Read big-endian, the number is the four letters in file order, the same that ReadTemplateBody
// tests to choose this reader.
constexpr quint32 kMagic = 0x4F525254u;
constexpr quint16 kVersion = 1;
// Limits for counts read from the file, so a damaged count is refused before a loop runs on it.
constexpr quint32 kMostBands = 64, kMostItems = 100000;

QString u(const char* s) { return QString::fromUtf8(s); }

// Each setting is removed from the map as it is read, and what remains is the designer's part. A
// missing key gives 0, an empty text or false. The map is passed by value, so the caller's is not
// changed.
void applyReportSettings(QVariantMap m, TReport& r) {
    r.title = m.take("title").toString();
    r.paperCode = m.take("paperCode").toInt();
    const double w = m.take("customWidth").toDouble(), l = m.take("customLength").toDouble();
    if (w > 0 && l > 0) r.customMm = QSizeF(w, l);
    r.landscape = m.take("landscape").toBool();
    r.marginTop = m.take("marginTop").toDouble();
    r.marginBottom = m.take("marginBottom").toDouble();
    r.marginLeft = m.take("marginLeft").toDouble();
    r.marginRight = m.take("marginRight").toDouble();
    r.firstPageHeader = m.take("firstPageHeader").toBool();
    r.lastPageFooter = m.take("lastPageFooter").toBool();
    // A missing entry reads as 0 and becomes one column.
    r.columns = std::max(1, m.take("columns").toInt());
    r.columnSpaceMm = m.take("columnSpace").toDouble();
    // Must follow the last take, or engine settings would end up in the design map as well.
    r.design = m;
}

// Works like applyReportSettings: named entries go to the item's fields, the remainder to its
// design map.
TReportItem itemFrom(const TItemKind& kind, QVariantMap m) {
    TReportItem i;
    i.kind = kind.engineKind;
    i.name = m.take("name").toString();
    i.left = m.take("left").toDouble();
    i.top = m.take("top").toDouble();
    i.width = m.take("width").toDouble();
    i.height = m.take("height").toDouble();
    i.text = m.take("text").toString();
    i.field = m.take("field").toString();
    i.family = m.take("family").toString();
    i.size = m.take("size").toDouble();
    i.bold = m.take("bold").toBool();
    i.italic = m.take("italic").toBool();
    i.underline = m.take("underline").toBool();
    i.color = m.take("color").value<QColor>();
    i.fill = m.take("fill").value<QColor>();
    i.align = m.take("align").toInt();
    i.wrap = m.take("wrap").toBool();
    i.pageScope = m.take("pageScope").toBool();
    i.pen = m.take("pen").toDouble();
    i.picture = m.take("picture").value<QImage>();
    i.design = m;
    // Set after the map is assigned, which would otherwise overwrite it.
    i.design[Design::Class] = kind.name;
    return i;
}

bool damaged(QString* error) {
    if (error) *error = u("报表模板已损坏，无法打开！");
    return false;
}
}  // namespace

bool ReadOwnTemplateBody(const QByteArray& body, TReport& report, QString* error) {
    QDataStream in(body);
    // The encoding of maps, colours and images depends on this version, so it must stay the one
    // the files were saved with.
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0, bands = 0;
    quint16 version = 0;
    in >> magic >> version;
    if (magic != kMagic || version != kVersion) return damaged(error);
    TReport read;
    QVariantMap settings;
    in >> settings >> bands;
    // The status comes first: after a failed read the count means nothing.
    if (in.status() != QDataStream::Ok || bands > kMostBands) return damaged(error);
    applyReportSettings(settings, read);
    for (quint32 n = 0; n < bands; ++n) {
        qint32 kind = -1;
        double height = 0;
        QVariantMap design;
        quint32 items = 0;
        in >> kind >> height >> design >> items;
        // A kind must lie between 0 and Summary and may occur once; the start value of -1 is
        // refused as well.
        if (in.status() != QDataStream::Ok || kind < 0 || kind > int(TBandKind::Summary) || items > kMostItems ||
            read.band(TBandKind(kind)))
            return damaged(error);
        TReportBand& band = read.addBand(TBandKind(kind), height);
        band.design = design;
        for (quint32 j = 0; j < items; ++j) {
            QString name;
            QVariantMap m;
            in >> name >> m;
            // Checked for each item, so a body that ends early stops at the first incomplete one.
            if (in.status() != QDataStream::Ok) return damaged(error);
            const TItemKind* k = FindItemKind(name);
            if (!k) {
                if (error) *error = u("报表模板中有无法识别的控件类型“") + name + u("”，无法打开！");
                return false;
            }
            band.add(itemFrom(*k, m));
        }
    }
    // Bytes left over after the last band also count as damage. Only after this check is the
    // caller's report changed.
    if (in.status() != QDataStream::Ok || !in.atEnd()) return damaged(error);
    CopyDesign(read, report);
    return true;
}

