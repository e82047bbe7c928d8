// The data control: what was typed is stored when the card changes, an
// untouched new row is dropped, a failed store keeps the card and the text.
#include "cards/CardFields.h"
#include "cards/Data1.h"
#include "common/AppError.h"
#include "platform/ScriptedModalCalls.h"
#include "testsupport.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QToolButton>

#include <sqlite3.h>

using CardTable::Values;

namespace {

// Ties a Data1 to a set of input widgets without a window around them. Members are destroyed in
// reverse order, so the widgets in owned are deleted before data is.
struct Bound {
    Data1 data;
    std::array<BoundField*, CardTable::ColumnCount> fields{};
    std::vector<std::unique_ptr<QWidget>> owned;

    // Binds the columns first and opens last, because the tests read the first card from the
    // fields right after construction. The database must be in place before this runs.
    Bound()
    {
        for (int i = 0; i < CardTable::ColumnCount; ++i) {
            const int max = CardTable::Columns[size_t(i)].maxLength;
            // The two address columns get a multi-line editor, since their text may hold a line
            // break, as "Kuja 2\n00100 Helsinki" does below.
            if (i == CardTable::Kotiosoite || i == CardTable::Työosoite) {
                auto* e = new CardTextEdit;
                e->setMaxLength(max);
                fields[size_t(i)] = e;
                // owned deletes the widget; fields keeps a plain pointer to the same object.
                owned.emplace_back(e);
            } else {
                auto* e = new CardLineEdit;
                e->setMaxLength(max);
                fields[size_t(i)] = e;
                owned.emplace_back(e);
            }
            data.bind(i, fields[size_t(i)]);
        }
        data.open();
    }
    QString text(int c) const { return fields[size_t(c)]->fieldText(); }
    void type(int c, const QString& t) { fields[size_t(c)]->setFieldText(t); }
    void click(int button) { data.navigatorButton(button)->click(); }
};

// Button indexes in navigator order, 0 to 3.
enum { First, Previous, Next, Last };

} // namespace

class TestData1 : public QObject {
    Q_OBJECT

private slots:
    void typedTextIsStoredWhenTheCardChanges()
    {
        TestFolder f;
        f.makeDatabase({card("Anna", "Aho"), card("Bert", "Berg")});
        f.enter();
        Bound b;
        QCOMPARE(b.text(CardTable::Sukunimi), QString("Aho"));
        b.type(CardTable::Kotinumero, "09 555");
        b.type(CardTable::Kotiosoite, "Kuja 2\n00100 Helsinki");
        b.click(Next);
        QCOMPARE(b.text(CardTable::Sukunimi), QString("Berg"));
        // Reads the rows from the file, so the check does not depend on what the fields show.
        auto rows = storedRows(f.file("Nimivakka.mdb"));
        QCOMPARE(rows[0][CardTable::Kotinumero], QString("09 555"));
        QCOMPARE(rows[0][CardTable::Kotiosoite], QString("Kuja 2\n00100 Helsinki"));
        b.click(Previous);
        QCOMPARE(b.text(CardTable::Kotinumero), QString("09 555"));
        // Update stores too, without a move.
        b.type(CardTable::Fax, "09 666");
        b.data.Edit();
        b.data.Update();
        rows = storedRows(f.file("Nimivakka.mdb"));
        QCOMPARE(rows[0][CardTable::Fax], QString("09 666"));
        // Still two rows: Edit and Update changed Anna's row and added none.
        QCOMPARE(rows.size(), size_t(2));
    }

    void movingWithoutTypingWritesNothing()
    {
        TestFolder f;
        // A value longer than its field's limit is shown cut, and must not be stored cut.
        Values long1 = card("Anna", "Aho");
        long1[CardTable::Kello1] = "12:00-13:00";
        f.makeDatabase({long1, card("Bert", "Berg")});
        f.enter();
        Bound b;
        // The field shows 5 of the 11 characters. Storing what the field shows would lose
        // "-13:00".
        QCOMPARE(b.text(CardTable::Kello1), QString("12:00"));
        b.click(Next);
        // Next leaves Anna's card and First leaves Bert's, so both cards get their chance to be
        // stored.
        b.click(First);
        QCOMPARE(storedRows(f.file("Nimivakka.mdb"))[0][CardTable::Kello1], QString("12:00-13:00"));
    }

    void untouchedNewRowIsDroppedAndTypedOneStored()
    {
        TestFolder f;
        f.makeDatabase({card("Anna", "Aho")});
        f.enter();
        Bound b;
        b.data.AddNew();
        QCOMPARE(b.text(CardTable::Sukunimi), QString());
        b.data.MoveLast();
        QCOMPARE(storedRows(f.file("Nimivakka.mdb")).size(), size_t(1));
        QCOMPARE(b.text(CardTable::Sukunimi), QString("Aho"));

        // Traced: one row is stored, "Cedercreutz" becomes the second, and the blank row begun
        // after it is dropped, which leaves two.
        b.data.AddNew();
        b.type(CardTable::Sukunimi, "Cedercreutz");
        b.data.AddNew();          // stores the typed row, begins another
        b.data.MoveLast();        // the untouched one is dropped
        QCOMPARE(b.text(CardTable::Sukunimi), QString("Cedercreutz"));
        QCOMPARE(storedRows(f.file("Nimivakka.mdb")).size(), size_t(2));
    }

    // A move would store the typed name; Refresh throws it away. Starting from the last card shows
    // that the return to "Aho" comes from Refresh itself.
    void refreshDropsTheNewRowAndShowsTheFirst()
    {
        TestFolder f;
        f.makeDatabase({card("Anna", "Aho"), card("Bert", "Berg")});
        f.enter();
        Bound b;
        b.data.MoveLast();
        b.data.AddNew();
        b.type(CardTable::Sukunimi, "Peruttava");
        b.data.Refresh();
        QCOMPARE(b.text(CardTable::Sukunimi), QString("Aho"));
        QCOMPARE(storedRows(f.file("Nimivakka.mdb")).size(), size_t(2));
    }

    void failedStoreKeepsCardAndText()
    {
        TestFolder f;
        f.makeDatabase({card("Anna", "Aho"), card("Bert", "Berg")});
        f.enter();
        ScriptedModalCalls calls;
        Bound b;
        // The file turns read-only under the program.
        sqlite3_exec(b.data.database()->handle(), "PRAGMA query_only = 1", nullptr, nullptr, nullptr);
        b.type(CardTable::Etunimi, "Annikki");
        b.click(Next);
        // A click reports the failure in one message box, while the direct calls further down
        // throw AppError to their caller.
        QCOMPARE(calls.callsOf("msgBox").size(), 1);
        QCOMPARE(calls.calls[0].style, 16);
        QVERIFY(calls.calls[0].text.contains("vain luku"));
        QCOMPARE(b.text(CardTable::Sukunimi), QString("Aho"));
        QCOMPARE(b.text(CardTable::Etunimi), QString("Annikki"));
        // The file still has "Anna" while the field has "Annikki", so the typed text waits in the
        // field for a later store.
        QCOMPARE(storedRows(f.file("Nimivakka.mdb"))[0][CardTable::Etunimi], QString("Anna"));
        // Moves asked by the program fail the same way, with the number, and move nothing.
        QVERIFY_THROWS_EXCEPTION(AppError, b.data.AddNew());
        QVERIFY_THROWS_EXCEPTION(AppError, b.data.MoveLast());
        QCOMPARE(b.text(CardTable::Etunimi), QString("Annikki"));
        QCOMPARE(b.text(CardTable::Sukunimi), QString("Aho"));
        // Once the file can be written again, the next move stores the text.
        sqlite3_exec(b.data.database()->handle(), "PRAGMA query_only = 0", nullptr, nullptr, nullptr);
        b.click(Next);
        QCOMPARE(b.text(CardTable::Sukunimi), QString("Berg"));
        QCOMPARE(storedRows(f.file("Nimivakka.mdb"))[0][CardTable::Etunimi], QString("Annikki"));
    }

    // enter() without makeDatabase() leaves no file to open. Construction must still succeed, with
    // the reason kept in openError(), and a later move throws ObjectNotSet.
    void missingDatabaseLeavesControlUnopened()
    {
        TestFolder f;
        f.enter();
        Bound b;
        QVERIFY(!b.data.isOpen());
        QVERIFY(!b.data.openError().isEmpty());
        try {
            b.data.MoveFirst();
            // Without this, a MoveFirst that returned quietly would let the test pass.
            QFAIL("moved without a table");
        } catch (const AppError& e) {
            QCOMPARE(e.number(), ErrorNumber::ObjectNotSet);
        }
    }

    void inputLimitsHoldForPastedText()
    {
        CardTextEdit e;
        e.setMaxLength(100);
        e.setText(QString(90, 'a'));
        QTextCursor c = e.textCursor();
        // With the cursor in the middle, the result tells whether the pasted text is cut or the
        // old tail is lost. There are 90 characters and room for 10 more, so 10 of the 30 b's go
        // in at position 10 and the 80 a's after them stay.
        c.setPosition(10);
        e.setTextCursor(c);
        QApplication::clipboard()->setText(QString(30, 'b'));
        e.paste();
        QCOMPARE(e.text().size(), 100);
        QCOMPARE(e.text(), QString(10, 'a') + QString(10, 'b') + QString(80, 'a'));
        // At the limit typed keys add nothing, and setText() below cuts 150 characters to 100.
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
        // click() on a disabled button does nothing, so the first card must stay.
        b.click(Next);
        QCOMPARE(b.text(CardTable::Sukunimi), QString("Aho"));
        b.data.setNavigatorEnabled(true);
        b.click(Next);
        QCOMPARE(b.text(CardTable::Sukunimi), QString("Berg"));
        b.data.setBackColor(QColor(0x80, 0x80, 0));
        QCOMPARE(b.data.palette().color(QPalette::Window), QColor(0x80, 0x80, 0));
    }
};

QTEST_MAIN(TestData1)
#include "tst_data1.moc"
