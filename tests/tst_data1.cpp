// The data control: what was typed is stored when the card changes, an
// untouched new row is dropped, a failed store keeps the card and the text.
#include "ScriptedModalCalls.h"
#include "cards/CardFields.h"
#include "cards/Data1.h"
#include "common/AppError.h"
#include "testsupport.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QTest>
#include <QToolButton>

#include <sqlite3.h>

using CardTable::Values;

namespace {

// A card field of either kind with its limit, kept in `owned`.
BoundField* makeField(bool multiLine, int limit, std::vector<std::unique_ptr<QWidget>>& owned)
{
    // Both classes are reached through BoundField, so the tests drive either kind with the same
    // calls. The limit is set before the field is handed out, so a text set later is already held
    // to it.
    if (multiLine) {
        auto* e = new CardTextEdit;
        e->setMaxLength(limit);
        // `owned` takes the widget as a unique_ptr, and the returned pointer owns nothing: it
        // stays valid as long as the entry in `owned` does.
        owned.emplace_back(e);
        return e;
    }
    auto* e = new CardLineEdit;
    e->setMaxLength(limit);
    owned.emplace_back(e);
    return e;
}

// A data control with one field bound to every card column, standing in for the window's fields.
// Members are destroyed in reverse order, so the widgets in `owned` go first, while the control
// they were bound to still exists.
struct Bound {
    Data1 data;
    std::array<BoundField*, CardTable::ColumnCount> fields{};
    std::vector<std::unique_ptr<QWidget>> owned;

    // The control is given no path here, so a test calls f.enter() before it makes a Bound. A card
    // file that cannot be opened does not throw out of this constructor; isOpen() and openError()
    // tell it afterwards.
    Bound()
    {
        for (int i = 0; i < CardTable::ColumnCount; ++i) {
            // The two address columns get multi-line fields and the others single-line ones. The
            // limit comes from the column table, so the fields cut where that table says.
            fields[size_t(i)] = makeField(i == CardTable::Kotiosoite || i == CardTable::Työosoite,
                                          CardTable::Columns[size_t(i)].maxLength, owned);
            data.bind(i, fields[size_t(i)]);
        }
        // Opened after the last bind: the tests read the first card from the fields right after
        // construction, without any move.
        data.open();
    }
    QString text(int c) const { return fields[size_t(c)]->fieldText(); }
    // Sets the text straight into the field, without key events. The control must notice the
    // change by itself when the card is left or Update is called.
    void type(int c, const QString& t) { fields[size_t(c)]->setFieldText(t); }
    // click() on a disabled button does nothing, which navigatorEnabledAndColour relies on.
    void click(int button) { data.navigatorButton(button)->click(); }
};

// The order is that of navigatorButton's index, 0 to 3, so these can be passed to Bound::click.
enum { First, Previous, Next, Last };

} // namespace

// Most tests look at two things after an action: what the fields show, and what the file holds
// when read by its path, not through the control. A store that only looks right on the screen
// fails the second.
class TestData1 : public QObject {
    Q_OBJECT

private slots:
    void typedTextIsStoredWhenTheCardChanges()
    {
        // Made before the Bound, so it is destroyed after it: the control is gone before the
        // folder object is.
        TestFolder f;
        f.makeDatabase({card("Anna", "Aho"), card("Bert", "Berg")});
        f.enter();
        Bound b;
        QCOMPARE(b.text(CardTable::Sukunimi), QString("Aho"));
        // Two fields are typed, one of each kind, and a single move must store both. The line
        // break in the address has to come back unchanged.
        b.type(CardTable::Kotinumero, "09 555");
        b.type(CardTable::Kotiosoite, "Kuja 2\n00100 Helsinki");
        b.click(Next);
        QCOMPARE(b.text(CardTable::Sukunimi), QString("Berg"));
        auto rows = storedRows(f.file("Nimivakka.mdb"));
        QCOMPARE(rows[0][CardTable::Kotinumero], QString("09 555"));
        QCOMPARE(rows[0][CardTable::Kotiosoite], QString("Kuja 2\n00100 Helsinki"));
        // Going back shows the number from the card again, so the store reached both the file and
        // what the control reads.
        b.click(Previous);
        QCOMPARE(b.text(CardTable::Kotinumero), QString("09 555"));
        // Update stores too, without a move.
        b.type(CardTable::Fax, "09 666");
        // Edit and Update store the typed text and stay on the card. The row count checked below
        // shows that the existing row was changed and none was added.
        b.data.Edit();
        b.data.Update();
        rows = storedRows(f.file("Nimivakka.mdb"));
        QCOMPARE(rows[0][CardTable::Fax], QString("09 666"));
        QCOMPARE(rows.size(), size_t(2));
    }

    void movingWithoutTypingWritesNothing()
    {
        TestFolder f;
        // A value longer than its field's limit is shown cut, and must not be stored cut.
        Values long1 = card("Anna", "Aho");
        // Eleven characters, of which the field shows the first five, "12:00". A control that
        // compared the shown text with the stored value would see a difference and write the cut
        // text on the first move.
        long1[CardTable::Kello1] = "12:00-13:00";
        f.makeDatabase({long1, card("Bert", "Berg")});
        f.enter();
        Bound b;
        QCOMPARE(b.text(CardTable::Kello1), QString("12:00"));
        // Next leaves the card, and First leaves the other one and comes back: two moves with
        // nothing typed, after which all eleven characters must still be stored.
        b.click(Next);
        b.click(First);
        QCOMPARE(storedRows(f.file("Nimivakka.mdb"))[0][CardTable::Kello1], QString("12:00-13:00"));
    }

    void untouchedNewRowIsDroppedAndTypedOneStored()
    {
        TestFolder f;
        f.makeDatabase({card("Anna", "Aho")});
        f.enter();
        Bound b;
        // The new row starts blank and is not yet a card. Moving away without typing drops it, so
        // the file keeps one row and the last card is still Aho.
        b.data.AddNew();
        QCOMPARE(b.text(CardTable::Sukunimi), QString());
        b.data.MoveLast();
        QCOMPARE(storedRows(f.file("Nimivakka.mdb")).size(), size_t(1));
        QCOMPARE(b.text(CardTable::Sukunimi), QString("Aho"));

        b.data.AddNew();
        b.type(CardTable::Sukunimi, "Cedercreutz");
        // AddNew is itself a move away from the current row, so it has to store "Cedercreutz"
        // before it blanks the fields. The file ends with two rows: Aho and this one.
        b.data.AddNew();   // stores the typed row, begins another
        b.data.MoveLast(); // the untouched one is dropped
        QCOMPARE(b.text(CardTable::Sukunimi), QString("Cedercreutz"));
        QCOMPARE(storedRows(f.file("Nimivakka.mdb")).size(), size_t(2));
    }

    void refreshDropsTheNewRowAndShowsTheFirst()
    {
        TestFolder f;
        f.makeDatabase({card("Anna", "Aho"), card("Bert", "Berg")});
        f.enter();
        Bound b;
        // Starting from the last card makes the result telling: "Aho" after Refresh means that the
        // control went back to the first card and did not merely leave the new row.
        b.data.MoveLast();
        b.data.AddNew();
        b.type(CardTable::Sukunimi, "Peruttava");
        // Refresh discards even typed text, unlike the moves, which store it. "Peruttava" must not
        // appear as a third row.
        b.data.Refresh();
        QCOMPARE(b.text(CardTable::Sukunimi), QString("Aho"));
        QCOMPARE(storedRows(f.file("Nimivakka.mdb")).size(), size_t(2));
    }

    void failedStoreKeepsCardAndText()
    {
        TestFolder f;
        f.makeDatabase({card("Anna", "Aho"), card("Bert", "Berg")});
        f.enter();
        // Records the message boxes, so it has to exist before the click that raises one.
        ScriptedModalCalls calls;
        Bound b;
        // The fault works on the control's open database, so it can only be made after the Bound.
        // It lasts until release(); reading the rows works all the while.
        CardFileFault readOnly(CardFileFault::ReadOnly, *b.data.database());
        b.type(CardTable::Etunimi, "Annikki");
        b.click(Next);
        // A click of the navigator tells the failure in one box and lets no exception out. The
        // same failure asked for by the program throws AppError instead, as checked further down.
        QCOMPARE(calls.callsOf("msgBox").size(), 1);
        QCOMPARE(calls.calls[0].style, 16);
        QVERIFY(calls.calls[0].text.contains("vain luku"));
        QCOMPARE(b.text(CardTable::Sukunimi), QString("Aho"));
        QCOMPARE(b.text(CardTable::Etunimi), QString("Annikki"));
        QCOMPARE(storedRows(f.file("Nimivakka.mdb"))[0][CardTable::Etunimi], QString("Anna"));
        // Moves asked by the program fail the same way, with the number, and move nothing.
        QVERIFY_THROWS_EXCEPTION(AppError, b.data.AddNew());
        // The refused AddNew must leave the control as it was, or this second call would find no
        // typed text to store and would succeed.
        QVERIFY_THROWS_EXCEPTION(AppError, b.data.MoveLast());
        QCOMPARE(b.text(CardTable::Etunimi), QString("Annikki"));
        QCOMPARE(b.text(CardTable::Sukunimi), QString("Aho"));
        // Once the file can be written again, the next move stores the text.
        readOnly.release();
        // "Annikki" was typed once, before the failures. That it is stored now shows that the
        // control still counted the field as changed after three failed tries.
        b.click(Next);
        QCOMPARE(b.text(CardTable::Sukunimi), QString("Berg"));
        QCOMPARE(storedRows(f.file("Nimivakka.mdb"))[0][CardTable::Etunimi], QString("Annikki"));
    }

    // Editing one field stores that field alone: every other column keeps
    // its type and every byte, however long it is beside its field's limit.
    void storeWritesOnlyTheFieldTyped()
    {
        TestFolder f;
        const QString path = f.file("Nimivakka.mdb");
        // Columns without a declared type keep integers, reals and blobs as they are.
        execSql(path, "CREATE TABLE Nimivakka (etunimi, toinennnimi, sukunimi, \"syntymäpäivä\", kotinumero, "
                      "\"työnumero\", kello1, kello2, matkapuhelin, hakulaite, fax, \"sähköposti\", "
                      "\"sähköposti2\", kotiosoite, \"työosoite\");"
                      "INSERT INTO Nimivakka VALUES ('Aleksandra-Katariina Johanna', 'Maria', 'Aho', NULL, "
                      "4095551234, 9.5, '12:00-13:00', '', X'00FF10', 'rivi 1' || char(10) || 'rivi 2', NULL, "
                      "'anna@posti.fi', NULL, printf('%.150c', 'k'), printf('%.1000000c', 't'));"
                      "INSERT INTO Nimivakka (sukunimi) VALUES ('Berg');");
        // rawRow gives each value with a mark of its type, "t:" before text and "n" for no value,
        // so a number turned into text shows up even when its digits are the same.
        const QStringList before = rawRow(path, 0);
        // 1,000,000 characters of text and the two of "t:" make 1,000,002: the long address really
        // is in the file before anything is edited.
        QCOMPARE(before[CardTable::Työosoite].size(), 1000002);
        f.enter();
        Bound b;
        // The stored name has 28 characters. The field holds the first 20, "Aleksandra-Katariina",
        // and the rest must survive the store of another column.
        QCOMPARE(b.text(CardTable::Etunimi).size(), 20); // shown cut to the field
        b.type(CardTable::Sähköposti, "anna.aho@posti.fi");
        b.click(Next);
        QCOMPARE(b.text(CardTable::Sukunimi), QString("Berg"));
        // The row as it was with a single entry changed. Comparing whole rows catches any column
        // that was rewritten, cut or changed in type.
        QStringList expected = before;
        expected[CardTable::Sähköposti] = "t:anna.aho@posti.fi";
        QCOMPARE(rawRow(path, 0), expected);
        // A field emptied by the user is stored as no value.
        b.click(First);
        // This field was shown cut, and the user emptied it. That is a real change, so the stored
        // longer text goes too, and the column becomes "n", not an empty text.
        b.type(CardTable::Kello1, "");
        b.data.Edit();
        b.data.Update();
        // The address typed earlier stays in `expected`, so this second store must not touch it
        // either.
        expected[CardTable::Kello1] = "n";
        QCOMPARE(rawRow(path, 0), expected);
    }

    // Two running copies on one file, each with its window's fields.
    void twoCopiesKeepEachOthersEdits()
    {
        TestFolder f;
        f.makeDatabase({card("Anna", "Aho"), card("Bert", "Berg")});
        f.enter();
        // Both controls have read Anna's card before either stores, so each goes on showing the
        // other's columns as they were.
        Bound one, two;
        one.type(CardTable::Kotinumero, "09 111");
        two.type(CardTable::Fax, "09 222");
        one.type(CardTable::Etunimi, "Annikki");
        two.type(CardTable::Etunimi, "Anni");
        // The first copy stores the home number and the first name, the second the fax and the
        // first name. If the second wrote its whole card, it would put back the old home number
        // and lose "09 111".
        one.click(Next);
        two.click(Next);
        const auto row = storedRows(f.file("Nimivakka.mdb"))[0];
        QCOMPARE(row[CardTable::Kotinumero], QString("09 111"));
        QCOMPARE(row[CardTable::Fax], QString("09 222"));
        QCOMPARE(row[CardTable::Etunimi], QString("Anni")); // the later store wins
    }

    // A table without the column of a field: the field shows nothing, cannot
    // be typed into, and the rest of the card is stored as ever.
    void fieldOfAMissingColumn()
    {
        TestFolder f;
        const QString path = f.file("Nimivakka.mdb");
        // The table of the other test without toinennnimi: fourteen columns, so every column after
        // the first stands one place earlier than in CardTable.
        execSql(path, "CREATE TABLE Nimivakka (etunimi, sukunimi, \"syntymäpäivä\", kotinumero, \"työnumero\", "
                      "kello1, kello2, matkapuhelin, hakulaite, fax, \"sähköposti\", \"sähköposti2\", kotiosoite, "
                      "\"työosoite\");"
                      "INSERT INTO Nimivakka (etunimi, sukunimi) VALUES ('Anna', 'Aho'), ('Bert', 'Berg');");
        f.enter();
        ScriptedModalCalls calls;
        Bound b;
        QCOMPARE(b.text(CardTable::Toinennnimi), QString());
        // The cast holds because makeField makes a CardLineEdit for every column but the two
        // addresses.
        auto* second = static_cast<CardLineEdit*>(b.fields[CardTable::Toinennnimi]);
        QVERIFY(second->isReadOnly());
        QVERIFY(!static_cast<CardLineEdit*>(b.fields[CardTable::Fax])->isReadOnly());
        b.type(CardTable::Fax, "09 222");
        b.click(Next);
        QCOMPARE(b.text(CardTable::Sukunimi), QString("Berg"));
        // rawRow goes by the order in the table, not by CardTable's. Counting from 0 at etunimi,
        // fax is the tenth column, index 9; with toinennnimi present it would be 10.
        QCOMPARE(rawRow(path, 0)[9], QString("t:09 222"));
        QVERIFY(calls.calls.isEmpty());
    }

    void charactersAreNeverCutInHalf_data()
    {
        // clang-format off
        QTest::addColumn<bool>("multiLine");
        // `limit` counts characters, while QString::size() counts UTF-16 units. The emoji used
        // below is one character of two units, so the two counts differ in every row.
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("start");     // the text before; the cursor at its end
        QTest::addColumn<QString>("how");       // "set", "paste" or "type"
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        const QString smile = QString::fromUtf8("😀");
        const QString a19(19, 'a');
        // The input has 21 characters in 22 units. Twenty characters fit: nineteen letters and the
        // whole emoji, 21 units. A cut at 20 units would split the emoji.
        QTest::newRow("line, shown") << false << 20 << "" << "set" << a19 + smile + "b" << a19 + smile;
        // Eighteen letters leave room for two characters, so two of the three pasted emoji stay.
        QTest::newRow("line, pasted") << false << 20 << QString(18, 'a') << "paste" << smile + smile + smile
                                      << QString(18, 'a') + smile + smile;
        // The start text is full with five characters, although it has six units. The typed "0"
        // must be refused and the emoji at the end left alone.
        QTest::newRow("line, typed at the limit") << false << 5 << "12:0" + smile << "type" << "0" << "12:0" + smile;
        // Twenty emoji are kept, which is 40 units in a field of limit 20.
        QTest::newRow("line, twenty emoji") << false << 20 << "" << "paste" << QString(smile).repeated(25)
                                            << QString(smile).repeated(20);
        QTest::newRow("address, shown") << true << 100 << "" << "set" << QString(99, 'k') + smile + "x"
                                        << QString(99, 'k') + smile;
        QTest::newRow("address, pasted") << true << 100 << QString(98, 'k') << "paste" << smile + smile + smile
                                         << QString(98, 'k') + smile + smile;
        // clang-format on
    }

    // Limits count characters; a character beyond the plane of two bytes is
    // kept whole or left out, never stored half.
    void charactersAreNeverCutInHalf()
    {
        QFETCH(bool, multiLine);
        QFETCH(int, limit);
        QFETCH(QString, start);
        QFETCH(QString, how);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        std::vector<std::unique_ptr<QWidget>> owned;
        BoundField* field = makeField(multiLine, limit, owned);
        // Exactly one of the two casts gives a widget, as makeField makes either a line edit or a
        // plain text edit; the branches below rest on that.
        auto* line = qobject_cast<QLineEdit*>(field->widget());
        auto* address = qobject_cast<QPlainTextEdit*>(field->widget());
        field->setFieldText(start);
        if (line)
            line->end(false);
        else
            address->moveCursor(QTextCursor::End);
        // A text reaches a field in three ways, and the limit has to hold in each: set by the
        // program, pasted from the clipboard, and typed as key events.
        if (how == "set") {
            field->setFieldText(input);
        } else if (how == "paste") {
            QApplication::clipboard()->setText(input);
            if (line)
                line->paste();
            else
                address->paste();
        } else {
            QTest::keyClicks(field->widget(), input);
        }
        QCOMPARE(field->fieldText(), expected);
    }

    void singleLineFieldsHoldOneLine_data()
    {
        // clang-format off
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("expected");
        QTest::newRow("line feed") << "Kuja 1\n00100 Helsinki" << "Kuja 1 00100 Helsinki";
        // The pair counts as one line break and gives one blank, not two.
        QTest::newRow("carriage return and line feed") << "Kuja 1\r\nHelsinki" << "Kuja 1 Helsinki";
        QTest::newRow("tab") << "09\t555" << "09 555";
        // The literal is split because a hex escape takes every hex digit that follows: "\x01b"
        // would be a single character. The first three control characters vanish, and 0x85, a line
        // break in Unicode, becomes the blank before "d".
        QTest::newRow("other control characters") << QString("a\x01" "b\x1b" "c\x7f") + QChar(0x85) + "d"
                                                  << "abc d";
        QTest::newRow("line separator") << QString("a") + QChar(0x2028) + "b" << "a b";
        // clang-format on
    }

    // A pasted line break or tab becomes a blank in a single-line field, and
    // other control characters are dropped; the address fields keep their lines.
    void singleLineFieldsHoldOneLine()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, expected);
        CardLineEdit line;
        // More than the longest expected text, so that nothing here is cut by the limit and the
        // rows test the replacing alone.
        line.setMaxLength(40);
        QApplication::clipboard()->setText(pasted);
        line.paste();
        QCOMPARE(line.text(), expected);
        // The same text set by the program must give the same result as when pasted; setText
        // replaces what the paste left.
        line.setText(pasted);
        QCOMPARE(line.text(), expected);
        CardTextEdit address;
        address.setMaxLength(100);
        // The clipboard still holds the row's text. Rows without a line feed have nothing to check
        // here.
        address.paste();
        if (pasted.contains('\n'))
            QVERIFY(address.text().contains('\n'));
    }

    // What the navigator tells when a move fails: each case its own text,
    // true of what happened, with the reason in Finnish.
    void navigatorMessages_data()
    {
        // clang-format off
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("typed");
        QTest::addColumn<QString>("begins");
        QTest::addColumn<QString>("shown");   // surname shown afterwards
        QTest::addColumn<QString>("stored");  // first name of the first card stored afterwards
        QTest::newRow("read fails, nothing typed") << "held" << false << "Korttia ei voitu lukea" << "Aho" << "Anna";
        QTest::newRow("store fails") << "read-only" << true << "Korttia ei voitu tallentaa" << "Aho" << "Anna";
        // The one row where screen and file part: the card stays on Aho because the next one could
        // not be read, yet "Annikki" is in the file. The message has to say so.
        QTest::newRow("stored, then the read fails")
            << "no reads" << true << "Kortti tallennettiin, mutta" << "Aho" << "Annikki";
        // No card is ever shown, hence the empty surname; an empty `stored` skips the check of the
        // rows, as there is no table to read.
        QTest::newRow("card file never opened") << "folder" << false << "Korttitiedostoa " << "" << "";
        // clang-format on
    }

    void navigatorMessages()
    {
        QFETCH(QString, fault);
        QFETCH(bool, typed);
        QFETCH(QString, begins);
        QFETCH(QString, shown);
        QFETCH(QString, stored);
        TestFolder f;
        const QString path = f.file("Nimivakka.mdb");
        if (fault == "folder")
            QVERIFY(QDir(f.path()).mkdir("Nimivakka.mdb"));
        else
            f.makeDatabase({card("Anna", "Aho"), card("Bert", "Berg")});
        f.enter();
        ScriptedModalCalls calls;
        Bound b;
        // Made after the Bound, since the fault needs its open database, and let go before the
        // checks so that the rows can be read.
        std::unique_ptr<CardFileFault> holder;
        if (fault == "held") {
            holder = std::make_unique<CardFileFault>(CardFileFault::Held, *b.data.database());
        } else if (fault == "read-only") {
            holder = std::make_unique<CardFileFault>(CardFileFault::ReadOnly, *b.data.database());
        } else if (fault == "no reads") {
            // SQLite asks this callback while it compiles a statement. Refusing SQLITE_SELECT
            // makes reads fail from here on, while an update without a SELECT still passes. It is
            // set after the opening, so the first card is already shown.
            sqlite3_set_authorizer(
                b.data.database()->handle(),
                [](void*, int action, const char*, const char*, const char*, const char*) {
                    return action == SQLITE_SELECT ? SQLITE_DENY : SQLITE_OK;
                },
                nullptr);
        }
        if (typed)
            b.type(CardTable::Etunimi, "Annikki");
        b.click(Next);
        holder.reset();
        QCOMPARE(calls.callsOf("msgBox").size(), 1);
        const auto box = calls.callsOf("msgBox")[0];
        QVERIFY2(box.text.startsWith(begins), qPrintable(box.text));
        QCOMPARE(box.style, 16);
        QCOMPARE(box.title, QString("Nimivakka"));
        // Only a failed store speaks of typed text kept; only a store, of a card not saved.
        QCOMPARE(box.text.contains("Kirjoittamasi tiedot"), fault == "read-only");
        // The row "no reads" is the one to watch: its card was saved, so its message must not say
        // that it could not be.
        QCOMPARE(box.text.contains("ei voitu tallentaa"), fault == "read-only");
        // Words found in SQLite's and the system's English error texts. The message must give its
        // own reason and not pass theirs through.
        for (const char* english : {"database", "locked", "authorized", "directory", "readonly"})
            QVERIFY2(!box.text.contains(english, Qt::CaseInsensitive), qPrintable(box.text));
        QCOMPARE(b.text(CardTable::Sukunimi), shown);
        if (typed)
            QCOMPARE(b.text(CardTable::Etunimi), QString("Annikki"));
        if (!stored.isEmpty())
            QCOMPARE(storedRows(path)[0][CardTable::Etunimi], stored);
    }

    void missingDatabaseLeavesControlUnopened()
    {
        TestFolder f;
        f.enter();
        Bound b;
        QVERIFY(!b.data.isOpen());
        QVERIFY(!b.data.openError().isEmpty());
        // With nothing open, a move asked by the program raises ObjectNotSet, while making the
        // control and reading its error text do not throw.
        QCOMPARE(errorOf([&] { b.data.MoveFirst(); }).number(), ErrorNumber::ObjectNotSet);
    }

    void inputLimitsHoldForPastedText()
    {
        CardTextEdit e;
        e.setMaxLength(100);
        e.setText(QString(90, 'a'));
        // The cursor stands inside the text, after ten letters, so the paste is an insertion and
        // not an addition at the end.
        QTextCursor c = e.textCursor();
        c.setPosition(10);
        e.setTextCursor(c);
        QApplication::clipboard()->setText(QString(30, 'b'));
        e.paste();
        QCOMPARE(e.text().size(), 100);
        // Ninety letters leave room for ten, so ten of the thirty pasted ones go in at the cursor.
        // The excess is taken from the paste; all ninety old letters stay, ten before it and
        // eighty after.
        QCOMPARE(e.text(), QString(10, 'a') + QString(10, 'b') + QString(80, 'a'));
        QTest::keyClicks(&e, "zz");
        QCOMPARE(e.text().size(), 100);
        e.setText(QString(150, 'c'));
        QCOMPARE(e.text().size(), 100);
    }

    void navigatorEnabledAndColour()
    {
        TestFolder f;
        f.makeDatabase({card("Anna", "Aho"), card("Bert", "Berg")});
        f.enter();
        Bound b;
        b.data.setNavigatorEnabled(false);
        QVERIFY(!b.data.NavigatorEnabled());
        for (int i = 0; i < 4; ++i)
            QVERIFY(!b.data.navigatorButton(i)->isEnabled());
        // The button is disabled, so the click must leave the card as it is; the same click after
        // enabling moves on.
        b.click(Next);
        QCOMPARE(b.text(CardTable::Sukunimi), QString("Aho"));
        b.data.setNavigatorEnabled(true);
        b.click(Next);
        QCOMPARE(b.text(CardTable::Sukunimi), QString("Berg"));
        b.data.setBackColor(QColor(0x80, 0x80, 0));
        QCOMPARE(b.data.palette().color(QPalette::Window), QColor(0x80, 0x80, 0));
    }
};

// Makes the QApplication that the widgets and the clipboard need. The test class is declared in
// this .cpp, so its moc output is included after it.
QTEST_MAIN(TestData1)
#include "tst_data1.moc"
