// The name search: Etsi by each name field, what it remembers, its messages
// and titles, Seuraava through the matches, and failures of the card table.
#include "app/Form1.h"
#include "cards/CardFields.h"
#include "cards/Data1.h"
#include "platform/Toolbar.h"
#include "testsupport.h"

#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <sqlite3.h>

using CardTable::Values;

namespace {

// Surnames in row order; first names and second names as the cases need them.
std::vector<Values> people()
{
    return {
        card("Anna", "Aho", "Maria"), card("Seán", "O'Brien", "Patrick"), card("Äijö", "Öhman", "Åke"),
        card("Bert", "Berg", "Anna"), card("Anna", "Virtanen"),           card("anna", "Åberg", "Anna"),
    };
}

// Any name other than the two tested gives the surname button.
QRadioButton* option(Form1& f, const QString& name)
{
    if (name == "Etunimi")
        return f.OptionEtunimi;
    if (name == "2nimi")
        return f.Option2nimi;
    return f.OptionSukunimi;
}

bool seuraavaOn(const Form1& f) { return f.Toolbar1->isButtonEnabled(Toolbar::Seuraava); }

// Etsi with this answer in the input box, as the toolbar runs it.
void etsi(MainWindowFixture& fx, const QString& answer)
{
    // The answer is queued first, because the click opens the input box and reads it before
    // returning.
    fx.calls.inputAnswers << answer;
    fx.form().toolbarClick("etsi");
}

} // namespace

class TestSearch : public QObject {
    Q_OBJECT

private slots:
    void findByEachField_data()
    {
        // clang-format off
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("inputTitle");
        QTest::addColumn<QString>("shown");    // surname of the card shown afterwards
        QTest::addColumn<bool>("seuraava");
        QTest::addColumn<QString>("mita");     // MitäEtsitään afterwards
        QTest::addColumn<QString>("mista");    // MistäEtsitään afterwards
        QTest::addColumn<QString>("message");  // "" for none
        QTest::addColumn<QString>("title");
        // A search that finds nothing must leave this card on the screen.
        const QString start = "Berg";          // the card shown before the search
        // The text the label has before any search. Seeing it afterwards shows that the search
        // never set the field.
        const QString design = "MistäEtsitään";
        QTest::newRow("surname") << "Sukunimi" << "Virtanen" << "Etsi Sukunimi" << "Virtanen" << true << "Virtanen"
                                 << "Sukunimi" << "" << "";
        // A quote inside the name must be searched for like any other character.
        QTest::newRow("apostrophe") << "Sukunimi" << "O'Brien" << "Etsi Sukunimi" << "O'Brien" << true << "O'Brien"
                                    << "Sukunimi" << "" << "";
        // Letter case is ignored for ä and ö too, not only for a to z. The label keeps the name as
        // it was typed.
        QTest::newRow("ä ö in another case") << "Sukunimi" << "öHMAN" << "Etsi Sukunimi" << "Öhman" << true
                                             << "öHMAN" << "Sukunimi" << "" << "";
        // The spaces are removed before the name is both remembered and searched for.
        QTest::newRow("spaces around") << "Sukunimi" << "  aho " << "Etsi Sukunimi" << "Aho" << true << "aho"
                                       << "Sukunimi" << "" << "";
        // The search starts at the first card and not at the one shown: going on from Berg, the
        // fourth, it would have stopped at Virtanen.
        QTest::newRow("first name, first match") << "Etunimi" << "ANNA" << "Etsi Etunimi" << "Aho" << true << "ANNA"
                                                 << "etunimi" << "" << "";
        QTest::newRow("second name") << "2nimi" << "åke" << "Etsi Toinen Nimi" << "Öhman" << true << "åke"
                                     << "2nimi" << "" << "";
        QTest::newRow("no match, surname") << "Sukunimi" << " Niemi" << "Etsi Sukunimi" << start << false << "Niemi"
                                           << "Sukunimi" << "Nimeä NIEMI ei löytynyt!" << "Etsi Sukunimi";
        QTest::newRow("no match, å ä ö upper-cased")
            << "Sukunimi" << "åkäslömpolo" << "Etsi Sukunimi" << start << false << "åkäslömpolo" << "Sukunimi"
            << "Nimeä ÅKÄSLÖMPOLO ei löytynyt!" << "Etsi Sukunimi";
        QTest::newRow("no match, first name") << "Etunimi" << "Kalle" << "Etsi Etunimi" << start << false << "Kalle"
                                              << "etunimi" << "Nimeä KALLE ei löytynyt!" << "Etsi Etunimi";
        // The message has the title "Etsi 2.Nimi" although the input box had "Etsi Toinen Nimi".
        // Seuraava uses the longer one for its message, so the texts cannot be merged.
        QTest::newRow("no match, second name") << "2nimi" << "Kalle" << "Etsi Toinen Nimi" << start << false
                                               << "Kalle" << "2nimi" << "Nimeä KALLE ei löytynyt!" << "Etsi 2.Nimi";
        QTest::newRow("an apostrophe alone") << "Sukunimi" << "'" << "Etsi Sukunimi" << start << false << "'"
                                             << "Sukunimi" << "Nimeä ' ei löytynyt!" << "Etsi Sukunimi";
        // Not the same as cancelling: the name is trimmed to nothing but still searched for, and
        // the message has two spaces where the name would stand.
        QTest::newRow("only spaces") << "Sukunimi" << "   " << "Etsi Sukunimi" << start << false << ""
                                     << "Sukunimi" << "Nimeä  ei löytynyt!" << "Etsi Sukunimi";
        // An empty answer counts as cancelling. It clears the remembered name and turns Seuraava
        // off, but shows no message and leaves the remembered field alone.
        QTest::newRow("cancelled") << "Sukunimi" << "" << "Etsi Sukunimi" << start << false << "" << design << ""
                                   << "";
        // clang-format on
    }

    // Each search starts on the fourth card with "Seuraava" available, as
    // after an earlier search, so that every change of it shows.
    void findByEachField()
    {
        QFETCH(QString, field);
        QFETCH(QString, answer);
        QFETCH(QString, inputTitle);
        QFETCH(QString, shown);
        QFETCH(bool, seuraava);
        QFETCH(QString, mita);
        QFETCH(QString, mista);
        QFETCH(QString, message);
        QFETCH(QString, title);
        MainWindowFixture fx(people());
        Form1& f = fx.form();
        Form1::choose(option(f, field));
        for (int i = 0; i < 3; ++i)
            f.Data1->navigatorButton(2)->click();
        f.Toolbar1->setButtonEnabled(Toolbar::Seuraava, true);
        etsi(fx, answer);
        QStringList kinds{"beep", "inputBox"};
        if (!message.isEmpty())
            kinds << "beep"
                  << "msgBox";
        QCOMPARE(fx.calls.kinds(), kinds);
        QCOMPARE(fx.calls.calls[1].text, QString("Mitä nimeä etsitään?"));
        QCOMPARE(fx.calls.calls[1].title, inputTitle);
        if (!message.isEmpty()) {
            QCOMPARE(fx.calls.calls[3].text, message);
            QCOMPARE(fx.calls.calls[3].style, 64);
            QCOMPARE(fx.calls.calls[3].title, title);
        }
        QCOMPARE(f.txtSukunimi->text(), shown);
        QCOMPARE(seuraavaOn(f), seuraava);
        QCOMPARE(f.MitäEtsitään->text(), mita);
        QCOMPARE(f.MistäEtsitään->text(), mista);
        QCOMPARE(storedRows(fx.dbPath()).size(), people().size());
    }

    void cancelledSearchKeepsTheFieldOfTheLastOne()
    {
        MainWindowFixture fx(people());
        Form1& f = fx.form();
        etsi(fx, "Berg");
        QCOMPARE(f.MistäEtsitään->text(), QString("Sukunimi"));
        // Choosing another field alone changes nothing that is remembered; the cancelled search
        // after it must not store "2nimi" either.
        Form1::choose(f.Option2nimi);
        etsi(fx, "");
        QCOMPARE(f.MistäEtsitään->text(), QString("Sukunimi"));
        QCOMPARE(f.MitäEtsitään->text(), QString());
        QVERIFY(!seuraavaOn(f));
        QCOMPARE(f.txtSukunimi->text(), QString("Berg"));
    }

    void seuraavaToTheEndOfTheMatches_data()
    {
        // clang-format off
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("answer");
        // The length of this list sets how often Seuraava is clicked; one more click must then
        // find nothing.
        QTest::addColumn<QStringList>("found");  // surnames, the first by Etsi
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("mista");
        // Matches "anna" as well as "Anna", and passes over Berg, whose second name is Anna.
        QTest::newRow("first name") << "Etunimi" << " anna" << QStringList{"Aho", "Virtanen", "Åberg"}
                                    << "Nimeä ANNA ei löytynyt!" << "Etsi Etunimi" << "etunimi";
        // Aho is passed over, as Anna is the first name there and the second name is Maria.
        QTest::newRow("second name") << "2nimi" << "Anna" << QStringList{"Berg", "Åberg"} << "Nimeä ANNA ei löytynyt!"
                                     << "Etsi Toinen Nimi" << "2nimi";
        QTest::newRow("surname, one match") << "Sukunimi" << "o'brien" << QStringList{"O'Brien"}
                                            << "Nimeä O'BRIEN ei löytynyt!" << "Etsi Sukunimi" << "Sukunimi";
        // clang-format on
    }

    void seuraavaToTheEndOfTheMatches()
    {
        QFETCH(QString, field);
        QFETCH(QString, answer);
        QFETCH(QStringList, found);
        QFETCH(QString, message);
        QFETCH(QString, title);
        QFETCH(QString, mista);
        MainWindowFixture fx(people());
        Form1& f = fx.form();
        Form1::choose(option(f, field));
        etsi(fx, answer);
        QStringList seen{f.txtSukunimi->text()};
        for (int i = 1; i < found.size(); ++i) {
            QVERIFY(seuraavaOn(f));
            f.Toolbar1->buttonWidget(Toolbar::Seuraava)->click();
            seen << f.txtSukunimi->text();
        }
        QCOMPARE(seen, found);
        QCOMPARE(fx.calls.callsOf("msgBox").size(), 0);
        fx.calls.clear();
        f.Toolbar1->buttonWidget(Toolbar::Seuraava)->click();
        QCOMPARE(fx.calls.kinds(), (QStringList{"beep", "msgBox"}));
        QCOMPARE(fx.calls.calls[1].text, message);
        QCOMPARE(fx.calls.calls[1].style, 64);
        QCOMPARE(fx.calls.calls[1].title, title);
        QVERIFY(!seuraavaOn(f));
        QCOMPARE(f.txtSukunimi->text(), found.last()); // the program moves to no card
        QCOMPARE(f.MitäEtsitään->text(), answer.trimmed());
        QCOMPARE(f.MistäEtsitään->text(), mista);
    }

    // A search that was going on goes on after the card commands: it takes
    // up from the card that the command left current.
    void seuraavaAfterTheCardCommands()
    {
        MainWindowFixture fx(people());
        Form1& f = fx.form();
        Form1::choose(f.OptionEtunimi);
        etsi(fx, "Anna");
        f.toolbarClick("uusi");
        f.txtSukunimi->setText("Anttila");
        f.txtEtunimi->setText("Anna");
        f.toolbarClick("lisää"); // the new card, last, is current
        QVERIFY(seuraavaOn(f));
        f.toolbarClick("poista"); // deleted; the first card is current
        QVERIFY(seuraavaOn(f));
        f.toolbarClick("seuraava");
        QCOMPARE(f.txtSukunimi->text(), QString("Virtanen"));
        f.toolbarClick("uusi");
        f.toolbarClick("peruuta"); // the first card again
        f.toolbarClick("seuraava");
        QCOMPARE(f.txtSukunimi->text(), QString("Virtanen"));
        QCOMPARE(fx.calls.callsOf("msgBox").size(), 1); // the delete question only
    }

    // An edited card is stored before the search moves on, so an edit that
    // makes the card shown match is found by the next search.
    void editsAreStoredBeforeTheFind()
    {
        MainWindowFixture fx(people());
        Form1& f = fx.form();
        // Edits the first card from Aho to Berg without storing it. The table then has two Bergs
        // once the edit is stored: Anna on the first card and Bert on the fourth.
        f.txtSukunimi->setText("Berg");
        etsi(fx, "Berg");
        // Anna shows that the edit was stored before the search; otherwise Bert would have been
        // the first match.
        QCOMPARE(f.txtEtunimi->text(), QString("Anna"));
        QCOMPARE(storedRows(fx.dbPath())[0][CardTable::Sukunimi], QString("Berg"));
        f.toolbarClick("seuraava");
        QCOMPARE(f.txtEtunimi->text(), QString("Bert"));
    }

    // Failures of the card table: the card shown and its typed text stay,
    // virhe shows the failure, and "Seuraava" is unavailable afterwards.
    void failures_data()
    {
        // clang-format off
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("message");
        QTest::newRow("Etsi, no card table") << "no table" << "etsi" << "Ohjelmassa tapahtui virhe 91";
        QTest::newRow("Etsi, edited card, read-only file") << "read-only" << "etsi" << "Ohjelmassa tapahtui virhe 3027";
        QTest::newRow("Etsi, file held by another program") << "held" << "etsi" << "Ohjelmassa tapahtui virhe 3218";
        QTest::newRow("Seuraava, no card table") << "no table" << "seuraava" << "Ohjelmassa tapahtui virhe 91";
        QTest::newRow("Seuraava, edited card, read-only file")
            << "read-only" << "seuraava" << "Ohjelmassa tapahtui virhe 3027";
        QTest::newRow("Seuraava, file held by another program")
            << "held" << "seuraava" << "Ohjelmassa tapahtui virhe 3218";
        // clang-format on
    }

    void failures()
    {
        QFETCH(QString, fault);
        QFETCH(QString, command);
        QFETCH(QString, message);
        const bool table = fault != "no table";
        MainWindowFixture fx(people(), table);
        Form1& f = fx.form();
        if (command == "seuraava" && table)
            etsi(fx, "Aho");
        // A field that Etsi would not store (the surname is chosen), to show that it stays.
        f.MitäEtsitään->setText("Aho");
        f.MistäEtsitään->setText("2nimi");
        f.Toolbar1->setButtonEnabled(Toolbar::Seuraava, true);
        std::unique_ptr<CardFileFault> other;
        if (fault == "read-only") {
            other = std::make_unique<CardFileFault>(CardFileFault::ReadOnly, *f.Data1->database());
            f.txtKotinumero->setText("09 555");
        } else if (fault == "held") {
            other = std::make_unique<CardFileFault>(CardFileFault::Held, *f.Data1->database());
        }
        const QString shown = f.txtSukunimi->text();
        fx.calls.clear();
        fx.calls.inputAnswers << "Berg";
        f.toolbarClick(command); // reached by name where its button is unavailable
        other.reset();
        const auto boxes = fx.calls.callsOf("msgBox");
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].text, message);
        QCOMPARE(boxes[0].style, 16);
        QCOMPARE(boxes[0].title, QString("Nimivakka"));
        QVERIFY(!seuraavaOn(f));
        QCOMPARE(f.txtSukunimi->text(), shown);
        if (fault == "read-only")
            QCOMPARE(f.txtKotinumero->text(), QString("09 555"));
        // Etsi remembers the text but not the field it could not search;
        // Seuraava changes neither.
        QCOMPARE(f.MitäEtsitään->text(), command == "etsi" ? QString("Berg") : QString("Aho"));
        QCOMPARE(f.MistäEtsitään->text(), QString("2nimi"));
        QCOMPARE(f.Err.Number, 0);
        if (table)
            QCOMPARE(storedRows(fx.dbPath())[0][CardTable::Kotinumero], QString());
    }
};

QTEST_MAIN(TestSearch)
#include "tst_search.moc"
