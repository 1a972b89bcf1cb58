// The analysis charts handed to office programs as files: an OpenDocument text with the
// chart's picture and the table, and an .xlsx workbook whose chart is the workbook's own.
#include "reports/analysis_export.h"

#include "common/excel_export.h"
#include "common/message_boxes.h"
#include "common/result_grid.h"
#include "common/value_format.h"
#include "core/app_setup.h"
#include "platform/xlsx_file.h"
#include "platform/desktop_shell.h"
#include "reports/analysis_chart.h"

#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPainter>
#include <minizip/zip.h>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// The data page's columns in field order, the percentages with them or not.
QList<int> markedColumns(TResultGrid* grid, bool percentages) {
    // The array fixes the order of the exported columns, whatever order the grid has. The result
    // holds the model's column numbers, so callers read data with columns[i] and use i itself as
    // the place in the exported table.
    static const char* const order[] = {"dAna_ID", "TypeID", "TypeName", "Type_Num", "Num_Per", "Type_Amt", "Amt_Per",
                                        "Type_Amt2", "Amt_Per2", "Type_Amt3", "Amt_Per3", "Type_Amt4", "Amt_Per4"};
    QList<int> out;
    for (const char* f : order) {
        const int c = grid->Model()->FieldIndex(QLatin1String(f));
        // A negative index means the current analysis lacks the field. Columns hidden in the view
        // or by the program are left out too, so the export follows what the data page shows.
        if (c < 0 || grid->isColumnHidden(c) || grid->IsProgramHidden(c)) continue;
        // Two tests are needed because the percentage names end differently: "_Per" catches
        // Num_Per and Amt_Per, while Amt_Per2 to Amt_Per4 end in a digit and are caught by their
        // beginning.
        if (!percentages && QLatin1String(f).endsWith(QLatin1String("_Per"))) continue;
        if (!percentages && QLatin1String(f).startsWith(QLatin1String("Amt_Per"))) continue;
        out << c;
    }
    return out;
}

// Separates labels from figures for both exports: the document centres labels and right-aligns
// figures, and the workbook charts only figures. A new text field has to be added here, or it
// would be taken for a number.
bool isText(TResultGrid* grid, int column) {
    const QString f = grid->Model()->FieldName(column);
    return f.compare(QLatin1String("dAna_ID"), Qt::CaseInsensitive) == 0 || f.compare(QLatin1String("TypeID"), Qt::CaseInsensitive) == 0 ||
           f.compare(QLatin1String("TypeName"), Qt::CaseInsensitive) == 0;
}

// Text from captions and cells may hold angle brackets, ampersands or quotes, which would break
// content.xml; they are escaped here once, before the text goes between tags.
QString xml(const QString& s) { return s.toHtmlEscaped(); }

// A zip of the given entries, the first stored as it is (the document's mime type).
bool writeZip(const QString& fileName, const QList<std::pair<QString, QByteArray>>& entries, QString* error) {
    zipFile zip = zipOpen64(QFile::encodeName(fileName).constData(), APPEND_STATUS_CREATE);
    if (!zip) {
        *error = u("无法写入文件：") + fileName;
        return false;
    }
    // The loop ends at the first entry that fails, so ok speaks for all the entries before the
    // archive is closed.
    bool ok = true;
    for (int i = 0; i < entries.size() && ok; ++i) {
        const QByteArray name = entries[i].first.toUtf8();
        const QByteArray& data = entries[i].second;
        zip_fileinfo info{};
        // The first entry gets method 0 and level 0, because an OpenDocument package keeps its
        // mimetype uncompressed at the front where programs look for it. The other entries are
        // deflated.
        ok = zipOpenNewFileInZip(zip, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr, i == 0 ? 0 : Z_DEFLATED,
                                 i == 0 ? 0 : Z_DEFAULT_COMPRESSION) == ZIP_OK &&
             zipWriteInFileInZip(zip, data.constData(), unsigned(data.size())) == ZIP_OK && zipCloseFileInZip(zip) == ZIP_OK;
    }
    // zipClose stands left of the && so that it runs even after a failed entry and releases the
    // handle. Its own result counts as well, since the archive's directory is written only at this
    // point.
    ok = zipClose(zip, nullptr) == ZIP_OK && ok;
    if (!ok) *error = u("无法写入文件：") + fileName;
    return ok;
}

// An A4 page with a centred page number in the footer. The side margins leave 21 - 2 - 2 = 17 cm
// for text, so the 16.5 cm wide chart of odtContent fits; wider margins here would need a narrower
// picture there.
const char kOdtStyles[] =
    R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document-styles xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" office:version="1.2">
<office:automatic-styles>
<style:page-layout style:name="pm1"><style:page-layout-properties fo:page-width="21cm" fo:page-height="29.7cm" fo:margin-top="2cm" fo:margin-bottom="1.5cm" fo:margin-left="2cm" fo:margin-right="2cm"/><style:footer-style/></style:page-layout>
<style:style style:name="MP1" style:family="paragraph"><style:paragraph-properties fo:text-align="center"/></style:style>
</office:automatic-styles>
<office:master-styles><style:master-page style:name="Standard" style:page-layout-name="pm1"><style:footer><text:p text:style-name="MP1"><text:page-number text:select-page="current"/></text:p></style:footer></style:master-page></office:master-styles>
</office:document-styles>)";

// The paths listed must match the entry names WriteAnalysisDocument passes to writeZip, and the
// media type of "/" must equal the text of its mimetype entry. A further part of the package needs
// a line here and an entry there.
const char kOdtManifest[] =
    R"(<?xml version="1.0" encoding="UTF-8"?>
<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" manifest:version="1.2">
<manifest:file-entry manifest:full-path="/" manifest:media-type="application/vnd.oasis.opendocument.text"/>
<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>
<manifest:file-entry manifest:full-path="styles.xml" manifest:media-type="text/xml"/>
<manifest:file-entry manifest:full-path="Pictures/chart.png" manifest:media-type="image/png"/>
</manifest:manifest>)";

// Builds the table as one string of rows first, then sets it with the titles and the picture frame
// into the page template. The size of the picture is used for its proportions only; the image
// itself is a separate entry of the package.
QString odtContent(TChart1_F& form, const QSize& picture) {
    TResultGrid* grid = form.dxDBGrid1;
    TResultModel* m = grid->Model();
    const QList<int> columns = markedColumns(grid, true);
    // Both values go into a single arg call, which replaces the markers in one pass. With two
    // chained calls, a "%2" inside the style or text put in first would be taken for a marker.
    const auto cell = [](const QString& style, const QString& text) {
        return QStringLiteral("<table:table-cell office:value-type=\"string\"><text:p text:style-name=\"%1\">%2</text:p></table:table-cell>")
            .arg(style, xml(text));
    };
    QString table = QStringLiteral("<table:table table:name=\"data\"><table:table-column table:number-columns-repeated=\"%1\"/>")
                        .arg(columns.size());
    table += QStringLiteral("<table:table-row>");
    for (int c : columns) table += cell(QStringLiteral("PC"), m->Caption(c));
    table += QStringLiteral("</table:table-row>");
    for (int r = 0; r < m->rowCount(); ++r) {
        table += QStringLiteral("<table:table-row>");
        // Labels are written as the model's text and figures through FormatShort. Every row writes
        // one cell per entry of columns, which keeps it in step with the column count declared
        // above.
        for (int c : columns)
            table += isText(grid, c) ? cell(QStringLiteral("PC"), m->Text(r, c)) : cell(QStringLiteral("PR"), FormatShort(m->Value(r, c)));
        table += QStringLiteral("</table:table-row>");
    }
    table += QStringLiteral("<table:table-row>");
    // The footer gets a cell for each column even where its text is empty, so that the totals stay
    // under their own columns.
    for (int c : columns) table += cell(QStringLiteral("PR"), grid->FooterText(c));
    table += QStringLiteral("</table:table-row></table:table>");

    // Scales the picture to a fixed width of 16.5 cm and keeps its proportions: 800 by 400 pixels
    // gives 16.5 * 400 / 800 = 8.25 cm in height. qMax prevents a division by zero for a picture
    // without width.
    const double width = 16.5, height = width * picture.height() / qMax(1, picture.width());
    // The five values are again filled in by one arg call, so a percent sign followed by a digit
    // in the table's data stays as it is. The table is already markup and must not be escaped a
    // second time.
    return QStringLiteral(
               R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0" xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" xmlns:xlink="http://www.w3.org/1999/xlink" xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0" office:version="1.2">
<office:automatic-styles>
<style:style style:name="PT" style:family="paragraph"><style:paragraph-properties fo:text-align="center"/><style:text-properties style:font-name="黑体" fo:font-family="黑体" style:font-family-asian="黑体" fo:font-size="20pt" style:font-size-asian="20pt"/></style:style>
<style:style style:name="PS" style:family="paragraph"><style:paragraph-properties fo:text-align="center"/><style:text-properties fo:font-family="宋体" style:font-family-asian="宋体" fo:font-size="12pt" style:font-size-asian="12pt"/></style:style>
<style:style style:name="PC" style:family="paragraph"><style:paragraph-properties fo:text-align="center"/><style:text-properties fo:font-size="10pt" style:font-size-asian="10pt"/></style:style>
<style:style style:name="PR" style:family="paragraph"><style:paragraph-properties fo:text-align="end"/><style:text-properties fo:font-size="10pt" style:font-size-asian="10pt"/></style:style>
</office:automatic-styles>
<office:body><office:text>
<text:p text:style-name="PT">%1</text:p>
<text:p text:style-name="PC"><draw:frame draw:name="chart" text:anchor-type="as-char" svg:width="%2cm" svg:height="%3cm"><draw:image xlink:href="Pictures/chart.png" xlink:type="simple" xlink:show="embed" xlink:actuate="onLoad"/></draw:frame></text:p>
<text:p text:style-name="PS">%4</text:p>
%5
</office:text></office:body></office:document-content>)")
        .arg(xml(form.FuncCaption()), QString::number(width, 'f', 2), QString::number(height, 'f', 2),
             xml(form.eYear->text() + u(" 年度数据列表")), table);
}

// Excel's own chart types for the window's choice; the others become a pie.
lxw_chart_type workbookChartType(const QString& graph) {
    // The names are compared with the combo box's text exactly, so a renamed choice there must be
    // renamed here too or it falls through to the pie.
    const struct { const char* name; lxw_chart_type type; } types[] = {
        {"曲线图", LXW_CHART_LINE}, {"快速曲线图", LXW_CHART_LINE}, {"面积图", LXW_CHART_AREA}, {"柱状图", LXW_CHART_COLUMN},
        {"圆柱图", LXW_CHART_COLUMN}, {"角锥图", LXW_CHART_COLUMN}, {"横向柱状图", LXW_CHART_BAR}};
    for (const auto& t : types)
        if (graph == u(t.name)) return t.type;
    return LXW_CHART_PIE;
}

// Returns an empty string when the dialog is cancelled, which the caller takes as the sign to stop
// without a message. The suffix is added to a name typed without one: "sales" becomes "sales.odt".
QString askFile(QWidget* parent, const QString& suggested, const QString& filter, const QString& suffix) {
    QFileDialog dlg(parent, u("另存为"), AppSetup.WorkPath, filter);
    dlg.setObjectName(QStringLiteral("ExportFileDialog"));
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setDefaultSuffix(suffix);
    dlg.selectFile(suggested);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return QString();
    return dlg.selectedFiles().first();
}

void openWritten(bool ok, const QString& file, const QString& error) {
    if (!ok) {
        ShowError(error);
        return;
    }
    // The file is already written at this point, so a failure to open it is no error: the user is
    // told where it was saved instead.
    if (!DesktopOpen(file)) ShowInfo(u("文件已保存：") + file);
}

}  // namespace

// The title is taken off the live chart only while it is drawn and then put back, so the window
// keeps it. The picture has the view's current pixel size.
QImage ChartPicture(TChart1_F& form) {
    QChart* chart = form.DBChart1->chart();
    const QString title = chart ? chart->title() : QString();
    if (chart) chart->setTitle(QString());
    QImage picture(form.DBChart1->size(), QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it is filled before drawing.
    picture.fill(Qt::white);
    {
        // The inner block ends the painter before the picture is returned; a QImage should not be
        // handed on while it is still being painted.
        QPainter p(&picture);
        form.DBChart1->render(&p);
    }
    if (chart) chart->setTitle(title);
    return picture;
}

bool WriteAnalysisDocument(TChart1_F& form, const QString& fileName, QString* error) {
    const QImage picture = ChartPicture(form);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    QFile::remove(fileName);
    // The mimetype must stay the first entry, because writeZip stores entry 0 uncompressed. The
    // content gets the size of the same picture that was saved as PNG, so frame and image have
    // equal proportions.
    return writeZip(fileName,
                    {{QStringLiteral("mimetype"), QByteArrayLiteral("application/vnd.oasis.opendocument.text")},
                     {QStringLiteral("META-INF/manifest.xml"), QByteArray(kOdtManifest)},
                     {QStringLiteral("styles.xml"), QByteArray(kOdtStyles)},
                     {QStringLiteral("content.xml"), odtContent(form, picture.size()).toUtf8()},
                     {QStringLiteral("Pictures/chart.png"), png}},
                    error);
}

bool WriteAnalysisWorkbook(TChart1_F& form, const QString& fileName, QString* error) {
    TResultGrid* grid = form.dxDBGrid1;
    TResultModel* m = grid->Model();
    // Percentages are left out because every figure column kept here becomes a series of the chart
    // below.
    const QList<int> columns = markedColumns(grid, false);
    TXlsxFile file(fileName);
    // Every way out goes through finish, which closes the file and puts a general phrase before
    // the reason that Finish gave.
    const auto finish = [&] {
        if (file.Finish(error)) return true;
        *error = u("文件保存失败：") + *error;
        return false;
    };
    lxw_workbook* book = file.Book();
    if (!book) return finish();
    // The chart's ranges below refer to the sheet by this name, so both must change together.
    lxw_worksheet* sheet = workbook_add_worksheet(book, "sheet1");
    lxw_format* title = workbook_add_format(book);
    format_set_bold(title);
    format_set_font_size(title, 16);
    format_set_font_color(title, 0x008000);
    format_set_font_name(title, u("黑体").toUtf8().constData());
    format_set_align(title, LXW_ALIGN_CENTER);
    format_set_align(title, LXW_ALIGN_VERTICAL_CENTER);
    lxw_format* centred = workbook_add_format(book);
    format_set_align(centred, LXW_ALIGN_CENTER);
    // Sheet rows count from 0: the title lies in row 0 over columns 1 to 5, the captions in row 1
    // and the data from row 2 on.
    worksheet_merge_range(sheet, 0, 1, 0, 5, (form.FuncCaption() + u("分析")).toUtf8().constData(), title);
    for (int i = 0; i < columns.size(); ++i) worksheet_write_string(sheet, 1, lxw_col_t(i), m->Caption(columns[i]).toUtf8().constData(), centred);
    // These are positions in the sheet, not model columns. With TypeName, Type_Num and Type_Amt
    // exported, nameColumn is 0 and valueColumns holds 1 and 2; columns[...] leads back to the
    // model.
    int nameColumn = -1;
    QList<int> valueColumns;
    for (int i = 0; i < columns.size(); ++i) {
        if (m->FieldName(columns[i]).compare(QLatin1String("TypeName"), Qt::CaseInsensitive) == 0) nameColumn = i;
        else if (!isText(grid, columns[i])) valueColumns << i;
    }
    const int rows = m->rowCount();
    for (int r = 0; r < rows; ++r)
        for (int i = 0; i < columns.size(); ++i) {
            const int c = columns[i];
            if (m->FieldName(c).compare(QLatin1String("TypeName"), Qt::CaseInsensitive) == 0)
                worksheet_write_string(sheet, lxw_row_t(r + 2), lxw_col_t(i), m->Text(r, c).toUtf8().constData(), nullptr);
            else
                worksheet_write_number(sheet, lxw_row_t(r + 2), lxw_col_t(i), m->Value(r, c).toDouble(), nullptr);
        }
    const lxw_chart_type type = workbookChartType(form.cbGraphType->currentText());
    lxw_chart* chart = workbook_add_chart(book, uint8_t(type));
    const bool pie = type == LXW_CHART_PIE;
    // A pie can show one set of values, so it takes the first figure column only; the other types
    // get one series per figure column.
    for (int v = 0; v < valueColumns.size() && (!pie || v == 0); ++v) {
        lxw_chart_series* series = chart_add_series(chart, nullptr, nullptr);
        if (nameColumn >= 0) chart_series_set_categories(series, "sheet1", 2, lxw_col_t(nameColumn), lxw_row_t(rows + 1), lxw_col_t(nameColumn));
        // The last data row is rows + 1, since data starts in row 2: five rows fill sheet rows 2
        // to 6. The categories above must span the same rows.
        chart_series_set_values(series, "sheet1", 2, lxw_col_t(valueColumns[v]), lxw_row_t(rows + 1), lxw_col_t(valueColumns[v]));
        if (!pie) chart_series_set_name(series, m->Caption(columns[valueColumns[v]]).toUtf8().constData());
    }
    if (!pie) {
        // The value axis can carry a caption only when there is exactly one figure column;
        // otherwise it gets a blank. The isEmpty test also keeps valueColumns[0] from being read
        // on an empty list.
        const QString valueTitle = valueColumns.size() > 1 || valueColumns.isEmpty() ? QStringLiteral(" ") : m->Caption(columns[valueColumns[0]]);
        chart_axis_set_name(chart->y_axis, valueTitle.toUtf8().constData());
        if (nameColumn >= 0) chart_axis_set_name(chart->x_axis, m->Caption(columns[nameColumn]).toUtf8().constData());
    }
    // Excel titles a chart with a single named series after that series by itself, so the title is
    // switched off explicitly.
    chart_title_off(chart);
    lxw_chart_font font{};
    font.size = 10;
    chart_legend_set_font(chart, &font);
    lxw_chart_options place{};
    // The library's default chart is 480 by 288 pixels, so the factors give 700 pixels in width
    // and 200 * 1.5 = 300 in height.
    place.x_scale = 700.0 / 480;
    place.y_scale = 200.0 / 288 * 1.5;
    // The chart starts two rows after the last data row, leaving one free: with five rows the data
    // ends in row 6 and the chart begins in row 8.
    worksheet_insert_chart_opt(sheet, lxw_row_t(rows + 3), 0, chart, &place);
    return finish();
}

void SaveAnalysisDocument(TChart1_F& form) {
    const QString file = askFile(&form, form.FuncCaption(), u("文本文档(*.odt)"), QStringLiteral("odt"));
    if (file.isEmpty()) return;
    QString error;
    const bool ok = WriteAnalysisDocument(form, file, &error);
    openWritten(ok, file, error);
}

void SaveAnalysisWorkbook(TChart1_F& form) {
    const QString file = AskExportFile(&form, form.FuncCaption(), false);
    if (file.isEmpty()) return;
    QString error;
    const bool ok = WriteAnalysisWorkbook(form, file, &error);
    openWritten(ok, file, error);
}
