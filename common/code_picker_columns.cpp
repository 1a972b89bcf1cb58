// The picker's column widths: every column wide enough for the codes, dates and amounts it
// lists, and the width the window has to spare given to the name column.
#include "common/code_picker.h"

#include "common/result_grid.h"

#include <QEvent>
#include <QHeaderView>

namespace {
// The rows measured: the first batch of a long list shows the lengths of its codes.
constexpr int kMeasuredRows = 200;

// A long address or remark is cut rather than pushing the window past the screen.
int widestFitted(const QWidget* grid) { return grid->fontMetrics().averageCharWidth() * 30; }

bool isNameField(const QString& field) {
    return field.endsWith(QLatin1String("_Name"), Qt::CaseInsensitive) &&
           !field.contains(QLatin1String("Type"), Qt::CaseInsensitive) &&
           !field.contains(QLatin1String("Unit"), Qt::CaseInsensitive);
}

// The column that takes the spare width: the goods name, else the first name of a partner,
// store or person (bill kinds and units are short).
int nameFieldIndex(const QStringList& shownFields) {
    const int goods = shownFields.indexOf(QStringLiteral("Material_Name"));
    if (goods >= 0) return goods;
    for (int i = 0; i < shownFields.size(); ++i)
        if (isNameField(shownFields[i])) return i;
    return -1;
}
}  // namespace

int TPopCode_F::widenColumnsToContent() {
    TResultModel* m = DBGrid_Code->Model();
    QHeaderView* h = DBGrid_Code->horizontalHeader();
    h->setResizeContentsPrecision(kMeasuredRows);
    QStringList shown;
    QList<int> columns;
    for (int c : DBGrid_Code->VisibleColumnsInOrder()) {
        shown << m->FieldName(c);
        columns << c;
    }
    const int name = nameFieldIndex(shown);
    nameColumn_ = name < 0 ? -1 : columns[name];
    nameWidth_ = name < 0 ? 0 : DBGrid_Code->columnWidth(nameColumn_);
    int total = 0;
    for (int c : columns) {
        int w = DBGrid_Code->columnWidth(c);
        if (c != nameColumn_) {
            const int content = std::max(static_cast<QAbstractItemView*>(DBGrid_Code)->sizeHintForColumn(c), h->sectionSizeHint(c));
            w = std::max(w, std::min(content, widestFitted(DBGrid_Code)));
            DBGrid_Code->setColumnWidth(c, w);
        }
        total += w;
    }
    spreadFreeWidth();
    return total;
}

void TPopCode_F::spreadFreeWidth() {
    if (nameColumn_ < 0 || DBGrid_Code->isColumnHidden(nameColumn_)) return;
    int others = 0;
    for (int c : DBGrid_Code->VisibleColumnsInOrder())
        if (c != nameColumn_) others += DBGrid_Code->columnWidth(c);
    DBGrid_Code->setColumnWidth(nameColumn_, std::max(nameWidth_, DBGrid_Code->viewport()->width() - others));
}
