// Killing a writer at any moment loses nothing it had stored: a program that
// stores cards through the card engine, or values through the settings store,
// is killed with SIGKILL at random moments, and after every kill the files are
// checked. The writer says each store that returned; the store in flight may
// or may not have landed, but never in part.
#include "cards/CardTable.h"
#include "common/SettingsStore.h"
#include "crashcards.h"
#include "testsupport.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QTest>
#include <QThread>

#include <sqlite3.h>

#include <map>
#include <optional>

namespace {

constexpr int kRounds = 60;

// One writer run: started, let run until it has reported a random number of
// stores and a random moment more, then killed. Its report lines; nothing
// when it did not start or ended by itself.
std::optional<QList<QByteArray>> runAndKill(const QStringList& args, QRandomGenerator& random)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QStringLiteral(NV_CRASH_WRITER), args);
    if (!p.waitForStarted(10000)) {
        qWarning("writer did not start");
        return std::nullopt;
    }
    QByteArray out;
    const int stores = int(random.bounded(4));
    QDeadlineTimer deadline(20000);
    while (out.count('\n') < 1 + stores && p.state() == QProcess::Running && !deadline.hasExpired()) {
        p.waitForReadyRead(100);
        out += p.readAllStandardOutput();
    }
    QThread::usleep(random.bounded(3000u));
    // A writer that ended before the kill failed (a sanitizer report aborts it too).
    const bool alive = p.state() == QProcess::Running;
    p.kill();
    p.waitForFinished(10000);
    out += p.readAllStandardOutput();
    if (!alive) {
        qWarning("writer ended by itself: %s", out.right(200).constData());
        return std::nullopt;
    }
    QList<QByteArray> lines = out.split('\n');
    lines.removeLast(); // the part after the last line break: a line not yet whole
    return lines;
}

quint32 seed()
{
    const QByteArray given = qgetenv("NV_CRASH_SEED");
    const quint32 s = given.isEmpty() ? quint32(QDateTime::currentMSecsSinceEpoch()) : given.toUInt();
    qInfo("NV_CRASH_SEED=%u", s);
    return s;
}

QString text(sqlite3_stmt* s, int column)
{
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return t ? QString::fromUtf8(t, sqlite3_column_bytes(s, column)) : QString();
}

} // namespace

class TestCrash : public QObject {
    Q_OBJECT

private slots:
    void cardsSurviveKills()
    {
        TestFolder f;
        f.makeDatabase();
        const QString db = f.file(QString::fromUtf8(CardTable::DatabaseFile));
        QRandomGenerator random(seed());
        std::map<int, int> generation; // card -> generation on disk after the last check
        int stores = 0;
        for (int round = 0; round < kRounds; ++round) {
            const int next = int(generation.size()) + 1;
            std::map<int, int> reported = generation;
            int added = next - 1;
            const auto lines
                = runAndKill({"cards", db, QString::number(next), QString::number(random.generate())}, random);
            QVERIFY(lines);
            for (const QByteArray& line : *lines) {
                const QList<QByteArray> w = line.split(' ');
                if (w[0] == "A") {
                    QCOMPARE(w[1].toInt(), added + 1);
                    reported[++added] = 0;
                } else if (w[0] == "E") {
                    reported[w[1].toInt()] = w[2].toInt();
                }
                stores += w[0] == "A" || w[0] == "E";
            }

            sqlite3* h = nullptr;
            QCOMPARE(sqlite3_open_v2(db.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
            sqlite3_stmt* s = nullptr;
            QCOMPARE(sqlite3_prepare_v2(h, "PRAGMA integrity_check", -1, &s, nullptr), SQLITE_OK);
            QCOMPARE(sqlite3_step(s), SQLITE_ROW);
            const QString integrity = text(s, 0);
            sqlite3_finalize(s);
            QCOMPARE(integrity, QString("ok"));

            QCOMPARE(sqlite3_prepare_v2(h, "SELECT * FROM \"Nimivakka\" ORDER BY rowid", -1, &s, nullptr), SQLITE_OK);
            std::map<int, int> onDisk;
            int inFlight = 0; // a store that had not returned but landed
            while (sqlite3_step(s) == SQLITE_ROW) {
                const QString first = text(s, CardTable::Etunimi);
                const int n = first.mid(1).toInt();
                QVERIFY2(n > 0 && !onDisk.count(n), qPrintable("a card twice or unknown: " + first));
                // The generation of the whole card, from one column; every column must agree.
                const QString second = text(s, CardTable::Toinennnimi);
                const int g = second.section(' ', 1, 1).mid(1).toInt();
                for (int c = 0; c < CardTable::ColumnCount; ++c)
                    QVERIFY2(
                        text(s, c) == CrashCards::value(n, g, c),
                        qPrintable(QStringLiteral("card %1 half-written in %2").arg(n).arg(CardTable::columnName(c))));
                onDisk[n] = g;
                const auto r = reported.find(n);
                if (r == reported.end()) {
                    QCOMPARE(n, added + 1);
                    QCOMPARE(g, 0);
                    ++inFlight;
                } else if (g != r->second) {
                    QCOMPARE(g, r->second + 1);
                    ++inFlight;
                }
            }
            sqlite3_finalize(s);
            sqlite3_close(h);
            QVERIFY2(inFlight <= 1, "more than one store in flight");
            for (const auto& [n, g] : reported)
                QVERIFY2(onDisk.count(n), qPrintable(QStringLiteral("card %1 lost").arg(n)));
            generation = onDisk;
        }
        // The kills fell while the writer was storing, not only before it began
        // (a round waits for 0 to 3 stores, 1.5 on average).
        QVERIFY(stores >= kRounds / 2);
    }

    void settingsSurviveKills()
    {
        TestFolder f;
        const QString path = f.file("conf/Nimivakka.ini");
        const std::vector<std::pair<QString, QString>> others{
            {"Näytä Vihje", "0"}, {"Oman Kuvan Polku", "/home/käyttäjä/Kuvat/oma kuva.bmp"}, {"Tekstin Väri", "12"}};
        SettingsStore store(path);
        for (const auto& [k, v] : others)
            store.write(k, v);
        store.write("Lista", CrashCards::value(0, 0, CardTable::Kotiosoite));
        QRandomGenerator random(seed());
        int last = 0;
        for (int round = 0; round < kRounds; ++round) {
            const auto lines
                = runAndKill({"settings", path, QString::number(last + 1), QString::number(round)}, random);
            QVERIFY(lines);
            for (const QByteArray& line : *lines) {
                QVERIFY(line == "ready" || line == "S " + QByteArray::number(last + 1));
                last += line != "ready";
            }
            const QString lista = SettingsStore(path).read("Lista");
            const bool old = lista == CrashCards::value(last, 0, CardTable::Kotiosoite);
            QVERIFY2(old || lista == CrashCards::value(last + 1, 0, CardTable::Kotiosoite),
                     qPrintable(QStringLiteral("after write %1: %2").arg(last).arg(lista.left(40))));
            last += !old;
            for (const auto& [k, v] : others)
                QCOMPARE(SettingsStore(path).read(k), v);
            // The file is one that QSettings reads too (a copy: QSettings keeps files it has read).
            const QString copy = f.file(QStringLiteral("copy%1.ini").arg(round));
            QVERIFY(QFile::copy(path, copy));
            QSettings q(copy, QSettings::IniFormat);
            QCOMPARE(q.status(), QSettings::NoError);
            QCOMPARE(q.value("Nimivakka/Käynnistys/Lista").toString(), lista);
        }
        QVERIFY(last >= kRounds / 2);
    }
};

QTEST_GUILESS_MAIN(TestCrash)
#include "tst_crash.moc"
