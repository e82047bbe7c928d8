// The card commands Uusi, Lisää, Peruuta and Poista: the window's state after
// each, what is stored, the surname check, the delete question, and failures
// of the card table shown without losing what was typed.
#include "app/Form1.h"
#include "cards/CardFields.h"
#include "cards/Data1.h"
#include "platform/ModalCalls.h"
#include "platform/Toolbar.h"
#include "testsupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <sqlite3.h>

using CardTable::Values;

namespace {

const QStringList kFailedOpen{"Ohjelmassa tapahtui virhe 91"};

// Clicks a toolbar button by its key, as the user does.
void click(Form1& f, const QString& key)
{
    // Button indexes start at 1. Separators have an empty key, so they are never taken for a
    // command.
    for (int i = 1; i <= f.Toolbar1->count(); ++i) {
        if (f.Toolbar1->key(i) != key)
            continue;
        // Clicking a disabled button would silently do nothing, so an unavailable one is made a
        // failure here. The check leaves only this function; Script::run looks for failed checks
        // after each step.
        QVERIFY2(f.Toolbar1->isButtonEnabled(i), qPrintable(key + " is unavailable"));
        f.Toolbar1->buttonWidget(i)->click();
        return;
    }
    QFAIL(qPrintable("no button " + key));
}

// The state as the toolbar, the fields and the navigator show it. "Seuraava"
// is left to the search, so it is not part of any state.
QString stateOf(const Form1& f)
{
    QStringList buttons = availableButtons(f);
    buttons.removeAll("Seuraava");
    int enabled = 0;
    for (BoundField* field : f.fields())
        enabled += field->widget()->isEnabled() ? 1 : 0;
    const bool nav = f.Data1->NavigatorEnabled();
    if (buttons == QStringList{"Uusi", "Poista", "Asetukset", "Etsi", "Lista", "Ohje"} && enabled == 15 && nav)
        return "Browsing";
    if (buttons == QStringList{"Lisää", "Peruuta", "Ohje"} && enabled == 15 && !nav)
        return "Adding";
    if (buttons == QStringList{"Uusi", "Asetukset", "Ohje"} && enabled == 0 && nav)
        return "Empty";
    return QStringLiteral("toolbar %1, %2 fields enabled, navigator %3").arg(buttons.join(", ")).arg(enabled).arg(nav);
}

QStringList surnames(const std::vector<Values>& rows)
{
    QStringList out;
    for (const Values& v : rows)
        out << v[CardTable::Sukunimi];
    return out;
}

Values cardNamed(const QString& surname) { return card(QStringLiteral("Etu ") + surname, surname); }

// The fields of Form1 in the table's column order.
std::array<BoundField*, CardTable::ColumnCount> columnFields(Form1& f)
{
    return {f.txtEtunimi,   f.txt2nimi,      f.txtSukunimi,    f.txtSyntymäpäivä, f.txtKotinumero,
            f.txtTyönumero, f.txtKello1,     f.txtKello2,      f.txtMatkaPuhelin, f.txtHakulaite,
            f.txtFax,       f.txtSähköposti, f.txtSähköposti2, f.txtKotiosoite,   f.txttyöosoite};
}

// Runs a script of user steps on the window:
//   uusi, lisää, peruuta, poista   click that toolbar button
//   cancel                         answer the next question with Cancel
//   next                           the navigator's next card
//   type:S                         type S as the surname of the card shown
//   readonly, writable             the card file turns read-only, or writable again
//   hold                           another program holds the file until the next stop box
//   away                           the current folder changes: the recount finds no file,
//                                  while the data control keeps its own connection
struct Script {
    MainWindowFixture& fx;
    Form1& f;
    std::unique_ptr<CardFileFault> readOnly, held;
    QTemporaryDir elsewhere;

    Script(MainWindowFixture& fixture) : fx(fixture), f(fixture.form())
    {
        fx.calls.onCall = [this](const ScriptedModalCalls::Call& c) {
            if (c.kind == "msgBox" && c.style == 16 && held)
                held->release();
        };
    }
    ~Script() { fx.calls.onCall = {}; }

    void run(const QStringList& steps)
    {
        for (const QString& s : steps) {
            if (s == "cancel")
                fx.calls.msgBoxAnswers << 2;
            else if (s == "next")
                f.Data1->navigatorButton(2)->click();
            else if (s.startsWith("type:"))
                f.txtSukunimi->setText(s.mid(5));
            else if (s == "readonly")
                readOnly = std::make_unique<CardFileFault>(CardFileFault::ReadOnly, *f.Data1->database());
            else if (s == "writable")
                readOnly.reset();
            else if (s == "hold")
                held = std::make_unique<CardFileFault>(CardFileFault::Held, *f.Data1->database());
            else if (s == "away")
                QVERIFY(QDir::setCurrent(elsewhere.path()));
            else
                click(f, s);
            if (QTest::currentTestFailed())
                return;
        }
    }
    QStringList stored() const { return surnames(storedRows(fx.dbPath())); }
    // The texts of the stop boxes shown, which are the failures reported.
    QStringList failures() const
    {
        QStringList out;
        for (const auto& c : fx.calls.callsOf("msgBox"))
            if (c.style == 16) {
                out << c.text;
                if (c.title != "Nimivakka")
                    out << "title " + c.title;
            }
        return out;
    }
};

// Presses a key in the next message box that opens, on its focus widget as
// the keyboard would, and notes what the box showed. Should the key not
// close the box, its OK button is clicked after a while so that the test
// ends with OK's answer rather than hanging.
struct BoxKeyPress {
    QString title, text, focused, defaultButton;
    QStringList buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;

    // Must be called before the box is opened, because the modal call blocks its caller. The timer
    // then fires inside the box's own event loop and looks for the box every 10 ms. This object
    // must still exist at that point, as the results are written into it.
    void arm(int key)
    {
        // Made with new because it outlives this call; it deletes itself once a box has been
        // found.
        auto* poll = new QTimer;
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, [this, poll, key] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            poll->stop();
            poll->deleteLater();
            // Everything is noted before the key is pressed, as the key may close the box.
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            for (QAbstractButton* b : box->buttons())
                buttons << b->text();
            if (box->defaultButton())
                defaultButton = box->defaultButton()->text();
            // Without a focus widget the key goes to the box itself, and focused stays empty.
            QWidget* target = box->focusWidget() ? box->focusWidget() : box;
            if (auto* b = qobject_cast<QAbstractButton*>(target))
                focused = b->text();
            QTest::keyClick(target, Qt::Key(key));
            // The pointer turns null when the box is deleted, so the delayed click does nothing if
            // the key has already closed the box.
            QPointer<QMessageBox> still(box);
            QTimer::singleShot(2000, [still] {
                if (still)
                    for (QAbstractButton* b : still->buttons())
                        if (b->text() == "OK")
                            b->click();
            });
        });
        poll->start();
    }
};

} // namespace

class TestCommands : public QObject {
    Q_OBJECT

private slots:
    void stateAfterEachCommand_data()
    {
        // clang-format off
        QTest::addColumn<QStringList>("start");  // surnames of the cards in the table
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("shown");      // surname shown afterwards
        QTest::addColumn<QStringList>("stored"); // surnames stored afterwards
        const QStringList two{"Aho", "Berg"};
        const QStringList none;
        // The new card is not stored yet, so the count stays at 2 while the surname field is
        // empty.
        QTest::newRow("Uusi, Browsing") << two << QStringList{"next", "uusi"} << "Adding" << "2" << "" << two;
        QTest::newRow("Uusi, Empty") << none << QStringList{"uusi"} << "Adding" << "0" << "" << none;
        QTest::newRow("Lisää, was Browsing")
            << two << QStringList{"next", "uusi", "type:Cedercreutz", "lisää"} << "Browsing" << "3" << "Cedercreutz"
            << QStringList{"Aho", "Berg", "Cedercreutz"};
        QTest::newRow("Lisää, was Empty")
            << none << QStringList{"uusi", "type:Åberg", "lisää"} << "Browsing" << "1" << "Åberg" << QStringList{"Åberg"};
        // The empty surname is refused with a message in style 64, not a stop box, so no failure
        // is expected.
        QTest::newRow("Lisää, empty surname")
            << two << QStringList{"uusi", "lisää"} << "Adding" << "2" << "" << two;
        // Three blanks are not empty: the surname is accepted and stored as typed.
        QTest::newRow("Lisää, blanks for surname")
            << none << QStringList{"uusi", "type:   ", "lisää"} << "Browsing" << "1" << "   " << QStringList{"   "};
        // Cancelling goes to the first card, Aho, and not back to Berg, which was shown before
        // "uusi".
        QTest::newRow("Peruuta, was Browsing")
            << two << QStringList{"next", "uusi", "type:Cedercreutz", "peruuta"} << "Browsing" << "2" << "Aho" << two;
        QTest::newRow("Peruuta, was Empty")
            << none << QStringList{"uusi", "type:Åberg", "peruuta"} << "Empty" << "0" << "" << none;
        // Berg is the last card, so after its deletion the first one is shown. In the next row the
        // first card goes and the one after it takes its place.
        QTest::newRow("Poista, cards remain")
            << two << QStringList{"next", "poista"} << "Browsing" << "1" << "Aho" << QStringList{"Aho"};
        QTest::newRow("Poista of the first card")
            << QStringList{"Aho", "Berg", "Cedercreutz"} << QStringList{"poista"} << "Browsing" << "2" << "Berg"
            << QStringList{"Berg", "Cedercreutz"};
        QTest::newRow("Poista of the only card")
            << QStringList{"Aho"} << QStringList{"poista"} << "Empty" << "0" << "" << none;
        QTest::newRow("Poista, Cancel")
            << two << QStringList{"next", "cancel", "poista"} << "Browsing" << "2" << "Berg" << two;
        // The card just added is the one shown, so "poista" removes that card and the window is
        // back to Empty.
        QTest::newRow("Lisää then Poista, was Empty")
            << none << QStringList{"uusi", "type:Åberg", "lisää", "poista"} << "Empty" << "0" << "" << none;

        // The card table failing inside a command.
        QTest::newRow("Lisää, read-only file")
            << two << QStringList{"uusi", "type:Cedercreutz", "readonly", "lisää"} << "Adding" << "2"
            << "Cedercreutz" << two;
        // The failed attempt keeps the card in the fields, so a second "lisää" stores it without
        // retyping, and stores it once.
        QTest::newRow("Lisää, read-only file, then writable")
            << two << QStringList{"uusi", "type:Cedercreutz", "readonly", "lisää", "writable", "lisää"} << "Browsing"
            << "3" << "Cedercreutz" << QStringList{"Aho", "Berg", "Cedercreutz"};
        // The file is free again after the stop box, yet the card is still not stored: the command
        // does not try again by itself.
        QTest::newRow("Lisää, file held")
            << two << QStringList{"uusi", "type:Cedercreutz", "hold", "lisää"} << "Adding" << "2" << "Cedercreutz"
            << two;
        // "Uusi" first stores the changes to the card shown. When that fails no new card is begun
        // and the edited text stays in the field, while the table still has Aho.
        QTest::newRow("Uusi, edited card on a read-only file")
            << two << QStringList{"type:Ahonen", "readonly", "uusi"} << "Browsing" << "2" << "Ahonen" << two;
        QTest::newRow("Uusi, edited card on a read-only file, then writable")
            << two << QStringList{"type:Ahonen", "readonly", "uusi", "writable", "uusi"} << "Adding" << "2" << ""
            << QStringList{"Ahonen", "Berg"};
        // Cancelling has to read the table to show a card again. If it cannot, the window stays in
        // Adding with the typed text.
        QTest::newRow("Peruuta, file held")
            << two << QStringList{"uusi", "type:Cedercreutz", "hold", "peruuta"} << "Adding" << "2" << "Cedercreutz"
            << two;
        // After the failed cancel the card must still count as new: "lisää" adds a third row and
        // leaves the first two alone.
        QTest::newRow("Peruuta, file held, then Lisää")
            << two << QStringList{"uusi", "type:Cedercreutz", "hold", "peruuta", "lisää"} << "Browsing" << "3"
            << "Cedercreutz" << QStringList{"Aho", "Berg", "Cedercreutz"};
        QTest::newRow("Poista, read-only file")
            << two << QStringList{"readonly", "poista"} << "Browsing" << "2" << "Aho" << two;
        QTest::newRow("Poista, file held") << two << QStringList{"hold", "poista"} << "Browsing" << "2" << "Aho" << two;
        // The deletion goes through the connection that is already open, and only the recount
        // fails. The window must show 0 all the same, not the old count.
        QTest::newRow("Poista of the only card, no recount")
            << QStringList{"Aho"} << QStringList{"away", "poista"} << "Empty" << "0" << "" << none;
        // The same with a card added: the count goes from 2 to 3 although the recount is reported
        // as failed.
        QTest::newRow("Lisää, no recount")
            << two << QStringList{"away", "uusi", "type:Cedercreutz", "lisää"} << "Browsing" << "3" << "Cedercreutz"
            << QStringList{"Aho", "Berg", "Cedercreutz"};
        // clang-format on
    }

    // Each case runs with "Seuraava" unavailable and available: it is
    // unavailable while a new card is typed, and otherwise as it was.
    void stateAfterEachCommand()
    {
        QFETCH(QStringList, start);
        QFETCH(QStringList, steps);
        QFETCH(QString, state);
        QFETCH(QString, count);
        QFETCH(QString, shown);
        QFETCH(QStringList, stored);
        // A failure shows virhe's message for its number, once.
        QStringList failures;
        if (steps.contains("readonly"))
            failures << "Ohjelmassa tapahtui virhe 3027";
        if (steps.contains("hold"))
            failures << "Ohjelmassa tapahtui virhe 3218";
        if (steps.contains("away"))
            failures << "Ohjelmassa tapahtui virhe 3024";
        for (bool seuraava : {false, true}) {
            std::vector<Values> rows;
            for (const QString& s : start)
                rows.push_back(cardNamed(s));
            MainWindowFixture fx(rows);
            Script script(fx);
            Form1& f = script.f;
            f.Toolbar1->setButtonEnabled(Toolbar::Seuraava, seuraava);
            script.run(steps);
            if (QTest::currentTestFailed())
                return;
            QCOMPARE(stateOf(f), state);
            QCOMPARE(f.Toolbar1->isButtonEnabled(Toolbar::Seuraava), seuraava && state != "Adding");
            QCOMPARE(f.lblKorttejaYhteensä->text(), count);
            QCOMPARE(f.txtSukunimi->text(), shown);
            QCOMPARE(script.stored(), stored);
            QCOMPARE(script.failures(), failures);
            if (state == "Empty")
                for (BoundField* field : f.fields())
                    QCOMPARE(field->fieldText(), QString());
        }
    }

    void seuraavaWhileANewCardIsTyped_data()
    {
        // clang-format off
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("seuraava");       // available at the end
        QTest::addColumn<QStringList>("stored");  // surnames stored at the end
        const QStringList found{"etsi:Virtanen", "uusi", "seuraava", "type:Uusinen"};
        QTest::newRow("Lisää after a search")
            << found + QStringList{"lisää"} << true << QStringList{"Virtanen", "Aho", "Virtanen", "Uusinen"};
        QTest::newRow("Peruuta after a search")
            << found + QStringList{"peruuta"} << true << QStringList{"Virtanen", "Aho", "Virtanen"};
        QTest::newRow("Lisää without a surname first")
            << QStringList{"etsi:Virtanen", "uusi", "seuraava", "lisää", "seuraava", "type:Uusinen", "lisää"} << true
            << QStringList{"Virtanen", "Aho", "Virtanen", "Uusinen"};
        QTest::newRow("search field changed while typing")
            << QStringList{"etsi:Virtanen", "uusi", "option", "type:Uusinen", "lisää"} << false
            << QStringList{"Virtanen", "Aho", "Virtanen", "Uusinen"};
        QTest::newRow("no search before")
            << QStringList{"uusi", "seuraava", "type:Uusinen", "peruuta"} << false
            << QStringList{"Virtanen", "Aho", "Virtanen"};
        // clang-format on
    }

    // "Seuraava" is unavailable while a new card is typed, as "Etsi" is, so
    // the card being typed can never land on a found card; afterwards it is
    // available exactly when it was before "Uusi".
    void seuraavaWhileANewCardIsTyped()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, seuraava);
        QFETCH(QStringList, stored);
        MainWindowFixture fx({card("Matti", "Virtanen"), card("Anna", "Aho"), card("Liisa", "Virtanen")});
        Form1& f = fx.form();
        for (const QString& s : steps) {
            if (s.startsWith("etsi:")) {
                fx.calls.inputAnswers << s.mid(5);
                click(f, "etsi");
            } else if (s == "seuraava") {
                QVERIFY(!f.Toolbar1->isButtonEnabled(Toolbar::Seuraava));
                f.Toolbar1->buttonWidget(Toolbar::Seuraava)->click(); // an unavailable button raises no click
            } else if (s == "option") {
                f.OptionEtunimi->click();
            } else if (s.startsWith("type:")) {
                f.txtSukunimi->setText(s.mid(5));
            } else {
                click(f, s);
            }
            if (QTest::currentTestFailed())
                return;
        }
        QCOMPARE(surnames(storedRows(fx.dbPath())), stored);
        QCOMPARE(f.lblKorttejaYhteensä->text(), QString::number(stored.size()));
        QCOMPARE(stateOf(f), QString("Browsing"));
        QCOMPARE(f.Toolbar1->isButtonEnabled(Toolbar::Seuraava), seuraava);
        for (const auto& c : fx.calls.callsOf("msgBox"))
            QVERIFY2(c.style != 16, qPrintable(c.text));
    }

    void uusiStoresTheCardShownThenClearsTheFields()
    {
        MainWindowFixture fx({card("Anna", "Aho"), card("Bert", "Berg")});
        Form1& f = fx.form();
        // Moves to Berg, the second card, so the edits below must end up in rows[1].
        f.Data1->navigatorButton(2)->click();
        f.txtKotinumero->setText("09 555 1234");
        f.txtKotiosoite->setText("Kuja 1\n00100 Helsinki");
        click(f, "uusi");
        const auto rows = storedRows(fx.dbPath());
        QCOMPARE(rows[1][CardTable::Kotinumero], QString("09 555 1234"));
        QCOMPARE(rows[1][CardTable::Kotiosoite], QString("Kuja 1\n00100 Helsinki"));
        for (BoundField* field : f.fields()) {
            QCOMPARE(field->fieldText(), QString());
            QVERIFY(field->widget()->isEnabled());
        }
        QCOMPARE(f.focusWidget(), static_cast<QWidget*>(f.txtEtunimi));
        // The data control itself stands on a new row, so the cleared fields are not those of
        // Berg, whose stored values would otherwise be at risk.
        QVERIFY(f.Data1->isNewRow());
        QCOMPARE(fx.calls.calls.size(), 0);
    }

    void addStoresEveryFieldAsTyped()
    {
        MainWindowFixture fx({card("Anna", "Aho")});
        Form1& f = fx.form();
        click(f, "uusi");
        Values typed;
        // The column number makes the texts differ, and the cut keeps them within the column:
        // column 10 gets "Ä10ö", or "Ä10" if its limit were 3.
        for (int c = 0; c < CardTable::ColumnCount; ++c)
            typed[size_t(c)] = QStringLiteral("Ä%1ö").arg(c).left(CardTable::Columns[size_t(c)].maxLength);
        // Two texts that careless handling would change: one has a line break, the other blanks at
        // both ends that must not be trimmed.
        typed[CardTable::Kotiosoite] = "Väinölänkatu 3 A 1\n33100 Tampere";
        typed[CardTable::Sähköposti] = " reijo.åkerlund@posti.fi ";
        const auto bound = columnFields(f);
        for (int c = 0; c < CardTable::ColumnCount; ++c)
            bound[size_t(c)]->setFieldText(typed[size_t(c)]);
        click(f, "lisää");
        const auto rows = storedRows(fx.dbPath());
        QCOMPARE(rows.size(), size_t(2));
        // Checks both ends, the row in the table and the fields, which show the stored card again
        // after "lisää".
        for (int c = 0; c < CardTable::ColumnCount; ++c) {
            QCOMPARE(rows[1][size_t(c)], typed[size_t(c)]);
            QCOMPARE(bound[size_t(c)]->fieldText(), typed[size_t(c)]);
        }
        QCOMPARE(f.count(), 2);
        QCOMPARE(fx.calls.calls.size(), 0);
    }

    void addRefusesAnEmptySurnameAndKeepsTheCard()
    {
        MainWindowFixture fx({card("Anna", "Aho")});
        Form1& f = fx.form();
        click(f, "uusi");
        f.txtEtunimi->setText("Åsa");
        f.txtKotinumero->setText("09 555");
        fx.calls.onCall = [&f](const ScriptedModalCalls::Call& c) {
            if (c.kind == "msgBox") // the focus moves after the box is answered
                QVERIFY(f.focusWidget() != f.txtSukunimi);
        };
        // The first attempt has no surname; it must give the message and store nothing.
        click(f, "lisää");
        // The hook refers to this test's window and its focus check applies to the first box only.
        fx.calls.onCall = {};
        QCOMPARE(fx.calls.kinds(), (QStringList{"beep", "msgBox"}));
        // Entry 0 is the beep that comes before the box.
        const auto box = fx.calls.calls[1];
        // The two sentences are separated by a carriage return, character 13, not by a line feed.
        QCOMPARE(box.text, QString("Sukunimi on pakollinen!") + QChar(13) + "Syötä henkilön sukunimi ja paina Lisää.");
        QCOMPARE(box.style, 64);
        QCOMPARE(box.title, QString("Sukunimi puuttuu!"));
        QCOMPARE(f.focusWidget(), static_cast<QWidget*>(f.txtSukunimi));
        QCOMPARE(stateOf(f), QString("Adding"));
        QCOMPARE(f.txtEtunimi->text(), QString("Åsa"));
        QCOMPARE(f.count(), 1);
        QCOMPARE(storedRows(fx.dbPath()).size(), size_t(1));
        // Given a surname, the same card is stored with what was typed before.
        f.txtSukunimi->setText("Öhman");
        click(f, "lisää");
        const auto rows = storedRows(fx.dbPath());
        QCOMPARE(rows.size(), size_t(2));
        QCOMPARE(rows[1][CardTable::Etunimi], QString("Åsa"));
        QCOMPARE(rows[1][CardTable::Kotinumero], QString("09 555"));
    }

    void cancelStoresNothingOfAWholeCard()
    {
        MainWindowFixture fx({card("Anna", "Aho"), card("Bert", "Berg")});
        Form1& f = fx.form();
        click(f, "uusi");
        // Fills all the fields, surname included, so the card could have been stored and nothing
        // but the cancel keeps it out.
        for (BoundField* field : f.fields())
            field->setFieldText("x");
        click(f, "peruuta");
        QCOMPARE(storedRows(fx.dbPath()).size(), size_t(2));
        QCOMPARE(f.txtSukunimi->text(), QString("Aho"));
        // Aho has no number stored, so an "x" here would be left over from the cancelled card.
        QCOMPARE(f.txtKotinumero->text(), QString());
        // Moving on stores nothing of it either.
        f.Data1->navigatorButton(2)->click();
        f.Data1->navigatorButton(0)->click();
        QCOMPARE(surnames(storedRows(fx.dbPath())), (QStringList{"Aho", "Berg"}));
        QCOMPARE(storedRows(fx.dbPath())[0][CardTable::Kotinumero], QString());
    }

    // The title is the surname, one blank and the first name, each trimmed and in capitals: "
    // öhman-åberg  " and "  äijä " give "ÖHMAN-ÅBERG ÄIJÄ". The blank between them stays when one
    // name is missing, hence "VIRTANEN " and " ÅSA".
    void deleteQuestion_data()
    {
        // clang-format off
        QTest::addColumn<QString>("etunimi");
        QTest::addColumn<QString>("sukunimi");
        QTest::addColumn<QString>("title");
        QTest::newRow("plain") << "Anna" << "Aho" << "AHO ANNA";
        QTest::newRow("blanks around, ä ö å") << "  äijä " << " öhman-åberg  " << "ÖHMAN-ÅBERG ÄIJÄ";
        QTest::newRow("no first name") << "" << "Virtanen" << "VIRTANEN ";
        QTest::newRow("no surname") << "Åsa" << "" << " ÅSA";
        // clang-format on
    }

    void deleteQuestion()
    {
        QFETCH(QString, etunimi);
        QFETCH(QString, sukunimi);
        QFETCH(QString, title);
        MainWindowFixture fx({card(etunimi, sukunimi), card("Bert", "Berg")});
        Form1& f = fx.form();
        // Cancel is queued before the click, so the question can be examined and both cards must
        // remain.
        fx.calls.msgBoxAnswers << 2;
        click(f, "poista");
        QCOMPARE(fx.calls.kinds(), (QStringList{"beep", "msgBox"}));
        QCOMPARE(fx.calls.calls[1].text, QString("Poistetaanko henkilön tiedot ?"));
        // The sum 256 + 16 + 1: the second button is the default, the icon is critical, and the
        // buttons are OK and Cancel. The next test checks how the real box shows this.
        QCOMPARE(fx.calls.calls[1].style, 273);
        QCOMPARE(fx.calls.calls[1].title, title);
        QCOMPARE(storedRows(fx.dbPath()).size(), size_t(2));
    }

    // The message box as the program shows it: Enter and Esc answer the
    // delete question with Cancel, its default button.
    void deleteQuestionDefaultsToCancel_data()
    {
        // clang-format off
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("answer");
        QTest::newRow("273, Enter") << 273 << int(Qt::Key_Return) << 2;
        QTest::newRow("273, keypad Enter") << 273 << int(Qt::Key_Enter) << 2;
        QTest::newRow("273, Esc") << 273 << int(Qt::Key_Escape) << 2;
        // A box with OK alone gives 1, which shows that the 2 in the other rows comes from the
        // Cancel button.
        QTest::newRow("64, Enter") << 64 << int(Qt::Key_Return) << 1;
        // clang-format on
    }

    void deleteQuestionDefaultsToCancel()
    {
        QFETCH(int, style);
        QFETCH(int, key);
        QFETCH(int, answer);
        ModalCalls::install(nullptr); // the program's own boxes
        BoxKeyPress press;
        // Armed first, because msgBox does not return until the box is closed.
        press.arm(key);
        const int got = modal().msgBox("Poistetaanko henkilön tiedot ?", style, "AHO ANNA");
        QCOMPARE(press.title, QString("AHO ANNA"));
        QCOMPARE(press.text, QString("Poistetaanko henkilön tiedot ?"));
        if (style == 273) {
            QCOMPARE(press.icon, QMessageBox::Critical);
            QCOMPARE(press.buttons, (QStringList{"OK", "Peruuta"}));
            QCOMPARE(press.defaultButton, QString("Peruuta"));
            QCOMPARE(press.focused, QString("Peruuta"));
        } else {
            QCOMPARE(press.icon, QMessageBox::Information);
            QCOMPARE(press.buttons, QStringList{"OK"});
        }
        // If the key had not closed the box, the fallback would have clicked OK and given 1, so
        // the rows that expect 2 would fail rather than hang.
        QCOMPARE(got, answer);
    }

    void enterOnTheDeleteQuestionKeepsTheCard()
    {
        MainWindowFixture fx({card("Anna", "Aho")});
        Form1& f = fx.form();
        // The window is loaded with the scripted calls in place; just the delete question goes to
        // a real box, after which the fixture's calls are put back.
        ModalCalls::install(nullptr);
        BoxKeyPress press;
        press.arm(Qt::Key_Return);
        click(f, "poista");
        ModalCalls::install(&fx.calls);
        QCOMPARE(press.title, QString("AHO ANNA"));
        QCOMPARE(surnames(storedRows(fx.dbPath())), QStringList{"Aho"});
        QCOMPARE(stateOf(f), QString("Browsing"));
        QCOMPARE(f.count(), 1);
    }

    // No card table: the start left the window with "Uusi", "Asetukset",
    // "Lista" and "Ohje". "Uusi" shows the failure and goes, as no card can
    // be made; the other commands, reached by name, show it and change nothing.
    void commandsWithoutACardTable_data()
    {
        // clang-format off
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("toolbar");
        QTest::addColumn<QStringList>("kinds");
        QTest::newRow("Uusi") << "uusi" << QStringList{"Asetukset", "Lista", "Ohje"} << QStringList{"msgBox"};
        QTest::newRow("Lisää") << "lisää" << QStringList{"Uusi", "Asetukset", "Lista", "Ohje"} << QStringList{"msgBox"};
        QTest::newRow("Peruuta") << "peruuta" << QStringList{"Uusi", "Asetukset", "Lista", "Ohje"} << QStringList{"msgBox"};
        QTest::newRow("Poista") << "poista" << QStringList{"Uusi", "Asetukset", "Lista", "Ohje"} << QStringList{"beep", "msgBox", "msgBox"};
        // clang-format on
    }

    void commandsWithoutACardTable()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, toolbar);
        QFETCH(QStringList, kinds);
        MainWindowFixture fx({}, false);
        Form1& f = fx.form();
        QCOMPARE(availableButtons(f), (QStringList{"Uusi", "Asetukset", "Lista", "Ohje"}));
        f.txtSukunimi->setText("Aho"); // as if typed, for Lisää
        f.toolbarClick(command);
        QCOMPARE(fx.calls.kinds(), kinds);
        const auto box = fx.calls.calls.last();
        QCOMPARE(box.text, kFailedOpen.first());
        QCOMPARE(box.style, 16);
        QCOMPARE(box.title, QString("Nimivakka"));
        QCOMPARE(availableButtons(f), toolbar);
        QVERIFY(f.Data1->NavigatorEnabled());
        for (BoundField* field : f.fields())
            QVERIFY(!field->widget()->isEnabled());
        QCOMPARE(f.lblKorttejaYhteensä->text(), QString("0"));
        QCOMPARE(f.Err.Number, 0);
        QVERIFY(!QFile::exists(fx.dbPath()));
    }

    // The card is stored, but showing it afterwards fails: the count follows
    // the table and the window waits in Adding with the new empty card.
    void addStoredButNotShown()
    {
        MainWindowFixture fx({card("Anna", "Aho")});
        Form1& f = fx.form();
        click(f, "uusi");
        f.txtSukunimi->setText("Berg");
        // From here on the data control may not read the table.
        sqlite3_set_authorizer(
            f.Data1->database()->handle(),
            [](void*, int action, const char*, const char*, const char*, const char*) {
                // Inserting has an action code of its own, so the card is still stored, while
                // reading it back is refused.
                return action == SQLITE_SELECT || action == SQLITE_READ ? SQLITE_DENY : SQLITE_OK;
            },
            nullptr);
        click(f, "lisää");
        // Reading has to work again before "peruuta" below, which shows the first card through
        // this same connection.
        sqlite3_set_authorizer(f.Data1->database()->handle(), nullptr, nullptr);
        QCOMPARE(fx.calls.callsOf("msgBox").size(), 1);
        QCOMPARE(fx.calls.callsOf("msgBox")[0].style, 16);
        QCOMPARE(surnames(storedRows(fx.dbPath())), (QStringList{"Aho", "Berg"}));
        // The count includes Berg although the window could not show that card.
        QCOMPARE(f.count(), 2);
        QCOMPARE(stateOf(f), QString("Adding"));
        // The typed surname is gone because the card is already stored; had it stayed, another
        // "lisää" would store it twice.
        QCOMPARE(f.txtSukunimi->text(), QString());
        // Cancelling that empty card shows the first card; nothing more is stored.
        click(f, "peruuta");
        // One stored card is enough to leave Adding for Browsing, and the row count below shows
        // that the empty card was dropped.
        QCOMPARE(stateOf(f), QString("Browsing"));
        QCOMPARE(f.txtSukunimi->text(), QString("Aho"));
        QCOMPARE(storedRows(fx.dbPath()).size(), size_t(2));
    }
};

QTEST_MAIN(TestCommands)
#include "tst_commands.moc"
