// What the benchmark programs share: failing loudly, building a card database
// from data/schema.sql, the raw side's collation, timing and printing.
// Each program keeps its own cards and its own measurements.
#pragma once

#include "cards/CardDatabase.h"
#include "cards/CardTable.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sqlite3.h>

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace bench {

template <class T, std::size_t N>
constexpr int countOf(T (&)[N])
{
    return int(N);
}

inline QString u(const char* s) { return QString::fromUtf8(s); }

// ---------------------------------------------------------------- failing

// The name die puts before its message; each program sets its own first thing in main.
inline const char* programName = "bench";

[[noreturn]] inline void die(const QString& what)
{
    std::fprintf(stderr, "%s: %s\n", programName, what.toUtf8().constData());
    std::exit(1);
}

inline void check(bool ok, const char* what)
{
    if (!ok)
        die(u(what));
}

// db may be null where the open itself failed without a handle.
inline void checkRc(sqlite3* db, int rc, int want, const char* what)
{
    if (rc != want)
        die(QStringLiteral("%1: %2").arg(u(what), db ? u(sqlite3_errmsg(db)) : QStringLiteral("rc %1").arg(rc)));
}

// ---------------------------------------------------------------- the card file

// Card i of a table of n cards.
using CardMaker = std::function<CardTable::Values(int i, int n)>;

// Makes a card database of n cards at path (replacing any file there) from the
// schema, in one transaction. Empty fields are stored as no value, as the engine
// stores them.
inline void makeDatabase(const QString& path, int n, const CardMaker& cardMaker)
{
    QFile schema(QStringLiteral(NV_SOURCE_DIR "/data/schema.sql"));
    check(schema.open(QIODevice::ReadOnly), "cannot read data/schema.sql");
    const QByteArray sql = schema.readAll();
    QFile::remove(path);
    sqlite3* db = nullptr;
    checkRc(db, sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK, "create database");
    checkRc(db, sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK, "schema");
    checkRc(db, sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), SQLITE_OK, "begin");
    sqlite3_stmt* s = nullptr;
    checkRc(db,
            sqlite3_prepare_v2(db, "INSERT INTO \"Nimivakka\" VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)", -1, &s, nullptr),
            SQLITE_OK, "prepare insert");
    for (int i = 0; i < n; ++i) {
        const CardTable::Values c = cardMaker(i, n);
        for (int k = 0; k < CardTable::ColumnCount; ++k) {
            if (c[std::size_t(k)].isEmpty()) {
                sqlite3_bind_null(s, k + 1);
            } else {
                const QByteArray t = c[std::size_t(k)].toUtf8();
                sqlite3_bind_text(s, k + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            }
        }
        checkRc(db, sqlite3_step(s), SQLITE_DONE, "insert");
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    checkRc(db, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK, "commit");
    sqlite3_close(db);
}

// The engine's case rule (Cards::compareNoCase) as an SQLite collation, for the
// statements written by hand.
inline int rawCollate(void*, int na, const void* a, int nb, const void* b)
{
    return Cards::compareNoCase(static_cast<const char*>(a), na, static_cast<const char*>(b), nb);
}

// ---------------------------------------------------------------- timing

using Clock = std::chrono::steady_clock;

template <class F>
double nanosOf(F&& f)
{
    const auto t0 = Clock::now();
    f();
    return double(std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - t0).count());
}

// ---------------------------------------------------------------- output

// n with its thousands separated by commas: 100000 is "100,000", -1500 is "-1,500".
inline QString grouped(long n)
{
    QString s = QString::number(n);
    for (qsizetype i = s.size() - 3; i > (n < 0 ? 1 : 0); i -= 3)
        s.insert(i, QLatin1Char(','));
    return s;
}

// Prints one line to stdout at once, so that a long run shows how far it is.
inline void line(const QString& s)
{
    std::fputs((s + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

inline QString num(double v, int width, int decimals = 2)
{
    return QString::number(v, 'f', decimals).rightJustified(width);
}

} // namespace bench
