/*
 * Runs reports without blocking the window: setting the action to 1 calls run(), which loads the
 * template and the cards and starts a Job. The Job works in short slices on a timer, first laying
 * out pages, then opening a preview or painting to the shared printer. It ends by calling
 * jobDone() or jobFailed(), which take it off the list and emit the outcome. Errors before the Job
 * exists are thrown to the caller, while later ones go through onLateError and failed().
 */
#include "platform/ReportControl.h"

#include "platform/FileLookup.h"
#include "platform/ReportData.h"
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

namespace {
// The longest a slice of layout or printing keeps the event loop waiting.
constexpr int kSliceMs = 15;
}

namespace Report {

// One run: its pages laid out in slices, then shown or printed.
class Job : public QObject {
public:
    // m_layout is built from m_source, not from the moved-from parameter, so m_source must stay
    // declared before m_layout: members are initialised in the order of declaration.
    Job(ReportControl* control, Source source, int destination, std::unique_ptr<QPrinter> previewPrinter,
        const PageGeometry& geometry)
        : QObject(control),
          m_control(control),
          m_source(std::move(source)),
          m_destination(destination),
          m_previewPrinter(std::move(previewPrinter)),
          m_layout(m_source.tmpl, m_source.rows, m_source.title, m_source.date, geometry)
    {
        // An interval of 0 fires whenever the event loop has handled its waiting events, so input
        // and repainting get their turn between slices.
        m_timer.setInterval(0);
        connect(&m_timer, &QTimer::timeout, this, [this] { slice(); });
    }

    ~Job() override
    {
        if (m_painter.isActive()) { // the program ends while a list prints
            SharedPrinter::printer().abort();
            m_painter.end();
        }
    }

    void start() { m_timer.start(); }

private:
    void slice()
    {
        if (!m_layout.done()) {
            // step() works for about the given time and returns false while pages remain, in which
            // case the next tick carries on.
            if (!m_layout.step(kSliceMs))
                return;
            m_doc = m_layout.document();
            if (m_destination == 0) {
                // The timer stops before the preview is shown, so no further slice can run for a
                // finished job. The preview takes over the printer that its pages were measured
                // with.
                m_timer.stop();
                auto* w = new ReportPreview(m_doc, m_source, std::move(m_previewPrinter));
                m_control->addPreview(w);
                w->show();
                m_control->jobDone(this, m_doc);
                return;
            }
            return; // printing starts in the next slice
        }
        printSlice();
    }

    void printSlice()
    {
        QPrinter& printer = SharedPrinter::printer();
        if (!m_painter.isActive()) {
            // The timer is still running, so returning here means trying again on the next tick
            // until the other list has released the printer.
            if (printer.paintingActive())
                return; // another list is printing; this one waits for it
            // The printer set-up may have changed the paper since the run began.
            const PageGeometry g = PageGeometry::of(printer);
            // The pages were laid out for the paper known when the run began; on other paper they
            // would not fit, so the whole document is laid out again before painting begins.
            if (!g.sameAs(m_doc->geometry))
                m_doc = layOut(m_source, g);
            printer.setDocName(QStringLiteral("Nimivakka - %1").arg(m_source.title));
            printer.setPrintRange(QPrinter::AllPages);
            if (!m_painter.begin(&printer))
                return fail();
            m_page = 0;
        }
        QElapsedTimer clock;
        clock.start();
        const int n = int(m_doc->pages.size());
        // The time is checked between pages, so a page once begun is completed even if it takes
        // longer than the slice.
        while (m_page < n && clock.elapsed() < kSliceMs) {
            // begin() has already opened the first sheet, so newPage() comes before each page but
            // the first. Three pages need two calls, and m_page carries the position over to the
            // next slice.
            if (m_page > 0 && !printer.newPage()) {
                // Ending the painter frees the shared printer for a waiting job and keeps the
                // destructor from taking this job for one still printing.
                m_painter.end();
                return fail();
            }
            paintSheet(m_painter, *m_doc, m_page, printer.resolution());
            ++m_page;
        }
        if (m_page < n)
            return;
        m_timer.stop();
        // The printer's state is checked after end(), because a failure can show up as late as
        // when the document is closed.
        if (!m_painter.end() || printer.printerState() == QPrinter::Error)
            return fail();
        m_control->jobDone(this, m_doc);
    }

    void fail()
    {
        m_timer.stop();
        m_control->jobFailed(this, AppError(ReportError::PrintFailed,
                                            QStringLiteral("Listaa %1 ei voitu tulostaa.").arg(m_source.title)));
    }

    ReportControl* m_control;
    Source m_source;
    int m_destination;
    std::unique_ptr<QPrinter> m_previewPrinter;
    Layout m_layout;
    // Shared and constant, because the preview and the control's m_last may go on using the pages
    // after the job is gone.
    std::shared_ptr<const ReportDocument> m_doc;
    QTimer m_timer;
    QPainter m_painter;
    int m_page = 0;
};

} // namespace Report

// ------------------------------------------------------------------ settings

QString& ReportControl::DataFileList::operator[](int i)
{
    // The list grows on access, so index 2 on an empty list creates three empty entries. i must
    // not be negative.
    while (m_files.size() <= i)
        m_files.append(QString());
    return m_files[i];
}

// Assigning is the command: 1 starts a run, other values are merely kept. Whatever run() throws
// reaches the code that made the assignment.
ReportControl::ActionSetting& ReportControl::ActionSetting::operator=(int value)
{
    m_value = value;
    if (value == 1)
        m_owner->run();
    return *this;
}

ReportControl::ReportControl(QObject* parent) : QObject(parent) {}

ReportControl::~ReportControl()
{
    // Running jobs go first, while the control they point to still exists; the list is cleared so
    // that no deleted pointer stays in it.
    qDeleteAll(m_jobs);
    m_jobs.clear();
    for (const QPointer<QWidget>& w : m_previews)
        delete w.data();
}

bool ReportControl::busy() const
{
    return !m_jobs.isEmpty();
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
    // Drops the entries of destroyed previews, so the list does not grow with each report shown.
    m_previews.removeAll(nullptr);
    m_previews.append(w);
    if (auto* p = dynamic_cast<ReportPreview*>(w))
        p->onPrintError = [guard = QPointer<ReportControl>(this)](int number, const QString& text) {
            if (guard && guard->onLateError)
                guard->onLateError(AppError(number, text));
        };
}

// Called from inside the job's own slice(), so the job is deleted later; deleting it here would
// pull the object from under running code. It leaves m_jobs before finished() is emitted, so a
// receiver calling busy() no longer counts it.
void ReportControl::jobDone(Report::Job* job, std::shared_ptr<const Report::ReportDocument> doc)
{
    m_last = std::move(doc);
    m_jobs.removeAll(job);
    job->deleteLater();
    emit finished();
}

void ReportControl::jobFailed(Report::Job* job, const AppError& e)
{
    m_jobs.removeAll(job);
    job->deleteLater();
    // run() returned long ago, so an exception could not reach its caller; the callback carries
    // the full error and the signal just its number.
    if (onLateError)
        onLateError(e);
    emit failed(e.number());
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
    // An absolute name gets no second chance beside the program, because it already says where the
    // file should be.
    if (!QFileInfo(path).isFile() && QFileInfo(name).isRelative()) {
        const QString beside = FileLookup::resolve(QCoreApplication::applicationDirPath() + QLatin1Char('/') + name);
        if (QFileInfo(beside).isFile())
            path = beside;
    }
    if (!QFileInfo(path).isFile())
        throw AppError(ReportError::TemplateNotFound, QStringLiteral("Raporttipohjaa ei löydy: %1").arg(name));
    return path;
}

} // namespace

// Steps that can fail for want of a template, data or a printer come before the Job is created, so
// a run that throws leaves nothing in m_jobs. Destination 0 is a preview and 1 the printer.
void ReportControl::run()
{
    if (Destination != 0 && Destination != 1)
        throw AppError(ReportError::BadDestination, QStringLiteral("Tuntematon tulostuskohde %1").arg(Destination));
    Report::Source source;
    source.tmpl = Report::loadTemplate(templatePath(ReportFileName));
    source.rows = std::make_shared<const Report::Rows>(Report::readCards(DataFiles[0], source.tmpl));
    source.title = WindowTitle;
    // Fixed once for the whole run, so all pages carry the same date; 5 March 2024 reads
    // "5.3.2024".
    source.date = QLocale(QLocale::Finnish, QLocale::Finland).toString(QDate::currentDate(), QStringLiteral("d.M.yyyy"));

    std::unique_ptr<QPrinter> previewPrinter;
    Report::PageGeometry geometry;
    if (Destination == 1) {
        if (!SharedPrinter::hasDefaultPrinter())
            throw AppError(ReportError::NoDefaultPrinter, QStringLiteral("Oletuskirjoitinta ei ole asennettu!"));
        geometry = Report::PageGeometry::of(SharedPrinter::printer());
    } else {
        previewPrinter = SharedPrinter::previewPrinter();
        // Measured before the printer is moved into the job below, after which previewPrinter is
        // null.
        geometry = Report::PageGeometry::of(*previewPrinter);
    }
    auto* job = new Report::Job(this, std::move(source), Destination, std::move(previewPrinter), geometry);
    m_jobs.append(job);
    // Starts the timer and returns; the layout begins once control is back in the event loop.
    job->start();
}
