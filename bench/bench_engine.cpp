// Speed and memory of the card engine. Each operation is timed on our record
// set and beside it the same work done straight on SQLite: the same statements,
// prepared once, reading rowid and the fifteen text columns and turning them
// into QStrings the way the engine does, so that the ratio shows what the engine
// adds. Tables of 1,000, 10,000 and 100,000 cards show how each operation grows.
// Then the memory of a data control on 100,000 cards against one on 10 cards.
//
// Run: nimivakka_bench (no arguments; it makes its databases in a temporary folder).

#include "cards/CardDatabase.h"
#include "cards/CardFields.h"
#include "cards/CardTable.h"
#include "cards/Data1.h"
#include "common/AppError.h"

#include "benchsupport.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

using CardTable::Values;
using namespace bench;

namespace {

// ---------------------------------------------------------------- the cards

constexpr const char* SharedSurname = "Virtanen";          // exactly 100 cards in a table of 1,000 or more
// Placed by makeCard on card n - 1, so a FindFirst for it has to pass over the whole table before
// it matches. Table's constructor checks that this card really is the last one.
constexpr const char* LastSurname = "Zyskowicz-Viimeinen"; // only the last card
// No generated card gets this name, so a find for it reads to the end and reports no match. The ä
// letters make the ASCII-only NOCASE rule and our own rule differ in what they have to fold.
constexpr const char* NoSuchSurname = "Ei-Kukaan-Tällä-Nimellä";
// Used both to spread the shared surname over the table and to count the matches in the FindNext
// works, so the two stay in step when it changes. Table sizes must be multiples of it for the
// count to come out exact.
constexpr int SharedCount = 100;

// Picked through countOf, so names may be added or removed without touching other code, but any
// change shifts what later draws of the same card give.
const char* const FirstNames[] = {
    "Matti", "Maija", "Jukka", "Päivi",   "Timo",   "Sirpa",  "Heikki", "Aino",   "Eero",  "Liisa",
    "Kari",  "Tuula", "Jari",  "Riitta",  "Mikko",  "Anneli", "Pekka",  "Satu",   "Juha",  "Marjatta",
    "Ville", "Kaisa", "Antti", "Hannele", "Tapio",  "Sanna",  "Olli",   "Elina",  "Seppo", "Leena",
    "Jorma", "Tiina", "Esa",   "Minna",   "Lauri",  "Helmi",  "Väinö",  "Kyösti", "Yrjö",  "Annikki",
    "Eila",  "Reijo", "Tarja", "Markku",  "Sointu", "Ilkka",  "Kerttu", "Onni",   "Siiri", "Åke",
};
// The three surname lists are the digits of one number in generatedSurname. Their lengths, 60, 30
// and 60, are held by a static_assert there, so a change of length stops the build.
const char* const SurnameStems[] = {
    "Aho",   "Halo",  "Heino", "Hieta", "Hirvo",  "Hämä",  "Ilves", "Jokel", "Järve", "Kaar",   "Kalli", "Karja",
    "Kivi",  "Koivu", "Korho", "Kuusi", "Laak",   "Lahde", "Lampi", "Lehti", "Leino", "Lind",   "Mäke",  "Niemel",
    "Nurmi", "Oja",   "Paasi", "Pelto", "Pihla",  "Rauta", "Riihi", "Saari", "Salmi", "Suo",    "Tammi", "Toivo",
    "Tuomi", "Vaara", "Valko", "Väli",  "Anttil", "Eskel", "Haapa", "Honka", "Huhta", "Kangas", "Keto",  "Kork",
    "Kulta", "Leppä", "Lumi",  "Mänty", "Neva",   "Perä",  "Rinta", "Sarvi", "Sirvi", "Tikka",  "Uusi",  "Ylä",
};
// The empty first link lets a stem and an ending join directly, as in Koivu + nen.
const char* const SurnameLinks[] = {
    "",   "la", "ma", "ko", "vi", "ra", "lä", "nie", "sa", "ta", "ri", "pa", "mä", "ka", "lo",
    "va", "ti", "ho", "ja", "ne", "ke", "hä", "ro",  "su", "pe", "li", "nu", "kö", "to", "me",
};
const char* const SurnameEnds[] = {
    "nen",   "la",     "lä",    "mäki",   "niemi",  "salo",   "koski", "lahti", "järvi",  "vaara", "oja",   "aho",
    "puro",  "ranta",  "maa",   "mies",   "kangas", "harju",  "linna", "vuori", "lampi",  "suo",   "korpi", "luoto",
    "saari", "pää",    "rinne", "kallio", "metsä",  "joki",   "nummi", "vesi",  "laakso", "mo",    "kari",  "kylä",
    "lehto", "niittu", "pelto", "kumpu",  "notko",  "sola",   "virta", "kivi",  "mäkelä", "koivu", "tie",   "portti",
    "saha",  "silta",  "talo",  "katu",   "heimo",  "kunnas", "kuru",  "luhta", "palo",   "rova",  "selkä", "vainio",
};
const char* const Streets[] = {
    "Mannerheimintie", "Hämeenkatu", "Aleksanterinkatu", "Kauppakatu", "Koulukatu",  "Rantatie",
    "Koivukuja",       "Puistotie",  "Myllytie",         "Kirkkokatu", "Satamakatu", "Asemakatu",
    "Pihlajatie",      "Mäntytie",   "Väinölänkatu",     "Isokatu",    "Torikatu",   "Läntinen Rantakatu",
};
const char* const Towns[] = {
    "00100 Helsinki", "33100 Tampere",     "20100 Turku", "90100 Oulu",    "40100 Jyväskylä",
    "70100 Kuopio",   "15100 Lahti",       "28100 Pori",  "80100 Joensuu", "53100 Lappeenranta",
    "65100 Vaasa",    "13100 Hämeenlinna", "02100 Espoo", "01300 Vantaa",  "96100 Rovaniemi",
};
const char* const Firms[] = {
    "Konepaja", "Tilitoimisto", "Rakennus", "Puutarha", "Kuljetus", "Sähkö", "Kirjapaino", "Leipomo",
};
const char* const Mails[] = {"posti.fi", "esimerkki.fi", "kotiposti.net", "verkko.fi"};
const char* const AreaCodes[] = {"09", "02", "03", "05", "06", "08", "013", "014", "017", "019"};
const char* const MobileCodes[] = {"040", "041", "044", "045", "050"};

// A fixed stream of numbers per card, so every run makes the same tables.
struct Dice {
    // Unsigned, so the multiplication by the seed and the additions in next() wrap by definition
    // and give the same stream on every platform.
    quint64 state;
    // The multiplier differs from the step, so that no card's stream runs into another's.
    explicit Dice(quint64 seed) : state(seed * 0xD1B54A32D192ED03ull) {}
    // SplitMix64: the state moves on by a fixed odd step and the output is a scrambled copy of it.
    // Neighbouring seeds such as card 7 and card 8 therefore give unrelated numbers from the first
    // draw on.
    quint64 next()
    {
        quint64 z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Gives 0 to n - 1; n must be above zero. The modulo is taken on the unsigned value, so the
    // result is not negative.
    int below(int n) { return int(next() % quint64(n)); }
    // True for draws 0 to percent - 1 out of 0 to 99, so 60 means 60 in 100. The draw is used up
    // whether the answer is yes or no.
    bool chance(int percent) { return below(100) < percent; }
};

// The surname of card i: stem, link and ending taken so that every i below
// 108,000 gets its own combination.
QString generatedSurname(int i)
{
    // The product must stay above the largest table, 100,000 cards, or surname combinations would
    // start to repeat.
    constexpr int stems = countOf(SurnameStems), links = countOf(SurnameLinks), ends = countOf(SurnameEnds);
    static_assert(stems * links * ends == 108000);
    // 7919 is a prime that does not divide 108,000, so i * 7919 + 13 visits each remainder once
    // before any comes back. Consecutive cards land far apart: card 0 gives 13 and card 1 gives
    // 7932. The product is taken in 64 bits so that a large i cannot overflow.
    const int j = int((qint64(i) * 7919 + 13) % (stems * links * ends));
    // Reads j as stem + 60 * link + 1800 * ending. For j = 7932 the stem is 12 (Kivi), the link
    // 132 % 30 = 12 (mä) and the ending 7932 / 1800 = 4 (niemi), giving Kivimäniemi.
    QString s = u(SurnameStems[j % stems]) + u(SurnameLinks[(j / stems) % links]) + u(SurnameEnds[j / (stems * links)]);
    // The surnames the finds look for belong to their own cards only.
    for (const char* taken : {SharedSurname, LastSurname, NoSuchSurname})
        if (s.compare(u(taken), Qt::CaseInsensitive) == 0)
            s += QStringLiteral("-Mäki");
    // A name that hit a reserved one, in whatever letter case, has got a suffix by now; otherwise
    // the finds could meet one match too many and their checks would fail.
    return s;
}

// Builds the part before the @: first and last name joined by a dot, in ASCII. An empty first name
// leaves the leading dot, which the second mail address in makeCard makes use of.
QString mailName(const QString& first, const QString& last)
{
    // Lowercasing comes first, so the replacements below need to handle only the small ä, ö and å.
    QString s = (first + QLatin1Char('.') + last).toLower();
    s.replace(QChar(u'ä'), QLatin1Char('a'))
        .replace(QChar(u'ö'), QLatin1Char('o'))
        .replace(QChar(u'å'), QLatin1Char('a'));
    // Double surnames lose their hyphen: Zyskowicz-Viimeinen becomes zyskowiczviimeinen.
    s.remove(QLatin1Char('-'));
    return s;
}

// Prefix, then a group of three digits (100 to 999) and one of four (1000 to 9999). Starting the
// ranges at 100 and 1000 keeps the groups at full width without padding.
QString phone(Dice& d, const char* prefix)
{
    return u(prefix) + QStringLiteral(" %1 %2").arg(100 + d.below(900)).arg(1000 + d.below(9000));
}

// Makes card i (from 0) of a table of n. The random draws depend on i alone and only the surname
// looks at n, so card 7 has the same phone numbers in a table of 1,000 and in one of 100,000.
// makeDatabase gets this function to fill its tables.
Values makeCard(int i, int n)
{
    // One generator per card, seeded from its index, so a card can be made without making those
    // before it.
    Dice d(quint64(i) + 1);
    // Fields that no branch below fills stay null strings.
    Values v{};
    using namespace CardTable;
    // The draws follow one another in a single stream, and some happen only when a chance comes
    // up. Adding, removing or moving one changes the later fields of the card, and with them the
    // data being timed.
    const QString first = u(FirstNames[d.below(countOf(FirstNames))]);
    QString last;
    // The last card is tested first so that it can never take the shared surname. For n = 1000 the
    // shared one goes to i % 10 == 5, that is cards 5, 15 to 995, exactly 100 of them; for n =
    // 100,000 to i % 1000 == 500. Smaller tables, like the 10-card one, have no shared surname.
    if (i == n - 1)
        last = u(LastSurname);
    else if (n >= 1000 && i % (n / SharedCount) == n / (2 * SharedCount))
        last = u(SharedSurname);
    else
        last = generatedSurname(i);
    v[Etunimi] = first;
    v[Sukunimi] = last;
    if (d.chance(60))
        v[Toinennnimi] = u(FirstNames[d.below(countOf(FirstNames))]);
    // Days stop at 28 so that the date exists in every month; the years run from 1930 to 2005.
    v[Syntymäpäivä] = QStringLiteral("%1.%2.%3").arg(1 + d.below(28)).arg(1 + d.below(12)).arg(1930 + d.below(76));
    v[Kotinumero] = phone(d, AreaCodes[d.below(countOf(AreaCodes))]);
    if (d.chance(70))
        v[Työnumero] = phone(d, AreaCodes[d.below(countOf(AreaCodes))]);
    if (d.chance(50))
        v[Kello1] = d.chance(50) ? QStringLiteral("8-16") : QStringLiteral("9-17");
    if (d.chance(30))
        v[Kello2] = QStringLiteral("17-21");
    v[Matkapuhelin] = phone(d, MobileCodes[d.below(countOf(MobileCodes))]);
    if (d.chance(5))
        v[Hakulaite] = phone(d, "0800");
    if (d.chance(10))
        v[Fax] = phone(d, AreaCodes[d.below(countOf(AreaCodes))]);
    if (d.chance(80))
        v[Sähköposti] = mailName(first, last) + QLatin1Char('@') + u(Mails[d.below(countOf(Mails))]);
    if (d.chance(25))
        v[Sähköposti2] = mailName(first, last).left(1) + mailName(QString(), last) + QStringLiteral("@tyo.fi");
    // Both addresses hold line breaks, which is why BoundControl gives these two columns a
    // multi-line field.
    v[Kotiosoite] = u(Streets[d.below(countOf(Streets))]) + QStringLiteral(" %1").arg(1 + d.below(120))
                  + (d.chance(40) ? QStringLiteral(" A %1").arg(1 + d.below(40)) : QString()) + QLatin1Char('\n')
                  + u(Towns[d.below(countOf(Towns))]);
    if (d.chance(50))
        v[Työosoite] = u(Firms[d.below(countOf(Firms))]) + QStringLiteral(" ") + last + QStringLiteral(" Oy\n")
                     + u(Streets[d.below(countOf(Streets))]) + QStringLiteral(" %1\n").arg(1 + d.below(60))
                     + u(Towns[d.below(countOf(Towns))]);
    return v;
}

// ---------------------------------------------------------------- SQLite without the engine

QByteArray quoted(const char* name) { return '"' + QByteArray(name) + '"'; }

// The work of the engine written out by hand: one connection, statements
// prepared once, each step followed by a reset so that no read lock stays.
struct Raw {
    // Owned here together with the statements below; the destructor releases them all.
    sqlite3* db = nullptr;
    sqlite3_stmt* count = nullptr;
    sqlite3_stmt* first = nullptr;
    sqlite3_stmt* last = nullptr;
    sqlite3_stmt* next = nullptr;
    sqlite3_stmt* find = nullptr;       // with our own case rule (Cards::compareNoCase)
    sqlite3_stmt* findNocase = nullptr; // with SQLite's NOCASE (ASCII letters only)
    sqlite3_stmt* insert = nullptr;
    sqlite3_stmt* remove = nullptr;
    // The rowid of the row read last, from which moveNext goes on. A fetch that finds no row
    // leaves it and the values as they were.
    qint64 pos = 0;
    Values values;

    // Opens an existing database and prepares every statement up front, so that the timed loops
    // pay only for binding, stepping and reading. Without the create flag a wrong path is an error
    // instead of a new empty file.
    explicit Raw(const QString& path)
    {
        checkRc(db, sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK, "open");
        // Collations belong to a connection and must be known before a statement that names them
        // is prepared, so this comes ahead of the find below.
        sqlite3_create_collation(db, "NVCASE", SQLITE_UTF8, nullptr, rawCollate);
        // The columns are listed by name in the order of CardTable::Columns, which lets fetch and
        // add turn an index i straight into a column or parameter number.
        QByteArray cols;
        for (int i = 0; i < CardTable::ColumnCount; ++i)
            cols += (i ? ", " : "") + quoted(CardTable::Columns[size_t(i)].name);
        const QByteArray sel = "SELECT rowid, " + cols + " FROM \"Nimivakka\"";
        const QByteArray surname = quoted(CardTable::Columns[CardTable::Sukunimi].name);
        // Numbered parameters ?1, ?2 and so on: column i is bound as i + 1.
        QByteArray params;
        for (int i = 1; i <= CardTable::ColumnCount; ++i)
            params += (i > 1 ? ", ?" : "?") + QByteArray::number(i);
        prepare(&count, "SELECT count(*) FROM \"Nimivakka\"");
        prepare(&first, sel + " ORDER BY rowid LIMIT 1");
        prepare(&last, sel + " ORDER BY rowid DESC LIMIT 1");
        // Seeks by rowid instead of counting with an offset, so a move costs about the same at the
        // start and at the end of the table.
        prepare(&next, sel + " WHERE rowid > ?1 ORDER BY rowid LIMIT 1");
        // The COLLATE written in the comparison overrides whatever collation the column has, so
        // the two finds differ in the case rule alone. LIMIT 1 in rowid order ends the scan at the
        // nearest match after ?1.
        prepare(&find, sel + " WHERE rowid > ?1 AND " + surname + " = ?2 COLLATE NVCASE ORDER BY rowid LIMIT 1");
        prepare(&findNocase, sel + " WHERE rowid > ?1 AND " + surname + " = ?2 COLLATE NOCASE ORDER BY rowid LIMIT 1");
        prepare(&insert, "INSERT INTO \"Nimivakka\" (" + cols + ") VALUES (" + params + ")");
        prepare(&remove, "DELETE FROM \"Nimivakka\" WHERE rowid = ?1");
    }
    ~Raw()
    {
        // Statements go before the connection: sqlite3_close refuses to close while any is left.
        // Finalizing a null pointer does nothing.
        for (sqlite3_stmt* s : {count, first, last, next, find, findNocase, insert, remove})
            sqlite3_finalize(s);
        sqlite3_close(db);
    }
    void prepare(sqlite3_stmt** s, const QByteArray& sql)
    {
        // The persistent flag tells SQLite that the statement will be kept and reused for long,
        // which affects where it takes its memory from.
        checkRc(db, sqlite3_prepare_v3(db, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, s, nullptr),
                SQLITE_OK, "prepare");
    }
    // Steps a row query and reads its row as the engine does.
    bool fetch(sqlite3_stmt* s)
    {
        // Parameters have to be bound before this point. The row's text stays readable only until
        // the statement is stepped or reset again.
        const int rc = sqlite3_step(s);
        bool row = false;
        if (rc == SQLITE_ROW) {
            row = true;
            // Result column 0 is the rowid, so card column i is result column i + 1.
            pos = sqlite3_column_int64(s, 0);
            for (int i = 0; i < CardTable::ColumnCount; ++i) {
                const auto* text = static_cast<const char16_t*>(sqlite3_column_text16(s, i + 1));
                // The byte count is halved because a UTF-16 unit takes two bytes. It is asked for
                // after the text, once SQLite has converted the value. A stored NULL becomes a
                // null QString, which compares equal to an empty one.
                values[size_t(i)] = text ? QString::fromUtf16(text, sqlite3_column_bytes16(s, i + 1) / 2) : QString();
            }
        } else if (rc != SQLITE_DONE) {
            // Anything other than a row or the end of the rows is an error and is passed on with
            // the expected code.
            checkRc(db, rc, SQLITE_DONE, "step");
        }
        // Comes after the texts are copied, since it makes their pointers invalid, and before the
        // next bind, which SQLite rejects on a statement that is still in the middle of its rows.
        sqlite3_reset(s);
        return row;
    }
    long rowCount()
    {
        // count(*) gives one row even for an empty table, so SQLITE_ROW is the only good answer.
        checkRc(db, sqlite3_step(count), SQLITE_ROW, "count");
        const long n = long(sqlite3_column_int64(count, 0));
        sqlite3_reset(count);
        return n;
    }
    bool moveNext()
    {
        // Strictly greater than pos, so deleted rowids in between are simply skipped.
        sqlite3_bind_int64(next, 1, pos);
        return fetch(next);
    }
    // Finds the nearest match whose rowid is greater than after. Passing BeforeAll acts as a find
    // from the start, passing pos as a find of the next one.
    bool findAfter(sqlite3_stmt* s, qint64 after, const QString& surname)
    {
        const QByteArray value = surname.toUtf8();
        sqlite3_bind_int64(s, 1, after);
        // SQLite must copy the bytes: the binding stays in the statement after this method
        // returns, while value is gone by then.
        sqlite3_bind_text(s, 2, value.constData(), int(value.size()), SQLITE_TRANSIENT);
        return fetch(s);
    }
    // A new card with a few fields set, the others stored as no value.
    qint64 add(const Values& v)
    {
        // Holds the encoded texts until the step is done, because they are bound as SQLITE_STATIC
        // and SQLite reads them in place.
        std::array<QByteArray, CardTable::ColumnCount> utf8;
        for (int i = 0; i < CardTable::ColumnCount; ++i) {
            if (v[size_t(i)].isEmpty()) {
                sqlite3_bind_null(insert, i + 1);
            } else {
                utf8[size_t(i)] = v[size_t(i)].toUtf8();
                sqlite3_bind_text(insert, i + 1, utf8[size_t(i)].constData(), int(utf8[size_t(i)].size()),
                                  SQLITE_STATIC);
            }
        }
        const int rc = sqlite3_step(insert);
        // The step's result is kept in rc and checked only after the cleanup. Clearing the
        // bindings matters here, since they would otherwise go on pointing into the utf8 array
        // after it is destroyed.
        sqlite3_reset(insert);
        sqlite3_clear_bindings(insert);
        checkRc(db, rc, SQLITE_DONE, "insert");
        // The last rowid inserted through this connection; inserts made by the engine on its own
        // connection do not disturb it.
        return sqlite3_last_insert_rowid(db);
    }
    void removeRow(qint64 rowid)
    {
        sqlite3_bind_int64(remove, 1, rowid);
        const int rc = sqlite3_step(remove);
        sqlite3_reset(remove);
        checkRc(db, rc, SQLITE_DONE, "delete");
    }
};

// ---------------------------------------------------------------- timing

struct Sample {
    // Setup such as going back to the first card or storing a card to delete is left out, so a
    // round can last longer than this.
    double ns = 0; // time spent in the timed operations
    // May be more than the repetitions: one repetition of the MoveNext work counts 500.
    long ops = 0;  // how many were timed
};
using Work = std::function<Sample(int reps)>;

// More rounds give the minimum a better chance to catch a quiet moment, at the price of a longer
// run.
constexpr int Rounds = 7;
// 15 ms, in nanoseconds. Only timed work is counted towards it.
constexpr double RoundNs = 15e6; // each round of a work lasts about this long, at least one repetition

// Best time per operation in µs of each work. The works take their rounds in
// turn, so that whatever else the machine does touches them alike.
std::vector<double> bestPerOp(const std::vector<Work>& works)
{
    // Each work gets its own number of repetitions, measured once and then kept for all rounds, so
    // that fast and slow operations both fill a round.
    std::vector<int> reps;
    for (const Work& w : works) {
        w(1); // warms the caches
        const Sample s = w(1);
        // At least 1 ns, so that the division is defined even if the clock showed no time at all.
        // A repetition of 3 µs gives 15e6 / 3000 = 5000 repetitions; one slower than 15 ms still
        // runs once.
        const double perRep = std::max(s.ns, 1.0);
        reps.push_back(int(std::clamp(RoundNs / perRep, 1.0, 1e6)));
    }
    // Starts at infinity so that the first round always sets a value. The minimum is kept instead
    // of the mean because disturbances only ever add time.
    std::vector<double> best(works.size(), std::numeric_limits<double>::infinity());
    for (int r = 0; r < Rounds; ++r)
        for (size_t i = 0; i < works.size(); ++i) {
            const Sample s = works[i](reps[i]);
            // Nanoseconds per operation, divided by 1000 to give µs.
            best[i] = std::min(best[i], s.ns / double(s.ops) / 1000.0);
        }
    return best;
}

// ---------------------------------------------------------------- the operations

enum Op { Count, First, Last, Next, FindLast, FindNone, FindNext100, AddStore, DeleteNew, OpCount };

// In the order of Op. A new operation needs its name at the same position, and a name left out
// would compile and leave a null pointer at the end.
const char* const OpNames[OpCount] = {
    "RecordCount",
    "MoveFirst",
    "MoveLast",
    "MoveNext (500 in a row)",
    "FindFirst, only match last",
    "FindFirst, no match",
    "FindNext through 100 matches",
    "AddNew + 3 setValue + Update",
    "Delete of a fresh card",
};

// Decides in measureAll both whether a NOCASE work is added and whether its result is read back,
// and in run which operations are excused from the growth goal, since a find scans more cards in a
// larger table.
bool isFind(int op) { return op == FindLast || op == FindNone || op == FindNext100; }

// Best times in µs per operation for one table, indexed by Op.
struct Figures {
    double ours[OpCount] = {};
    double raw[OpCount] = {};    // our case rule for the finds
    double nocase[OpCount] = {}; // finds only
};

// Must be smaller than the smallest timed table, since the moves start on the first card and each
// has to succeed: 500 moves need at least 501 cards.
constexpr int NextMoves = 500;
// The smallest 64-bit integer, so that rowid > ?1 lets ordinary rowids through, negative ones too.
constexpr qint64 BeforeAll = std::numeric_limits<qint64>::min();

// k is the running number of the table's stores and makes each surname different. The phone number
// keeps four digits by wrapping: k = 8999 gives 9999 and k = 9000 gives 1000 again.
Values newCardValues(int k)
{
    Values v{};
    v[CardTable::Etunimi] = QStringLiteral("Uusi");
    v[CardTable::Sukunimi] = QStringLiteral("Lisätty-%1").arg(k);
    v[CardTable::Kotinumero] = QStringLiteral("09 555 %1").arg(1000 + k % 9000);
    return v;
}

// One card database, open in the engine and by hand side by side.
struct Table {
    int n = 0;
    QString path;
    // Members are destroyed in reverse order, so the record set goes before the database it was
    // opened from. Keep db declared ahead of rs.
    std::unique_ptr<Cards::Database> db;
    std::unique_ptr<Cards::Recordset> rs;
    std::unique_ptr<Raw> raw;
    // Rowid of the last original card. Cards stored by the works are expected above it, which is
    // how they are recognised and removed.
    qint64 lastId = 0;
    // Shared by the engine's works and the raw ones, so no two stored cards of a table get the
    // same surname.
    int serial = 0;
    QString critLast, critNone, critShared;
    Figures figures;

    Table(const QString& file, int cards) : n(cards), path(file)
    {
        db = Cards::Database::open(path);
        rs = db->openTable(QStringLiteral("Nimivakka"));
        raw = std::make_unique<Raw>(path);
        const QString surname = QString::fromUtf8(CardTable::Columns[CardTable::Sukunimi].name);
        // The criteria are built once here, so the timed finds do not include putting the text
        // together.
        critLast = Cards::makeCriterion(surname, u(LastSurname));
        critNone = Cards::makeCriterion(surname, u(NoSuchSurname));
        critShared = Cards::makeCriterion(surname, u(SharedSurname));
        // The constructor leaves lastId set and proves that both sides see the same data before
        // anything is timed.
        rs->MoveLast();
        lastId = rs->currentId();
        check(rs->values()[CardTable::Sukunimi] == u(LastSurname), "last card");
        // Both sides read the same row alike.
        raw->fetch(raw->last);
        check(raw->pos == lastId && raw->values == rs->values(), "raw and engine read the last card alike");
    }
    // Keeps the table at its n cards after the stores (not timed).
    void dropAdded()
    {
        // Removes exactly the cards above lastId, through the raw connection. The engine's record
        // set may still stand on one of them, so a work must not rely on the position an earlier
        // one left behind.
        const QByteArray sql = "DELETE FROM \"Nimivakka\" WHERE rowid > " + QByteArray::number(lastId);
        checkRc(raw->db, sqlite3_exec(raw->db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK, "drop added");
    }
};

// Runs body reps times under a single measurement, so the cost of reading the clock is spread over
// all repetitions. The checks inside body are timed too, on our side as on the raw side.
template <class Body>
Sample timedLoop(int reps, Body&& body)
{
    Sample s;
    s.ops = reps;
    s.ns = nanosOf([&] {
        for (int i = 0; i < reps; ++i)
            body();
    });
    return s;
}

// Returns a function that does the operation through the engine. It keeps references to the table
// and its record set, so the Table must stay alive and in place while the work is in use. Every
// result is checked, so that a fast but wrong answer cannot pass as a good time.
Work oursWork(Table& t, Op op)
{
    Cards::Recordset& rs = *t.rs;
    switch (op) {
    case Count:
        return [&t, &rs](int reps) { return timedLoop(reps, [&] { check(rs.RecordCount() == t.n, "count"); }); };
    case First:
        return [&rs](int reps) {
            return timedLoop(reps, [&] {
                rs.MoveFirst();
                check(rs.hasCurrent(), "first");
            });
        };
    case Last:
        return [&t, &rs](int reps) {
            return timedLoop(reps, [&] {
                rs.MoveLast();
                check(rs.currentId() == t.lastId, "last");
            });
        };
    case Next:
        // Going back to the first card is not timed. The results are gathered with &=, which calls
        // every move even after one has failed, and are checked once outside the timing.
        return [&rs](int reps) {
            Sample s;
            for (int r = 0; r < reps; ++r) {
                rs.MoveFirst();
                bool ok = true;
                s.ns += nanosOf([&] {
                    for (int i = 0; i < NextMoves; ++i)
                        ok &= rs.MoveNext();
                });
                check(ok, "MoveNext");
                s.ops += NextMoves;
            }
            return s;
        };
    case FindLast:
        return [&t, &rs](int reps) {
            return timedLoop(reps, [&] {
                rs.FindFirst(t.critLast);
                check(!rs.NoMatch() && rs.currentId() == t.lastId, "FindFirst of the last card");
            });
        };
    case FindNone:
        return [&t, &rs](int reps) {
            return timedLoop(reps, [&] {
                rs.FindFirst(t.critNone);
                check(rs.NoMatch(), "FindFirst without a match");
            });
        };
    case FindNext100:
        // From the first match, FindNext is timed through the other 99; one more finds nothing.
        return [&t, &rs](int reps) {
            Sample s;
            for (int r = 0; r < reps; ++r) {
                rs.FindFirst(t.critShared);
                check(!rs.NoMatch(), "first of the shared surname");
                // The untimed FindFirst already found one, so the 99 timed finds must bring this
                // to 100.
                int found = 1;
                s.ns += nanosOf([&] {
                    for (int i = 1; i < SharedCount; ++i) {
                        rs.FindNext(t.critShared);
                        found += rs.NoMatch() ? 0 : 1;
                    }
                });
                s.ops += SharedCount - 1;
                // This extra find has to come up empty, which shows that there are no more than
                // 100 matches. It is outside the timing because it runs on to the end of the
                // table.
                rs.FindNext(t.critShared);
                check(found == SharedCount && rs.NoMatch(), "100 matches");
            }
            return s;
        };
    case AddStore:
        return [&t, &rs](int reps) {
            // Making the texts is part of the timing here and in the raw work alike. The table
            // grows by reps cards during the round.
            const Sample s = timedLoop(reps, [&] {
                const Values v = newCardValues(++t.serial);
                rs.AddNew();
                rs.setValue(CardTable::Etunimi, v[CardTable::Etunimi]);
                rs.setValue(CardTable::Sukunimi, v[CardTable::Sukunimi]);
                rs.setValue(CardTable::Kotinumero, v[CardTable::Kotinumero]);
                rs.Update();
            });
            check(rs.currentId() > t.lastId, "stored a new card");
            // Done before the sample is returned, so the next work in turn finds the table at n
            // cards again. It must follow the check above, which looks at the new card.
            t.dropAdded();
            return s;
        };
    case DeleteNew:
        return [&t, &rs](int reps) {
            Sample s;
            for (int r = 0; r < reps; ++r) {
                // A fresh card is stored outside the timing for each deletion. As each repetition
                // removes what it added, the table ends at n cards without dropAdded.
                rs.AddNew();
                rs.setValue(CardTable::Sukunimi, newCardValues(++t.serial)[CardTable::Sukunimi]);
                rs.Update();
                check(rs.currentId() > t.lastId, "a fresh card");
                s.ns += nanosOf([&] { rs.Delete(); });
                ++s.ops;
            }
            return s;
        };
    case OpCount: break;
    }
    return {};
}

// The counterpart of oursWork, with the same split between timed and untimed steps so that the
// ratio compares equal work. nocase chooses the statement for the three finds and has no effect on
// the rest.
Work rawWork(Table& t, Op op, bool nocase)
{
    Raw& raw = *t.raw;
    sqlite3_stmt* find = nocase ? raw.findNocase : raw.find;
    switch (op) {
    case Count:
        return [&t, &raw](int reps) { return timedLoop(reps, [&] { check(raw.rowCount() == t.n, "raw count"); }); };
    case First: return [&raw](int reps) { return timedLoop(reps, [&] { check(raw.fetch(raw.first), "raw first"); }); };
    case Last:
        return [&t, &raw](int reps) {
            return timedLoop(reps, [&] { check(raw.fetch(raw.last) && raw.pos == t.lastId, "raw last"); });
        };
    case Next:
        return [&raw](int reps) {
            Sample s;
            for (int r = 0; r < reps; ++r) {
                // Sets pos to the first card, from which the timed moves go on.
                raw.fetch(raw.first);
                bool ok = true;
                s.ns += nanosOf([&] {
                    for (int i = 0; i < NextMoves; ++i)
                        ok &= raw.moveNext();
                });
                check(ok, "raw next");
                s.ops += NextMoves;
            }
            return s;
        };
    case FindLast:
        return [&t, &raw, find](int reps) {
            return timedLoop(reps, [&] {
                check(raw.findAfter(find, BeforeAll, u(LastSurname)) && raw.pos == t.lastId,
                      "raw find of the last card");
            });
        };
    case FindNone:
        return [&raw, find](int reps) {
            return timedLoop(reps, [&] { check(!raw.findAfter(find, BeforeAll, u(NoSuchSurname)), "raw find, none"); });
        };
    case FindNext100:
        return [&raw, find](int reps) {
            Sample s;
            for (int r = 0; r < reps; ++r) {
                check(raw.findAfter(find, BeforeAll, u(SharedSurname)), "raw first of the shared surname");
                int found = 1;
                s.ns += nanosOf([&] {
                    // Each match moves pos, and the next find starts after it. A find without a
                    // match leaves pos alone, so a missing card shows in the final count.
                    for (int i = 1; i < SharedCount; ++i)
                        found += raw.findAfter(find, raw.pos, u(SharedSurname)) ? 1 : 0;
                });
                s.ops += SharedCount - 1;
                check(found == SharedCount && !raw.findAfter(find, raw.pos, u(SharedSurname)), "raw 100 matches");
            }
            return s;
        };
    case AddStore:
        return [&t, &raw](int reps) {
            const Sample s = timedLoop(reps, [&] { raw.add(newCardValues(++t.serial)); });
            t.dropAdded();
            return s;
        };
    case DeleteNew:
        return [&t, &raw](int reps) {
            Sample s;
            for (int r = 0; r < reps; ++r) {
                // Only the surname is set, as in the engine's work; add stores the empty fields as
                // NULL.
                Values v{};
                v[CardTable::Sukunimi] = newCardValues(++t.serial)[CardTable::Sukunimi];
                const qint64 id = raw.add(v);
                s.ns += nanosOf([&] { raw.removeRow(id); });
                ++s.ops;
            }
            return s;
        };
    case OpCount: break;
    }
    return {};
}

// Times every operation on every table, ours and raw. The rounds of one
// operation go in turn over the tables and sides, so that whatever else the
// machine does touches them alike and the growth figures compare like with like.
void measureAll(std::vector<std::unique_ptr<Table>>& tables)
{
    for (int o = 0; o < OpCount; ++o) {
        const Op op = Op(o);
        std::vector<Work> works;
        // Adds two works per table, or three for a find: ours, raw and then raw NOCASE. With three
        // tables that makes 6 or 9 works taking turns.
        for (auto& t : tables) {
            works.push_back(oursWork(*t, op));
            works.push_back(rawWork(*t, op, false));
            if (isFind(op))
                works.push_back(rawWork(*t, op, true));
        }
        const std::vector<double> best = bestPerOp(works);
        // Walks through the results in the order the works were added. The two loops must stay
        // alike, or times would end up with the wrong table or side.
        size_t k = 0;
        for (auto& t : tables) {
            t->figures.ours[op] = best[k++];
            t->figures.raw[op] = best[k++];
            if (isFind(op))
                t->figures.nocase[op] = best[k++];
        }
    }
    // Both connections must count n cards at the end, which shows that the stores and deletions
    // left nothing behind.
    for (auto& t : tables)
        check(t->rs->RecordCount() == t->n && t->raw->rowCount() == t->n, "the table is as it was");
}

// ---------------------------------------------------------------- memory

size_t heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    // Blocks in use inside the heap plus the large ones that malloc maps separately, which the
    // first figure leaves out.
    return m.uordblks + m.hblkhd;
}

// The second number in statm is the resident set, counted in pages, hence the multiplication by
// the page size. If the file cannot be read the answer is 0.
size_t residentBytes()
{
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f)
        return 0;
    unsigned long size = 0, resident = 0;
    if (std::fscanf(f, "%lu %lu", &size, &resident) != 2)
        resident = 0;
    std::fclose(f);
    return size_t(resident) * size_t(sysconf(_SC_PAGESIZE));
}

// A data control with its fifteen card fields bound, as the main window has it.
struct BoundControl {
    // Owns the widgets. The control gets plain pointers to them through bind, so it has to be
    // destroyed first.
    std::vector<std::unique_ptr<QWidget>> fields;
    std::unique_ptr<Data1> data = std::make_unique<Data1>();

    explicit BoundControl(const QString& path)
    {
        for (int i = 0; i < CardTable::ColumnCount; ++i) {
            const int max = CardTable::Columns[size_t(i)].maxLength;
            // The same widget seen through the interface that bind takes, while ownership goes to
            // the fields list.
            BoundField* field = nullptr;
            if (i == CardTable::Kotiosoite || i == CardTable::Työosoite) {
                auto* e = new CardTextEdit;
                e->setMaxLength(max);
                field = e;
                fields.emplace_back(e);
            } else {
                auto* e = new CardLineEdit;
                e->setMaxLength(max);
                field = e;
                fields.emplace_back(e);
            }
            data->bind(i, field);
        }
        // The path has to be in place before open; the fields are bound by then as well.
        data->DatabaseName = path;
        data->open();
        check(data->isOpen(), "data control did not open");
    }
    ~BoundControl()
    {
        // The control goes while the fields it points to still exist.
        data.reset();
        fields.clear();
    }
};

// More moves than the tiny table has cards but only a part of the larger ones, and the same number
// for each, so the tables differ in size and not in work done.
constexpr int MemoryMoves = 1000;

struct MemoryFigures {
    int cards = 0;
    long heap = 0;      // malloc'd bytes the control holds after the moves
    long sqlite = 0;    // of which SQLite's
    long pageCache = 0; // of which pages in SQLite's page cache
    long resident = 0;  // growth of the resident set, for reference
    // SQLite takes its memory from malloc by default, so its share is contained in heap and can be
    // subtracted.
    long other() const { return heap - sqlite; }
};

// What a data control holds once it has been opened and moved through the
// table. Between moves the posted events are delivered, as the event loop of
// the program does between clicks; without that, the widgets' posted events
// would pile up and be counted.
MemoryFigures dataControlMemory(const QString& path, int cards)
{
    MemoryFigures m;
    m.cards = cards;
    QCoreApplication::sendPostedEvents();
    // Hands free memory back to the system, so that the resident set does not start out inflated
    // by what earlier steps freed.
    malloc_trim(0);
    const size_t heap0 = heapInUse();
    const size_t rss0 = residentBytes();
    const sqlite3_int64 sqlite0 = sqlite3_memory_used();
    {
        // The readings below must be taken inside this block, while the control is alive;
        // afterwards its memory has been given back.
        BoundControl b(path);
        b.data->MoveFirst();
        for (int i = 0; i < MemoryMoves; ++i) {
            b.data->MoveNext();
            QCoreApplication::sendPostedEvents();
        }
        b.data->MoveLast();
        b.data->MoveFirst();
        QCoreApplication::sendPostedEvents();
        // Converted to signed before subtracting, so that a shrinking heap would give a negative
        // number and not a huge one.
        m.heap = long(heapInUse()) - long(heap0);
        m.sqlite = long(sqlite3_memory_used() - sqlite0);
        int cur = 0, high = 0;
        // The final 0 leaves the highwater mark alone; only the current value is used.
        sqlite3_db_status(b.data->database()->handle(), SQLITE_DBSTATUS_CACHE_USED, &cur, &high, 0);
        m.pageCache = cur;
        m.resident = long(residentBytes()) - long(rss0);
    }
    return m;
}

// The page cache limit of a connection, in KiB.
long cacheLimitKiB(sqlite3* db)
{
    const auto pragma = [db](const char* sql) {
        sqlite3_stmt* s = nullptr;
        long v = 0;
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
            v = long(sqlite3_column_int64(s, 0));
        sqlite3_finalize(s);
        return v;
    };
    const long size = pragma("PRAGMA cache_size");
    // SQLite gives a negative cache_size in KiB and a positive one in pages. So -2000 means 2000
    // KiB, and 500 pages of 4096 bytes come to 2000 KiB as well.
    return size < 0 ? -size : size * pragma("PRAGMA page_size") / 1024;
}

// ---------------------------------------------------------------- output

QString cell(const QString& s, int width) { return s.leftJustified(width); }

} // namespace

namespace {
// Declared ahead so that main can call it, with its body further down.
int run();
}

int main(int argc, char** argv)
{
    // Lets the benchmark run without a display. It has to happen before QApplication is
    // constructed, which loads the platform plugin, and a platform already set in the environment
    // is respected.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    programName = "nimivakka_bench";
    // The memory part creates widgets, which need a QApplication. It lives in main and therefore
    // outlasts everything run makes.
    QApplication app(argc, argv);
    try {
        return run();
    } catch (const AppError& e) {
        die(QStringLiteral("engine error %1: %2").arg(e.number()).arg(e.message()));
    }
}

namespace {

int run()
{
    const auto started = Clock::now();

    // Declared before the tables, so that the folder is deleted only after their connections have
    // closed, also when an exception leaves this function.
    QTemporaryDir dir;
    check(dir.isValid(), "no temporary folder");
    const auto dbPath = [&dir](int n) { return dir.filePath(QStringLiteral("kortit-%1.mdb").arg(n)); };
    const auto fileKiB = [](const QString& path) { return long(QFileInfo(path).size() / 1024); };

    line(QStringLiteral("Nimivakka card engine benchmark (SQLite %1)").arg(u(sqlite3_libversion())));
    line(QStringLiteral("Databases in %1; best of %2 rounds, each round repeated to about %3 ms.")
             .arg(dir.path())
             .arg(Rounds)
             .arg(RoundNs / 1e6));
    line(QStringLiteral("The rounds of each operation alternate between the tables and between ours and raw."));
    std::vector<std::unique_ptr<Table>> tables;
    // The order matters: further down the tables are taken by position as small, middle and big.
    // All three sizes are multiples of 100 and below the 108,000 surname combinations.
    for (int n : {1000, 10000, 100000}) {
        const double buildNs = nanosOf([&] { makeDatabase(dbPath(n), n, makeCard); });
        line(QStringLiteral("  %1 cards: built in %2 ms, file %3 KiB")
                 .arg(grouped(n).rightJustified(7))
                 .arg(buildNs / 1e6, 0, 'f', 0)
                 .arg(grouped(fileKiB(dbPath(n)))));
        tables.push_back(std::make_unique<Table>(dbPath(n), n));
    }
    measureAll(tables);
    // Copies, because the tables are destroyed a few lines below.
    const Figures small = tables[0]->figures;
    const Figures middle = tables[1]->figures;
    const Figures big = tables[2]->figures;
    // Has to be asked while the connection is still open; the notes at the end use it.
    const long cacheKiB = cacheLimitKiB(tables[2]->db->handle());
    // Closes all benchmark connections before memory is measured. The files stay in the folder and
    // are opened again for that.
    tables.clear();

    line(QString());
    line(QStringLiteral(
        "Time per operation in µs. ours = Cards::Recordset; raw = the same statements by hand on SQLite,"));
    line(QStringLiteral("prepared once, reading rowid and the 15 text columns into QStrings as the engine does."));
    line(QStringLiteral(
        "Finds: both sides compare with Cards::compareNoCase; \"raw NOCASE\" is SQLite's built-in rule"));
    line(QStringLiteral(
        "(ASCII letters only), for reference. ours, raw and ours/raw at 100,000 cards; growth = time at"));
    line(QStringLiteral("100,000 cards / time at 1,000 cards."));
    line(QString());
    line(cell(QStringLiteral("operation"), 30)
         + QStringLiteral("      ours       raw  ours/raw     ours 1k   ours 10k   growth: ours      raw"));
    line(QString(30 + 78, QLatin1Char('-')));
    for (int op = 0; op < OpCount; ++op) {
        line(cell(u(OpNames[op]), 30) + num(big.ours[op], 10) + num(big.raw[op], 10)
             + num(big.ours[op] / big.raw[op], 10) + num(small.ours[op], 12) + num(middle.ours[op], 11)
             + num(big.ours[op] / small.ours[op], 13, 1) + QStringLiteral("x") + num(big.raw[op] / small.raw[op], 8, 1)
             + QStringLiteral("x"));
        // The runs of blanks stand for columns this line leaves out: 10 for ours, 12 + 11 for the
        // two smaller tables, and 13 + 1 for our growth with its x.
        if (isFind(op))
            line(cell(QStringLiteral("  raw NOCASE"), 30) + QString(10, QLatin1Char(' ')) + num(big.nocase[op], 10)
                 + num(big.ours[op] / big.nocase[op], 10) + QString(23 + 14, QLatin1Char(' '))
                 + num(big.nocase[op] / small.nocase[op], 8, 1) + QStringLiteral("x"));
    }
    line(QString());
    line(QStringLiteral("MoveNext: per move, 500 moves from the first card. FindNext: per find, from the first match"));
    line(QStringLiteral("through the other 99; 100 cards share the surname \"%1\", spread evenly, so each find reads")
             .arg(u(SharedSurname)));
    line(QStringLiteral("1/100 of the table. AddNew and Delete each commit their own transaction to the file."));

    // Memory.
    const QString tiny = dir.filePath(QStringLiteral("kortit-10.mdb"));
    makeDatabase(tiny, 10, makeCard);
    // The first controls pay for what Qt and SQLite set up once; they are not counted.
    for (const QString& path : {tiny, dbPath(100000)}) {
        BoundControl warm(path);
        warm.data->MoveNext();
        QCoreApplication::sendPostedEvents();
    }
    const MemoryFigures m10 = dataControlMemory(tiny, 10);
    const MemoryFigures m10k = dataControlMemory(dbPath(10000), 10000);
    const MemoryFigures m100k = dataControlMemory(dbPath(100000), 100000);
    // Dividing by the 10-card control shows the whole effect of table size, the page cache
    // included. Against 10,000 cards both caches have had the same 1000 moves to fill them, and
    // the third ratio leaves SQLite out.
    const double memTotal = double(m100k.heap) / double(m10.heap);
    const double memTable = double(m100k.heap) / double(m10k.heap);
    const double memOther = double(m100k.other()) / double(m10.other());

    line(QString());
    line(QStringLiteral("Memory of a data control with its 15 fields bound, after opening, %1 x MoveNext, MoveLast")
             .arg(grouped(MemoryMoves)));
    line(QStringLiteral("and MoveFirst: malloc'd bytes (mallinfo2) held then, of them SQLite's (sqlite3_memory_used)"));
    line(QStringLiteral("and in SQLite's page cache; the rest is the control, its fields and the record set. The"));
    line(QStringLiteral("resident set growth (/proc/self/statm) is for reference."));
    line(QString());
    line(QStringLiteral("     cards   malloc'd KiB   SQLite KiB   page cache KiB   the rest KiB   resident KiB"));
    line(QString(86, QLatin1Char('-')));
    for (const MemoryFigures& m : {m10, m10k, m100k})
        line(grouped(m.cards).rightJustified(10) + num(m.heap / 1024.0, 15, 1) + num(m.sqlite / 1024.0, 13, 1)
             + num(m.pageCache / 1024.0, 17, 1) + num(m.other() / 1024.0, 15, 1) + num(m.resident / 1024.0, 15, 1));
    line(QStringLiteral("ratio 100,000 / 10 cards: %1 in all, %2 for the rest; 100,000 / 10,000 cards: %3 in all")
             .arg(memTotal, 0, 'f', 2)
             .arg(memOther, 0, 'f', 2)
             .arg(memTable, 0, 'f', 2));

    // Goals.
    constexpr double MaxRatio = 2.0;
    // Allows for noise: 100 times the cards may cost at most half as much time again.
    constexpr double FlatGrowth = 1.5;
    // A control that kept anything per card would show many times over: a rowid per card alone
    // is 781 KiB at 100,000 cards. SQLite's page cache keeps the pages of the cards moved
    // through, which a table of 10 cards does not have; that part stops at the cache limit.
    constexpr double FlatMemory = 2.0;
    int over = 0;
    // Counts as well as names the result, so it must be called exactly once for each goal line.
    const auto verdict = [&over](bool ok) {
        over += ok ? 0 : 1;
        return ok ? QStringLiteral("ok") : QStringLiteral("over");
    };
    // Explanations are collected while the goals are printed and shown after them, so they do not
    // break up the list.
    QStringList notes;
    line(QString());
    line(QStringLiteral("Goals"));
    line(QStringLiteral("  every ratio ours/raw at most %1 (100,000 cards)").arg(MaxRatio));
    for (int op = 0; op < OpCount; ++op) {
        const double ratio = big.ours[op] / big.raw[op];
        line(QStringLiteral("    ") + cell(u(OpNames[op]), 44) + num(ratio, 8) + QStringLiteral("   ")
             + verdict(ratio <= MaxRatio));
    }
    line(
        QStringLiteral("  no operation but the finds grows from 1,000 to 100,000 cards (at most %1x)").arg(FlatGrowth));
    for (int op = 0; op < OpCount; ++op) {
        if (isFind(op))
            continue;
        const double g = big.ours[op] / small.ours[op];
        // Our growth alone decides the verdict; the raw growth only decides which explanation is
        // given.
        const double gRaw = big.raw[op] / small.raw[op];
        line(QStringLiteral("    ") + cell(u(OpNames[op]), 44) + num(g, 8, 1) + QStringLiteral("x  ")
             + verdict(g <= FlatGrowth));
        // RecordCount gets its own explanation only when raw SQLite grows past the limit too. If
        // raw stayed flat, the growth would come from the engine and the general note below
        // applies. The line is marked over in both cases.
        if (g > FlatGrowth && op == Count && gRaw > FlatGrowth)
            notes << QStringLiteral(
                         "RecordCount grows with the table for raw SQLite as much as for ours (%1x against %2x):")
                         .arg(gRaw, 0, 'f', 1)
                         .arg(g, 0, 'f', 1)
                  << QStringLiteral(
                         "  SQLite's count(*) visits every page of the table. At 100,000 cards the file (%1 KiB)")
                         .arg(grouped(fileKiB(dbPath(100000))))
                  << QStringLiteral(
                         "  is larger than SQLite's page cache (%1 KiB), so each count reads every page again")
                         .arg(grouped(cacheKiB))
                  << QStringLiteral("  from the operating system; hence more than 100x for 100x the cards.");
        else if (g > FlatGrowth)
            notes << QStringLiteral("%1 grows %2x, raw SQLite %3x: look at the engine.")
                         .arg(u(OpNames[op]))
                         .arg(g, 0, 'f', 1)
                         .arg(gRaw, 0, 'f', 1);
    }
    line(QStringLiteral("  memory flat in the number of cards (at most %1x)").arg(FlatMemory));
    line(QStringLiteral("    ") + cell(QStringLiteral("data control, 100,000 / 10 cards"), 44) + num(memTotal, 8)
         + QStringLiteral("   ") + verdict(memTotal <= FlatMemory));
    line(QStringLiteral("    ") + cell(QStringLiteral("data control, 100,000 / 10,000 cards"), 44) + num(memTable, 8)
         + QStringLiteral("   ") + verdict(memTable <= FlatMemory));
    line(QStringLiteral("    ") + cell(QStringLiteral("the rest (not SQLite), 100,000 / 10 cards"), 44)
         + num(memOther, 8) + QStringLiteral("   ") + verdict(memOther <= FlatMemory));
    {
        const long extra = m100k.heap - m10.heap;
        const long extraSqlite = m100k.sqlite - m10.sqlite;
        // At least 80 percent of the growth must be SQLite's for the page cache to count as the
        // explanation: of 1000 KiB more, 800 KiB or above. The note appears whenever the larger
        // control holds more, even if the goals are met, and is left out when it does not.
        if (extra > 0 && extraSqlite >= extra * 8 / 10)
            notes << QStringLiteral(
                         "Memory: the data control on 100,000 cards holds %1 KiB more than on 10 cards, %2 KiB of it")
                         .arg(extra / 1024.0, 0, 'f', 1)
                         .arg(extraSqlite / 1024.0, 0, 'f', 1)
                  << QStringLiteral(
                         "  SQLite's: its page cache keeps the pages of the %1 cards moved through (%2 KiB), where")
                         .arg(grouped(MemoryMoves))
                         .arg(m100k.pageCache / 1024.0, 0, 'f', 1)
                  << QStringLiteral(
                         "  the whole 10-card file is %1 KiB. That cache stops at %2 KiB whatever the table;")
                         .arg(fileKiB(tiny))
                         .arg(grouped(cacheKiB))
                  << QStringLiteral("  from 10,000 to 100,000 cards the control grows %1x.").arg(memTable, 0, 'f', 2);
        else if (extra > 0)
            notes << QStringLiteral(
                         "Memory: the data control on 100,000 cards holds %1 KiB more than on 10 cards, only %2 KiB")
                         .arg(extra / 1024.0, 0, 'f', 1)
                         .arg(extraSqlite / 1024.0, 0, 'f', 1)
                  << QStringLiteral("  of it SQLite's: look at the control and the record set.");
    }
    if (!notes.isEmpty()) {
        line(QString());
        for (const QString& n : notes)
            line(n);
    }
    line(QString());
    // The time covers the whole of run, including building the databases and the memory part.
    line(QStringLiteral("%1 goal line(s) over; the whole run took %2 s.")
             .arg(over)
             .arg(std::chrono::duration<double>(Clock::now() - started).count(), 0, 'f', 1));
    // Goals that are over show in the printed text only and do not change the exit status.
    return 0;
}

} // namespace
