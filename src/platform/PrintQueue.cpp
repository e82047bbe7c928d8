/*
 * Asks CUPS about this user's jobs by fetching a new job list for each query and searching it by
 * title or id. JobWatch repeats the id query on a single-shot timer that is re-armed only while
 * the job waits, so a finished watch stops by itself. lastSubmissionRefused reads the error CUPS
 * keeps from its latest call, so it has to be asked before another query replaces that error.
 */
#include "platform/PrintQueue.h"

#include <cups/cups.h>

#include <algorithm>

namespace PrintQueue {

namespace {

// Jobs are listed by queue, so the instance is cut off: "laser/draft" gives "laser".
QByteArray queueOf(const QString& printer) { return printer.section(QLatin1Char('/'), 0, 0).toLocal8Bit(); }

// This user's jobs on the queue, completed ones included.
struct Jobs {
    explicit Jobs(const QString& printer)
    {
        const QByteArray queue = queueOf(printer);
        count = queue.isEmpty() ? 0 : cupsGetJobs2(CUPS_HTTP_DEFAULT, &list, queue.constData(), 1, CUPS_WHICHJOBS_ALL);
        // CUPS answers -1 on failure; as 0 it reads as an empty list, in the loops and when the
        // list is freed.
        count = std::max(count, 0);
    }
    ~Jobs() { cupsFreeJobs(count, list); }
    // A copy would free the same list twice.
    Jobs(const Jobs&) = delete;
    Jobs& operator=(const Jobs&) = delete;

    cups_job_t* list = nullptr;
    int count = 0;
};

constexpr int kFirstPollMs = 200;
constexpr int kLongestPollMs = 3000;

} // namespace

int newestJob(const QString& printer, const QString& title)
{
    const Jobs jobs(printer);
    const QByteArray t = title.toLocal8Bit();
    // CUPS numbers its jobs upwards, so the largest matching id is the newest; 0 is never a job's
    // id.
    int newest = 0;
    for (int i = 0; i < jobs.count; ++i)
        if (jobs.list[i].title && t == jobs.list[i].title)
            newest = std::max(newest, jobs.list[i].id);
    return newest;
}

bool lastSubmissionRefused(QString* why)
{
    if (cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE)
        return false;
    if (why)
        *why = QString::fromLocal8Bit(cupsLastErrorString());
    return true;
}

JobState stateOf(const QString& printer, int jobId, QString* why)
{
    const Jobs jobs(printer);
    for (int i = 0; i < jobs.count; ++i) {
        const cups_job_t& j = jobs.list[i];
        if (j.id != jobId)
            continue;
        switch (j.state) {
        case IPP_JSTATE_COMPLETED: return JobState::Printed;
        case IPP_JSTATE_STOPPED:
        case IPP_JSTATE_CANCELED:
        case IPP_JSTATE_ABORTED:
            if (why)
                *why = j.state == IPP_JSTATE_STOPPED  ? QStringLiteral("stopped")
                     : j.state == IPP_JSTATE_CANCELED ? QStringLiteral("canceled")
                                                      : QStringLiteral("aborted");
            return JobState::Failed;
        default: return JobState::Waiting; // pending, held or printing
        }
    }
    return JobState::Gone;
}

JobWatch::JobWatch(QString printer, int jobId, std::function<void(const QString&)> onFailed, QObject* parent)
    : QObject(parent), m_printer(std::move(printer)), m_job(jobId), m_onFailed(std::move(onFailed))
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
    m_timer.start(kFirstPollMs);
}

void JobWatch::poll()
{
    QString why;
    switch (stateOf(m_printer, m_job, &why)) {
    // Each wait is half as long again as the last: 200, 300, 450, 675 ms and so on, up to 3000.
    case JobState::Waiting: m_timer.start(std::min(kLongestPollMs, m_timer.interval() * 3 / 2)); return;
    case JobState::Failed:
        // Set before the callback, so that finished() is already true inside it.
        m_finished = true;
        if (m_onFailed)
            m_onFailed(why);
        return;
    case JobState::Printed:
    case JobState::Gone: m_finished = true; return;
    }
}

} // namespace PrintQueue
