// Speed of the name search and of the card commands on large card files.
// Etsi and Seuraava run on the main window loaded on the file, as the toolbar
// runs them (the input box and the messages answered by the scripted modal
// calls). Beside each, the same search straight on SQLite: one prepared
// statement with the same case rule (Cards::compareNoCase registered as the
// collation), reading rowid and the fifteen columns into QStrings. Then the
// card commands, which should cost the same whatever the number of cards,
// but for the recount Päivitä, which is SQLite's count(*) on a connection of
// its own; that one is set beside the same count done by hand.
//
// Run: bench_search (no arguments; it makes its card files in a temporary folder).

#include "app/Form1.h"
#include "app/Windows.h"
#include "cards/CardDatabase.h"
#include "cards/CardFields.h"
#include "cards/CardTable.h"
#include "cards/Data1.h"
#include "common/AppError.h"
#include "common/SettingsStore.h"
#include "platform/Toolbar.h"

#include "ScriptedModalCalls.h"
#include "benchsupport.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <limits>
#include <vector>

using CardTable::Values;
using namespace bench;

namespace {

// ---------------------------------------------------------------- the cards

constexpr const char* SharedSurname = "Virtanen";          // exactly 100 cards, spread evenly
constexpr const char* LastSurname = "Zyskowicz-Viimeinen"; // the last card only
constexpr const char* NoSuchSurname = "Ei-Kukaan-Tällä-Nimellä";
constexpr int SharedCount = 100;

const char* const FirstNames[] = {
    "Matti", "Maija", "Jukka", "Päivi",  "Timo",  "Sirpa",  "Heikki", "Aino", "Eero",  "Liisa",
    "Kari",  "Tuula", "Jari",  "Riitta", "Mikko", "Anneli", "Pekka",  "Satu", "Väinö", "Åke",
};
const char* const Stems[] = {
    "Aho",   "Halo",  "Heino", "Hämä", "Ilves", "Järve", "Kalli", "Kivi",  "Koivu", "Kuusi",
    "Lahde", "Lehti", "Leino", "Mäke", "Nurmi", "Oja",   "Pelto", "Rauta", "Saari", "Salmi",
    "Tammi", "Toivo", "Vaara", "Väli", "Haapa", "Honka", "Keto",  "Leppä", "Mänty", "Ylä",
};
const char* const Endings[] = {
    "nen", "la",    "lä",  "mäki",   "niemi", "salo",  "koski", "lahti", "järvi", "oja",
    "aho", "ranta", "maa", "kangas", "harju", "vuori", "lampi", "korpi", "saari", "pää",
};
const char* const Streets[]
    = {"Mannerheimintie", "Hämeenkatu", "Kauppakatu", "Rantatie", "Koivukuja", "Väinölänkatu", "Läntinen Rantakatu"};
const char* const Towns[] = {"00100 Helsinki", "33100 Tampere", "20100 Turku", "90100 Oulu", "40100 Jyväskylä"};

// Card i of n: the generated names never equal the three searched for.
Values makeCard(int i, int n)
{
    using namespace CardTable;
    // A fixed number per card and purpose, so that every run makes the same files.
    const auto pick = [i](int salt, int count) {
        quint64 z = quint64(i) * 64 + quint64(salt) + 0x9E3779B97F4A7C15ull;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return int((z ^ (z >> 31)) % quint64(count));
    };
    Values v{};
    v[Etunimi] = u(FirstNames[pick(1, countOf(FirstNames))]);
    if (i == n - 1)
        v[Sukunimi] = u(LastSurname);
    else if (i % (n / SharedCount) == n / (2 * SharedCount))
        v[Sukunimi] = u(SharedSurname);
    else
        v[Sukunimi] = u(Stems[i % countOf(Stems)]) + u(Endings[(i / countOf(Stems)) % countOf(Endings)]);
    if (pick(2, 10) < 6)
        v[Toinennnimi] = u(FirstNames[pick(3, countOf(FirstNames))]);
    v[Syntymäpäivä] = QStringLiteral("%1.%2.%3").arg(1 + pick(4, 28)).arg(1 + pick(5, 12)).arg(1930 + pick(6, 76));
    v[Kotinumero] = QStringLiteral("09 %1 %2").arg(100 + pick(7, 900)).arg(1000 + pick(8, 9000));
    v[Matkapuhelin] = QStringLiteral("040 %1 %2").arg(100 + pick(9, 900)).arg(1000 + pick(10, 9000));
    v[Sähköposti] = (v[Etunimi] + QLatin1Char('.') + v[Sukunimi]).toLower() + QStringLiteral("@posti.fi");
    v[Kotiosoite] = u(Streets[pick(11, countOf(Streets))]) + QStringLiteral(" %1\n").arg(1 + pick(12, 120))
                  + u(Towns[pick(13, countOf(Towns))]);
    return v;
}

// ---------------------------------------------------------------- SQLite by hand

struct Raw {
    sqlite3* db = nullptr;
    sqlite3_stmt* find = nullptr;
    qint64 pos = 0;
    Values values;

    explicit Raw(const QString& path)
    {
        checkRc(db, sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK, "open");
        sqlite3_create_collation(db, "NVCASE", SQLITE_UTF8, nullptr, rawCollate);
        QByteArray cols;
        for (int i = 0; i < CardTable::ColumnCount; ++i)
            cols += QByteArray(i ? ", \"" : "\"") + CardTable::Columns[size_t(i)].name + '"';
        const QByteArray sql
            = "SELECT rowid, " + cols
            + " FROM \"Nimivakka\" WHERE rowid > ?1 AND \"sukunimi\" = ?2 COLLATE NVCASE ORDER BY rowid LIMIT 1";
        checkRc(db, sqlite3_prepare_v3(db, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &find, nullptr),
                SQLITE_OK, "prepare find");
    }
    ~Raw()
    {
        sqlite3_finalize(find);
        sqlite3_close(db);
    }
    // The first card after rowid `after` with this surname, read as the engine reads it.
    bool findAfter(qint64 after, const QByteArray& surname)
    {
        sqlite3_bind_int64(find, 1, after);
        sqlite3_bind_text(find, 2, surname.constData(), int(surname.size()), SQLITE_STATIC);
        const int rc = sqlite3_step(find);
        const bool row = rc == SQLITE_ROW;
        if (row) {
            pos = sqlite3_column_int64(find, 0);
            for (int i = 0; i < CardTable::ColumnCount; ++i) {
                const auto* text = static_cast<const char16_t*>(sqlite3_column_text16(find, i + 1));
                values[size_t(i)]
                    = text ? QString::fromUtf16(text, sqlite3_column_bytes16(find, i + 1) / 2) : QString();
            }
        } else {
            checkRc(db, rc, SQLITE_DONE, "find");
        }
        sqlite3_reset(find);
        return row;
    }
};

// The recount done by hand: a connection of its own, count(*), closed again.
long rawCount(const QString& path)
{
    sqlite3* db = nullptr;
    checkRc(db, sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK, "open");
    sqlite3_stmt* s = nullptr;
    checkRc(db, sqlite3_prepare_v2(db, "SELECT count(*) FROM \"Nimivakka\"", -1, &s, nullptr), SQLITE_OK, "prepare");
    checkRc(db, sqlite3_step(s), SQLITE_ROW, "count");
    const long n = long(sqlite3_column_int64(s, 0));
    sqlite3_finalize(s);
    sqlite3_close(db);
    return n;
}

// ---------------------------------------------------------------- timing

struct Sample {
    double ns = 0;
    long ops = 0;
    double recountNs = 0; // of ns, the time from the recount's opening of its connection on
};
using Work = std::function<Sample(int reps)>;

constexpr int Rounds = 7;
// The card commands commit to the file, and the time of a commit varies from one to the
// next more than a search does: they take more rounds.
constexpr int CommandRounds = 21;
constexpr double RoundNs = 20e6;

struct Best {
    double total = std::numeric_limits<double>::infinity(); // µs per operation
    double net = std::numeric_limits<double>::infinity();   // the same up to the recount
};

// Best times per operation; the works take their rounds in turn.
std::vector<Best> bestPerOp(const std::vector<Work>& works, int rounds)
{
    // A round of a work lasts about RoundNs in all, its untimed steps included.
    std::vector<int> reps;
    for (const Work& w : works) {
        w(1);
        const double wall = nanosOf([&] { w(1); });
        reps.push_back(int(std::clamp(RoundNs / std::max(wall, 1.0), 1.0, 1e5)));
    }
    std::vector<Best> best(works.size());
    for (int r = 0; r < rounds; ++r)
        for (size_t i = 0; i < works.size(); ++i) {
            const Sample s = works[i](reps[i]);
            best[i].total = std::min(best[i].total, s.ns / double(s.ops) / 1000.0);
            best[i].net = std::min(best[i].net, (s.ns - s.recountNs) / double(s.ops) / 1000.0);
        }
    return best;
}

// Päivitä, the last step of Lisää and Poista, opens a connection of its own to count the
// cards; the card table's connection stays open all along. The opening of a connection is
// noted, so that a command's time can be split where its recount begins.
bool watching = false;
Clock::time_point firstOpen;
bool opened = false;

int onOpen(sqlite3*, const char**, const sqlite3_api_routines*)
{
    if (watching && !opened) {
        firstOpen = Clock::now();
        opened = true;
    }
    return SQLITE_OK;
}

// Reading and writing a buffer larger than the processor's caches leaves nothing of the
// program in them.
void emptyCaches()
{
    static std::vector<char> buffer(64 << 20);
    for (size_t i = 0; i < buffer.size(); i += 64)
        ++buffer[i];
}

// Times f, and of it the part from the first connection it opens to its end.
template <class F>
void timeCommand(Sample& s, F&& f)
{
    opened = false;
    watching = true;
    const auto t0 = Clock::now();
    f();
    const auto t1 = Clock::now();
    watching = false;
    s.ns += double(std::chrono::duration_cast<std::chrono::nanoseconds>(t1 - t0).count());
    if (opened)
        s.recountNs += double(std::chrono::duration_cast<std::chrono::nanoseconds>(t1 - firstOpen).count());
}

// ---------------------------------------------------------------- the measurements

enum Op {
    EtsiLast,
    RawEtsiLast,
    EtsiNone,
    RawEtsiNone,
    Seuraava100,
    RawSeuraava100,
    EngineSeuraava100,
    UusiPeruuta,
    UusiPeruutaCold,
    UusiLisaa,
    UusiLisaaCold,
    Poista,
    PoistaCold,
    Paivita,
    RawCount,
    RawInsert,
    RawDelete,
    OpCount
};

struct Figures {
    int n = 0;
    double t[OpCount] = {};
    double net[OpCount] = {}; // up to the recount
};

// Form1 loaded on an n-card file in a folder of its own, as the program loads it.
Figures measure(const QString& folder, int n)
{
    const QString path = QDir(folder).filePath(u(CardTable::DatabaseFile));
    makeDatabase(path, n, makeCard);
    QDir::setCurrent(folder);
    SettingsStore::setInstanceFile(QDir(folder).filePath(QStringLiteral("settings/Nimivakka.ini")));
    ScriptedModalCalls calls;
    Windows::setEndProgram([] {});
    Form1& f = Windows::form1();
    check(f.count() == n, "the window counts the cards");
    Raw raw(path);

    const QByteArray last = QByteArray(LastSurname), none = QByteArray(NoSuchSurname);
    const QByteArray shared = QByteArray(SharedSurname);
    std::vector<qint64> sharedIds;
    for (qint64 after = std::numeric_limits<qint64>::min(); raw.findAfter(after, shared); after = raw.pos)
        sharedIds.push_back(raw.pos);
    check(int(sharedIds.size()) == SharedCount, "100 cards share a surname");
    check(raw.findAfter(std::numeric_limits<qint64>::min(), last), "the last card");
    const qint64 lastId = raw.pos;

    // Between two commands the event loop runs; here, untimed.
    const auto idle = [] { QCoreApplication::sendPostedEvents(); };
    const auto etsi = [&](const char* name) {
        calls.clear();
        calls.inputAnswers << u(name);
        f.Etsi();
    };
    const auto current = [&f] { return f.Data1->recordset()->currentId(); };

    std::vector<Work> works(OpCount);
    works[EtsiLast] = [&](int reps) {
        Sample s;
        for (int r = 0; r < reps; ++r, ++s.ops) {
            s.ns += nanosOf([&] { etsi(LastSurname); });
            idle();
        }
        check(current() == lastId && f.Toolbar1->isButtonEnabled(Toolbar::Seuraava), "Etsi finds the last card");
        return s;
    };
    works[RawEtsiLast] = [&](int reps) {
        Sample s;
        bool ok = true;
        for (int r = 0; r < reps; ++r, ++s.ops)
            s.ns += nanosOf([&] { ok &= raw.findAfter(std::numeric_limits<qint64>::min(), last); });
        check(ok && raw.pos == lastId, "raw find of the last card");
        return s;
    };
    works[EtsiNone] = [&](int reps) {
        Sample s;
        for (int r = 0; r < reps; ++r, ++s.ops) {
            s.ns += nanosOf([&] { etsi(NoSuchSurname); });
            idle();
        }
        check(!f.Toolbar1->isButtonEnabled(Toolbar::Seuraava) && calls.callsOf(QStringLiteral("msgBox")).size() == 1,
              "Etsi finds nothing");
        return s;
    };
    works[RawEtsiNone] = [&](int reps) {
        Sample s;
        bool found = false;
        for (int r = 0; r < reps; ++r, ++s.ops)
            s.ns += nanosOf([&] { found |= raw.findAfter(std::numeric_limits<qint64>::min(), none); });
        check(!found, "raw find of nothing");
        return s;
    };
    // From the first match (Etsi, not timed) Seuraava through the other 99; one more finds nothing.
    works[Seuraava100] = [&](int reps) {
        Sample s;
        for (int r = 0; r < reps; ++r) {
            etsi(SharedSurname);
            check(current() == sharedIds.front(), "the first of the shared surname");
            idle();
            for (int i = 1; i < SharedCount; ++i) {
                s.ns += nanosOf([&] { f.Seuraava(); });
                idle();
            }
            s.ops += SharedCount - 1;
            check(current() == sharedIds.back() && f.Toolbar1->isButtonEnabled(Toolbar::Seuraava),
                  "Seuraava to the 100th");
            f.Seuraava();
            check(!f.Toolbar1->isButtonEnabled(Toolbar::Seuraava), "no 101st");
        }
        return s;
    };
    // The same finds on the data control's record set alone, the fields not shown: what
    // Seuraava costs beyond this is showing the card found.
    const QString sharedCriterion = Cards::makeCriterion(QStringLiteral("Sukunimi"), u(SharedSurname));
    works[EngineSeuraava100] = [&](int reps) {
        Sample s;
        Cards::Recordset& rs = *f.Data1->recordset();
        for (int r = 0; r < reps; ++r) {
            rs.FindFirst(sharedCriterion);
            s.ns += nanosOf([&] {
                for (int i = 1; i < SharedCount; ++i)
                    rs.FindNext(sharedCriterion);
            });
            s.ops += SharedCount - 1;
            check(rs.currentId() == sharedIds.back(), "the record set through 100");
        }
        f.Data1->Refresh(); // the fields show the current card again
        return s;
    };
    works[RawSeuraava100] = [&](int reps) {
        Sample s;
        for (int r = 0; r < reps; ++r) {
            check(raw.findAfter(std::numeric_limits<qint64>::min(), shared), "raw first");
            int found = 1;
            s.ns += nanosOf([&] {
                for (int i = 1; i < SharedCount; ++i)
                    found += raw.findAfter(raw.pos, shared) ? 1 : 0;
            });
            s.ops += SharedCount - 1;
            check(found == SharedCount && raw.pos == sharedIds.back(), "raw through 100");
        }
        return s;
    };

    int serial = 0;
    const auto typeCard = [&] {
        f.txtEtunimi->setText(QStringLiteral("Uusi"));
        f.txtSukunimi->setText(QStringLiteral("Lisätty-%1").arg(++serial));
        f.txtKotinumero->setText(QStringLiteral("09 555 1234"));
    };
    // Each command is timed twice: as commands follow one another, and with the processor's
    // caches emptied first, which shows what the command itself costs whatever ran before it.
    const auto uusiPeruuta = [&](bool cold) {
        return [&, cold](int reps) {
            Sample s;
            for (int r = 0; r < reps; ++r, ++s.ops) {
                if (cold)
                    emptyCaches();
                timeCommand(s, [&] {
                    f.Uusi();
                    f.Peruuta();
                });
                idle();
            }
            check(f.Toolbar1->isButtonEnabled(Toolbar::Uusi) && f.count() == n, "Uusi + Peruuta");
            return s;
        };
    };
    // Each stored card is deleted again, untimed, and each deleted card was stored untimed.
    const auto uusiLisaa = [&](bool cold) {
        return [&, cold](int reps) {
            Sample s;
            calls.clear();
            for (int r = 0; r < reps; ++r, ++s.ops) {
                if (cold)
                    emptyCaches();
                timeCommand(s, [&] {
                    f.Uusi();
                    typeCard();
                    f.Lisää();
                });
                idle();
                check(f.count() == n + 1 && f.Toolbar1->isButtonEnabled(Toolbar::Poista), "Lisää stored the card");
                f.Poista();
            }
            check(f.count() == n && calls.callsOf(QStringLiteral("msgBox")).size() == reps, "Lisää + Poista");
            calls.clear();
            return s;
        };
    };
    const auto poista = [&](bool cold) {
        return [&, cold](int reps) {
            Sample s;
            for (int r = 0; r < reps; ++r, ++s.ops) {
                f.Uusi();
                typeCard();
                f.Lisää();
                idle();
                if (cold)
                    emptyCaches();
                timeCommand(s, [&] { f.Poista(); });
                check(f.count() == n, "Poista deleted the card");
                idle();
            }
            calls.clear();
            return s;
        };
    };
    works[UusiPeruuta] = uusiPeruuta(false);
    works[UusiPeruutaCold] = uusiPeruuta(true);
    works[UusiLisaa] = uusiLisaa(false);
    works[UusiLisaaCold] = uusiLisaa(true);
    works[Poista] = poista(false);
    works[PoistaCold] = poista(true);
    works[Paivita] = [&](int reps) {
        Sample s;
        for (int r = 0; r < reps; ++r, ++s.ops)
            timeCommand(s, [&] { f.Päivitä(); });
        check(f.count() == n, "Päivitä");
        return s;
    };
    // A card stored and deleted by hand, each in a transaction of its own as the commands commit.
    const auto rawInsert = [&] {
        sqlite3_stmt* s = nullptr;
        checkRc(
            raw.db,
            sqlite3_prepare_v2(
                raw.db,
                "INSERT INTO \"Nimivakka\" (\"etunimi\", \"sukunimi\", \"kotinumero\") VALUES ('Uusi', 'Lisätty', '09 555 1234')",
                -1, &s, nullptr),
            SQLITE_OK, "prepare insert");
        checkRc(raw.db, sqlite3_step(s), SQLITE_DONE, "insert");
        sqlite3_finalize(s);
        return sqlite3_last_insert_rowid(raw.db);
    };
    const auto rawDelete = [&](qint64 id) {
        const QByteArray sql = "DELETE FROM \"Nimivakka\" WHERE rowid = " + QByteArray::number(id);
        checkRc(raw.db, sqlite3_exec(raw.db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK, "delete");
    };
    works[RawInsert] = [&](int reps) {
        Sample s;
        for (int r = 0; r < reps; ++r, ++s.ops) {
            qint64 id = 0;
            s.ns += nanosOf([&] { id = rawInsert(); });
            rawDelete(id);
        }
        return s;
    };
    works[RawDelete] = [&](int reps) {
        Sample s;
        for (int r = 0; r < reps; ++r, ++s.ops) {
            const qint64 id = rawInsert();
            s.ns += nanosOf([&] { rawDelete(id); });
        }
        return s;
    };
    works[RawCount] = [&](int reps) {
        Sample s;
        long got = 0;
        for (int r = 0; r < reps; ++r, ++s.ops)
            s.ns += nanosOf([&] { got = rawCount(path); });
        check(got == n, "raw count");
        return s;
    };

    const std::vector<Work> searchWorks(works.begin(), works.begin() + UusiPeruuta);
    const std::vector<Work> commandWorks(works.begin() + UusiPeruuta, works.end());
    std::vector<Best> best = bestPerOp(searchWorks, Rounds);
    const std::vector<Best> commands = bestPerOp(commandWorks, CommandRounds);
    best.insert(best.end(), commands.begin(), commands.end());
    check(rawCount(path) == n, "the file holds its cards after the run");
    Figures fig;
    fig.n = n;
    for (int i = 0; i < OpCount; ++i) {
        fig.t[i] = best[size_t(i)].total;
        fig.net[i] = best[size_t(i)].net;
    }
    Windows::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return fig;
}

// ---------------------------------------------------------------- output

int run()
{
    const auto started = Clock::now();
    // A memory file system where there is one: a commit then costs no flush to the disk, which
    // takes the same time whatever the number of cards but varies with whatever else the
    // machine writes, and would hide the growth that this measures.
    const bool inMemory = QFileInfo(QStringLiteral("/dev/shm")).isWritable();
    QTemporaryDir dir(inMemory ? QStringLiteral("/dev/shm/bench_search-XXXXXX") : QString());
    check(dir.isValid(), "no temporary folder");
    const QString home = QDir::currentPath();
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(onOpen));

    line(QStringLiteral("Nimivakka name search and card commands benchmark (SQLite %1)").arg(u(sqlite3_libversion())));
    line(QStringLiteral("Card files in %1%2.")
             .arg(dir.path(), inMemory ? QStringLiteral(" (memory, no disk flush)") : QString()));
    line(QStringLiteral("Best of %1 rounds (the card commands %2), each round repeated to about %3 ms.")
             .arg(Rounds)
             .arg(CommandRounds)
             .arg(RoundNs / 1e6));
    std::vector<Figures> figs;
    for (int n : {1000, 10000, 100000}) {
        const QString folder = dir.filePath(QString::number(n));
        QDir().mkpath(folder);
        figs.push_back(measure(folder, n));
        line(QStringLiteral("  %1 cards measured").arg(grouped(n).rightJustified(7)));
    }
    QDir::setCurrent(home);
    const double fileKiB = double(QFileInfo(dir.filePath(QStringLiteral("100000/Nimivakka.mdb"))).size()) / 1024.0;
    const Figures& small = figs[0];
    const Figures& big = figs[2];

    line(QString());
    line(QStringLiteral(
        "Searches, µs per command. ours = Form1::Etsi / Form1::Seuraava on the loaded window (data control,"));
    line(QStringLiteral(
        "fields, labels, toolbar); raw = one prepared SQLite statement, same collation, reading the row."));
    line(QStringLiteral("Seuraava: per Seuraava, from the first of 100 cards sharing a surname through the other 99."));
    line(QString());
    line(QStringLiteral("search                            cards        ours         raw   ours/raw"));
    line(QString(78, QLatin1Char('-')));
    const struct {
        const char* name;
        Op ours, raw;
    } searches[] = {
        {"Etsi, only match the last card", EtsiLast, RawEtsiLast},
        {"Etsi, no match", EtsiNone, RawEtsiNone},
        {"Seuraava through 100 matches", Seuraava100, RawSeuraava100},
    };
    int over = 0;
    const auto verdict = [&over](bool ok) {
        over += ok ? 0 : 1;
        return ok ? QStringLiteral("ok") : QStringLiteral("over");
    };
    for (const auto& s : searches) {
        for (const Figures& fg : figs) {
            const double ratio = fg.t[s.ours] / fg.t[s.raw];
            // The goal is for 100,000 cards; the smaller files show how the times grow.
            const QString mark = fg.n == big.n ? QStringLiteral("   ") + verdict(ratio <= 2.0) : QString();
            line(QString::fromUtf8(fg.n == small.n ? s.name : "").leftJustified(30) + grouped(fg.n).rightJustified(9)
                 + num(fg.t[s.ours], 12) + num(fg.t[s.raw], 12) + num(ratio, 11) + mark);
        }
    }
    line(QStringLiteral("Seuraava on the record set alone (the card not shown): %1 / %2 / %3 µs; showing the card")
             .arg(small.t[EngineSeuraava100], 0, 'f', 2)
             .arg(figs[1].t[EngineSeuraava100], 0, 'f', 2)
             .arg(big.t[EngineSeuraava100], 0, 'f', 2));
    line(QStringLiteral("in the fifteen fields is the rest of ours, %1 / %2 / %3 µs.")
             .arg(small.t[Seuraava100] - small.t[EngineSeuraava100], 0, 'f', 2)
             .arg(figs[1].t[Seuraava100] - figs[1].t[EngineSeuraava100], 0, 'f', 2)
             .arg(big.t[Seuraava100] - big.t[EngineSeuraava100], 0, 'f', 2));
    line(
        QStringLiteral("growth of the searches from 10,000 to 100,000 cards: ours %1x / %2x / %3x, raw %4x / %5x / %6x")
            .arg(big.t[EtsiLast] / figs[1].t[EtsiLast], 0, 'f', 1)
            .arg(big.t[EtsiNone] / figs[1].t[EtsiNone], 0, 'f', 1)
            .arg(big.t[Seuraava100] / figs[1].t[Seuraava100], 0, 'f', 1)
            .arg(big.t[RawEtsiLast] / figs[1].t[RawEtsiLast], 0, 'f', 1)
            .arg(big.t[RawEtsiNone] / figs[1].t[RawEtsiNone], 0, 'f', 1)
            .arg(big.t[RawSeuraava100] / figs[1].t[RawSeuraava100], 0, 'f', 1));

    line(QString());
    line(
        QStringLiteral("Card commands, µs per command on the loaded window. Lisää and Poista end with Päivitä, whose"));
    line(QStringLiteral(
        "count(*) runs on a connection of its own: \"up to the recount\" is the time of the same command"));
    line(QStringLiteral(
        "until that connection opens. \"caches emptied\": each command starts with the processor's caches"));
    line(QStringLiteral(
        "emptied (64 MiB read and written first), at every size alike. Every Lisää and Poista commits to"));
    line(QStringLiteral("the file; the raw INSERT and DELETE are the same commits by hand."));
    line(QString());
    line(QStringLiteral("command                                   1,000     10,000    100,000   growth 1k->100k"));
    line(QString(88, QLatin1Char('-')));
    // One row a measure: the whole command, or (net) its time up to the recount;
    // judged rows must not grow more than 1.5 times from 1,000 to 100,000 cards.
    struct Row {
        const char* name;
        int op;
        bool net;
        bool judged;
    };
    // clang-format off
    const Row rows[] = {
        {"Uusi + Peruuta",                       UusiPeruuta,     false, false},
        {"  caches emptied",                     UusiPeruutaCold, false, true},
        {"Uusi + type + Lisää",                  UusiLisaa,       false, false},
        {"  up to the recount",                  UusiLisaa,       true,  false},
        {"  up to the recount, caches emptied",  UusiLisaaCold,   true,  true},
        {"Poista",                               Poista,          false, false},
        {"  up to the recount",                  Poista,          true,  false},
        {"  up to the recount, caches emptied",  PoistaCold,      true,  true},
        {"raw INSERT, own transaction",          RawInsert,       false, false},
        {"raw DELETE, own transaction",          RawDelete,       false, false},
        {"Päivitä",                              Paivita,         false, false},
        {"raw: open, count(*), close",           RawCount,        false, false},
    };
    // clang-format on
    for (const Row& r : rows) {
        const auto t = [&](const Figures& fg) { return r.net ? fg.net[r.op] : fg.t[r.op]; };
        const double g = t(big) / t(small);
        line(QString::fromUtf8(r.name).leftJustified(37) + num(t(figs[0]), 10) + num(t(figs[1]), 11)
             + num(t(figs[2]), 11) + num(g, 12, 2) + QStringLiteral("x  ")
             + (r.judged ? verdict(g <= 1.5) : QString()));
    }
    line(QStringLiteral("Päivitä / the same count by hand: %1 at 1,000, %2 at 100,000 cards")
             .arg(small.t[Paivita] / small.t[RawCount], 0, 'f', 2)
             .arg(big.t[Paivita] / big.t[RawCount], 0, 'f', 2));
    line(QString());
    line(QStringLiteral(
        "Goals: each search ratio ours/raw at most 2 at 100,000 cards (judged above); each card command"));
    line(QStringLiteral("up to its recount, caches emptied, at most 1.5x from 1,000 to 100,000 cards (judged above)."));
    line(QStringLiteral(
        "Not judged: the recount itself, SQLite's count(*) on a connection of its own, which reads every"));
    line(QStringLiteral(
             "page of the table and grows with the file as much for SQLite by hand (%1x) as for Päivitä (%2x);")
             .arg(big.t[RawCount] / small.t[RawCount], 0, 'f', 1)
             .arg(big.t[Paivita] / small.t[Paivita], 0, 'f', 1));
    line(QStringLiteral(
        "and the commands as they follow one another: at 100,000 cards the recount of the command before"));
    line(QStringLiteral("reads the whole file (%1 KiB) through the processor's caches, so the next command starts with")
             .arg(grouped(long(fileKiB))));
    line(QStringLiteral("them colder (Poista up to its recount %1 µs, against %2 µs with the caches emptied and %3 µs")
             .arg(big.net[Poista], 0, 'f', 0)
             .arg(big.net[PoistaCold], 0, 'f', 0)
             .arg(small.net[Poista], 0, 'f', 0));
    line(QStringLiteral("warm at 1,000 cards)."));
    line(QStringLiteral("%1 goal line(s) over; the whole run took %2 s.")
             .arg(over)
             .arg(std::chrono::duration<double>(Clock::now() - started).count(), 0, 'f', 1));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    programName = "bench_search";
    QApplication app(argc, argv);
    try {
        return run();
    } catch (const AppError& e) {
        die(QStringLiteral("error %1: %2").arg(e.number()).arg(e.message()));
    }
}
