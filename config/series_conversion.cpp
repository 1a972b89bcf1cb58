/*
 * Moves the data of one installation to another program series through up to four SQL text files:
 * basic, purchase, sales and finance. SeriesFiles is the table list both directions share: the
 * export dialog writes the groups of the current series table by table, and the import accepts
 * only tables named there. File names, tick boxes and groups are paired by index, so their order
 * must agree. An import handles one file per run, and the file with the basic data has to go in
 * first.
 */
#include "config/series_conversion.h"

#include "common/message_boxes.h"
#include "common/window_registry.h"
#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "config/exchange_format.h"
#include "config/exchange_import.h"
#include "platform/dialog_host.h"
#include "core/command_registry.h"
#include "shell/shell_services.h"

#include <QCheckBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

namespace {
QStringList names(std::initializer_list<const char*> tables) {
    QStringList list;
    for (const char* t : tables) list << QString::fromLatin1(t);
    return list;
}

const int kBlockRows = 300;
}  // namespace

// Returns the four groups in a fixed order that btnExportClick relies on. The series changes only
// the basic group; an unknown or empty series gets the common tables alone.
QList<SeriesFile> SeriesFiles(const QString& series) {
    QStringList base = names({"cComUnit", "cMaterialBigType", "cMidType", "cMaterialTinyType", "cMaterialUnit", "aMaterial",
                              "aMateGroup", "aStorePos", "cClientType", "cBalanceMode", "cProvince", "cCity", "cEnrollment",
                              "cEduDegree", "cMetier", "cFamilyStructrue", "cFamilyMInclude", "cCardType", "cColor",
                              "cAmtMode", "cEarnType", "cPayType", "ciBillType", "ciBizType", "coBillType", "coBizType",
                              "cSupplyType", "cTrafficMode", "sPara", "sPaEx", "sGroup", "sGroupPower", "sOperator",
                              "aStuff", "aClient", "cSupplierCom"});
    if (series == QLatin1String("1") || series == QLatin1String("3") || series == QLatin1String("5"))
        base << names({"cReagentType", "gStoreRec", "gTrainRec", "gEquipment", "gNotQuaMedi", "gMediCare"});
    if (series == QLatin1String("4")) base << names({"cFixMode", "bCarFix", "bCarSubFix", "bSettle", "bCarPre"});
    return {{"基础", base},
            {"采购", names({"aAuditor", "aIndent", "aReceipt", "aCheck"})},
            {"销售", names({"aOutMemo", "aOutPrice", "aHold", "aPact"})},
            {"财务", names({"aShouldGet", "aComeAmt", "aSupplierPay", "aGoAmt"})}};
}

// Cuts the chosen name at its first ".vxvt", in any letter case, and puts each group's suffix
// before the extension: "a.VXVT" gives "a基础.vxvt", "a采购.vxvt" and so on. A name without the
// extension is used whole.
QStringList SeriesFileNames(const QString& chosen) {
    const qsizetype at = chosen.indexOf(QLatin1String(".vxvt"), 0, Qt::CaseInsensitive);
    const QString base = at < 0 ? chosen : chosen.left(at);
    QStringList files;
    // An empty series will do here, since the suffixes do not depend on it.
    for (const SeriesFile& f : SeriesFiles(QString())) files << base + QString::fromUtf8(f.suffix) + QStringLiteral(".vxvt");
    return files;
}

// Writes one delete followed by an insert per row, in blocks of kBlockRows: 650 rows go out as
// 300, 300 and 50. The delete is added with the first row, so an empty table writes nothing at
// all, not even the delete.
void WriteTableScript(QSqlDatabase db, const QString& table, ExchangeFile& file) {
    QString block;
    int rows = 0;
    ReadTableRows(db, table, QString(), QString(), [&](const TableText& t, const QStringList& values) {
        if (rows == 0) block += QStringLiteral("delete from %1;\r\n").arg(table);
        QString line = InsertStatement(table, t.columns, values).trimmed().replace(QStringLiteral(") Values("),
                                                                                   QStringLiteral(")Values("));
        // Keeps each statement on one line of the file; line breaks inside a text value are
        // dropped with them.
        line.remove('\r');
        line.remove('\n');
        block += line + QStringLiteral(";\r\n");
        if (++rows % kBlockRows == 0) {
            file.Write(block + QStringLiteral("\r\n"));
            block.clear();
        }
    });
    // Writes the remainder; after exactly 300 or 600 rows the block is already out and nothing is
    // left.
    if (rows % kBlockRows != 0) file.Write(block + QStringLiteral("\r\n"));
}

// Decodes and parses the whole file before the database is changed, then runs all actions in a
// single RunSave. Returns true only if that succeeds; each failure shows its own message, so
// callers need not add one.
bool RunSqlLinesFile(const QString& fileName) {
    ParsedExchange parsed;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowError(QStringLiteral("文件") + fileName + QStringLiteral("丢失！"));
        return false;
    }
    QString text;
    const bool decoded = DecodeExchangeText(file.readAll(), &text, &parsed.refusal);
    StepProgress(5);
    QStringList tables;
    // Series "3" and "5" have the same tables as "1", so "1" and "4" together cover every table an
    // export can write, and a file from any series is accepted. The common tables occur in both
    // and are reduced to one entry.
    for (const SeriesFile& f : SeriesFiles(QStringLiteral("1")) + SeriesFiles(QStringLiteral("4"))) tables << f.tables;
    tables.removeDuplicates();
    // A failed decoding skips the parser, so the refusal shown is the one from the decoder.
    if (!decoded || !ParseSeriesText(text, tables, MainDatabase(), &parsed)) {
        HideProgress();
        ShowError(QStringLiteral("文件里含有非法数据，导入未进行！\r\n") + parsed.refusal);
        return false;
    }
    try {
        RunSave([&](SqlTransaction& tx) { RunExchangeActions(tx, parsed.actions); });
    } catch (const SqlError& e) {
        HideProgress();
        ShowError(QStringLiteral("导入失败，数据库未作改动！\r\n") + e.message);
        return false;
    }
    HideProgress();
    return true;
}

// The basic data has a label instead of a tick box because it is exported every time; the other
// three groups start ticked.
TselVxvt_F::TselVxvt_F(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("数据导出到其他系列"));
    auto* base = new QLabel(QStringLiteral("基础信息"), this);
    auto* note = new QLabel(QStringLiteral("注：向目标机器导入时，必须先导入基础信息！"), this);
    cbIn = new QCheckBox(QStringLiteral("采购信息"), this);
    cbOut = new QCheckBox(QStringLiteral("销售信息"), this);
    cbFinance = new QCheckBox(QStringLiteral("财务信息"), this);
    for (QCheckBox* b : {cbIn, cbOut, cbFinance}) b->setChecked(true);
    btnExport = new QPushButton(QStringLiteral("导出&E"), this);
    btnReturn = new QPushButton(QStringLiteral("返回&X"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(base);
    for (QCheckBox* b : {cbIn, cbOut, cbFinance}) layout->addWidget(b);
    layout->addWidget(note);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnExport);
    buttons->addWidget(btnReturn);
    layout->addLayout(buttons);
    connect(btnExport, &QPushButton::clicked, this, &TselVxvt_F::btnExportClick);
    connect(btnReturn, &QPushButton::clicked, this, &QDialog::reject);
}

void TselVxvt_F::btnExportClick() {
    const QString chosen = DialogHost::current().chooseFile(
        {.save = true,
         .folder = AppSetup.WorkPath,
         .filter = QStringLiteral("软件系列转换文件(*.vxvt)"),
         .proposed = DBVarObj->CurComUnitName + '(' + MVars->LogDate.toString(QStringLiteral("yyyy-MM-dd")) +
                     QStringLiteral(").vxvt")});
    if (chosen.isEmpty()) return;
    const QStringList files = SeriesFileNames(chosen);
    const QList<SeriesFile> groups = SeriesFiles(SysPara.SeriesNo);
    // In the order of SeriesFiles: basic, purchase, sales, finance. A new group there needs an
    // entry here as well.
    const bool wanted[] = {true, cbIn->isChecked(), cbOut->isChecked(), cbFinance->isChecked()};
    QStringList written;
    StepProgress(5);
    try {
        for (qsizetype i = 0; i < groups.size(); ++i) {
            // One entry per group, filled in only once its file is committed, so written.last()
            // belongs to the current group.
            written << QString();
            if (!wanted[i]) continue;
            // An older file of this name goes first; otherwise it would remain and pass for the
            // new export when all tables of the group are empty. Files of unticked groups are not
            // touched.
            QFile::remove(files[i]);
            // Whole or absent, as the exchange files: a full disk leaves no file cut mid-statement.
            ExchangeFile file(files[i], QString());
            for (const QString& table : groups[i].tables) WriteTableScript(MainDatabase(), table, file);
            if (file.Commit()) written.last() = files[i];   // tables all empty: no file to name
            StepProgress(5);
        }
    } catch (const std::exception& e) {
        HideProgress();
        ShowError(QStringLiteral("导出失败！\r\n") + QString::fromUtf8(e.what()));
        return;
    }
    HideProgress();
    ShowInfo(QStringLiteral("转换文件已保存到") + written.join(QStringLiteral("\r\n")));
}

// Asks in stages before anything is changed: the operator must be ADMIN, the loss of the present
// data must be accepted, and the chosen file must be confirmed by name. Any refusal or cancelled
// choice ends it with the database untouched.
void ImportFromOtherSeries() {
    if (CurOperator.OperatorID != QLatin1String("ADMIN")) {
        ShowWarning(QStringLiteral("对不起，只有以超级管理员登录才能使用此功能！"));
        return;
    }
    if (AskWarning(QStringLiteral("严重警告！当前数据库的所有信息将被整个清除，且无法恢复，确实要导入新数据吗？")) != IDYES)
        return;
    const QString file = DialogHost::current().chooseFile(
        {.folder = AppSetup.WorkPath, .filter = QStringLiteral("软件系列转换文件文件(*.vxvt)")});
    if (file.isEmpty()) return;
    if (!file.contains(QLatin1String("vxvt"), Qt::CaseInsensitive)) {
        ShowWarning(QStringLiteral("请选择扩展名为 .vxvt 的文件！"));
        return;
    }
    if (AskYesNo(QStringLiteral("确实要将文件 ") + file + QStringLiteral(" 导入本数据库吗？")) != IDYES) return;
    if (RunSqlLinesFile(file))
        ShowInfo(QStringLiteral("当前文件导入完毕！\r\n注：所有文件都导入完毕后必须重新登录本系统才能刷新数据！"));
}

namespace {
// Makes the export dialog and the import reachable by name; both names are looked-up keys and must
// match their callers.
const bool registered = [] {
    RegisterWindow(QStringLiteral("TselVxvt_F"), [](const WindowRole&) -> QWidget* { return new TselVxvt_F; });
    RegisterCommand<void()>(QStringLiteral("ImportFromOtherSeries"), [] { ImportFromOtherSeries(); });
    return true;
}();
}  // namespace
