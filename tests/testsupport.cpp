/*
 * Builds card files with SQLite directly and reads them back the same way, so that what the
 * program stored is checked without its own engine. The main window's fixture enters a temporary
 * folder, points the settings there, writes the card file and only then lets a test ask for the
 * window; on its end it unloads the windows first. The fault helpers work by locking the file from
 * a second connection or by switching the program's connection to reading only. A failed QVERIFY
 * or QCOMPARE here leaves just the helper it stands in, not the calling test.
 */
#include "testsupport.h"

#include "app/Form1.h"
#include "app/Windows.h"
#include "cards/CardDatabase.h"
#include "common/SettingsStore.h"
#include "platform/Toolbar.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>

#include <QDir>
#include <QFile>
#include <QTest>

#include <sqlite3.h>

QString schemaPath() { return QStringLiteral(NV_SOURCE_DIR "/data/schema.sql"); }

TestFolder::TestFolder() { QVERIFY2(m_dir.isValid(), "temporary folder"); }

// The body runs before m_dir is destroyed, so the process has left the temporary folder by the
// time it is removed.
TestFolder::~TestFolder()
{
    if (!m_oldCurrent.isEmpty())
        QDir::setCurrent(m_oldCurrent);
}

void TestFolder::enter()
{
    // Only the first call saves the folder; a second one would otherwise save the temporary folder
    // as the one to return to.
    if (m_oldCurrent.isEmpty())
        m_oldCurrent = QDir::currentPath();
    QDir::setCurrent(path());
}

void TestFolder::useOwnSettings() const
{
    SettingsStore::setInstanceFile(file(QStringLiteral("settings/Nimivakka.ini")));
}

void TestFolder::makeDatabase(const std::vector<CardTable::Values>& cards) const
{
    QFile schema(schemaPath());
    QVERIFY(schema.open(QIODevice::ReadOnly));
    const QByteArray sql = schema.readAll();
    sqlite3* db = nullptr;
    const QByteArray p = file(QString::fromUtf8(CardTable::DatabaseFile)).toUtf8();
    // The schema has to run on an empty file, so a second call replaces the earlier database.
    QFile::remove(QString::fromUtf8(p));
    QCOMPARE(sqlite3_open(p.constData(), &db), SQLITE_OK);
    QCOMPARE(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    // One transaction around the inserts, or each card would be committed to disk separately.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* s = nullptr;
    QString sqlInsert = QStringLiteral("INSERT INTO \"Nimivakka\" VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    QCOMPARE(sqlite3_prepare_v2(db, sqlInsert.toUtf8().constData(), -1, &s, nullptr), SQLITE_OK);
    for (const auto& c : cards) {
        for (int i = 0; i < CardTable::ColumnCount; ++i) {
            // An empty column is stored as NULL. Parameters count from 1, columns from 0. The
            // UTF-8 bytes are a temporary, which is why SQLite is told to copy them.
            if (c[size_t(i)].isEmpty())
                sqlite3_bind_null(s, i + 1);
            else
                sqlite3_bind_text(s, i + 1, c[size_t(i)].toUtf8().constData(), -1, SQLITE_TRANSIENT);
        }
        QCOMPARE(sqlite3_step(s), SQLITE_DONE);
        // A statement that has run must be reset before it takes new values; every parameter is
        // then bound again, so nothing carries over from the previous card.
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

CardTable::Values card(const QString& etunimi, const QString& sukunimi, const QString& toinen)
{
    CardTable::Values v{};
    v[CardTable::Etunimi] = etunimi;
    v[CardTable::Sukunimi] = sukunimi;
    v[CardTable::Toinennnimi] = toinen;
    return v;
}

// Columns are taken by position, so the table must have them in CardTable's order. NULL and empty
// text both come back empty; rawRow() tells them apart.
std::vector<CardTable::Values> storedRows(const QString& dbPath)
{
    std::vector<CardTable::Values> out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(dbPath.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return out;
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM \"Nimivakka\" ORDER BY rowid", -1, &s, nullptr);
    // The statement is null when it could not be prepared, for instance without the table; the
    // result is then empty.
    while (s && sqlite3_step(s) == SQLITE_ROW) {
        CardTable::Values v{};
        for (int i = 0; i < CardTable::ColumnCount; ++i) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
            v[size_t(i)] = t ? QString::fromUtf8(t) : QString();
        }
        out.push_back(v);
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return out;
}

MainWindowFixture::MainWindowFixture(const std::vector<CardTable::Values>& cards, bool withDatabase,
                                     const std::vector<std::pair<QString, QString>>& settings)
{
    // Folder and settings file come before any setting is written. No window is asked for here, so
    // a test can still add settings or files before its first form().
    folder.enter();
    folder.useOwnSettings();
    for (const auto& [k, v] : settings)
        setSetting(k, v);
    if (withDatabase)
        folder.makeDatabase(cards);
    Windows::setEndProgram([this] { ++programEnded; });
}

MainWindowFixture::~MainWindowFixture()
{
    // The windows go while the folder and the scripted calls still exist, for members are
    // destroyed after this body. The end-of-program callback holds this fixture's address and so
    // is taken away last.
    Windows::unloadAll();
    flushDeletes();
    Windows::setEndProgram({});
}

Form1& MainWindowFixture::form() { return Windows::form1(); }

QString MainWindowFixture::setting(const QString& key) const { return SettingsStore::instance().read(key); }

void MainWindowFixture::setSetting(const QString& key, const QString& value) const
{
    SettingsStore::instance().write(key, value);
}

QStringList availableButtons(const Form1& f)
{
    QStringList out;
    // Toolbar buttons count from 1, and separators take up positions too.
    for (int i = 1; i <= f.Toolbar1->count(); ++i)
        if (!f.Toolbar1->isSeparator(i) && f.Toolbar1->isButtonEnabled(i))
            out.append(f.Toolbar1->action(i)->text());
    return out;
}

// No receiver means every object; only the deferred deletions are delivered, other posted events
// stay queued.
void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

AppError errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const AppError& e) {
        return e;
    }
    return AppError(0, QStringLiteral("no error: it ran through"));
}

void execSql(const QString& dbPath, const QByteArray& sql)
{
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(dbPath.toUtf8().constData(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error);
    // The message is copied and the connection closed before the check, since a failing QVERIFY2
    // returns at once.
    const QByteArray why = error ? QByteArray(error) : QByteArray();
    sqlite3_free(error);
    sqlite3_close(db);
    QVERIFY2(rc == SQLITE_OK, why.constData());
}

// Position 0 is the first row and 2 skips two; past the last row the list is empty.
QStringList rawRow(const QString& dbPath, int position)
{
    QStringList out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(dbPath.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return out;
    }
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM \"Nimivakka\" ORDER BY rowid LIMIT 1 OFFSET ?1", -1, &s, nullptr);
    sqlite3_bind_int(s, 1, position);
    if (s && sqlite3_step(s) == SQLITE_ROW) {
        // The count comes from the statement, not from CardTable, so tables of another shape can
        // be read too.
        for (int i = 0; i < sqlite3_column_count(s); ++i) {
            switch (sqlite3_column_type(s, i)) {
            case SQLITE_INTEGER: out << "i:" + QString::number(sqlite3_column_int64(s, i)); break;
            case SQLITE_FLOAT: out << "r:" + QString::number(sqlite3_column_double(s, i)); break;
            case SQLITE_BLOB:
                out << "b:"
                           + QByteArray(static_cast<const char*>(sqlite3_column_blob(s, i)), sqlite3_column_bytes(s, i))
                                 .toHex();
                break;
            case SQLITE_NULL: out << "n"; break;
            default:
                out << "t:"
                           + QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i)),
                                               sqlite3_column_bytes(s, i));
            }
        }
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return out;
}

FileHolder::FileHolder(const QString& dbPath)
{
    QCOMPARE(sqlite3_open(dbPath.toUtf8().constData(), &m_db), SQLITE_OK);
    QCOMPARE(sqlite3_exec(m_db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
}

// Clearing m_db makes a second call do nothing, so the destructor may follow an explicit release.
void FileHolder::release()
{
    if (!m_db)
        return;
    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(m_db);
    m_db = nullptr;
}

CardFileFault::CardFileFault(Kind kind, const Cards::Database& program) : m_kind(kind), m_program(program.handle())
{
    // query_only acts on the program's connection alone: the file is unchanged and other
    // connections can still write. The database must stay open until release() has switched it
    // back.
    if (kind == ReadOnly) {
        QCOMPARE(sqlite3_exec(m_program, "PRAGMA query_only = 1", nullptr, nullptr, nullptr), SQLITE_OK);
    } else {
        // Without a wait the program's calls fail at once; release() leaves this timeout at 0.
        sqlite3_busy_timeout(m_program, 0);
        m_holder = std::make_unique<FileHolder>(program.fileName());
    }
}

void CardFileFault::release()
{
    if (m_released)
        return;
    m_released = true;
    if (m_kind == ReadOnly)
        sqlite3_exec(m_program, "PRAGMA query_only = 0", nullptr, nullptr, nullptr);
    m_holder.reset();
}
