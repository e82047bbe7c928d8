// The card engine: the row in progress, moves, finds and their criteria,
// letter case, stores that survive, failures with their numbers.
#include "cards/CardDatabase.h"
#include "common/AppError.h"
#include "testsupport.h"

#include <QFile>
#include <QTest>

#include <sqlite3.h>

using namespace Cards;
using CardTable::Values;

// Drives the card engine through real database files. The usual path is a TestFolder that makes
// the file, Database::open on its path, openTable on the result, then moves, finds or edits on the
// recordset. Results are read back through the recordset or, where the stored state matters, by
// storedRows from the file's path. Each test builds its own folder, so no rows carry over between
// tests. The folder is declared first and is therefore destroyed last, after the recordset and
// database that use its file.
class TestEngine : public QObject {
    Q_OBJECT

    static QString sukunimi(const Recordset& r) { return r.values()[CardTable::Sukunimi]; }

private slots:
    void missingFileFailsAndIsNotCreated()
    {
        TestFolder f;
        try {
            Database::open(f.file("Nimivakka.mdb"));
            QFAIL("opened a missing file");
        } catch (const AppError& e) {
            QCOMPARE(e.number(), ErrorNumber::DatabaseNotFound);
        }
        // SQLite's plain open call creates a file that is absent, so the error number alone would
        // not prove that the failed open left nothing behind.
        QVERIFY(!QFile::exists(f.file("Nimivakka.mdb")));
    }

    void notADatabaseFails()
    {
        TestFolder f;
        QFile junk(f.file("Nimivakka.mdb"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write(QByteArray(4096, 'x'));
        // Closing flushes the buffered bytes, so the open below meets the full junk content and
        // not an empty file.
        junk.close();
        try {
            Database::open(f.file("Nimivakka.mdb"));
            QFAIL("opened junk");
        } catch (const AppError& e) {
            QCOMPARE(e.number(), ErrorNumber::DatabaseDamaged);
        }
    }

    void fileNameInAnyCaseAndTableNameInAnyCase()
    {
        TestFolder f;
        f.makeDatabase({card("A", "Aho")});
        // On a case-sensitive file system this spelling differs from the stored name, so the open
        // has to find the file by a caseless match.
        auto db = Database::open(f.file("nimivakka.MDB"));
        auto rs = db->openTable("NIMIVAKKA");
        QCOMPARE(rs->RecordCount(), 1L);
        QVERIFY_THROWS_EXCEPTION(AppError, db->openTable("Puuttuu"));
    }

    void movesFollowStoredOrder()
    {
        TestFolder f;
        f.makeDatabase({card("", "Aho"), card("", "Berg"), card("", "Cajander")});
        auto db = Database::open(f.file("Nimivakka.mdb"));
        auto rs = db->openTable("Nimivakka");
        rs->MoveFirst();
        QCOMPARE(sukunimi(*rs), QString("Aho"));
        // A move past either end returns false and keeps the current row, so callers can go on
        // reading values afterwards.
        QVERIFY(!rs->MovePrevious());
        QCOMPARE(sukunimi(*rs), QString("Aho"));
        QVERIFY(rs->MoveNext());
        QCOMPARE(sukunimi(*rs), QString("Berg"));
        rs->MoveLast();
        QCOMPARE(sukunimi(*rs), QString("Cajander"));
        QVERIFY(!rs->MoveNext());
        QCOMPARE(sukunimi(*rs), QString("Cajander"));
    }

    void emptyTableHasNoCurrentRow()
    {
        TestFolder f;
        f.makeDatabase();
        auto db = Database::open(f.file("Nimivakka.mdb"));
        auto rs = db->openTable("Nimivakka");
        QCOMPARE(rs->RecordCount(), 0L);
        // Moving in an empty table is no error; it just leaves no current row. Deleting without a
        // current row does throw.
        rs->MoveFirst();
        QVERIFY(!rs->hasCurrent());
        QVERIFY_THROWS_EXCEPTION(AppError, rs->Delete());
    }

    void newRowRules()
    {
        TestFolder f;
        f.makeDatabase({card("", "Aho"), card("", "Berg")});
        auto db = Database::open(f.file("Nimivakka.mdb"));
        auto rs = db->openTable("Nimivakka");

        // An untouched new row is dropped when the row changes.
        rs->MoveFirst();
        // A new row lives only in the recordset until it is stored, so the count stays at 2 while
        // isNew is true. Since no field is set, MoveLast discards it and lands on Berg.
        rs->AddNew();
        QVERIFY(rs->isNew());
        QCOMPARE(rs->RecordCount(), 2L); // not stored yet
        rs->MoveLast();
        QCOMPARE(rs->RecordCount(), 2L);
        QCOMPARE(sukunimi(*rs), QString("Berg"));

        // AddNew stores a row in progress first; it comes last.
        rs->MoveFirst();
        rs->AddNew();
        rs->setValue(CardTable::Sukunimi, "Öhman");
        rs->setValue(CardTable::Kotiosoite, "Rantatie 1\nHelsinki");
        // This call stores Öhman and opens another blank row. The count is 3, two original rows
        // plus Öhman, because the blank one is not counted; the MoveLast below then drops it.
        rs->AddNew();
        QCOMPARE(rs->RecordCount(), 3L);
        rs->MoveLast();
        QCOMPARE(sukunimi(*rs), QString("Öhman"));
        QCOMPARE(rs->values()[CardTable::Kotiosoite], QString("Rantatie 1\nHelsinki"));

        // Setting a field outside AddNew/Edit is refused.
        QVERIFY_THROWS_EXCEPTION(AppError, rs->setValue(CardTable::Fax, "1"));
        rs->Edit();
        rs->setValue(CardTable::Fax, "09 123");
        rs->Update();
        // Reading by path shows what reached the file. Index 2 is Öhman, appended last, and row 0
        // shows that the edit left the others in place.
        const auto rows = storedRows(f.file("Nimivakka.mdb"));
        QCOMPARE(rows.size(), size_t(3));
        QCOMPARE(rows[2][CardTable::Fax], QString("09 123"));
        QCOMPARE(rows[0][CardTable::Sukunimi], QString("Aho"));
    }

    void deleteRemovesOnlyTheCurrentRow()
    {
        TestFolder f;
        f.makeDatabase({card("", "Aho"), card("", "Berg"), card("", "Cajander")});
        auto db = Database::open(f.file("Nimivakka.mdb"));
        auto rs = db->openTable("Nimivakka");
        rs->MoveFirst();
        rs->MoveNext();
        rs->Delete();
        // After a delete nothing is current, yet the position is remembered: with Berg gone from
        // the middle, MoveNext goes to Cajander and does not restart at Aho.
        QVERIFY(!rs->hasCurrent());
        QVERIFY(rs->MoveNext());
        QCOMPARE(sukunimi(*rs), QString("Cajander"));
        const auto rows = storedRows(f.file("Nimivakka.mdb"));
        QCOMPARE(rows.size(), size_t(2));
        QCOMPARE(rows[0][CardTable::Sukunimi], QString("Aho"));
    }

    // Each row pairs a criterion with the first names expected in stored order. Inside the quotes
    // a doubled apostrophe stands for one, so 'O''Brien' looks for O'Brien. The text must equal
    // the whole field apart from letter case, and empty text matches nothing, even though the
    // Nimetön card has an empty first name.
    void finds_data()
    {
        QTest::addColumn<QString>("criterion");
        QTest::addColumn<QStringList>("found"); // first names of FindFirst then each FindNext
        QTest::newRow("exact") << "sukunimi = 'Virtanen'" << QStringList{"Matti", "Liisa"};
        QTest::newRow("lower case value") << "sukunimi = 'virtanen'" << QStringList{"Matti", "Liisa"};
        QTest::newRow("column in any case") << "SUKUNIMI='Virtanen'" << QStringList{"Matti", "Liisa"};
        QTest::newRow("finnish letters") << "Sukunimi = 'ÄMMÄLÄ'" << QStringList{"Åke"};
        QTest::newRow("apostrophe doubled") << "sukunimi = 'O''Brien'" << QStringList{"Sean"};
        QTest::newRow("whole value only") << "sukunimi = 'Virta'" << QStringList{};
        QTest::newRow("injection stays text") << "sukunimi = 'x'' OR ''1''=''1'" << QStringList{};
        QTest::newRow("second name column") << "toinennnimi = 'johannes'" << QStringList{"Matti"};
        QTest::newRow("empty text finds no empty field") << "etunimi = ''" << QStringList{};
    }

    void finds()
    {
        QFETCH(QString, criterion);
        QFETCH(QStringList, found);
        TestFolder f;
        f.makeDatabase({card("Matti", "Virtanen", "Johannes"), card("Åke", "Ämmälä"), card("Sean", "O'Brien"),
                        card("", "Nimetön"), card("Liisa", "VIRTANEN")});
        auto db = Database::open(f.file("Nimivakka.mdb"));
        auto rs = db->openTable("Nimivakka");
        rs->MoveFirst();
        // Åke, the second card, is now current. A search for Virtanen must still return Matti from
        // the first card, then Liisa from the fifth, before NoMatch ends the loop.
        rs->MoveNext(); // finds start from the top whatever is current
        rs->FindFirst(criterion);
        QStringList got;
        while (!rs->NoMatch()) {
            got << rs->values()[CardTable::Etunimi];
            rs->FindNext(criterion);
        }
        QCOMPARE(got, found);
        if (found.isEmpty())
            QCOMPARE(rs->values()[CardTable::Etunimi], QString("Åke")); // a failed find moves nowhere
    }

    // Malformed text and an unknown column give different numbers. In 'O'Brien' the quoted text
    // ends after O, and the leftover Brien' makes it unparsable; nimi = 'a' is well formed, so
    // only the column lookup fails.
    void badCriteria_data()
    {
        QTest::addColumn<QString>("criterion");
        QTest::addColumn<int>("number");
        QTest::newRow("unclosed quote") << "sukunimi = 'O'Brien'" << ErrorNumber::CannotParse;
        QTest::newRow("no quote") << "sukunimi = Virtanen" << ErrorNumber::CannotParse;
        QTest::newRow("no operator") << "sukunimi 'Virtanen'" << ErrorNumber::CannotParse;
        QTest::newRow("trailing sql") << "sukunimi = 'a' OR 1=1" << ErrorNumber::CannotParse;
        QTest::newRow("empty") << "" << ErrorNumber::CannotParse;
        QTest::newRow("unknown column") << "nimi = 'a'" << ErrorNumber::UnknownField;
    }

    void badCriteria()
    {
        QFETCH(QString, criterion);
        QFETCH(int, number);
        TestFolder f;
        f.makeDatabase({card("A", "Aho")});
        auto db = Database::open(f.file("Nimivakka.mdb"));
        auto rs = db->openTable("Nimivakka");
        try {
            rs->FindFirst(criterion);
            QFAIL("criterion accepted");
        } catch (const AppError& e) {
            QCOMPARE(e.number(), number);
        }
    }

    void makeCriterionRoundTrips()
    {
        // The name mixes single and adjacent apostrophes. With each one doubled it is written
        // 'O''Neil ''''x''', and parsing must halve every run exactly to get the same text back.
        const QString name = "O'Neil ''x'";
        const Criterion c = parseCriterion(makeCriterion("Sukunimi", name));
        QCOMPARE(c.column, int(CardTable::Sukunimi));
        QCOMPARE(c.text, name);
    }

    void noCaseComparison_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("sign");
        QTest::newRow("ascii") << "Virtanen" << "VIRTANEN" << 0;
        QTest::newRow("finnish") << "ämmälä" << "ÄMMÄLÄ" << 0;
        QTest::newRow("å") << "åke" << "ÅKE" << 0;
        QTest::newRow("mixed tail") << "Ohman" << "Öhman" << -1;
        QTest::newRow("prefix") << "Aho" << "Ahola" << -1;
        QTest::newRow("differs") << "b" << "A" << 1;
    }

    void noCaseComparison()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, sign);
        const QByteArray ua = a.toUtf8(), ub = b.toUtf8();
        // Lengths are counted in UTF-8 bytes, not letters: ämmälä has six letters but nine bytes.
        // The result must be exactly -1, 0 or 1, as it is compared for equality with the expected
        // sign.
        QCOMPARE(compareNoCase(ua.constData(), int(ua.size()), ub.constData(), int(ub.size())), sign);
        // Swapping the operands must negate the result; an ordering without this symmetry could
        // not sort consistently.
        QCOMPARE(compareNoCase(ub.constData(), int(ub.size()), ua.constData(), int(ua.size())), -sign);
    }

    void secondCopySeesStoresAtOnce()
    {
        TestFolder f;
        f.makeDatabase({card("", "Aho")});
        auto db1 = Database::open(f.file("Nimivakka.mdb"));
        auto db2 = Database::open(f.file("Nimivakka.mdb"));
        auto rs1 = db1->openTable("Nimivakka");
        auto rs2 = db2->openTable("Nimivakka");
        rs1->AddNew();
        rs1->setValue(CardTable::Sukunimi, "Berg");
        rs1->Update();
        // The second connection opened its table before the store, so a count remembered from that
        // time would still say 1.
        QCOMPARE(rs2->RecordCount(), 2L);
        rs2->MoveLast();
        QCOMPARE(sukunimi(*rs2), QString("Berg"));
        // A card the other copy deleted meanwhile is stored anew, not lost.
        rs1->MoveFirst();
        // Both recordsets must stand on Aho before the delete, so that rs1 still holds a row that
        // is then gone from the file.
        rs2->MoveFirst();
        rs2->Delete();
        rs1->Edit();
        rs1->setValue(CardTable::Etunimi, "Anna");
        rs1->Update();
        const auto rows = storedRows(f.file("Nimivakka.mdb"));
        QCOMPARE(rows.size(), size_t(2));
        // The card returns at the end, after Berg. Only the first name was set, yet Aho is there
        // too, so the store writes the whole held row and not just the changed field.
        QCOMPARE(rows[1][CardTable::Etunimi], QString("Anna"));
        QCOMPARE(rows[1][CardTable::Sukunimi], QString("Aho"));
    }

    void lockedFileFailsWithNumberAndKeepsTheRowInProgress()
    {
        TestFolder f;
        f.makeDatabase({card("", "Aho")});
        auto db = Database::open(f.file("Nimivakka.mdb"));
        auto rs = db->openTable("Nimivakka");
        // A wait of one millisecond makes the blocked store fail almost at once.
        sqlite3_busy_timeout(db->handle(), 1);
        // Another program holds the file.
        sqlite3* other = nullptr;
        QCOMPARE(sqlite3_open(f.file("Nimivakka.mdb").toUtf8().constData(), &other), SQLITE_OK);
        // BEGIN EXCLUSIVE takes the lock immediately, whereas a plain BEGIN would wait for the
        // first access to the file.
        QCOMPARE(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        rs->AddNew();
        rs->setValue(CardTable::Sukunimi, "Berg");
        try {
            rs->Update();
            QFAIL("stored into a locked file");
        } catch (const AppError& e) {
            QCOMPARE(e.number(), ErrorNumber::Locked);
        }
        // A failed store leaves the new row and its values intact, so once the lock is released
        // the same Update can simply be repeated, with nothing typed again.
        QVERIFY(rs->isNew());
        QCOMPARE(sukunimi(*rs), QString("Berg"));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        rs->Update();
        QCOMPARE(rs->RecordCount(), 2L);
    }
};

// Supplies a main without a GUI that runs the private slots, feeding each test the rows of its
// _data slot where there is one. The moc output is included below because the Q_OBJECT class is
// defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestEngine)
#include "tst_engine.moc"
