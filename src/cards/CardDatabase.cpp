/*
 * Opens a SQLite file, finds a table in it, and walks, searches and changes its rows by rowid
 * through statements prepared on first use. Database::open registers the NVCASE collation on the
 * connection before handing it out, because openTable and the find queries name it. A Recordset's
 * state, rowid and values belong together: fetch fills them for moves and finds, setValue alters
 * the values, and Update writes them with INSERT for a new row or UPDATE for an edited one.
 * SQLite's failures leave here as AppError, numbered by numberFor.
 */
#include "cards/CardDatabase.h"

#include "common/AppError.h"
#include "platform/FileLookup.h"

#include <QFileInfo>

#include <sqlite3.h>

#include <limits>

namespace CardTable {

// Ignores case, so a criterion may spell a column either way. The index is also the column's place
// in a Recordset's values; -1 means there is no such column.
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

// Database::open turns on extended result codes, so only the low byte, the primary code, is
// compared: SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xFF is 5, SQLITE_BUSY, which gives Locked. A
// code without a case becomes EngineGeneric.
int numberFor(int rc)
{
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

QString messageFor(int number)
{
    switch (number) {
    case ReadOnly: return QStringLiteral("Tietokantaan ei voi kirjoittaa: tiedosto on vain luku -tilassa.");
    case DiskFull: return QStringLiteral("Levy on täynnä: korttia ei voitu tallentaa.");
    case Locked: return QStringLiteral("Tietokanta on toisen käyttäjän lukitsema.");
    case DatabaseDamaged: return QStringLiteral("Tiedosto ei ole tietokanta tai se on vioittunut.");
    case CannotOpenFile: return QStringLiteral("Tietokantaa ei voi avata.");
    default: return QStringLiteral("Tietokantavirhe.");
    }
}

// The detail in brackets is the connection's latest error, so this must run before another call on
// db replaces it. With a null db the detail is left out.
[[noreturn]] void fail(sqlite3* db, int rc)
{
    const int n = numberFor(rc);
    QString msg = messageFor(n);
    if (db)
        msg += QStringLiteral(" (") + QString::fromUtf8(sqlite3_errmsg(db)) + QLatin1Char(')');
    throw AppError(n, msg);
}

// SQLite gives lengths in bytes and promises no terminating zero, so the lengths have to travel
// along with the pointers.
int collate(void*, int na, const void* a, int nb, const void* b)
{
    return compareNoCase(static_cast<const char*>(a), na, static_cast<const char*>(b), nb);
}

// Table and column names cannot be bound as parameters, so they go into the SQL text in double
// quotes, with a quote inside doubled: a"b becomes "a""b".
QByteArray quoted(const QString& name)
{
    return '"' + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")).toUtf8() + '"';
}

// The order is a contract: column i is result i + 1 in fetch, after the rowid, and parameter i + 1
// when Update inserts. A query that lists the columns otherwise would mix up the fields.
QByteArray columnList()
{
    QByteArray out;
    for (int i = 0; i < CardTable::ColumnCount; ++i) {
        if (i)
            out += ", ";
        out += quoted(CardTable::columnName(i));
    }
    return out;
}

// The values index m_stmts, so a new one needs a case in Recordset::stmt and must stay below that
// array's size.
enum Which { SelFirst, SelLast, SelNext, SelPrev, SelCount, SqlInsert, SqlUpdate, SqlDelete };

// Resets a cached statement when the scope ends, by return or by exception. Without the reset a
// SELECT that stopped on a row would keep its read transaction open, and the next bind on the
// statement would be refused. It does not own the statement; Recordset::Close finalizes it.
class Statement {
public:
    explicit Statement(sqlite3_stmt* s) : m_s(s) {}
    ~Statement() { sqlite3_reset(m_s); }
    sqlite3_stmt* get() const { return m_s; }
private:
    sqlite3_stmt* m_s;
};

} // namespace

// Returns -1, 0 or 1. Capitals A to Z are lowered by adding 32, so "Abc" against "abD" is equal up
// to c against d, 99 against 100, and gives -1.
int compareNoCase(const char* a, int na, const char* b, int nb)
{
    // ASCII runs are compared in place; the first other byte hands the rest to
    // Unicode case folding.
    int i = 0;
    const int n = std::min(na, nb);
    for (; i < n; ++i) {
        const unsigned char ca = static_cast<unsigned char>(a[i]);
        const unsigned char cb = static_cast<unsigned char>(b[i]);
        if (ca >= 0x80 || cb >= 0x80)
            break;
        const int la = (ca >= 'A' && ca <= 'Z') ? ca + 32 : ca;
        const int lb = (cb >= 'A' && cb <= 'Z') ? cb + 32 : cb;
        if (la != lb)
            return la < lb ? -1 : 1;
    }
    // One text is used up with no difference found, so the shorter sorts first: "ab" before "abc".
    if (i == n)
        return na == nb ? 0 : (na < nb ? -1 : 1);
    // The ASCII prefix ends on a character boundary in both texts.
    const QString sa = QString::fromUtf8(a + i, na - i);
    const QString sb = QString::fromUtf8(b + i, nb - i);
    const int c = sa.compare(sb, Qt::CaseInsensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Reads column, equals sign and quoted text from left to right, with blanks allowed around each
// part. A column in brackets may hold any character but the closing bracket; without them it ends
// at the first character that is not a letter, digit or underscore.
Criterion parseCriterion(const QString& text)
{
    const auto bad = [&text]() {
        return AppError(CannotParse, QStringLiteral("Lauseketta ei voi tulkita: %1").arg(text));
    };
    int i = 0;
    const int n = int(text.size());
    const auto skipSpace = [&]() { while (i < n && text[i].isSpace()) ++i; };

    skipSpace();
    QString column;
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
    if (column.isEmpty())
        throw bad();
    skipSpace();
    if (i >= n || text[i] != QLatin1Char('='))
        throw bad();
    ++i;
    skipSpace();
    if (i >= n || (text[i] != QLatin1Char('\'') && text[i] != QLatin1Char('"')))
        throw bad();
    const QChar quote = text[i++];
    QString value;
    // Only the kind of quote that opened the text can end it, and doubled it stands for itself:
    // 'O''Neil' yields O'Neil, while "O'Neil" needs no doubling. Text that ends before the closing
    // quote is an error, and '' yields an empty value.
    for (;;) {
        if (i >= n)
            throw bad();
        if (text[i] == quote) {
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
    if (i != n)
        throw bad();
    // Looked up last, so a text that is malformed reports CannotParse even if its column is
    // unknown too.
    const int c = CardTable::columnIndex(column);
    if (c < 0)
        throw AppError(UnknownField, QStringLiteral("Tuntematon kenttä: %1").arg(column));
    return {c, value};
}

// Builds what parseCriterion reads back: O'Neil becomes 'O''Neil'. The column is put in as given,
// so a name with a space must come already in brackets.
QString makeCriterion(const QString& column, const QString& value)
{
    return column + QStringLiteral(" = '") + QString(value).replace(QLatin1Char('\''), QStringLiteral("''"))
        + QLatin1Char('\'');
}

// ---------------------------------------------------------------- Database

std::unique_ptr<Database> Database::open(const QString& fileName)
{
    const QString path = FileLookup::resolve(fileName);
    if (!QFileInfo(path).isFile())
        throw AppError(DatabaseNotFound, QStringLiteral("Tiedostoa '%1' ei löydy.").arg(fileName));
    // Without SQLITE_OPEN_CREATE a file that vanishes after the check above gives an error instead
    // of a new empty database.
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(QFileInfo(path).absoluteFilePath().toUtf8().constData(), &db,
                                   SQLITE_OPEN_READWRITE, nullptr);
    // SQLite usually hands out a connection even when opening fails, and it must still be closed;
    // closing a null one does nothing.
    if (rc != SQLITE_OK) {
        const AppError e(numberFor(rc), messageFor(numberFor(rc)));
        sqlite3_close(db);
        throw e;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 5000); // another running copy may hold the file for a moment
    sqlite3_create_collation(db, "NVCASE", SQLITE_UTF8, nullptr, collate);
    // Make sure it is a database at all before anyone relies on it.
    const int check = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (check != SQLITE_OK) {
        const int number = numberFor(check);
        const QString msg = messageFor(number);
        sqlite3_close(db);
        throw AppError(number, msg);
    }
    return std::unique_ptr<Database>(new Database(db, path));
}

Database::~Database()
{
    // Recordsets borrow this connection. The v2 close waits for statements not yet finalized, so a
    // Recordset destroyed after its Database can still finalize its own.
    sqlite3_close_v2(m_db);
}

// Finds the table whatever the case of the name asked for, and goes on with the name as stored.
// The name is copied out before the finalize, which frees SQLite's text.
std::unique_ptr<Recordset> Database::openTable(const QString& tableName)
{
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(m_db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NVCASE",
                                -1, &s, nullptr);
    if (rc != SQLITE_OK)
        fail(m_db, rc);
    const QByteArray name = tableName.toUtf8();
    sqlite3_bind_text(s, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    rc = sqlite3_step(s);
    QString stored;
    if (rc == SQLITE_ROW)
        stored = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        fail(m_db, rc);
    if (stored.isEmpty())
        throw AppError(TableNotFound, QStringLiteral("Taulua '%1' ei löydy.").arg(tableName));
    std::unique_ptr<Recordset> r(new Recordset(m_db, stored));
    r->stmt(SelFirst); // a table without the card columns fails here, not at the first move
    return r;
}

// ---------------------------------------------------------------- Recordset

Recordset::Recordset(sqlite3* db, QString table) : m_db(db), m_table(std::move(table)) {}

Recordset::~Recordset()
{
    Close();
}

// May be called again, as the destructor does: finalizing a null statement does nothing.
// Afterwards requireOpen makes the other operations throw ObjectNotSet.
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
    m_closed = true;
    m_state = State::None;
    m_editing = m_dirty = false;
}

void Recordset::requireOpen() const
{
    if (m_closed)
        throw AppError(ObjectNotSet, QStringLiteral("Korttitaulu on suljettu."));
}

// Prepares each statement once and keeps it until Close. A failed prepare leaves the slot null, so
// the next call tries again.
sqlite3_stmt* Recordset::stmt(int which)
{
    requireOpen();
    if (m_stmts[which])
        return m_stmts[which];
    const QByteArray t = quoted(m_table);
    const QByteArray cols = columnList();
    const QByteArray sel = "SELECT rowid, " + cols + " FROM " + t;
    QByteArray sql;
    switch (which) {
    case SelFirst: sql = sel + " ORDER BY rowid LIMIT 1"; break;
    case SelLast: sql = sel + " ORDER BY rowid DESC LIMIT 1"; break;
    case SelNext: sql = sel + " WHERE rowid > ?1 ORDER BY rowid LIMIT 1"; break;
    case SelPrev: sql = sel + " WHERE rowid < ?1 ORDER BY rowid DESC LIMIT 1"; break;
    case SelCount: sql = "SELECT count(*) FROM " + t; break;
    case SqlInsert: {
        QByteArray params;
        for (int i = 1; i <= CardTable::ColumnCount; ++i)
            params += (i > 1 ? ", ?" : "?") + QByteArray::number(i);
        sql = "INSERT INTO " + t + " (" + cols + ") VALUES (" + params + ")";
        break;
    }
    case SqlUpdate: {
        QByteArray set;
        for (int i = 0; i < CardTable::ColumnCount; ++i)
            set += (i ? ", " : "") + quoted(CardTable::columnName(i)) + " = ?" + QByteArray::number(i + 1);
        // The columns take parameters from 1 to ColumnCount, so the rowid's number must lie beyond
        // them, and Update must bind m_pos to the same number.
        sql = "UPDATE " + t + " SET " + set + " WHERE rowid = ?16";
        break;
    }
    case SqlDelete: sql = "DELETE FROM " + t + " WHERE rowid = ?1"; break;
    }
    const int rc = sqlite3_prepare_v3(m_db, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                      &m_stmts[which], nullptr);
    if (rc != SQLITE_OK)
        fail(m_db, rc);
    return m_stmts[which];
}

sqlite3_stmt* Recordset::findStmt(int column)
{
    requireOpen();
    if (m_find[column])
        return m_find[column];
    const QByteArray sql = "SELECT rowid, " + columnList() + " FROM " + quoted(m_table) + " WHERE rowid > ?1 AND "
        + quoted(CardTable::columnName(column)) + " = ?2 COLLATE NVCASE ORDER BY rowid LIMIT 1";
    const int rc = sqlite3_prepare_v3(m_db, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                      &m_find[column], nullptr);
    if (rc != SQLITE_OK)
        fail(m_db, rc);
    return m_find[column];
}

// Steps a row query; on a row, makes it current.
bool Recordset::fetch(sqlite3_stmt* s)
{
    const Statement guard(s);
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_DONE)
        return false;
    if (rc != SQLITE_ROW)
        fail(m_db, rc);
    // From here the row replaces whatever was current, an unsaved new row or edit included.
    // Without a row nothing has been touched, and the caller decides what that means.
    m_pos = sqlite3_column_int64(s, 0);
    for (int i = 0; i < CardTable::ColumnCount; ++i) {
        const auto* text = static_cast<const char16_t*>(sqlite3_column_text16(s, i + 1));
        // The size is in bytes and a UTF-16 unit takes two, so "Åke" is 6 / 2 = 3 units. NULL,
        // which Update stores for an empty field, comes back as an empty string.
        m_values[size_t(i)] = text ? QString::fromUtf16(text, sqlite3_column_bytes16(s, i + 1) / 2) : QString();
    }
    m_state = State::Row;
    m_editing = m_dirty = false;
    return true;
}

// Moving off a new row drops it, and an edit not updated is given up.
void Recordset::leaveNew()
{
    // The position from before AddNew is restored so that a relative move starts there: a new row
    // begun on rowid 5 and then left by MoveNext leads to the first rowid above 5.
    if (m_state == State::New) {
        m_state = m_stateBeforeNew;
        m_pos = m_posBeforeNew;
    }
    m_editing = m_dirty = false;
}

long Recordset::RecordCount()
{
    sqlite3_stmt* s = stmt(SelCount);
    const Statement guard(s);
    const int rc = sqlite3_step(s);
    if (rc != SQLITE_ROW)
        fail(m_db, rc);
    return long(sqlite3_column_int64(s, 0));
}

void Recordset::AddNew()
{
    requireOpen();
    // A new row in which nothing was set is not stored. If Update throws, the row in progress
    // stays and no other is begun.
    if (m_state == State::New && m_dirty)
        Update();
    // After the Update above the state is Row, so the stored row becomes the place to return to. A
    // new row begun on an untouched new row keeps the earlier place, since New itself is no
    // position.
    if (m_state != State::New) {
        m_stateBeforeNew = m_state;
        m_posBeforeNew = m_pos;
    }
    m_state = State::New;
    m_editing = m_dirty = false;
    m_values = {};
}

void Recordset::Delete()
{
    requireOpen();
    if (m_state != State::Row)
        throw AppError(NoCurrentRecord, QStringLiteral("Ei nykyistä korttia."));
    sqlite3_stmt* s = stmt(SqlDelete);
    const Statement guard(s);
    sqlite3_bind_int64(s, 1, m_pos);
    const int rc = sqlite3_step(s);
    if (rc != SQLITE_DONE)
        fail(m_db, rc);
    // m_pos keeps the deleted rowid, so moves go on from the gap: with rows 3, 5 and 7, deleting 5
    // makes MoveNext give 7 and MovePrevious 3.
    m_state = State::Deleted;
    m_editing = m_dirty = false;
    m_values = {};
}

// The row is read before a new row in progress is left, so that a read that
// fails leaves the current row, a new one and its values included, as it was.
void Recordset::MoveFirst()
{
    sqlite3_stmt* s = stmt(SelFirst);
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

// Parsing and preparing come before leaveNew, so a bad criterion throws with the row in progress
// intact. The search covers rowids above after and does not wrap round.
void Recordset::find(const QString& criterion, qint64 after)
{
    const Criterion c = parseCriterion(criterion);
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
    find(criterion, std::numeric_limits<qint64>::min());
}

void Recordset::FindNext(const QString& criterion)
{
    requireOpen();
    // With no row to start from, the search begins at the lowest 64-bit value, as FindFirst does.
    // From a new row it begins at the row that was current before AddNew.
    const bool fromStart = m_state == State::None || (m_state == State::New && m_stateBeforeNew == State::None);
    find(criterion, fromStart ? std::numeric_limits<qint64>::min()
                              : (m_state == State::New ? m_posBeforeNew : m_pos));
}

void Recordset::Edit()
{
    requireOpen();
    if (m_state != State::Row)
        throw AppError(NoCurrentRecord, QStringLiteral("Ei nykyistä korttia."));
    m_editing = true;
}

void Recordset::setValue(int column, const QString& value)
{
    requireOpen();
    if (m_state != State::New && !m_editing)
        throw AppError(UpdateWithoutEdit, QStringLiteral("Korttia ei ole avattu muokattavaksi."));
    // Only a real change marks the row dirty. Setting the same text again, as when fields are
    // written back unread, does not make AddNew store an otherwise blank row.
    if (m_values[size_t(column)] != value) {
        m_values[size_t(column)] = value;
        m_dirty = true;
    }
}

void Recordset::Update()
{
    requireOpen();
    if (m_state != State::New && !m_editing)
        throw AppError(UpdateWithoutEdit, QStringLiteral("Korttia ei ole avattu muokattavaksi."));
    const bool adding = m_state == State::New;
    sqlite3_stmt* s = stmt(adding ? SqlInsert : SqlUpdate);
    const Statement guard(s);
    // Empty fields are stored as no value.
    std::array<QByteArray, CardTable::ColumnCount> utf8;
    // SQLITE_STATIC means SQLite keeps only the pointers, so the utf8 array has to live until the
    // step is done. The bindings are cleared after it, before the array goes.
    for (int i = 0; i < CardTable::ColumnCount; ++i) {
        const QString& v = m_values[size_t(i)];
        if (v.isEmpty()) {
            sqlite3_bind_null(s, i + 1);
        } else {
            utf8[size_t(i)] = v.toUtf8();
            sqlite3_bind_text(s, i + 1, utf8[size_t(i)].constData(), int(utf8[size_t(i)].size()), SQLITE_STATIC);
        }
    }
    if (!adding)
        sqlite3_bind_int64(s, 16, m_pos);
    const int rc = sqlite3_step(s);
    sqlite3_clear_bindings(s);
    if (rc != SQLITE_DONE)
        fail(m_db, rc); // the row in progress and its values stay as they were
    if (adding) {
        m_pos = sqlite3_last_insert_rowid(m_db);
        m_state = State::Row;
    } else if (sqlite3_changes(m_db) == 0) {
        // Another copy of the program deleted the card meanwhile: store it anew.
        m_state = State::New;
        m_editing = false;
        // The state is now New, so this second call takes the INSERT path with another statement,
        // and the card gets a new rowid in m_pos. It cannot recurse further.
        Update();
        return;
    }
    m_editing = m_dirty = false;
}

} // namespace Cards
