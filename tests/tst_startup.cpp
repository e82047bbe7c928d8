// Start-up, the splash and the tip of the day, help and about, errors, and
// the exit with its saved choices and the card written back.
#include "app/Form1.h"
#include "app/Form4.h"
#include "app/PaivanVihje.h"
#include "app/Windows.h"
#include "cards/CardFields.h"
#include "cards/Data1.h"
#include "common/AppError.h"
#include "dialogs/Form3.h"
#include "platform/Picture.h"
#include "platform/Toolbar.h"
#include "platform/Virhe.h"
#include "testsupport.h"

#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <sqlite3.h>

using Settings = std::vector<std::pair<QString, QString>>;

// Each test that needs the main window builds a MainWindowFixture from card rows and optional
// settings, acts on real widgets, then reads back the widgets, the settings, the stored rows and
// the recorded calls. Message boxes, beeps and program starts land in fx.calls in the order they
// were made, so tests count them and compare texts. The windows are shared through Windows, where
// a loadedX() call tells whether a window exists at that moment. A method ending in _data fills a
// table, and Qt Test runs the method of the same name once for each row, with a new fixture in it.
class TestStartup : public QObject {
    Q_OBJECT

private slots:
    // The toolbar column lists captions of the buttons expected to be available. "Lista" is there
    // without a database but not with an empty table, so the two zero-count states must be kept
    // apart.
    void loadStates_data()
    {
        // clang-format off
        QTest::addColumn<int>("cards");      // -1: no database file
        QTest::addColumn<QString>("count");
        QTest::addColumn<QStringList>("toolbar");
        QTest::addColumn<bool>("fieldsEnabled");
        QTest::addColumn<bool>("picture4");
        QTest::newRow("no database") << -1 << "0" << QStringList{"Uusi", "Asetukset", "Lista", "Ohje"} << false << false;
        QTest::newRow("empty table") << 0 << "0" << QStringList{"Uusi", "Asetukset", "Ohje"} << false << true;
        QTest::newRow("one card") << 1 << "1" << QStringList{"Uusi", "Poista", "Asetukset", "Etsi", "Lista", "Ohje"} << true << true;
        QTest::newRow("three cards") << 3 << "3" << QStringList{"Uusi", "Poista", "Asetukset", "Etsi", "Lista", "Ohje"} << true << true;
        // clang-format on
    }

    void loadStates()
    {
        QFETCH(int, cards);
        QFETCH(QString, count);
        QFETCH(QStringList, toolbar);
        QFETCH(bool, fieldsEnabled);
        QFETCH(bool, picture4);
        std::vector<CardTable::Values> rows;
        // With -1 or 0 cards the loop adds nothing; the second fixture argument below tells those
        // two cases apart. Three cards give Etu0 Suku0 up to Etu2 Suku2.
        for (int i = 0; i < cards; ++i)
            rows.push_back(card(QString("Etu%1").arg(i), QString("Suku%1").arg(i)));
        MainWindowFixture fx(rows, cards >= 0);
        Form1& f = fx.form();
        QCOMPARE(f.lblKorttejaYhteensä->text(), count);
        QCOMPARE(availableButtons(f), toolbar);
        for (BoundField* field : f.fields())
            QCOMPARE(field->widget()->isEnabled(), fieldsEnabled);
        // Holds in every row, even where the fields are disabled.
        QVERIFY(f.Data1->NavigatorEnabled());
        QCOMPARE(f.Image1->picture().isNull(), !picture4);
        // form3() is asked for only when picture 4 is expected. It hands out a loaded dialog, so
        // asking in the "no database" row would make the null check further down fail.
        if (picture4)
            QCOMPARE(f.Image1->picture().toImage(), Windows::form3().Image4->picture().toImage());
        // The window opens on the first row: with three cards that is Suku0, not Suku2.
        if (cards > 0)
            QCOMPARE(f.txtSukunimi->text(), QString("Suku0"));
        QCOMPARE(fx.calls.callsOf("msgBox").size(), 0); // no message, whatever failed
        // Taking picture 4 loads the background dialog, hidden.
        QCOMPARE(Windows::loadedForm3() != nullptr, picture4);
        if (picture4)
            QVERIFY(!Windows::loadedForm3()->isVisible());
    }

    // Starts the program twice on one fixture, first with a picture path whose folder does not
    // exist, then with one whose folder exists but whose file does not. Only the second start
    // gives messages.
    void missingOwnPictureIsReportedAndStartGoesOn()
    {
        MainWindowFixture fx({card("A", "Aho")}, true,
                             Settings{{"Taustakuva", "Oma Kuva"}, {"Oman Kuvan Polku", "/ei/ole/kuva.bmp"}});
        Form1& f = fx.form();
        // The missing folder is not a missing file: no message.
        QCOMPARE(fx.calls.callsOf("msgBox").size(), 0);
        QCOMPARE(f.count(), 1);
        // The first set of windows has to be gone before the second start, or form() would not go
        // through the load that reads the changed path. flushDeletes() carries out the pending
        // deletions.
        Windows::unloadAll();
        flushDeletes();
        // Drops what the first start recorded, so that the count of two below belongs to the
        // second start alone.
        fx.calls.clear();
        // Only the path changes; "Taustakuva" still holds "Oma Kuva" from the fixture's settings.
        // The path now lies in the fixture's own folder.
        fx.setSetting("Oman Kuvan Polku", fx.folder.file("poistettu.bmp"));
        Form1& g = fx.form();
        const auto boxes = fx.calls.callsOf("msgBox");
        QCOMPARE(boxes.size(), 2); // the background dialog's load, then the main window's
        for (const auto& b : boxes) {
            QCOMPARE(b.text, QString("kuvaa ei löydy"));
            QCOMPARE(b.title, QString("Nimivakka"));
            QCOMPARE(b.style, 0);
        }
        QVERIFY(!g.Image1->picture().isNull()); // picture 4 stays
        // The failed picture does not hold back the rest of the load: the buttons are those of any
        // start with one card.
        QCOMPARE(availableButtons(g), (QStringList{"Uusi", "Poista", "Asetukset", "Etsi", "Lista", "Ohje"}));
    }

    // Only the exact text "0" suppresses the tip. " 0" with a leading blank counts as other text,
    // so the stored value must be compared as text and not converted to a number.
    void splashTick_data()
    {
        // clang-format off
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("tip");
        QTest::newRow("0") << "0" << false;
        QTest::newRow("1") << "1" << true;
        QTest::newRow("missing") << "" << true;
        QTest::newRow("other text") << " 0" << true;
        // clang-format on
    }

    void splashTick()
    {
        QFETCH(QString, stored);
        QFETCH(bool, tip);
        MainWindowFixture fx({card("A", "Aho")});
        // An empty string in the table stands for a setting that is not written at all, not for
        // one stored as empty.
        if (!stored.isEmpty())
            fx.setSetting("Näytä Vihje", stored);
        Form4& splash = Windows::form4();
        QVERIFY(Windows::loadedForm1()); // loaded inside the splash's load
        QVERIFY(!Windows::loadedForm1()->isVisible());
        QVERIFY(splash.Timer1->isActive());
        QCOMPARE(splash.Timer1->interval(), 5000);
        // Calls the timer's step directly, so the test does not wait the 5000 ms checked above.
        // The splash is unloaded by it, so the splash reference must not be used after this line.
        splash.tick();
        QVERIFY(!Windows::loadedForm4());
        Form1& f = fx.form();
        QVERIFY(f.isVisible());
        QCOMPARE(f.isBlocked(), tip);
        QCOMPARE(Windows::loadedVihje() != nullptr, tip);
        if (tip) {
            QVERIFY(Windows::loadedVihje()->isVisible());
            // Closing the tip frees the main window and saves the state of its check box. The box
            // was ticked in these rows, so a stored " 0" or a missing value ends up as "1".
            Windows::loadedVihje()->close();
            QVERIFY(!f.isBlocked());
            QCOMPARE(fx.setting("Näytä Vihje"), QString("1"));
        }
    }

    // The written value follows the check box at the moment of closing, whichever way the window
    // is closed. "kyllä" is read as ticked and comes back as "1"; "1" with the box unticked comes
    // back as "0".
    void tipWindowSetting_data()
    {
        // clang-format off
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<bool>("untick");   // the user unticks before closing
        QTest::addColumn<bool>("byCloseBox");
        QTest::addColumn<QString>("written");
        QTest::newRow("missing, Sulje") << "" << true << false << false << "1";
        QTest::newRow("0, close box") << "0" << false << false << true << "0";
        QTest::newRow("1, untick, Sulje") << "1" << true << true << false << "0";
        QTest::newRow("other text, close box") << "kyllä" << true << false << true << "1";
        // clang-format on
    }

    void tipWindowSetting()
    {
        QFETCH(QString, stored);
        QFETCH(bool, ticked);
        QFETCH(bool, untick);
        QFETCH(bool, byCloseBox);
        QFETCH(QString, written);
        MainWindowFixture fx({card("A", "Aho")});
        if (!stored.isEmpty())
            fx.setSetting("Näytä Vihje", stored);
        Form1& f = fx.form();
        f.mPäivänVihje->trigger();
        QVERIFY(f.isBlocked());
        Päivän_vihje* tip = Windows::loadedVihje();
        QVERIFY(tip && tip->isVisible());
        QCOMPARE(tip->CheckNäytäVihje->isChecked(), ticked);
        // The tip is drawn at random, so only its membership in the list can be checked here.
        QVERIFY(Päivän_vihje::tips().contains(tip->labelVihje->text()));
        if (untick)
            tip->CheckNäytäVihje->setChecked(false);
        if (byCloseBox)
            tip->close();
        else
            tip->Quick_Tip_OK_Button->click();
        QCOMPARE(fx.setting("Näytä Vihje"), written);
        QVERIFY(!f.isBlocked());
        // The window must be unloaded and not just hidden, as the reopening below depends on a new
        // one being created.
        QVERIFY(!Windows::loadedVihje());
        flushDeletes();
        // The next opening starts from the window as created.
        f.mPäivänVihje->trigger();
        // The new window takes its tick from the value just saved: in the untick row "0" was
        // written, so the box now opens unticked.
        QCOMPARE(Windows::loadedVihje()->CheckNäytäVihje->isChecked(), written == "1");
    }

    // Replaces the random source with fixed numbers to pin how a draw becomes a tip index. The
    // results match r * 12 cut down to a whole number: 0.5 gives 6, and 0.999999 gives 11.99...,
    // hence 11, so the index stays inside the list.
    void everyTipCanBeDrawn()
    {
        MainWindowFixture fx({card("A", "Aho")});
        fx.form();
        Päivän_vihje& tip = Windows::vihje();
        // randomValue is static and shared by all tests in the program, so the original has to be
        // put back.
        const auto saved = Päivän_vihje::randomValue;
        QStringList seen;
        for (double r : {0.0, 1.0 / 12, 0.5, 11.0 / 12, 0.999999}) {
            Päivän_vihje::randomValue = [r] { return r; };
            tip.Next_Tip_Button->click();
            seen << tip.labelVihje->text();
        }
        // Restored before the checks, because a failing QCOMPARE or QVERIFY returns from the
        // method at once and would leave the fixed source in place for later tests.
        Päivän_vihje::randomValue = saved;
        const QStringList& t = Päivän_vihje::tips();
        // Comes before the comparison below, which reads index 11 and needs twelve entries.
        QCOMPARE(t.size(), 12);
        QCOMPARE(seen, (QStringList{t[0], t[1], t[6], t[11], t[11]}));
        QVERIFY(Windows::loadedVihje() == &tip); // the window stays open
        QVERIFY(tip.CheckNäytäVihje->isChecked());
    }

    // Goes through three ways to the help: the toolbar key, the menu item and the button in the
    // tip window. The menu's command line has "winhelp.exe" where the other two have "winhelp",
    // and the difference is to be kept.
    void helpCommandLines()
    {
        MainWindowFixture fx({card("A", "Aho")});
        Form1& f = fx.form();
        f.toolbarClick("ohje");
        f.mnuOhjetiedosto->trigger();
        Windows::vihje().Quick_Tip_->click();
        const auto starts = fx.calls.callsOf("startProgram");
        QCOMPARE(starts.size(), 3);
        QCOMPARE(starts[0].text, QString("winhelp nimivakka.hlp"));
        QCOMPARE(starts[1].text, QString("winhelp.exe nimivakka.hlp"));
        QCOMPARE(starts[2].text, QString("winhelp nimivakka.hlp"));
        for (const auto& s : starts)
            QCOMPARE(s.style, 1);
        QCOMPARE(f.mnuOhjetiedosto->shortcut(), QKeySequence("Ctrl+H"));
        // A viewer that cannot be started is reported, and the program goes on.
        fx.calls.startProgramError = ErrorNumber::FileNotFound;
        f.toolbarClick("ohje");
        const auto boxes = fx.calls.callsOf("msgBox");
        // The calls were not cleared after the three successful starts, so a count of one also
        // shows that those gave no message.
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].style, 16);
        QVERIFY(boxes[0].text.contains("Ohjetta ei voitu avata"));
    }

    // Keys are compared with case and blanks intact: "Ohje" and "ohje " do nothing, and neither
    // does an empty or unknown key. Such a key is passed over without a message, so the whole call
    // list stays empty.
    void toolbarKeysMatchExactly()
    {
        MainWindowFixture fx({card("A", "Aho")});
        Form1& f = fx.form();
        for (const char* key : {"Ohje", "ohje ", "OHJE", "", "tuntematon"})
            f.toolbarClick(QString::fromUtf8(key));
        QVERIFY(fx.calls.calls.isEmpty());
        f.Toolbar1->buttonWidget(Toolbar::Ohje)->click();
        QCOMPARE(fx.calls.callsOf("startProgram").size(), 1);
        // An unavailable button raises no click.
        f.Toolbar1->setButtonEnabled(Toolbar::Ohje, false);
        f.Toolbar1->buttonWidget(Toolbar::Ohje)->click();
        QCOMPARE(fx.calls.callsOf("startProgram").size(), 1);
    }

    void aboutBox()
    {
        MainWindowFixture fx({card("A", "Aho")});
        fx.form().mnuTietojaOhjelmasta->trigger();
        // kinds() gives the calls in order, so the beep must come before the box; the box is
        // therefore entry 1 below.
        QCOMPARE(fx.calls.kinds(), (QStringList{"beep", "msgBox"}));
        const auto& box = fx.calls.calls[1];
        const QDate today = QDate::currentDate();
        // Day and month carry no leading zeros, and two blanks stand before them: day 5 of month 3
        // starts the text with "  5.3.".
        QCOMPARE(box.text,
                 QString("  %1.%2.%3\nNimivakka Versio 1.0").arg(today.day()).arg(today.month()).arg(today.year()));
        QCOMPARE(box.style, 64);
        QCOMPARE(box.title, QString("Tietoja Ohjelmasta"));
    }

    void searchOptionClicksEndTheSearch()
    {
        MainWindowFixture fx({card("A", "Aho")});
        Form1& f = fx.form();
        for (QRadioButton* o : {f.OptionEtunimi, f.Option2nimi, f.OptionSukunimi}) {
            // Switched on again in each round, since the choice made in the round before has
            // switched it off.
            f.Toolbar1->setButtonEnabled(Toolbar::Seuraava, true);
            Form1::choose(o);
            QVERIFY(o->isChecked());
            QVERIFY(!f.Toolbar1->isButtonEnabled(Toolbar::Seuraava));
        }
        // The counter-case: choosing OptionFax leaves "Seuraava" available, though it does take
        // the selection away from OptionKaikki.
        f.Toolbar1->setButtonEnabled(Toolbar::Seuraava, true);
        Form1::choose(f.OptionFax);
        QVERIFY(f.Toolbar1->isButtonEnabled(Toolbar::Seuraava));
        QVERIFY(f.OptionKaikki->isChecked() == false);
    }

    // Sets the count by hand while the card is still in the table, which shows that the text "0"
    // alone brings on the empty state. "Seuraava" is switched on first so that a change to it
    // would be noticed.
    void countLabelGoingToZeroEntersEmpty()
    {
        MainWindowFixture fx({card("A", "Aho")});
        Form1& f = fx.form();
        f.Toolbar1->setButtonEnabled(Toolbar::Seuraava, true);
        f.setCount("0");
        QCOMPARE(availableButtons(f), (QStringList{"Uusi", "Asetukset", "Seuraava",
                                                   "Ohje"})); // "Seuraava" and the navigator left as they were
        for (BoundField* field : f.fields())
            QVERIFY(!field->widget()->isEnabled());
        QVERIFY(f.Data1->NavigatorEnabled());
    }

    void exitSavesChoicesAndWritesBack_data()
    {
        // clang-format off
        QTest::addColumn<bool>("byMenu");
        QTest::newRow("close box") << false;
        QTest::newRow("Lopetus") << true;
        // clang-format on
    }

    // Runs the same exit through the close box and through the menu, and expects identical results
    // from both.
    void exitSavesChoicesAndWritesBack()
    {
        QFETCH(bool, byMenu);
        MainWindowFixture fx({card("Anna", "Aho"), card("Bert", "Berg")});
        Form1& f = fx.form();
        Form1::choose(f.Option2nimi);
        Form1::choose(f.OptionTyöosoite);
        // The text is only typed into the field and not saved by any other action, so finding it
        // in the stored row proves that the exit wrote it. Row 0 is the card shown after the
        // start.
        f.txtFax->setText("09 777");
        if (byMenu)
            f.mnuLopetus->trigger();
        else
            f.close();
        QCOMPARE(fx.setting("Mitä Etsitään"), QString("2Nimi"));
        QCOMPARE(fx.setting("Lista"), QString("Työosoite"));
        QCOMPARE(storedRows(fx.dbPath())[0][CardTable::Fax], QString("09 777"));
        QCOMPARE(fx.programEnded, 1);
        // The closing steps do not run a second time.
        Form1::choose(f.OptionEtunimi);
        f.close();
        f.mnuLopetus->trigger();
        QCOMPARE(fx.setting("Mitä Etsitään"), QString("2Nimi"));
        QCOMPARE(fx.programEnded, 1);
        QCOMPARE(f.mnuLopetus->shortcut(), QKeySequence("Ctrl+Q"));
    }

    // With no card to write back the exit still goes through. No option was chosen, so the saved
    // values are the ones the window starts with.
    void lopetusEndsAnEmptyCardFileToo()
    {
        MainWindowFixture fx;
        Form1& f = fx.form();
        f.mnuLopetus->trigger();
        QCOMPARE(fx.programEnded, 1);
        QCOMPARE(fx.setting("Mitä Etsitään"), QString("Sukunimi"));
        QCOMPARE(fx.setting("Lista"), QString("Kaikki"));
    }

    // The stored column is the number of rows after the exit. The surname decides alone: two
    // blanks count as one, so 1 card becomes 2, while an empty surname drops the new card even
    // though a first name was typed.
    void closingWhileAddingKeepsACardWithSurname_data()
    {
        // clang-format off
        QTest::addColumn<int>("cards");
        QTest::addColumn<QString>("surname");
        QTest::addColumn<int>("stored");
        QTest::newRow("surname, cards") << 1 << "Uusinen" << 2;
        QTest::newRow("surname, empty table") << 0 << "Uusinen" << 1;
        QTest::newRow("blanks are a surname") << 1 << "  " << 2;
        QTest::newRow("no surname") << 1 << "" << 1;
        QTest::newRow("no surname, empty table") << 0 << "" << 0;
        // clang-format on
    }

    void closingWhileAddingKeepsACardWithSurname()
    {
        QFETCH(int, cards);
        QFETCH(QString, surname);
        QFETCH(int, stored);
        std::vector<CardTable::Values> rows;
        // The cards column doubles as a flag, which is enough because it holds only 0 or 1.
        if (cards)
            rows.push_back(card("Anna", "Aho"));
        MainWindowFixture fx(rows);
        Form1& f = fx.form();
        f.Data1->AddNew(); // a new card being typed
        f.txtEtunimi->setText("Uuno");
        f.txtSukunimi->setText(surname);
        // Closes in the middle of adding, with neither a save nor a cancel beforehand.
        f.close();
        const auto after = storedRows(fx.dbPath());
        QCOMPARE(int(after.size()), stored);
        // True only where the new card was kept, and it is then the last row. In the last table
        // row 0 > 0 is false, so back() is not called on an empty list.
        if (stored > cards)
            QCOMPARE(after.back()[CardTable::Etunimi], QString("Uuno"));
        QCOMPARE(fx.programEnded, 1);
    }

    void failedWriteBackIsToldBeforeTheEnd()
    {
        MainWindowFixture fx({card("Anna", "Aho")});
        Form1& f = fx.form();
        // A named object, so that it lasts through the close below. It is destroyed before fx,
        // which was built earlier.
        const CardFileFault readOnly(CardFileFault::ReadOnly, *f.Data1->database());
        // Without a change there would be nothing to write back, and so no failure to report.
        f.txtFax->setText("09 777");
        f.close();
        const auto boxes = fx.calls.callsOf("msgBox");
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].style, 16);
        QVERIFY(boxes[0].text.startsWith("Korttia ei voitu tallentaa"));
        // The failed write does not stop the exit; the message is all the user gets before the
        // program ends.
        QCOMPARE(fx.programEnded, 1);
    }

    // Number 0 means no error and gives an empty text. Two numbers share the printer message, 3077
    // has a form of its own, and the others shown, a negative one included, get the general text
    // with the number at its end.
    void errorMessages_data()
    {
        // clang-format off
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("message");
        QTest::newRow("none") << 0 << "";
        QTest::newRow("dialog printer") << 28663 << "Oletuskirjoitinta ei ole asennettu!";
        QTest::newRow("report printer") << 20526 << "Oletuskirjoitinta ei ole asennettu!";
        QTest::newRow("parse") << 3077 << "Virhe! (3077)";
        QTest::newRow("file") << 53 << "Ohjelmassa tapahtui virhe 53";
        QTest::newRow("negative") << -7 << "Ohjelmassa tapahtui virhe -7";
        // clang-format on
    }

    void errorMessages()
    {
        QFETCH(int, number);
        QFETCH(QString, message);
        QCOMPARE(Virhe::message(number), message);
        ScriptedModalCalls calls;
        Virhe::show(number);
        // Zero must open no box at all, while -7 counts as an error like any positive number.
        QCOMPARE(calls.calls.size(), number ? 1 : 0);
        if (number) {
            QCOMPARE(calls.calls[0].text, message);
            QCOMPARE(calls.calls[0].style, 16);
            QCOMPARE(calls.calls[0].title, QString("Nimivakka"));
        }
    }

    // guarded() has to stop both the program's own exception type and a standard one, and turn
    // each into one message. The number of an AppError reaches the text in the same form as in the
    // table above: 3024 ends the sentence.
    void untrappedErrorIsReportedNotFatal()
    {
        ScriptedModalCalls calls;
        Virhe::guarded([] { throw AppError(3024, "x"); });
        Virhe::guarded([] { throw std::runtime_error("x"); });
        QCOMPARE(calls.callsOf("msgBox").size(), 2);
        QCOMPARE(calls.calls[0].text, QString("Ohjelmassa tapahtui virhe 3024"));
    }

    void windowIsFixedAndLaidOut()
    {
        MainWindowFixture fx({card("A", "Aho")});
        Form1& f = fx.form();
        QCOMPARE(f.windowTitle(), QString("Nimivakka Versio 1.0"));
        QCOMPARE(f.centralWidget()->size(), QSize(701, 425));
        // Equal minimum and maximum sizes are what keep the user from resizing the window.
        QCOMPARE(f.minimumSize(), f.maximumSize());
        QVERIFY(!(f.windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(f.txtSyntymäpäivä->geometry(), QRect(84, 188, 165, 19));
        QCOMPARE(f.txtKotiosoite->maxLength(), 100);
        QCOMPARE(f.txtKello2->maxLength(), 5);
        // Separators are counted and take an index like buttons, as index 5 shows. Adding or
        // removing one would shift the positions after it.
        QCOMPARE(f.Toolbar1->count(), 13);
        QCOMPARE(f.Toolbar1->key(2), QString("lisää"));
        QVERIFY(f.Toolbar1->isSeparator(5));
        QCOMPARE(f.Toolbar1->action(8)->toolTip(), QString("Etsi henkilö tietokannasta"));
        QCOMPARE(f.Toolbar1->action(1)->icon().availableSizes().value(0), QSize(48, 38));
        QVERIFY(!f.MitäEtsitään->isVisible() && !f.MistäEtsitään->isVisible());
        QCOMPARE(f.MitäEtsitään->text(), QString("MitäEtsitään"));
    }
};

// Supplies main() for the test class. The .moc file is included below because a Q_OBJECT class
// declared in a .cpp file needs its generated code compiled in the same file.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
