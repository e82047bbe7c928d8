#pragma once
// What became of a list sent to a printer. Qt hands the pages to the printing
// system (CUPS) when the painter ends and says nothing of what the system did
// with them; these ask the system itself: whether it took the job, and later
// whether the job printed or was stopped, aborted or cancelled.
//
// The printer is named as QPrinter names it ("queue" or "queue/instance").

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

namespace PrintQueue {

// The id of this user's newest job on the printer titled `title`; 0 when there
// is none or the printing system does not answer.
int newestJob(const QString& printer, const QString& title);

// Asked right after QPainter::end() on a printer: true when the printing
// system refused the job that Qt sent just then (a queue that rejects jobs, a
// printer that is gone); `why` gets the system's reason.
bool lastSubmissionRefused(QString* why);

enum class JobState { Waiting, Printed, Failed, Gone };
// Gone: the system no longer knows the job (its history was cleared).
JobState stateOf(const QString& printer, int jobId, QString* why);

// Watches one job until it has printed or failed, asking the system now and
// then (often at first, every few seconds later). A failure calls onFailed once.
class JobWatch : public QObject {
public:
    JobWatch(QString printer, int jobId, std::function<void(const QString& why)> onFailed, QObject* parent);
    bool finished() const { return m_finished; }
    int jobId() const { return m_job; }

private:
    void poll();

    QString m_printer;
    int m_job;
    std::function<void(const QString&)> m_onFailed;
    QTimer m_timer;
    bool m_finished = false;
};

} // namespace PrintQueue
