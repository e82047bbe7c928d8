#pragma once
// The card database engine: a SQLite file opened shared and read-write, and a
// table record set over the card table with a current row, an edit buffer, moves
// and finds. Only the current row is held in memory; every move reads its row
// by query. Every store is committed as it happens.

#include "cards/CardTable.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace Cards {

class Recordset;

// Text equality without regard to case for every letter (ä, ö, å included),
// as criteria compare. Registered on every connection as collation "NVCASE".
int compareNoCase(const char* a, int na, const char* b, int nb);

// A criterion: column = 'text', the text with its apostrophes doubled.
struct Criterion {
    int column = -1;
    QString text;
};
// Throws AppError 3077 when the text does not parse, 3070 for an unknown column.
Criterion parseCriterion(const QString& criterion);
// The criterion text for a column and a value, quotes doubled.
QString makeCriterion(const QString& column, const QString& value);

// How long a statement waits for another program to let the file go before
// it fails with 3218: long enough for another running copy's store, short
// enough that no window waits noticeably.
inline constexpr int LockWaitMs = 1000;

class Database {
public:
    enum class Access { ReadWrite, ReadOnly };

    // Opens an existing file; the file is never created. Throws AppError:
    // 3024 file not found, 3051 cannot open (a folder, no right to it),
    // 3049 not a database or damaged, 3218 held by another program.
    static std::unique_ptr<Database> open(const QString& fileName, Access access = Access::ReadWrite);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Throws AppError 3078 when there is no such table or it holds none of
    // the card columns. The table may lack some of them (see Recordset).
    std::unique_ptr<Recordset> openTable(const QString& tableName);
    // The columns of the table of that name (in any letter case), as the file
    // names them, in the table's order; empty when the file has no such table.
    QStringList columnsOf(const QString& tableName);

    sqlite3* handle() const { return m_db; }
    const QString& fileName() const { return m_fileName; }

private:
    Database(sqlite3* db, QString fileName) : m_db(db), m_fileName(std::move(fileName)) {}
    // The table's name as the file spells it; empty when there is none.
    QString storedName(const QString& tableName);
    QStringList storedColumns(const QString& storedTable);
    sqlite3* m_db;
    QString m_fileName;
};

// The card table's record set. The table's own columns are read when it
// opens: a card column the table lacks reads as empty, is never written, and
// a criterion on it fails with 3070. A store writes only the columns set
// since Edit or AddNew, so whatever else the row holds stays as it is.
class Recordset {
public:
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    long RecordCount(); // stored rows only

    void AddNew();    // stores a new row in progress first, if anything was set
    void Delete();    // removes the current row
    void MoveFirst(); // stays without a current row when the table is empty
    void MoveLast();
    bool MoveNext();     // false at the last row, which stays current
    bool MovePrevious(); // false at the first row, which stays current
    void FindFirst(const QString& criterion);
    void FindNext(const QString& criterion);
    bool NoMatch() const { return m_noMatch; }
    void Edit();
    void Update();
    void Close();

    bool hasColumn(int column) const { return (m_present >> column) & 1u; }
    // Every stored row in stored order, as a list reads the table: the card
    // columns in `columns` (bit c: card column c) that the table has, the
    // others empty. The current row and the row in progress stay as they are.
    void readRows(quint32 columns, const std::function<void(CardTable::Values& row)>& take);
    // The criterion parsed and checked against this table; throws 3077 or 3070.
    Criterion checkCriterion(const QString& criterion) const;

    bool isNew() const { return m_state == State::New; }
    bool hasCurrent() const { return m_state == State::Row; }
    bool isEditing() const { return m_editing; }
    bool isDirty() const { return m_changed != 0; }
    qint64 currentId() const { return m_pos; }
    const CardTable::Values& values() const { return m_values; }
    void setValue(int column, const QString& value);

private:
    friend class Database;
    enum class State { None, Row, Deleted, New };
    Recordset(sqlite3* db, QString table, const std::array<QString, CardTable::ColumnCount>& columns);
    sqlite3_stmt* stmt(int which);
    sqlite3_stmt* findStmt(int column);
    sqlite3_stmt* writeStmt(bool insert, quint32 columns);
    QByteArray selectList() const;
    void store(bool insert, quint32 columns);
    bool fetch(sqlite3_stmt* s);
    void leaveNew();
    void requireOpen() const;
    void find(const QString& criterion, qint64 after);

    sqlite3* m_db;
    QString m_table;
    std::array<QByteArray, CardTable::ColumnCount> m_columns; // quoted, as the table names them
    quint32 m_present = 0;                                    // bit c: the table has card column c
    quint32 m_changed = 0;                                    // bit c: column c set since Edit or AddNew
    bool m_closed = false;
    State m_state = State::None;
    qint64 m_pos = 0; // rowid of the current (or deleted) row
    qint64 m_posBeforeNew = 0;
    State m_stateBeforeNew = State::None;
    bool m_editing = false;
    bool m_noMatch = false;
    CardTable::Values m_values;
    sqlite3_stmt* m_stmts[10] = {};
    sqlite3_stmt* m_find[CardTable::ColumnCount] = {};
    std::unordered_map<quint32, sqlite3_stmt*> m_writes; // by insert bit and columns
};

} // namespace Cards
