#pragma once
// Fixtures shared by the tests: a card database made from the schema in a
// temporary folder, a settings file of the test's own, the scripted modal calls.

#include "ScriptedModalCalls.h"
#include "cards/CardTable.h"
#include "common/AppError.h"

#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

struct sqlite3;

struct TestCard {
    QString etunimi, sukunimi, toinennimi;
};

class TestFolder {
public:
    TestFolder();
    ~TestFolder();
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }
    // Makes Nimivakka.mdb here from the schema, with these cards in this order.
    void makeDatabase(const std::vector<CardTable::Values>& cards = {}) const;
    // Points the program's settings store at a file in this folder.
    void useOwnSettings() const;
    // Makes this the current folder (restored when the fixture ends).
    void enter();

private:
    QTemporaryDir m_dir;
    QString m_oldCurrent;
};

CardTable::Values card(const QString& etunimi, const QString& sukunimi, const QString& toinen = {});
// Rows of the file as stored, in row order: the chosen columns only.
std::vector<CardTable::Values> storedRows(const QString& dbPath);
QString schemaPath();

class Form1;

// The main window loaded in a temporary folder as the program loads it, with
// its own settings file and scripted modal calls. The program's end is recorded.
class MainWindowFixture {
public:
    // withDatabase false: the folder holds no card database.
    explicit MainWindowFixture(const std::vector<CardTable::Values>& cards = {}, bool withDatabase = true,
                               const std::vector<std::pair<QString, QString>>& settings = {});
    ~MainWindowFixture();
    Form1& form();
    QString setting(const QString& key) const;
    void setSetting(const QString& key, const QString& value) const;
    QString dbPath() const { return folder.file(QString::fromUtf8(CardTable::DatabaseFile)); }

    TestFolder folder;
    ScriptedModalCalls calls;
    int programEnded = 0;
};

// The captions of the toolbar's available buttons in toolbar order, e.g.
// {"Uusi", "Poista", "Asetukset", "Etsi", "Lista", "Ohje"} after a start with cards.
QStringList availableButtons(const Form1& f);
// Lets windows unloaded with deleteLater go.
void flushDeletes();

// The error that running `f` fails with; one numbered 0 when it runs through,
// so that a comparison of the number fails and shows it did.
AppError errorOf(const std::function<void()>& f);

// Runs SQL on a card file of the test's own making (a table of another shape,
// odd values); the test fails when SQLite refuses it.
void execSql(const QString& dbPath, const QByteArray& sql);
// Every column of the row at this position in row order, in the table's own
// column order, with its storage class: "t:text", "i:42", "r:9.5", "b:00ff" or "n".
QStringList rawRow(const QString& dbPath, int position);

// Another program holding the card file: an exclusive lock, so that every read
// and write of the program waits for it and then fails, until release().
class FileHolder {
public:
    explicit FileHolder(const QString& dbPath);
    ~FileHolder() { release(); }
    FileHolder(const FileHolder&) = delete;
    FileHolder& operator=(const FileHolder&) = delete;
    void release();

private:
    sqlite3* m_db = nullptr;
};

namespace Cards {
class Database;
}

// The card file going wrong under the program's open connection (the data
// control's, or one of the engine's), until release() or the fixture's end:
//   ReadOnly  the file turns read-only: every write fails with 3027;
//   Held      another program holds it (a FileHolder): every read and write
//             fails with 3218, at once, for the connection waits no longer.
// Released, the file is writable and free again.
class CardFileFault {
public:
    enum Kind { ReadOnly, Held };
    CardFileFault(Kind kind, const Cards::Database& program);
    ~CardFileFault() { release(); }
    CardFileFault(const CardFileFault&) = delete;
    CardFileFault& operator=(const CardFileFault&) = delete;
    void release();

private:
    Kind m_kind;
    sqlite3* m_program;
    std::unique_ptr<FileHolder> m_holder;
    bool m_released = false;
};
