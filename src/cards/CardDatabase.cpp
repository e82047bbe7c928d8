/*
 * Reads and writes a card table in a SQLite file through a record set with one current row.
 * Database::open prepares the connection, openTable matches the table's columns to the card
 * columns, and the Recordset builds and caches its SQL from that match. Moves and finds end in
 * fetch, which loads one row; setValue marks changed columns and Update writes those through
 * store. The position is a rowid rather than an offset, so it stays usable after its row is
 * deleted. The Recordset borrows the Database's connection and needs it for every query.
 */
#include "cards/CardDatabase.h"

#include "common/AppError.h"
#include "platform/FileLookup.h"

#include <QFileInfo>

#include <sqlite3.h>

#include <limits>
#include <vector>

namespace CardTable {

// Gives the card column's index, or -1 for an unknown name. Qt's comparison folds ä and ö as well
// as ASCII letters.
int columnIndex(const QString& name)
{
    for (int i = 0; i < ColumnCount; ++i)
        if (name.compare(columnName(i), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace CardTable

namespace Cards {

namespace {

using namespace ErrorNumber;

int numberFor(int rc)
{
    // Connections report extended codes, whose low byte is the primary code. For example 517
    // (SQLITE_BUSY_SNAPSHOT) & 0xFF is 5, SQLITE_BUSY, and so maps to Locked.
    switch (rc & 0xFF) {
    case SQLITE_READONLY: return ReadOnly;
    case SQLITE_FULL: return DiskFull;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return Locked;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return DatabaseDamaged;
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH: return CannotOpenFile;
    default: return EngineGeneric;
    }
}

// Why an engine call failed, in the user's words. SQLite's own texts are
// English and never reach a message.
QString reasonFor(int rc)
{
    switch (rc & 0xFF) {
    case SQLITE_READONLY: return QStringLiteral("Korttitiedostoon ei voi kirjoittaa: se on vain luku -tilassa.");
    case SQLITE_FULL: return QStringLiteral("Levy on täynnä.");
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return QStringLiteral("Korttitiedosto on toisen ohjelman lukitsema.");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return QStringLiteral("Tiedosto ei ole korttitiedosto tai se on vioittunut.");
    case SQLITE_CANTOPEN: return QStringLiteral("Tiedostoa ei voi avata.");
    case SQLITE_PERM:
    case SQLITE_AUTH: return QStringLiteral("Korttitiedoston käyttöön ei ole oikeutta.");
    case SQLITE_IOERR: return QStringLiteral("Korttitiedoston lukeminen tai kirjoittaminen epäonnistui.");
    case SQLITE_NOMEM: return QStringLiteral("Muisti loppui.");
    case SQLITE_TOOBIG: return QStringLiteral("Kortin tieto on liian suuri.");
    case SQLITE_CONSTRAINT:
    case SQLITE_MISMATCH: return QStringLiteral("Korttitaulu ei hyväksynyt kortin tietoja.");
    case SQLITE_NOLFS: return QStringLiteral("Korttitiedosto on liian suuri tälle järjestelmälle.");
    case SQLITE_PROTOCOL: return QStringLiteral("Korttitiedostoa ei voitu lukita.");
    case SQLITE_ERROR:
    case SQLITE_SCHEMA: return QStringLiteral("Korttitaulun rakenne ei ole odotettu tai se muuttui kesken käytön.");
    default: return QStringLiteral("Tietokantavirhe %1.").arg(rc & 0xFF);
    }
}

// Always throws, so callers must finalize any statement that no guard owns before calling it.
[[noreturn]] void fail(int rc) { throw AppError(numberFor(rc), reasonFor(rc)); }

// SQLite passes lengths in bytes and does not promise terminated text, so both lengths must go
// along.
int collate(void*, int na, const void* a, int nb, const void* b)
{
    return compareNoCase(static_cast<const char*>(a), na, static_cast<const char*>(b), nb);
}

// An identifier in double quotes. Every connection has SQLite's fallback of
// reading an unknown one as a string turned off, so it can only ever name.
QByteArray quoted(const QString& name)
{
    // A quote inside the name is doubled: a"b becomes "a""b", which keeps the whole name one
    // identifier.
    return '"' + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")).toUtf8() + '"';
}

// The values are also indexes into m_stmts, so a new one must stay below that array's size and
// needs its SQL in Recordset::stmt.
enum Which { SelFirst, SelLast, SelNext, SelPrev, SelCount, SqlDelete };

// At most this many store statements are kept prepared, one per set of columns.
constexpr size_t MaxWriteStatements = 64;

// Borrows a cached statement for one run. The destructor resets it instead of finalizing it, so
// the statement can run again and its read of the file ends even when an exception passes through.
class Statement {
public:
    explicit Statement(sqlite3_stmt* s) : m_s(s) {}
    ~Statement() { sqlite3_reset(m_s); }
    sqlite3_stmt* get() const { return m_s; }

private:
    sqlite3_stmt* m_s;
};

} // namespace

int compareNoCase(const char* a, int na, const char* b, int nb)
{
    // ASCII runs are compared in place; the first other byte hands the rest to
    // Unicode case folding.
    int i = 0;
    const int n = std::min(na, nb);
    for (; i < n; ++i) {
        const unsigned char ca = static_cast<unsigned char>(a[i]);
        const unsigned char cb = static_cast<unsigned char>(b[i]);
        // One byte outside ASCII in either text stops the loop, because folding such a letter
        // needs the whole character.
        if (ca >= 0x80 || cb >= 0x80)
            break;
        const int la = (ca >= 'A' && ca <= 'Z') ? ca + 32 : ca;
        const int lb = (cb >= 'A' && cb <= 'Z') ? cb + 32 : cb;
        if (la != lb)
            return la < lb ? -1 : 1;
    }
    // One text is a prefix of the other, so the shorter sorts first: "Kar" against "kari" gives
    // -1, "KARI" against "kari" gives 0.
    if (i == n)
        return na == nb ? 0 : (na < nb ? -1 : 1);
    // The ASCII prefix ends on a character boundary in both texts.
    const QString sa = QString::fromUtf8(a + i, na - i);
    const QString sb = QString::fromUtf8(b + i, nb - i);
    const int c = sa.compare(sb, Qt::CaseInsensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Accepts a single comparison: a column, bare or in square brackets, then = and a quoted text. For
// example [x] = 'a''b' yields the column x and the value a'b. Syntax is checked to the end before
// the column is looked up, so a malformed text reports CannotParse even if its column is unknown
// too.
Criterion parseCriterion(const QString& text)
{
    // Builds the error without throwing it; each place that finds a fault in the text throws the
    // result itself.
    const auto bad
        = [&text]() { return AppError(CannotParse, QStringLiteral("Lauseketta ei voi tulkita: %1").arg(text)); };
    int i = 0;
    const int n = int(text.size());
    const auto skipSpace = [&]() {
        while (i < n && text[i].isSpace())
            ++i;
    };

    skipSpace();
    QString column;
    // Brackets let a name hold spaces or other signs; a bare name ends at the first character that
    // is not a letter, digit or underscore.
    if (i < n && text[i] == QLatin1Char('[')) {
        const int end = int(text.indexOf(QLatin1Char(']'), i + 1));
        if (end < 0)
            throw bad();
        column = text.mid(i + 1, end - i - 1);
        i = end + 1;
    } else {
        while (i < n && (text[i].isLetterOrNumber() || text[i] == QLatin1Char('_')))
            column += text[i++];
    }
    // Catches both "[]" and a text that starts with the equals sign.
    if (column.isEmpty())
        throw bad();
    skipSpace();
    if (i >= n || text[i] != QLatin1Char('='))
        throw bad();
    ++i;
    skipSpace();
    if (i >= n || (text[i] != QLatin1Char('\'') && text[i] != QLatin1Char('"')))
        throw bad();
    // The opening quote decides which one closes the value, so the other kind is ordinary text
    // inside it.
    const QChar quote = text[i++];
    QString value;
    for (;;) {
        if (i >= n)
            throw bad();
        if (text[i] == quote) {
            // A doubled quote stands for one quote in the value; a lone one ends the value.
            if (i + 1 < n && text[i + 1] == quote) {
                value += quote;
                i += 2;
                continue;
            }
            ++i;
            break;
        }
        value += text[i++];
    }
    skipSpace();
    // Anything after the closing quote is an error, so a second condition joined with AND is
    // refused rather than ignored.
    if (i != n)
        throw bad();
    const int c = CardTable::columnIndex(column);
    if (c < 0)
        throw AppError(UnknownField, QStringLiteral("Tuntematon kenttä: %1").arg(column));
    return {c, value};
}

// The inverse of parseCriterion for the value: a'b is written 'a''b'. The column goes in as given,
// so a name with a space must already have its brackets.
QString makeCriterion(const QString& column, const QString& value)
{
    return column + QStringLiteral(" = '") + QString(value).replace(QLatin1Char('\''), QStringLiteral("''"))
         + QLatin1Char('\'');
}

// ---------------------------------------------------------------- Database

std::unique_ptr<Database> Database::open(const QString& fileName, Access access)
{
    const QString path = FileLookup::resolve(fileName);
    const QFileInfo info(path);
    // Checked ahead of SQLite so that a missing file and a folder get their own messages instead
    // of the general open failure.
    if (!info.exists())
        throw AppError(DatabaseNotFound, QStringLiteral("Tiedostoa '%1' ei löydy.").arg(fileName));
    if (info.isDir())
        throw AppError(CannotOpenFile, QStringLiteral("Sen nimellä on kansio eikä tiedosto."));
    sqlite3* db = nullptr;
    // Neither flag includes SQLITE_OPEN_CREATE, so a file that disappears after the check above is
    // not created empty.
    const int flags = access == Access::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    const int rc = sqlite3_open_v2(info.absoluteFilePath().toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and it has to be closed;
        // closing a null one does nothing.
        sqlite3_close(db);
        fail(rc);
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, LockWaitMs); // another running copy may hold the file for a moment
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    // A collation belongs to one connection, and it must exist before storedName or findStmt
    // prepares SQL that names it.
    sqlite3_create_collation(db, "NVCASE", SQLITE_UTF8, nullptr, collate);
    // Make sure it is a database at all before anyone relies on it.
    const int check = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    // sqlite3_open_v2 does not read the content, so a file that is no database first shows its
    // error in this query.
    if (check != SQLITE_OK) {
        sqlite3_close(db);
        fail(check);
    }
    // The constructor is private, which rules out std::make_unique.
    return std::unique_ptr<Database>(new Database(db, path));
}

// While statements are still open, sqlite3_close_v2 puts off the real close until the last is
// finalized. A Recordset's Close can therefore still release its statements after the Database has
// gone.
Database::~Database() { sqlite3_close_v2(m_db); }

// Finds the table in any letter case through NVCASE and returns the file's own spelling, or an
// empty string when no table matches.
QString Database::storedName(const QString& tableName)
{
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(
        m_db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NVCASE", -1, &s, nullptr);
    if (rc != SQLITE_OK)
        fail(rc);
    const QByteArray name = tableName.toUtf8();
    sqlite3_bind_text(s, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    rc = sqlite3_step(s);
    QString stored;
    if (rc == SQLITE_ROW)
        stored = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    // Finalized before the result is judged, since fail throws and nothing else would release the
    // statement.
    sqlite3_finalize(s);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        fail(rc);
    return stored;
}

QStringList Database::storedColumns(const QString& storedTable)
{
    QStringList out;
    sqlite3_stmt* s = nullptr;
    const QByteArray info = "PRAGMA table_info(" + quoted(storedTable) + ")";
    int rc = sqlite3_prepare_v2(m_db, info.constData(), int(info.size()), &s, nullptr);
    if (rc != SQLITE_OK)
        fail(rc);
    // Result column 1 of table_info is the column's name.
    while ((rc = sqlite3_step(s)) == SQLITE_ROW)
        out.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 1))));
    sqlite3_finalize(s);
    if (rc != SQLITE_DONE)
        fail(rc);
    return out;
}

QStringList Database::columnsOf(const QString& tableName)
{
    // A missing table ends here with an empty list, whereas openTable throws for it.
    const QString stored = storedName(tableName);
    return stored.isEmpty() ? QStringList() : storedColumns(stored);
}

std::unique_ptr<Recordset> Database::openTable(const QString& tableName)
{
    const QString stored = storedName(tableName);
    if (stored.isEmpty())
        throw AppError(TableNotFound, QStringLiteral("Tiedostossa ei ole korttitaulua '%1'.").arg(tableName));

    // The table's own columns, matched to the card columns in any letter case
    // (SQLite itself folds ASCII letters only, not ä or ö).
    std::array<QString, CardTable::ColumnCount> columns;
    bool any = false;
    for (const QString& column : storedColumns(stored)) {
        const int c = CardTable::columnIndex(column);
        // If two table columns match the same card column, the first in table order is used and
        // the later one is left alone. Columns that match no card column are skipped.
        if (c >= 0 && columns[size_t(c)].isEmpty()) {
            columns[size_t(c)] = column;
            any = true;
        }
    }
    if (!any)
        throw AppError(TableNotFound, QStringLiteral("Taulussa '%1' ei ole kortin tietoja.").arg(stored));
    std::unique_ptr<Recordset> r(new Recordset(m_db, stored, columns));
    r->stmt(SelFirst); // a table that cannot be read fails here, not at the first move
    return r;
}

// ---------------------------------------------------------------- Recordset

Recordset::Recordset(sqlite3* db, QString table, const std::array<QString, CardTable::ColumnCount>& columns)
    : m_db(db), m_table(std::move(table))
{
    // Names are quoted once here, so the SQL builders can join them directly. A lacking column
    // keeps an empty name and a clear bit: with card columns 0 and 3 alone, m_present is 1 + 8 =
    // 9.
    for (int c = 0; c < CardTable::ColumnCount; ++c) {
        if (columns[size_t(c)].isEmpty())
            continue;
        m_columns[size_t(c)] = quoted(columns[size_t(c)]);
        m_present |= 1u << c;
    }
}

Recordset::~Recordset() { Close(); }

// May be called again, as the destructor does: the pointers are nulled, and finalizing a null
// statement does nothing. Afterwards requireOpen makes every query and edit throw.
void Recordset::Close()
{
    for (auto& s : m_stmts) {
        sqlite3_finalize(s);
        s = nullptr;
    }
    for (auto& s : m_find) {
        sqlite3_finalize(s);
        s = nullptr;
    }
    for (auto& [columns, s] : m_writes)
        sqlite3_finalize(s);
    m_writes.clear();
    m_closed = true;
    m_state = State::None;
    m_editing = false;
    m_changed = 0;
}

void Recordset::requireOpen() const
{
    if (m_closed)
        throw AppError(ObjectNotSet, QStringLiteral("Korttitaulu on suljettu."));
}

// rowid and the fifteen card columns, NULL in place of a column the table lacks.
QByteArray Recordset::selectList() const
{
    // The NULL placeholders keep positions fixed, so fetch finds card column i at result column i
    // + 1 in whatever table is open.
    QByteArray out = "rowid";
    for (const QByteArray& c : m_columns)
        out += ", " + (c.isEmpty() ? QByteArray("NULL") : c);
    return out;
}

// Prepares each query on first use and keeps it until Close. If preparing fails, SQLite leaves the
// slot null and the next call tries again.
sqlite3_stmt* Recordset::stmt(int which)
{
    requireOpen();
    if (m_stmts[which])
        return m_stmts[which];
    const QByteArray t = quoted(m_table);
    const QByteArray sel = "SELECT " + selectList() + " FROM " + t;
    QByteArray sql;
    switch (which) {
    case SelFirst: sql = sel + " ORDER BY rowid LIMIT 1"; break;
    case SelLast: sql = sel + " ORDER BY rowid DESC LIMIT 1"; break;
    // Moving by rowid works from a deleted position too. With rows 3, 7 and 9, deleting 7 leaves 9
    // as the next row and 3 as the previous one.
    case SelNext: sql = sel + " WHERE rowid > ?1 ORDER BY rowid LIMIT 1"; break;
    case SelPrev: sql = sel + " WHERE rowid < ?1 ORDER BY rowid DESC LIMIT 1"; break;
    case SelCount: sql = "SELECT count(*) FROM " + t; break;
    case SqlDelete: sql = "DELETE FROM " + t + " WHERE rowid = ?1"; break;
    }
    const int rc = sqlite3_prepare_v3(m_db, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                      &m_stmts[which], nullptr);
    if (rc != SQLITE_OK)
        fail(rc);
    return m_stmts[which];
}

// The table must have the column, since a lacking one has an empty name and would give broken SQL;
// find makes sure through checkCriterion.
sqlite3_stmt* Recordset::findStmt(int column)
{
    requireOpen();
    if (m_find[column])
        return m_find[column];
    // NULL equals nothing in SQL, so a criterion with empty text passes over fields that store
    // wrote as no value.
    const QByteArray sql = "SELECT " + selectList() + " FROM " + quoted(m_table) + " WHERE rowid > ?1 AND "
                         + m_columns[size_t(column)] + " = ?2 COLLATE NVCASE ORDER BY rowid LIMIT 1";
    const int rc = sqlite3_prepare_v3(m_db, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                      &m_find[column], nullptr);
    if (rc != SQLITE_OK)
        fail(rc);
    return m_find[column];
}

// Runs its own statement and fills a local row, which is why the current row and an edit in
// progress are untouched.
void Recordset::readRows(quint32 columns, const std::function<void(CardTable::Values&)>& take)
{
    requireOpen();
    const quint32 read = columns & m_present;
    QByteArray select;
    // Maps result columns back to card columns: for bits 1 and 3, order is {1, 3}, and result
    // column 1 fills row[3].
    std::vector<int> order;
    for (int c = 0; c < CardTable::ColumnCount; ++c)
        if ((read >> c) & 1u) {
            select += (order.empty() ? "" : ", ") + m_columns[size_t(c)];
            order.push_back(c);
        }
    // With no column to read, selecting NULL still yields one result per stored row, so take is
    // called the same number of times.
    if (order.empty())
        select = "NULL";
    const QByteArray sql = "SELECT " + select + " FROM " + quoted(m_table) + " ORDER BY rowid";
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(m_db, sql.constData(), int(sql.size()), &s, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(s);
        fail(rc);
    }
    // take is the caller's code and may throw; the guard finalizes the statement then as well.
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> guard(s, sqlite3_finalize);
    CardTable::Values row;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        for (size_t i = 0; i < order.size(); ++i) {
            const auto* text = static_cast<const char16_t*>(sqlite3_column_text16(s, int(i)));
            // The byte count is halved to get UTF-16 units. It is asked for after the text,
            // because fetching the text is what converts the value to UTF-16.
            row[size_t(order[i])] = text ? QString::fromUtf16(text, sqlite3_column_bytes16(s, int(i)) / 2) : QString();
        }
        take(row);
        // take receives a modifiable row and may move its texts out, so each round starts from an
        // empty one.
        row = {};
    }
    if (rc != SQLITE_DONE)
        fail(rc);
}

// The store of these columns (bit c: card column c), in column order as the
// parameters ?1, ?2 ...; an update takes the rowid as the last parameter.
sqlite3_stmt* Recordset::writeStmt(bool insert, quint32 columns)
{
    requireOpen();
    // Bit 31 tells inserts from updates and lies above the card column bits: columns 0 and 2 give
    // key 5 for an update and 0x80000005 for an insert.
    const quint32 key = columns | (insert ? 1u << 31 : 0u);
    if (const auto it = m_writes.find(key); it != m_writes.end())
        return it->second;
    // The whole cache is dropped at the limit, so a returned statement must be used before
    // writeStmt is called again.
    if (m_writes.size() >= MaxWriteStatements) {
        for (auto& [k, s] : m_writes)
            sqlite3_finalize(s);
        m_writes.clear();
    }
    QByteArray names, values, set;
    int n = 0;
    // For columns 0 and 2 an update reads SET c0 = ?1, c2 = ?2 WHERE rowid = ?3, with c0 and c2
    // for the quoted names. store numbers its bindings by the same walk, so the two loops must
    // change together.
    for (int c = 0; c < CardTable::ColumnCount; ++c) {
        if (!((columns >> c) & 1u))
            continue;
        const QByteArray param = "?" + QByteArray::number(++n);
        names += (n > 1 ? ", " : "") + m_columns[size_t(c)];
        values += (n > 1 ? ", " : "") + param;
        set += (n > 1 ? ", " : "") + m_columns[size_t(c)] + " = " + param;
    }
    const QByteArray t = quoted(m_table);
    // An insert without columns needs the DEFAULT VALUES form. An update without columns has no
    // valid SQL, and Update does not ask for one.
    const QByteArray sql = insert ? (n ? "INSERT INTO " + t + " (" + names + ") VALUES (" + values + ")"
                                       : "INSERT INTO " + t + " DEFAULT VALUES")
                                  : "UPDATE " + t + " SET " + set + " WHERE rowid = ?" + QByteArray::number(n + 1);
    sqlite3_stmt* s = nullptr;
    const int rc = sqlite3_prepare_v3(m_db, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &s, nullptr);
    if (rc != SQLITE_OK)
        fail(rc);
    m_writes.emplace(key, s);
    return s;
}

// Steps a row query; on a row, makes it current.
bool Recordset::fetch(sqlite3_stmt* s)
{
    // Resets the statement on each way out. The texts below are copied into QStrings first,
    // because the reset ends the life of SQLite's buffers.
    const Statement guard(s);
    const int rc = sqlite3_step(s);
    // No row leaves position, state and values unchanged; the callers decide what that means.
    if (rc == SQLITE_DONE)
        return false;
    if (rc != SQLITE_ROW)
        fail(rc);
    m_pos = sqlite3_column_int64(s, 0);
    for (int i = 0; i < CardTable::ColumnCount; ++i) {
        const auto* text = static_cast<const char16_t*>(sqlite3_column_text16(s, i + 1));
        m_values[size_t(i)] = text ? QString::fromUtf16(text, sqlite3_column_bytes16(s, i + 1) / 2) : QString();
    }
    m_state = State::Row;
    m_editing = false;
    m_changed = 0;
    return true;
}

// Moving off a new row drops it, and an edit not updated is given up.
void Recordset::leaveNew()
{
    // Restores the position from before AddNew, so a following MoveNext or MovePrevious goes on
    // from the row that was current then.
    if (m_state == State::New) {
        m_state = m_stateBeforeNew;
        m_pos = m_posBeforeNew;
    }
    m_editing = false;
    m_changed = 0;
}

long Recordset::RecordCount()
{
    sqlite3_stmt* s = stmt(SelCount);
    const Statement guard(s);
    const int rc = sqlite3_step(s);
    if (rc != SQLITE_ROW)
        fail(rc);
    return long(sqlite3_column_int64(s, 0));
}

void Recordset::AddNew()
{
    requireOpen();
    // A new row with something set is stored first, and if that throws it stays in progress. After
    // a successful Update the stored row counts as the row before the next new one.
    if (m_state == State::New && m_changed)
        Update();
    // Calling AddNew again on an untouched new row must not overwrite the saved position, or
    // leaveNew would return to State::New.
    if (m_state != State::New) {
        m_stateBeforeNew = m_state;
        m_posBeforeNew = m_pos;
    }
    m_state = State::New;
    m_editing = false;
    m_changed = 0;
    m_values = {};
}

void Recordset::Delete()
{
    requireOpen();
    // A second Delete throws here, because the first one leaves State::Deleted.
    if (m_state != State::Row)
        throw AppError(NoCurrentRecord, QStringLiteral("Ei nykyistä korttia."));
    sqlite3_stmt* s = stmt(SqlDelete);
    const Statement guard(s);
    sqlite3_bind_int64(s, 1, m_pos);
    const int rc = sqlite3_step(s);
    if (rc != SQLITE_DONE)
        fail(rc);
    // m_pos is kept, so moves and FindNext continue from where the deleted row stood. A row that
    // another program removed first also ends here, since a DELETE that matches nothing still
    // succeeds.
    m_state = State::Deleted;
    m_editing = false;
    m_changed = 0;
    m_values = {};
}

// The row is read before a new row in progress is left, so that a read that
// fails leaves the current row, a new one and its values included, as it was.
void Recordset::MoveFirst()
{
    sqlite3_stmt* s = stmt(SelFirst);
    // No row means that the table is empty. State::None then keeps the leftover m_pos from being
    // used by later moves.
    if (!fetch(s)) {
        leaveNew();
        m_state = State::None;
        m_values = {};
    }
}

void Recordset::MoveLast()
{
    sqlite3_stmt* s = stmt(SelLast);
    if (!fetch(s)) {
        leaveNew();
        m_state = State::None;
        m_values = {};
    }
}

bool Recordset::MoveNext()
{
    // Fetched before leaveNew, so a closed table or a failed prepare throws while a new row is
    // still intact. leaveNew must in turn come before the bind, because it restores m_pos.
    sqlite3_stmt* s = stmt(SelNext);
    leaveNew();
    if (m_state == State::None)
        return false;
    sqlite3_bind_int64(s, 1, m_pos);
    return fetch(s);
}

bool Recordset::MovePrevious()
{
    sqlite3_stmt* s = stmt(SelPrev);
    leaveNew();
    if (m_state == State::None)
        return false;
    sqlite3_bind_int64(s, 1, m_pos);
    return fetch(s);
}

Criterion Recordset::checkCriterion(const QString& criterion) const
{
    const Criterion c = parseCriterion(criterion);
    // parseCriterion knows the card columns in general; this rejects one that the opened table
    // lacks.
    if (!hasColumn(c.column))
        throw AppError(UnknownField, QStringLiteral("Tuntematon kenttä: %1").arg(CardTable::columnName(c.column)));
    return c;
}

void Recordset::find(const QString& criterion, qint64 after)
{
    // The criterion and the statement are settled before leaveNew, so a bad criterion does not
    // cost the user a new row or an edit in progress.
    const Criterion c = checkCriterion(criterion);
    sqlite3_stmt* s = findStmt(c.column);
    const QByteArray value = c.text.toUtf8();
    sqlite3_bind_int64(s, 1, after);
    sqlite3_bind_text(s, 2, value.constData(), int(value.size()), SQLITE_TRANSIENT);
    leaveNew();
    // Without a match the current row stays as it was.
    m_noMatch = !fetch(s);
}

void Recordset::FindFirst(const QString& criterion)
{
    requireOpen();
    // The search takes rowids above the given one, so the smallest 64-bit value starts it at the
    // beginning, negative rowids included.
    find(criterion, std::numeric_limits<qint64>::min());
}

void Recordset::FindNext(const QString& criterion)
{
    requireOpen();
    // Without a current row the search starts from the beginning. From a new row it starts after
    // the row that was current before AddNew; that is worked out here because find leaves the new
    // row later.
    const bool fromStart = m_state == State::None || (m_state == State::New && m_stateBeforeNew == State::None);
    find(criterion, fromStart ? std::numeric_limits<qint64>::min() : (m_state == State::New ? m_posBeforeNew : m_pos));
}

void Recordset::Edit()
{
    requireOpen();
    if (m_state != State::Row)
        throw AppError(NoCurrentRecord, QStringLiteral("Ei nykyistä korttia."));
    // Sets just the flag: the edit begins from the values as last fetched, without reading the row
    // again.
    m_editing = true;
}

void Recordset::setValue(int column, const QString& value)
{
    requireOpen();
    if (m_state != State::New && !m_editing)
        throw AppError(UpdateWithoutEdit, QStringLiteral("Korttia ei ole avattu muokattavaksi."));
    if (!hasColumn(column))
        return; // the table has no place for it
    // Setting an equal value marks nothing, and Qt treats null and empty strings as equal, so
    // clearing an empty field does not make the row dirty. Changing a value and then changing it
    // back leaves its bit set.
    if (m_values[size_t(column)] != value) {
        m_values[size_t(column)] = value;
        m_changed |= 1u << column;
    }
}

// One statement, committed as it runs. Empty fields are stored as no value.
void Recordset::store(bool insert, quint32 columns)
{
    sqlite3_stmt* s = writeStmt(insert, columns);
    const Statement guard(s);
    // SQLITE_STATIC makes SQLite use these buffers without copying, so they must live until the
    // step has run.
    std::array<QByteArray, CardTable::ColumnCount> utf8;
    int n = 0;
    for (int c = 0; c < CardTable::ColumnCount; ++c) {
        if (!((columns >> c) & 1u))
            continue;
        const QString& v = m_values[size_t(c)];
        ++n;
        if (v.isEmpty()) {
            sqlite3_bind_null(s, n);
        } else {
            utf8[size_t(c)] = v.toUtf8();
            sqlite3_bind_text(s, n, utf8[size_t(c)].constData(), int(utf8[size_t(c)].size()), SQLITE_STATIC);
        }
    }
    // The rowid follows the column values: with two columns stored it is ?3.
    if (!insert)
        sqlite3_bind_int64(s, n + 1, m_pos);
    const int rc = sqlite3_step(s);
    // Drops the pointers into utf8 before that array goes out of scope, as the cached statement
    // lives on.
    sqlite3_clear_bindings(s);
    if (rc != SQLITE_DONE)
        fail(rc); // the row in progress and its values stay as they were
}

void Recordset::Update()
{
    requireOpen();
    if (m_state != State::New && !m_editing)
        throw AppError(UpdateWithoutEdit, QStringLiteral("Korttia ei ole avattu muokattavaksi."));
    // A new row is inserted even when nothing was set; m_changed is then 0 and the table's
    // defaults fill it.
    if (m_state == State::New) {
        store(true, m_changed);
        m_pos = sqlite3_last_insert_rowid(m_db);
        m_state = State::Row;
    } else if (m_changed) {
        store(false, m_changed);
        // An UPDATE whose rowid no longer exists succeeds with zero changes, so the count is the
        // one sign that the row has gone.
        if (sqlite3_changes(m_db) == 0) {
            // Another copy of the program deleted the card meanwhile: store
            // it anew with everything known of it.
            quint32 known = 0;
            for (int c = 0; c < CardTable::ColumnCount; ++c)
                if (!m_values[size_t(c)].isEmpty())
                    known |= 1u << c;
            store(true, known & m_present);
            m_pos = sqlite3_last_insert_rowid(m_db);
        }
    }
    // Reached only when storing succeeded or nothing had changed. After an exception the flags
    // remain, and Update can be tried again with the same values.
    m_editing = false;
    m_changed = 0;
}

} // namespace Cards
