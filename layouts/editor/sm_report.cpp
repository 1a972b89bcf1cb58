/*
 * Connects template files, the report editor and the preview for one report component. A template
 * file is a header followed by a body; saving joins the two, and loading checks the header before
 * handing out the body. Preview reads the body into a designed report, makes it runnable over
 * DataSet and passes it to a registered command. Designing opens an editor window and loads the
 * body into it. Mode, direct saving and the current file are also kept in the global SMStruct.
 */
#include "layouts/editor/sm_report.h"

#include "common/message_boxes.h"
#include "core/command_registry.h"
#include "layouts/editor/report_editor.h"
#include "layouts/editor/runnable_report.h"
#include "layouts/editor/save_info.h"
#include "layouts/editor/template_body.h"
#include "layouts/editor/template_file.h"
#include "layouts/engine/report.h"
#include "platform/dialog_host.h"
#include "platform/whole_file.h"

#include <QFile>
#include <QFileInfo>

// One instance shared by all components: constructing a TSMReport resets Mode and SaveDirect but
// leaves FileName as it was.
TSMStruct SMStruct;

namespace {
QString u(const char* s) { return QString::fromUtf8(s); }

void refuse(const QString& text, MsgIcon icon) { DialogHost::current().messageBox({u("报表"), text, icon, {IDOK}, IDOK}); }
}  // namespace

QString TemplateFilter() { return u("自定义报表(*.er)"); }

TSMReport::TSMReport(QObject* owner) : QObject(owner) {
    SMStruct.Mode = 'R';
    SMStruct.SaveDirect = false;
}

TSMReport::~TSMReport() = default;

void TSMReport::SetDataSet(std::shared_ptr<TSMDataSet> data) {
    DataSet = std::move(data);
    if (DataSet) DataSet->rows.first();
}

bool TSMReport::SaveTemplate(const QByteArray& body, const QString& file) {
    FileName = file;
    // A temporary form supplies the header, so author and kind come from this component and the
    // rest from the form's defaults.
    const TTemplateHeader header = TQRSMSave_F(Author).Header(ReportKind);
    const FileWriteResult written = WriteWholeFile(file, TemplateHeaderBytes(header) + body);
    if (!written.ok) ShowError(u("报表模板保存失败：") + file + '\n' + FileWriteWords(written));
    return written.ok;
}

bool TSMReport::SaveTemplateAs(const QByteArray& body) {
    FileRequest ask;
    ask.save = true;
    ask.filter = TemplateFilter();
    ask.folder = QFileInfo(FileName).absolutePath();
    ask.proposed = FileName;
    QString chosen = DialogHost::current().chooseFile(ask);
    if (chosen.isEmpty()) return false;
    // A name typed without a suffix gets one, "daily" becoming "daily.er"; a name that has a
    // suffix is kept as it is.
    if (QFileInfo(chosen).suffix().isEmpty()) chosen += QStringLiteral(".er");
    // SMStruct.FileName follows only after a successful write. The caller gets false both for a
    // cancelled choice and for a failed save.
    if (!SaveTemplate(body, chosen)) return false;
    SMStruct.FileName = FileName;
    return true;
}

bool TSMReport::OpenTemplateForEdit(QByteArray& body) {
    FileRequest ask;
    ask.filter = TemplateFilter();
    ask.folder = QFileInfo(FileName).absolutePath();
    const QString chosen = DialogHost::current().chooseFile(ask);
    if (chosen.isEmpty()) return false;
    return LoadTemplateForEdit(body, chosen);
}

bool TSMReport::LoadTemplateForEdit(QByteArray& body, const QString& file) { return readChecked(body, file, true); }
bool TSMReport::LoadTemplate(QByteArray& body, const QString& file) { return readChecked(body, file, false); }

// Checks run from file to header to rights, and the first that fails shows its message and returns
// false. `body` is written only after all have passed, so a refused file leaves the caller's bytes
// alone.
bool TSMReport::readChecked(QByteArray& body, const QString& file, bool forEdit) {
    FileName = file;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        ShowInfo(file + u("  文件丢失！"));
        return false;
    }
    const QByteArray bytes = in.readAll();
    TTemplateHeader header;
    // A file that is no template is refused like a template of another kind.
    if (!ReadTemplateHeader(bytes, header) || header.kind != ReportKind) {
        refuse(u("报表模板选择错误!"), MsgIcon::Error);
        return false;
    }
    if (!header.isPublic && header.author != Author) {
        refuse(u("您无权打开此报表模板!"), MsgIcon::Information);
        return false;
    }
    // A private template that gets this far belongs to Author, so its read-only flag does not
    // matter. A public read-only one can still be previewed, but nobody edits it through here, not
    // even its author.
    if (forEdit && header.isPublic && header.readOnly) {
        refuse(u("您无权编辑此报表模板！"), MsgIcon::Information);
        return false;
    }
    body = bytes.mid(kTemplateHeaderSize);
    return true;
}

void TSMReport::PreviewReport(std::shared_ptr<TSMDataSet> data, const QString& file) {
    if (!QFile::exists(file)) {
        ShowInfo(file + u("  文件丢失！"));
        return;
    }
    DataSet = std::move(data);
    if (!DataSet) return;
    // Noted before the preview moves the rows. The returns for an unreadable template come before
    // that move, so they have nothing to restore.
    const int at = DataSet->rows.position();
    QByteArray body;
    if (!LoadTemplate(body, file)) return;
    TReport designed;
    QString error;
    if (!ReadTemplateBody(body, designed, &error)) {
        ShowInfo(u("打开模板有误！") + '\n' + error);
        return;
    }
    std::unique_ptr<TReport> report = RunnableReport(designed, *DataSet);
    // An open editor of this component brings every printable back into sight in its band.
    if (EditorForm) EditorForm->RefreshAll();
    DataSet->rows.first();
    // A standard exception from the command ends as a message here, so the rows are still put back
    // below.
    try {
        RunCommand<void(TReport&, const QString&)>(QStringLiteral("PreviewCustomReport"), *report, file);
    } catch (const std::exception& e) {
        ShowError(u("报表预览失败：") + QString::fromUtf8(e.what()));
    }
    // The rows stand where they stood, whatever the preview did.
    DataSet->rows.first();
    // Steps forward from the first row: a position of 3 takes three calls to next().
    for (int i = 0; i < at; ++i) DataSet->rows.next();
}

namespace {
// Finds the nearest widget going up from the owner, the owner included. Without one the result is
// null and the editor opens with no parent.
QWidget* ownerWindow(QObject* owner) {
    for (QObject* o = owner; o; o = o->parent())
        if (auto* w = qobject_cast<QWidget*>(o)) return w;
    return nullptr;
}
}  // namespace

void TSMReport::DesignReport(std::shared_ptr<TSMDataSet> data, const QString& file, char mode, bool saveDirect) {
    if (!QFile::exists(file)) {
        ShowInfo(file + u("  文件丢失！"));
        return;
    }
    DataSet = std::move(data);
    SMStruct.Mode = mode;
    SMStruct.SaveDirect = saveDirect;
    SMStruct.FileName = file;
    // The window belongs to the print dialog's window and is freed when it closes.
    auto* w = new TQRSMEditor_F(this, ownerWindow(parent()));
    w->setAttribute(Qt::WA_DeleteOnClose);
    EditorForm = w;
    w->SetDataSet(DataSet);
    w->SetStatus(u("编辑报表 - ") + file);
    w->show();
    // show() does not wait, so loading happens with the window already up. If the template is
    // refused, the message appears and the editor stays open without that body.
    LoadIntoEditor(file);
}

void TSMReport::LoadIntoEditor(const QString& file) {
    if (!EditorForm) return;
    QByteArray body;
    if (LoadTemplateForEdit(body, file)) EditorForm->LoadBody(body);
}

void TSMReport::NewReport() {
    // Unlike DesignReport, this waits in exec() until the editor closes. The inner block destroys
    // the window before the rows are moved back to this position.
    const int at = DataSet ? DataSet->rows.position() : 0;
    {
        TQRSMEditor_F w(this, ownerWindow(parent()));
        EditorForm = &w;
        w.SetDataSet(DataSet);
        w.setWindowState(Qt::WindowMaximized);
        w.exec();
    }
    if (DataSet) {
        DataSet->rows.first();
        for (int i = 0; i < at; ++i) DataSet->rows.next();
    }
}
