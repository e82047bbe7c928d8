/*
 * Runs reports without holding up the event loop for long: run reads the template and rows at
 * once, then a Job lays out the pages and prints them in short timed slices. A job ends through
 * jobDone or jobFailed, which take it off m_jobs and delete it later, because the call comes from
 * the job's own code. Errors found before the job starts are thrown from run; later ones go to
 * onLateError. A job sent to a native printer is then followed by a JobWatch, which can still
 * report a failure.
 */
#include "platform/ReportControl.h"

#include "platform/FileLookup.h"
#include "platform/PrintQueue.h"
#include "platform/ReportErrors.h"
#include "platform/ReportLayout.h"
#include "platform/ReportPreview.h"
#include "platform/SharedPrinter.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <QPainter>
#include <QPrinter>
#include <QTimer>

#include <optional>

namespace Report {

// One run: its pages laid out in slices, then shown in a preview window or
// printed a few pages a slice.
class Job : public QObject {
public:
    enum class Target { Preview, Printer };

    // Lays the list out, then opens the preview (with that printer) or prints
    // on the run's printer.
    Job(ReportControl* control, Source source, Target target, std::unique_ptr<QPrinter> previewPrinter,
        const PageGeometry& geometry)
        : QObject(control), m_control(control), m_source(std::move(source)), m_target(target),
          m_ownPrinter(std::move(previewPrinter))
    {
        // Built from the member, since the parameter has already been moved from.
        m_layout.emplace(m_source, geometry);
        init();
    }

    // Prints pages already laid out on a printer of its own.
    Job(ReportControl* control, std::unique_ptr<QPrinter> printer, std::shared_ptr<const ReportDocument> doc,
        Source source, int from, int to)
        : QObject(control), m_control(control), m_source(std::move(source)), m_target(Target::Printer),
          m_ownPrinter(std::move(printer)), m_doc(std::move(doc)), m_from(from), m_to(to)
    {
        // No layout is set, so the first slice goes straight to printing.
        init();
    }

    ~Job() override
    {
        // Aborting before the painter ends keeps a half-printed list from being sent off as a
        // complete one.
        if (m_painter.isActive()) { // the program ends while a list prints
            printer().abort();
            m_painter.end();
        }
    }

    void start() { m_timer.start(); }

private:
    void init()
    {
        // A zero interval fires as soon as the event loop has handled what is waiting, so windows
        // keep responding between slices.
        m_timer.setInterval(0);
        connect(&m_timer, &QTimer::timeout, this, [this] { slice(); });
    }

    QPrinter& printer()
    {
        // A run to the printer has no printer of its own and uses the shared one; pages printed
        // from a finished layout bring theirs.
        return m_ownPrinter && m_target == Target::Printer ? *m_ownPrinter : SharedPrinter::printer();
    }

    void slice()
    {
        if (m_layout) {
            // False means that pages remain to be laid out; the timer is still running and calls
            // again.
            if (!m_layout->step(ReportControl::SliceMs))
                return;
            m_doc = m_layout->document();
            // An empty m_layout is what sends the next slice on to printSlice.
            m_layout.reset();
            if (m_target == Target::Preview) {
                m_timer.stop();
                // The window takes over the preview printer, and m_ownPrinter is null from here
                // on.
                auto* w = new ReportPreview(m_doc, m_source, std::move(m_ownPrinter), m_control);
                m_control->addPreview(w);
                w->show();
                m_control->jobDone(this, m_doc);
            }
            return; // printing starts in the next slice
        }
        printSlice();
    }

    void printSlice()
    {
        QPrinter& p = printer();
        if (!m_painter.isActive()) {
            // The timer is left running, so this check is repeated until the printer is free.
            if (p.paintingActive())
                return; // another list is printing there; this one waits for it
            // The paper may have changed since the pages were laid out.
            const PageGeometry g = PageGeometry::of(p);
            if (!g.sameAs(m_doc->geometry)) {
                // With a layout set again, the next slices lay the list out anew and then come
                // back to this check with the new geometry.
                m_layout.emplace(m_source, g);
                return;
            }
            if (p.outputFormat() == QPrinter::PdfFormat && p.outputFileName().isEmpty())
                return fail(ReportError::NoDefaultPrinter, QStringLiteral("Oletuskirjoitinta ei ole asennettu!"));
            p.setDocName(ReportControl::documentName(m_source.title));
            // The page loop below applies the range itself, so the printer must not select pages a
            // second time.
            p.setPrintRange(QPrinter::AllPages);
            m_native = p.outputFormat() == QPrinter::NativeFormat;
            // Remembered so that the job sent now can be told from an older one with the same
            // title: if this is 41 and the newest is 42 afterwards, 42 is ours; if it is still 41,
            // there is nothing to watch.
            m_newestBefore = m_native ? PrintQueue::newestJob(p.printerName(), p.docName()) : 0;
            if (!m_painter.begin(&p))
                return fail();
            const int n = int(m_doc->pages.size());
            // m_from and m_to count from 1, and 0 means no limit; the members here count from 0.
            // Pages 3 to 9 of a list of 5 give m_page 2 and m_last 4.
            m_page = m_from > 0 ? std::min(m_from, n) - 1 : 0;
            m_last = m_to > 0 ? std::min(m_to, n) - 1 : n - 1;
            m_first = m_page;
        }
        QElapsedTimer clock;
        clock.start();
        while (m_page <= m_last) { // a page at least
            // begin() has already opened the first sheet, so a new one is asked for only before
            // the later pages.
            if (m_page > m_first && !p.newPage()) {
                m_painter.end();
                return fail();
            }
            paintSheet(m_painter, *m_doc, m_page, p.resolution());
            ++m_page;
            if (clock.elapsed() >= ReportControl::SliceMs)
                break;
        }
        // Time is up but pages remain: the painter stays active, and the next slice goes on from
        // m_page.
        if (m_page <= m_last)
            return;
        m_timer.stop();
        // Ending the painter hands the pages to the printing system.
        if (!m_painter.end() || p.printerState() == QPrinter::Error)
            return fail();
        if (m_native) {
            QString why;
            // Must come straight after the painter ends and before newestJob, whose own CUPS call
            // would replace the error being read.
            if (PrintQueue::lastSubmissionRefused(&why))
                return fail(ReportError::PrintFailed, why);
            const int job = PrintQueue::newestJob(p.printerName(), p.docName());
            if (job > m_newestBefore)
                m_control->watchJob(p.printerName(), job, m_source.title);
        }
        m_control->jobDone(this, m_doc);
    }

    void fail(int number = ReportError::PrintFailed, const QString& why = {})
    {
        // The job is deleted only later, so the timer is stopped first to keep another slice from
        // running meanwhile.
        m_timer.stop();
        QString text = QStringLiteral("Listaa %1 ei voitu tulostaa.").arg(m_source.title);
        if (!why.isEmpty())
            text += QLatin1Char(' ') + why;
        m_control->jobFailed(this, AppError(number, text));
    }

    ReportControl* m_control;
    Source m_source;
    Target m_target;
    // Declared before m_painter, so the painter is destroyed first, while the printer it may paint
    // on still exists.
    std::unique_ptr<QPrinter> m_ownPrinter;
    std::optional<Layout> m_layout;
    std::shared_ptr<const ReportDocument> m_doc;
    int m_from = 0, m_to = 0;
    QTimer m_timer;
    QPainter m_painter;
    int m_page = 0, m_first = 0, m_last = -1;
    bool m_native = false;
    int m_newestBefore = 0;
};

} // namespace Report

// ------------------------------------------------------------------ settings

QString& ReportControl::DataFileList::operator[](int i)
{
    // Grows the list to reach the index, on reading too: index 2 of an empty list makes three
    // empty names.
    while (m_files.size() <= i)
        m_files.append(QString());
    return m_files[i];
}

ReportControl::ActionSetting& ReportControl::ActionSetting::operator=(int value)
{
    m_value = value;
    // Assigning 1 starts a run each time, even when the value was 1 already, and errors thrown by
    // run come out of the assignment. Other values are only stored.
    if (value == 1)
        m_owner->run();
    return *this;
}

ReportControl::ReportControl(Report::RowReader readRows, QObject* parent)
    : QObject(parent), m_readRows(std::move(readRows))
{
}

ReportControl::~ReportControl()
{
    // Jobs go first, while the control's members still exist; one that is printing aborts in its
    // destructor.
    qDeleteAll(m_jobs);
    m_jobs.clear();
    // The pointer is null for a window that has already been deleted, and deleting null does
    // nothing.
    for (const QPointer<QWidget>& w : m_previews)
        delete w.data();
}

QString ReportControl::documentName(const QString& title) { return QStringLiteral("Nimivakka - ") + title; }

bool ReportControl::busy() const { return !m_jobs.isEmpty(); }

bool ReportControl::watchingJobs() const
{
    // Finished watches stay in the list until the next watchJob, so each one is asked rather than
    // the list's size.
    for (const PrintQueue::JobWatch* w : m_watches)
        if (!w->finished())
            return true;
    return false;
}

QList<QWidget*> ReportControl::previews() const
{
    QList<QWidget*> out;
    for (const QPointer<QWidget>& w : m_previews)
        if (w)
            out.append(w.data());
    return out;
}

void ReportControl::addPreview(QWidget* w)
{
    // Drops the entries of windows deleted since the last preview was added.
    m_previews.removeAll(nullptr);
    m_previews.append(w);
}

void ReportControl::startJob(Report::Job* job)
{
    m_jobs.append(job);
    job->start();
}

void ReportControl::jobDone(Report::Job* job, std::shared_ptr<const Report::ReportDocument> doc)
{
    m_last = std::move(doc);
    m_jobs.removeAll(job);
    // The call comes from inside the job's slice, so deleting it at once would return into a
    // destroyed object.
    job->deleteLater();
}

void ReportControl::jobFailed(Report::Job* job, const AppError& e)
{
    // Taken off before the error is reported, so busy() no longer counts this job when the handler
    // runs.
    m_jobs.removeAll(job);
    job->deleteLater();
    lateError(e);
}

void ReportControl::lateError(const AppError& e)
{
    if (onLateError)
        onLateError(e);
}

void ReportControl::watchJob(const QString& printer, int jobId, const QString& title)
{
    m_watches.removeIf([](PrintQueue::JobWatch* w) {
        if (w->finished())
            w->deleteLater();
        // Still valid after deleteLater, which deletes only once control is back in the event
        // loop.
        return w->finished();
    });
    // The title and printer are captured by value, because the print job that passed them is gone
    // when a failure is reported. The watch is a child of this control.
    m_watches.append(new PrintQueue::JobWatch(
        printer, jobId,
        [this, title, printer](const QString& why) {
            lateError(AppError(ReportError::PrintFailed,
                               QStringLiteral("Listaa %1 ei tulostettu (%2: %3).").arg(title, printer, why)));
        },
        this));
}

void ReportControl::printPages(std::unique_ptr<QPrinter> printer, std::shared_ptr<const Report::ReportDocument> doc,
                               const Report::Source& source, int from, int to)
{
    startJob(new Report::Job(this, std::move(printer), std::move(doc), source, from, to));
}

// ------------------------------------------------------------------ the run

namespace {

// The template as named, relative to the current folder, in any letter case;
// a name not found there is looked for beside the program.
QString templatePath(const QString& name)
{
    if (name.isEmpty())
        throw AppError(ReportError::TemplateNotFound, QStringLiteral("Raporttipohjaa ei ole annettu."));
    QString path = FileLookup::resolve(name);
    // Only a relative name is tried beside the program; an absolute one already says which folder
    // is meant.
    if (!QFileInfo(path).isFile() && QFileInfo(name).isRelative()) {
        const QString beside = FileLookup::resolve(QCoreApplication::applicationDirPath() + QLatin1Char('/') + name);
        if (QFileInfo(beside).isFile())
            path = beside;
    }
    if (!QFileInfo(path).isFile())
        throw AppError(ReportError::TemplateNotFound, QStringLiteral("Raporttipohjaa ei löydy: %1").arg(name));
    return path;
}

// The card file in use when `dataFile` names it in any letter case.
QString cardFile(const QString& dataFile, const QString& inUse)
{
    if (dataFile.isEmpty() || inUse.isEmpty())
        return dataFile;
    const QFileInfo asked(dataFile), open(inUse);
    // The folders must match exactly, and only the file name may differ in case: "/data/CARDS.DAT"
    // gives "/data/cards.dat" when that is the file in use. Otherwise the name is returned as
    // given.
    if (asked.absolutePath() == open.absolutePath()
        && asked.fileName().compare(open.fileName(), Qt::CaseInsensitive) == 0 && open.isFile())
        return inUse;
    return dataFile;
}

} // namespace

void ReportControl::run()
{
    if (Destination != 0 && Destination != 1)
        throw AppError(ReportError::BadDestination, QStringLiteral("Tuntematon tulostuskohde %1").arg(Destination));
    Report::Source source;
    source.tmpl = Report::loadTemplate(templatePath(ReportFileName));
    // The rows are read before the job starts, so a reading error reaches the caller of run
    // directly.
    source.rows = std::make_shared<const Report::Rows>(m_readRows(cardFile(DataFiles[0], CardFileInUse), source.tmpl));
    source.title = WindowTitle;
    source.date
        = QLocale(QLocale::Finnish, QLocale::Finland).toString(QDate::currentDate(), QStringLiteral("d.M.yyyy"));

    std::unique_ptr<QPrinter> previewPrinter;
    Report::PageGeometry geometry;
    if (Destination == 1) {
        if (!SharedPrinter::hasDefaultPrinter())
            throw AppError(ReportError::NoDefaultPrinter, QStringLiteral("Oletuskirjoitinta ei ole asennettu!"));
        // Only a first measure: printSlice compares it with the printer again before the first
        // page.
        geometry = Report::PageGeometry::of(SharedPrinter::printer());
    } else {
        previewPrinter = SharedPrinter::previewPrinter();
        geometry = Report::PageGeometry::of(*previewPrinter);
    }
    // For Destination 1 previewPrinter is null here, which makes the job print on the shared
    // printer.
    startJob(new Report::Job(this, std::move(source),
                             Destination == 1 ? Report::Job::Target::Printer : Report::Job::Target::Preview,
                             std::move(previewPrinter), geometry));
}
