#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// The vocabularies of the print dialog: the kinds, their style lists, the tails, the options
// that each 出库单 style shows, and which routine prints which style.

struct TPrintKind {
    const char* kind;          // "出库单", …
    const char* styleFile;     // StyleOut, …: the last style used
    const char* marginFile;    // PageMaginOut, …; empty: none
    int notFoundItem;          // the style chosen when the file names none
};
const std::vector<TPrintKind>& PrintKinds();
const TPrintKind* FindPrintKind(const QString& kind);

// The style list of a kind, in order (with the parameters' words filled in).
QStringList PrintStyles(const QString& kind);

// A style's tail: its file and the default text.
struct TTailStyle {
    const char* kind;
    QString style;
    QString key;
    QString defaultText;
    bool trimmedDefault;       // the default applies when the loaded text is empty after trimming
};
std::optional<TTailStyle> FindTail(const QString& kind, const QString& style);

// The options and tabs a 出库单 style shows besides those every style shows.
struct TOutStyleView {
    QString style;
    QStringList options;       // component names on " 高级 "
    QStringList tabs;          // "高级", "尾注", "签字人员", "银行账号"
};
TOutStyleView OutStyleView(const QString& style);

// One option of the " 高级 " and "入库单高级" tabs: component, caption, [Prn] key, kind.
struct TPrnOption {
    const char* name;
    const char* caption;
    const char* key;
    const char* kind;          // "出库单" or "入库单"
};
const std::vector<TPrnOption>& PrnOptions();

// The routine of a style: called with the dialog's statement and number; nullptr: not built.
using TStyleRoutine = std::function<void(const QString& sql, const QString& billNo)>;
TStyleRoutine FindStyleRoutine(const QString& kind, const QString& style);
