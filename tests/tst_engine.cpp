// The card engine: the row in progress, moves, finds and their criteria,
// letter case, stores that survive, failures with their numbers.
#include "cards/CardDatabase.h"
#include "common/AppError.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <sqlite3.h>

using namespace Cards;
using CardTable::Values;

// The slots that touch a card file each build their own in a TestFolder, so none depends on what
// another left behind. They drive Database and Recordset against it, then check either through a
// recordset or by reading the file back with storedRows or rawRow, which shows what was really
// stored rather than what the recordset holds in memory. A slot whose name ends in _data feeds its
// rows, one run each, to the slot of the same name without that ending.
class TestEngine : public QObject {
    Q_OBJECT

    static QString sukunimi(const Recordset& r) { return r.values()[CardTable::Sukunimi]; }

private slots:
    void missingFileFailsAndIsNotCreated()
    {
        TestFolder f;
        QCOMPARE(errorOf([&] { Database::open(f.file("Nimivakka.mdb")); }).number(), ErrorNumber::DatabaseNotFound);
        // SQLite's plain open creates a missing file, so the error number alone is not enough: an
        // empty card file left behind would turn the next open into a different failure.
        QVERIFY(!QFile::exists(f.file("Nimivakka.mdb")));
    }

    void notADatabaseFails()
    {
        TestFolder f;
        QFile junk(f.file("Nimivakka.mdb"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        // The file exists and can be read, but 4096 bytes of x carry no SQLite header. That keeps
        // this case apart from the missing file above, and it must give a different number.
        junk.write(QByteArray(4096, 'x'));
        junk.close();
        QCOMPARE(errorOf([&] { Database::open(f.file("Nimivakka.mdb")); }).number(), ErrorNumber::DatabaseDamaged);
    }

    void fileNameInAnyCaseAndTableNameInAnyCase()
    {
        TestFolder f;
        f.makeDatabase({card("A", "Aho")});
        // The file on disk is Nimivakka.mdb. Where file names are case-sensitive the system will
        // not match this spelling by itself, so the engine has to.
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
        // A move past either end returns false and leaves the current row as it was, so a caller
        // can use the result as its end test and still show a valid card.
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
        // MoveFirst on an empty table must not throw. It just leaves no current row, so callers
        // have to ask hasCurrent before they act on one, and Delete throws when there is none.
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
        rs->AddNew();
        QVERIFY(rs->isNew());
        QCOMPARE(rs->RecordCount(), 2L); // not stored yet
        rs->MoveLast();
        QCOMPARE(rs->RecordCount(), 2L);
        QCOMPARE(sukunimi(*rs), QString("Berg"));

        // AddNew stores a row in progress first; it comes last.
        rs->MoveFirst();
        // From here the new row is filled in, unlike the one above, so leaving it must store it.
        rs->AddNew();
        rs->setValue(CardTable::Sukunimi, "Öhman");
        // The line break is part of the value and has to come back unchanged.
        rs->setValue(CardTable::Kotiosoite, "Rantatie 1\nHelsinki");
        // This second AddNew stores Öhman, which makes the count 3, and starts another row. That
        // one stays untouched, so MoveLast drops it and lands on Öhman.
        rs->AddNew();
        QCOMPARE(rs->RecordCount(), 3L);
        rs->MoveLast();
        QCOMPARE(sukunimi(*rs), QString("Öhman"));
        QCOMPARE(rs->values()[CardTable::Kotiosoite], QString("Rantatie 1\nHelsinki"));

        // Setting a field outside AddNew/Edit is refused.
        QVERIFY_THROWS_EXCEPTION(AppError, rs->setValue(CardTable::Fax, "1"));
        // The refused setValue left Öhman current, so Edit opens that card and the fax number ends
        // up in the third stored row.
        rs->Edit();
        rs->setValue(CardTable::Fax, "09 123");
        rs->Update();
        const auto rows = storedRows(f.file("Nimivakka.mdb"));
        QCOMPARE(rows.size(), size_t(3));
        QCOMPARE(rows[2][CardTable::Fax], QString("09 123"));
        // The first row is checked too, to show that Update wrote to its own card and not to
        // others.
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
        // Delete leaves no current row but keeps the place in the table: MoveNext goes from the
        // gap to Cajander, the card after the deleted one, and does not start again from Aho.
        QVERIFY(!rs->hasCurrent());
        QVERIFY(rs->MoveNext());
        QCOMPARE(sukunimi(*rs), QString("Cajander"));
        const auto rows = storedRows(f.file("Nimivakka.mdb"));
        QCOMPARE(rows.size(), size_t(2));
        QCOMPARE(rows[0][CardTable::Sukunimi], QString("Aho"));
    }

    void finds_data()
    {
        // clang-format off
        QTest::addColumn<QString>("criterion");
        QTest::addColumn<QStringList>("found"); // first names of FindFirst then each FindNext
        QTest::newRow("exact") << "sukunimi = 'Virtanen'" << QStringList{"Matti", "Liisa"};
        QTest::newRow("lower case value") << "sukunimi = 'virtanen'" << QStringList{"Matti", "Liisa"};
        QTest::newRow("column in any case") << "SUKUNIMI='Virtanen'" << QStringList{"Matti", "Liisa"};
        // SQLite's own NOCASE folds only A to Z, so matching ÄMMÄLÄ with Ämmälä depends on the
        // engine's own comparison.
        QTest::newRow("finnish letters") << "Sukunimi = 'ÄMMÄLÄ'" << QStringList{"Åke"};
        QTest::newRow("apostrophe doubled") << "sukunimi = 'O''Brien'" << QStringList{"Sean"};
        QTest::newRow("whole value only") << "sukunimi = 'Virta'" << QStringList{};
        // The doubled quotes make all of this one value, x' OR '1'='1, which is compared as a
        // surname and equals none.
        QTest::newRow("injection stays text") << "sukunimi = 'x'' OR ''1''=''1'" << QStringList{};
        QTest::newRow("second name column") << "toinennnimi = 'johannes'" << QStringList{"Matti"};
        // The card Nimetön does have an empty first name, yet this criterion must not find it.
        QTest::newRow("empty text finds no empty field") << "etunimi = ''" << QStringList{};
        // clang-format on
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
        // Åke, the second card, is now current. The search for Virtanen must still return Matti,
        // who stands before him, and the check after a failed find relies on this position.
        rs->MoveNext(); // finds start from the top whatever is current
        rs->FindFirst(criterion);
        QStringList got;
        // NoMatch tells how the latest find went, so it is tested before the values are read. The
        // loop ends at the first find that fails.
        while (!rs->NoMatch()) {
            got << rs->values()[CardTable::Etunimi];
            rs->FindNext(criterion);
        }
        QCOMPARE(got, found);
        if (found.isEmpty())
            QCOMPARE(rs->values()[CardTable::Etunimi], QString("Åke")); // a failed find moves nowhere
    }

    void badCriteria_data()
    {
        // clang-format off
        QTest::addColumn<QString>("criterion");
        QTest::addColumn<int>("number");
        // The quote after O closes the value, which leaves Brien' as text the criterion does not
        // allow. A quote inside a value has to be doubled.
        QTest::newRow("unclosed quote") << "sukunimi = 'O'Brien'" << ErrorNumber::CannotParse;
        QTest::newRow("no quote") << "sukunimi = Virtanen" << ErrorNumber::CannotParse;
        QTest::newRow("no operator") << "sukunimi 'Virtanen'" << ErrorNumber::CannotParse;
        // Nothing may follow the closing quote, so a second condition is a parse error rather than
        // a wider search.
        QTest::newRow("trailing sql") << "sukunimi = 'a' OR 1=1" << ErrorNumber::CannotParse;
        QTest::newRow("empty") << "" << ErrorNumber::CannotParse;
        // The shape of this one is right, so it gets past parsing and fails on the column name,
        // with a number of its own.
        QTest::newRow("unknown column") << "nimi = 'a'" << ErrorNumber::UnknownField;
        // clang-format on
    }

    void badCriteria()
    {
        QFETCH(QString, criterion);
        QFETCH(int, number);
        TestFolder f;
        f.makeDatabase({card("A", "Aho")});
        auto db = Database::open(f.file("Nimivakka.mdb"));
        auto rs = db->openTable("Nimivakka");
        QCOMPARE(errorOf([&] { rs->FindFirst(criterion); }).number(), number);
    }

    void makeCriterionRoundTrips()
    {
        // A single quote, a pair and a quote at the very end are the places where doubling can go
        // wrong. Written as a criterion value this becomes 'O''Neil ''''x''', and parsing must
        // give back the text with its original four quotes.
        const QString name = "O'Neil ''x'";
        const Criterion c = parseCriterion(makeCriterion("Sukunimi", name));
        QCOMPARE(c.column, int(CardTable::Sukunimi));
        QCOMPARE(c.text, name);
    }

    void noCaseComparison_data()
    {
        // clang-format off
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("sign");
        QTest::newRow("ascii") << "Virtanen" << "VIRTANEN" << 0;
        QTest::newRow("finnish") << "ämmälä" << "ÄMMÄLÄ" << 0;
        QTest::newRow("å") << "åke" << "ÅKE" << 0;
        // Folding joins the cases of a letter but not different letters: Ö stays apart from O and
        // sorts after it.
        QTest::newRow("mixed tail") << "Ohman" << "Öhman" << -1;
        // When one text runs out first and all before that is equal, the shorter one comes first.
        QTest::newRow("prefix") << "Aho" << "Ahola" << -1;
        QTest::newRow("differs") << "b" << "A" << 1;
        // clang-format on
    }

    void noCaseComparison()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, sign);
        const QByteArray ua = a.toUtf8(), ub = b.toUtf8();
        // The lengths are in UTF-8 bytes, not letters: ämmälä has 6 letters but 9 bytes. The
        // result is compared for equality, so it must be exactly -1, 0 or 1.
        QCOMPARE(compareNoCase(ua.constData(), int(ua.size()), ub.constData(), int(ub.size())), sign);
        // Swapping the texts must flip the sign, or sorting by this comparison would not give one
        // consistent order.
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
        // rs2 was opened before the store and is not reopened, so its count has to come from the
        // file and not from a number remembered at opening.
        QCOMPARE(rs2->RecordCount(), 2L);
        rs2->MoveLast();
        QCOMPARE(sukunimi(*rs2), QString("Berg"));
        // A card the other copy deleted meanwhile is stored anew, not lost.
        rs1->MoveFirst();
        // Both recordsets stand on Aho before rs2 deletes it, so rs1 goes on to edit a card that
        // is no longer in the file.
        rs2->MoveFirst();
        rs2->Delete();
        rs1->Edit();
        rs1->setValue(CardTable::Etunimi, "Anna");
        rs1->Update();
        const auto rows = storedRows(f.file("Nimivakka.mdb"));
        QCOMPARE(rows.size(), size_t(2));
        QCOMPARE(rows[1][CardTable::Etunimi], QString("Anna"));
        // Only the first name was set in this edit. The surname is there because storing a card
        // anew writes all its values, not just the changed ones. It comes last, after Berg.
        QCOMPARE(rows[1][CardTable::Sukunimi], QString("Aho"));
    }

    // Two running copies edit the same card: each store writes only the
    // fields changed on it, so edits of different fields both stay and, of
    // one field, the later store wins.
    void twoCopiesEditingOneCardKeepBothEdits()
    {
        TestFolder f;
        f.makeDatabase({card("Anna", "Aho"), card("Bert", "Berg")});
        auto db1 = Database::open(f.file("Nimivakka.mdb"));
        auto db2 = Database::open(f.file("Nimivakka.mdb"));
        auto rs1 = db1->openTable("Nimivakka");
        auto rs2 = db2->openTable("Nimivakka");
        rs1->MoveFirst();
        rs2->MoveFirst(); // both read the card before either stores
        rs1->Edit();
        rs1->setValue(CardTable::Kotinumero, "09 111");
        rs1->setValue(CardTable::Etunimi, "Annikki");
        rs1->Update();
        rs2->Edit();
        rs2->setValue(CardTable::Fax, "09 222");
        rs2->setValue(CardTable::Etunimi, "Anni");
        rs2->Update();
        const auto row = storedRows(f.file("Nimivakka.mdb"))[0];
        // rs2 read the card before this number was stored and still held the field empty. Had its
        // Update written the whole card, 09 111 would be gone.
        QCOMPARE(row[CardTable::Kotinumero], QString("09 111"));
        QCOMPARE(row[CardTable::Fax], QString("09 222"));
        QCOMPARE(row[CardTable::Etunimi], QString("Anni"));
        QCOMPARE(row[CardTable::Sukunimi], QString("Aho"));
    }

    // A card file made elsewhere: column names in capitals (ä and ö too), one
    // card column missing altogether, and another column of the table's own.
    void tableOfAnotherShape()
    {
        TestFolder f;
        const QString path = f.file("Nimivakka.mdb");
        // The table has 15 columns, without toinennnimi and with muuta added. SQLite ignores case
        // in column names only for A to Z, so SYNTYMÄPÄIVÄ and TYÖNUMERO need the engine's own
        // matching.
        execSql(path, "CREATE TABLE Nimivakka (ETUNIMI, SUKUNIMI, \"SYNTYMÄPÄIVÄ\", kotinumero, \"TYÖNUMERO\", "
                      "kello1, kello2, matkapuhelin, hakulaite, fax, \"sähköposti\", \"sähköposti2\", "
                      "kotiosoite, \"työosoite\", muuta);"
                      "INSERT INTO Nimivakka (ETUNIMI, SUKUNIMI, \"SYNTYMÄPÄIVÄ\", \"TYÖNUMERO\", muuta) "
                      "VALUES ('Anna', 'Aho', '1.2.1970', '09 1', 'x'), ('Bert', 'Berg', NULL, NULL, 'y');");
        auto db = Database::open(path);
        auto rs = db->openTable("Nimivakka");
        // SQLite may read a double-quoted name that fits no column as plain text. A query naming
        // the missing column would then return the word toinennnimi for each card, and a search
        // for that word would match them all. That is why the column is left out and why the loop
        // below tries its own name as a value.
        QVERIFY(!rs->hasColumn(CardTable::Toinennnimi));
        QVERIFY(rs->hasColumn(CardTable::Syntymäpäivä));
        rs->MoveFirst();
        QCOMPARE(rs->values()[CardTable::Syntymäpäivä], QString("1.2.1970"));
        QCOMPARE(rs->values()[CardTable::Työnumero], QString("09 1"));
        // The missing column shows empty, never its own name.
        QCOMPARE(rs->values()[CardTable::Toinennnimi], QString());
        // A criterion on it is an unknown field, and matches nothing.
        for (const QString& value : {QString("toinennnimi"), QString("Anna")})
            QCOMPARE(errorOf([&] { rs->FindFirst(makeCriterion("toinennnimi", value)); }).number(),
                     ErrorNumber::UnknownField);
        // The two refused finds did not move the recordset, so the edit that follows is on Aho.
        QCOMPARE(rs->values()[CardTable::Sukunimi], QString("Aho"));
        // Stores go on: the missing column is never written.
        rs->Edit();
        rs->setValue(CardTable::Fax, "09 222");
        // Setting the missing column is accepted without an error, but the value goes nowhere. The
        // other fields of the same edit must still be stored.
        rs->setValue(CardTable::Toinennnimi, "Maria");
        rs->Update();
        rs->AddNew();
        rs->setValue(CardTable::Sukunimi, "Cedercreutz");
        rs->setValue(CardTable::Toinennnimi, "Maria");
        rs->Update();
        QCOMPARE(rs->RecordCount(), 3L);
        // The prefix t: marks text and n marks NULL. Only the fax differs from the inserted row:
        // the NULL fields did not turn into empty text, and x in muuta, a column the engine does
        // not know, is kept.
        QCOMPARE(rawRow(path, 0), (QStringList{"t:Anna", "t:Aho", "t:1.2.1970", "n", "t:09 1", "n", "n", "n", "n",
                                               "t:09 222", "n", "n", "n", "n", "t:x"}));
        QCOMPARE(rawRow(path, 2)[1], QString("t:Cedercreutz"));
        rs->MoveLast();
        // MoveLast reads the new card from the file, where Maria was never stored.
        QCOMPARE(rs->values()[CardTable::Toinennnimi], QString());
    }

    // The kind picks how unusableFiles prepares the path, and the reason is a piece of text the
    // message must contain.
    void unusableFiles_data()
    {
        // clang-format off
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("reason");
        QTest::newRow("not a database") << "junk" << ErrorNumber::DatabaseDamaged << "ei ole korttitiedosto";
        QTest::newRow("a folder") << "folder" << ErrorNumber::CannotOpenFile << "kansio";
        QTest::newRow("no card table") << "no table" << ErrorNumber::TableNotFound << "Nimivakka";
        QTest::newRow("held by another program") << "held" << ErrorNumber::Locked << "lukitsema";
        // clang-format on
    }

    // Each file that exists but cannot be used fails with its own number and
    // a Finnish reason; nothing of SQLite's own English reaches the message.
    void unusableFiles()
    {
        QFETCH(QString, kind);
        QFETCH(int, number);
        QFETCH(QString, reason);
        TestFolder f;
        const QString path = f.file("Nimivakka.mdb");
        // Declared out here so that the hold lasts beyond the branch that takes it and is still in
        // force when the file is opened.
        std::unique_ptr<FileHolder> holder;
        if (kind == "junk") {
            QFile junk(path);
            QVERIFY(junk.open(QIODevice::WriteOnly));
            junk.write(QByteArray(4096, 'x'));
        } else if (kind == "folder") {
            QVERIFY(QDir(f.path()).mkdir("Nimivakka.mdb"));
        } else if (kind == "no table") {
            // This is a sound database that merely lacks the card table.
            execSql(path, "CREATE TABLE Muuta (a)");
        } else {
            f.makeDatabase({card("A", "Aho")});
            holder = std::make_unique<FileHolder>(path);
        }
        // Opening the file and opening the table are run as one step because the kinds can fail at
        // different points: a missing table shows only when openTable asks for it.
        const AppError e = errorOf([&] { Database::open(path)->openTable("Nimivakka"); });
        QCOMPARE(e.number(), number);
        QVERIFY2(e.message().contains(reason), qPrintable(e.message()));
        // sqlite3_errstr gives the library's English text for a code. All four are checked for
        // each kind, so a message that passes on the wrong one is caught as well.
        for (int rc : {SQLITE_BUSY, SQLITE_NOTADB, SQLITE_CANTOPEN, SQLITE_ERROR})
            QVERIFY2(!e.message().contains(QString::fromUtf8(sqlite3_errstr(rc))), qPrintable(e.message()));
    }

    void lockedFileFailsWithNumberAndKeepsTheRowInProgress()
    {
        TestFolder f;
        f.makeDatabase({card("", "Aho")});
        auto db = Database::open(f.file("Nimivakka.mdb"));
        auto rs = db->openTable("Nimivakka");
        CardFileFault other(CardFileFault::Held, *db);
        rs->AddNew();
        rs->setValue(CardTable::Sukunimi, "Berg");
        const AppError e = errorOf([&] { rs->Update(); });
        QCOMPARE(e.number(), ErrorNumber::Locked);
        QVERIFY2(!e.message().contains("database is locked"), qPrintable(e.message()));
        // The failed Update must leave the row both new and filled in, so that the user's typing
        // is not lost and the store can be tried again.
        QVERIFY(rs->isNew());
        QCOMPARE(sukunimi(*rs), QString("Berg"));
        other.release();
        // The same call now succeeds without setting anything again, and the count of 2 shows that
        // the card was stored once, with nothing left over from the failed try.
        rs->Update();
        QCOMPARE(rs->RecordCount(), 2L);
    }
};

// The guiless main creates a QCoreApplication, so the tests run without a display. The moc include
// after it is needed because a Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestEngine)
#include "tst_engine.moc"
