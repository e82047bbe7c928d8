#pragma once
// The report control: prints a list of the cards from a list template, in a
// preview window or on the printer. It is set up as the old report control
// was, by five settings, the last of which runs it:
//
//   DataFiles[0]    the card file the list reads ("nimivakka.mdb"; any letter case)
//   ReportFileName  the list template (see ReportTemplate.h)
//   WindowTitle     the list's title: on every page and in the preview's caption
//   Destination     0 a preview window, 1 the printer of this run
//   Action = 1      runs the list with the settings above
//
// The settings stay as they were set, between runs and after a failure.
//
// The control reads the list's rows through the row reader it is made with,
// which knows the data file (the card file) and its columns.
//
// A run checks and reads everything before it returns: the template, the card
// file and, for the printer, that there is a default printer. Those failures
// come back as AppError (numbers in ReportErrors.h). The cards are then laid
// out onto pages in short slices on the event loop, so the program answers the
// user while a long list is prepared, and the run ends by opening the preview
// window (which does not block) or by sending the pages to the printer, again a
// few pages a slice. A print from the preview window goes the same way.
//
// A print job is named "Nimivakka - " and the title. Once the printing system
// has it, the control watches it until it has printed. A failure after the run
// has returned (a queue that refuses the job, a printer that is gone, a job
// that the system stops, aborts or cancels) goes to onLateError as
// ReportError::PrintFailed.

#include "common/AppError.h"
#include "platform/ReportLayout.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QPrinter;
class QWidget;

namespace PrintQueue {
class JobWatch;
}

namespace Report {
class Job;

// Reads the rows of a list from the data file: resolves the template's
// columns against the file (resolveColumns) and returns the rows in the order
// the list shows them. Throws AppError with a report error number.
using RowReader = std::function<Rows(const QString& dataFile, ReportTemplate& tmpl)>;
} // namespace Report

class ReportControl : public QObject {
public:
    // The list of data files, addressed by index from 0; an entry set beyond
    // the end makes the list longer.
    class DataFileList {
    public:
        QString& operator[](int i);
        QString operator[](int i) const { return i >= 0 && i < m_files.size() ? m_files[i] : QString(); }
        int count() const { return int(m_files.size()); }

    private:
        QStringList m_files;
    };

    // Setting it to 1 runs the report; other values are kept and do nothing.
    class ActionSetting {
    public:
        explicit ActionSetting(ReportControl* owner) : m_owner(owner) {}
        ActionSetting(const ActionSetting&) = delete;
        ActionSetting& operator=(int value);
        operator int() const { return m_value; }

    private:
        ReportControl* m_owner;
        int m_value = 0;
    };

    explicit ReportControl(Report::RowReader readRows, QObject* parent = nullptr);
    ~ReportControl() override;

    DataFileList DataFiles;
    QString ReportFileName;
    QString WindowTitle;
    int Destination = 0;
    ActionSetting Action{this};

    // What Action = 1 does.
    void run();

    // The card file that the program has open (the main window's data
    // control). A data file that names it in another letter case reads this
    // one, so that the lists show the cards the window shows.
    QString CardFileInUse;

    // Prints a laid-out list on that printer in the background: pages
    // from..to (1-based, inclusive; 0 0 all). Failures go to onLateError.
    void printPages(std::unique_ptr<QPrinter> printer, std::shared_ptr<const Report::ReportDocument> doc,
                    const Report::Source& source, int from = 0, int to = 0);

    // The name of a list's print job.
    static QString documentName(const QString& title);

    // The longest, in milliseconds, that a slice of layout or printing keeps
    // the event loop waiting; a slice lays out a row or prints a page at least.
    static inline int SliceMs = 15;

    // Failures that come after run() has returned, and after a print from a
    // preview window: the one way they reach the program.
    std::function<void(const AppError&)> onLateError;

    // True while a run is still laying out or sending pages to a printer.
    bool busy() const;
    // True while a job that the printing system took has not yet printed.
    bool watchingJobs() const;
    // The preview windows still open, oldest first.
    QList<QWidget*> previews() const;
    // The pages of the last run that completed.
    std::shared_ptr<const Report::ReportDocument> lastDocument() const { return m_last; }

private:
    friend class Report::Job;
    void startJob(Report::Job* job);
    void jobDone(Report::Job* job, std::shared_ptr<const Report::ReportDocument> doc);
    void jobFailed(Report::Job* job, const AppError& e);
    void watchJob(const QString& printer, int jobId, const QString& title);
    void lateError(const AppError& e);
    void addPreview(QWidget* w);

    Report::RowReader m_readRows;
    QList<Report::Job*> m_jobs;
    QList<PrintQueue::JobWatch*> m_watches; // children of this control, deleted once their job has ended
    QList<QPointer<QWidget>> m_previews;
    std::shared_ptr<const Report::ReportDocument> m_last;
};
