#pragma once
#include "layouts/editor/report_data.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

class TReport;
class TQRSMEditor_F;

// What the custom report component, the report editor and the new-report builder share.
struct TSMStruct {
    char Mode = 'R';           // 'R' list report, 'D' detail report (price labels)
    bool SaveDirect = false;   // the editor's save writes straight to FileName
    QString FileName;          // the template the editor works on
    QString Title;             // the title a new report gets
};
extern TSMStruct SMStruct;

// The custom report component of the print dialog: designs, starts and previews the templates
// of a document kind over the document's rows, and reads and writes template files (the only
// reader and writer). Refusals are shown to the operator; a refused file yields nothing.
class TSMReport : public QObject {
    Q_OBJECT
public:
    explicit TSMReport(QObject* owner = nullptr);
    ~TSMReport() override;

    QPointer<TQRSMEditor_F> EditorForm;
    QString Author;        // written into and compared with template headers; empty here
    QString FileName;      // the file last loaded or saved
    QString ReportKind;    // likewise; empty here
    std::shared_ptr<TSMDataSet> DataSet;

    void SetDataSet(std::shared_ptr<TSMDataSet> data);
    // Opens an existing template in an editor window that does not block.
    void DesignReport(std::shared_ptr<TSMDataSet> data, const QString& file, char mode, bool saveDirect);
    // Opens the editor maximised and modal for a new template over DataSet.
    void NewReport();
    // Loads the template, binds it to the rows and previews it; returns when the preview closes.
    void PreviewReport(std::shared_ptr<TSMDataSet> data, const QString& file);
    void LoadIntoEditor(const QString& file);

    // Header and body to the file; false (the reason shown) when it cannot be written.
    bool SaveTemplate(const QByteArray& body, const QString& file);
    // Asks for a file (FileName proposed); a cancelled choice writes nothing and gives false.
    virtual bool SaveTemplateAs(const QByteArray& body);
    // The body of a template the operator picks / of a named file, checked for editing; false
    // when cancelled or refused (the refusal shown).
    virtual bool OpenTemplateForEdit(QByteArray& body);
    virtual bool LoadTemplateForEdit(QByteArray& body, const QString& file);
    // The same checked for preview: a public read-only template passes.
    virtual bool LoadTemplate(QByteArray& body, const QString& file);

private:
    bool readChecked(QByteArray& body, const QString& file, bool forEdit);
};

// The filter of the template dialogs.
QString TemplateFilter();
