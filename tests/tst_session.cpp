// The ends and the start of a session: a card file that exists but cannot be
// used is told once the main window shows, and one locked at the start opens
// when the user next acts on the cards; the end of the session (a signal, the
// application quitting, the session manager) saves the card and the choices
// as closing the window does.
#include "app/Form1.h"
#include "app/Form4.h"
#include "app/SessionEnd.h"
#include "app/Windows.h"
#include "cards/CardFields.h"
#include "cards/Data1.h"
#include "common/SettingsStore.h"
#include "dialogs/Form3.h"
#include "platform/Picture.h"
#include "platform/Toolbar.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <sqlite3.h>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace {

const QStringList kBrowsing{"Uusi", "Poista", "Asetukset", "Etsi", "Lista", "Ohje"};
const QStringList kFailedStart{"Uusi", "Asetukset", "Lista", "Ohje"}; // count "0", "Lista" left as the window is made

// Whether the process has a handler of its own for this signal.
bool catches(qint64 pid, int sig)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (sig - 1)) & 1;
    return false;
}

// The card being edited, the search field and the list chosen: what the end
// of the session must keep.
void editAndChoose(Form1& f)
{
    Form1::choose(f.Option2nimi);
    Form1::choose(f.OptionTyöosoite);
    f.txtFax->setText("09 777");
}

void checkKept(MainWindowFixture& fx)
{
    QCOMPARE(storedRows(fx.dbPath())[0][CardTable::Fax], QString("09 777"));
    QCOMPARE(fx.setting("Mitä Etsitään"), QString("2Nimi"));
    QCOMPARE(fx.setting("Lista"), QString("Työosoite"));
}

} // namespace

class TestSession : public QObject {
    Q_OBJECT

private slots:
    void unusableCardFileIsToldOnceTheWindowShows_data()
    {
        // clang-format off
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason"); // "" for no message at all
        QTest::newRow("no file") << "missing" << "";
        QTest::newRow("not a database") << "junk" << "ei ole korttitiedosto";
        QTest::newRow("a folder") << "folder" << "kansio";
        QTest::newRow("no card table") << "no table" << "Nimivakka";
        QTest::newRow("held by another program") << "held" << "lukitsema";
        // clang-format on
    }

    void unusableCardFileIsToldOnceTheWindowShows()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        MainWindowFixture fx({}, false, {{"Näytä Vihje", "0"}});
        std::unique_ptr<FileHolder> holder;
        if (kind == "junk") {
            QFile junk(fx.dbPath());
            QVERIFY(junk.open(QIODevice::WriteOnly));
            junk.write(QByteArray(4096, 'x'));
        } else if (kind == "folder") {
            QVERIFY(QDir(fx.folder.path()).mkdir("Nimivakka.mdb"));
        } else if (kind == "no table") {
            execSql(fx.dbPath(), "CREATE TABLE Muuta (a)");
        } else if (kind == "held") {
            fx.folder.makeDatabase({card("Anna", "Aho"), card("Bert", "Berg")});
            holder = std::make_unique<FileHolder>(fx.dbPath());
        }
        QElapsedTimer clock;
        clock.start();
        Form4& splash = Windows::form4(); // loads the main window
        // No wait for a lock holds the start for long (it took 15 s).
        QVERIFY2(clock.elapsed() < 4000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(fx.calls.callsOf("msgBox").size(), 0); // nothing before the window shows
        splash.tick();
        Form1& f = fx.form();
        QVERIFY(f.isVisible());
        const auto boxes = fx.calls.callsOf("msgBox");
        QCOMPARE(boxes.size(), reason.isEmpty() ? 0 : 1);
        if (!reason.isEmpty()) {
            const QString file = QDir::toNativeSeparators(QFileInfo(fx.dbPath()).absoluteFilePath());
            QCOMPARE(boxes[0].text.section('\n', 0, 0), "Korttitiedostoa " + file + " ei voitu avata.");
            QVERIFY2(boxes[0].text.contains(reason), qPrintable(boxes[0].text));
            QCOMPARE(boxes[0].style, 16);
            QCOMPARE(boxes[0].title, QString("Nimivakka"));
        }
        QCOMPARE(f.lblKorttejaYhteensä->text(), QString("0"));
        QCOMPARE(availableButtons(f), kFailedStart);
    }

    void fileLockedAtTheStartOpensLater_data()
    {
        // clang-format off
        QTest::addColumn<QString>("act");
        QTest::newRow("navigator") << "navigator";
        QTest::newRow("Uusi") << "uusi";
        // clang-format on
    }

    // Once the other program lets the file go, the user's next act on the
    // cards opens it, and the window shows the cards as a start would have.
    void fileLockedAtTheStartOpensLater()
    {
        QFETCH(QString, act);
        MainWindowFixture fx({card("Anna", "Aho"), card("Bert", "Berg")});
        auto holder = std::make_unique<FileHolder>(fx.dbPath());
        Form1& f = fx.form();
        QCOMPARE(f.lblKorttejaYhteensä->text(), QString("0"));
        QVERIFY(f.Image1->picture().isNull());
        // Still held: the act tells so and changes nothing.
        f.Data1->navigatorButton(3)->click();
        QCOMPARE(fx.calls.callsOf("msgBox").size(), 1);
        QVERIFY(fx.calls.callsOf("msgBox")[0].text.contains("lukitsema"));
        QCOMPARE(availableButtons(f), kFailedStart);
        holder->release();
        fx.calls.clear();
        if (act == "navigator") {
            f.Data1->navigatorButton(3)->click();
            QCOMPARE(f.lblKorttejaYhteensä->text(), QString("2"));
            QCOMPARE(availableButtons(f), kBrowsing);
            QCOMPARE(f.txtSukunimi->text(), QString("Aho"));
            for (BoundField* field : f.fields())
                QVERIFY(field->widget()->isEnabled());
            f.Data1->navigatorButton(2)->click();
            QCOMPARE(f.txtSukunimi->text(), QString("Berg"));
        } else {
            f.Toolbar1->buttonWidget(Toolbar::Uusi)->click();
            QVERIFY(f.Data1->isNewRow());
            QCOMPARE(availableButtons(f), (QStringList{"Lisää", "Peruuta", "Ohje"}));
            f.txtSukunimi->setText("Cedercreutz");
            f.Toolbar1->buttonWidget(Toolbar::Lisää)->click();
            QCOMPARE(f.lblKorttejaYhteensä->text(), QString("3"));
            QCOMPARE(availableButtons(f), kBrowsing);
            QCOMPARE(storedRows(fx.dbPath()).size(), size_t(3));
        }
        QCOMPARE(fx.calls.callsOf("msgBox").size(), 0);
        // The background a start with the file free would have shown.
        QCOMPARE(f.Image1->picture().toImage(), Windows::form3().Image4->picture().toImage());
    }

    // A background chosen while the file was held stays when it opens.
    void backgroundChosenBeforeTheFileOpensStays()
    {
        MainWindowFixture fx({card("Anna", "Aho")}, true, {{"Taustakuva", "Ei Mitään"}});
        auto holder = std::make_unique<FileHolder>(fx.dbPath());
        Form1& f = fx.form();
        holder->release();
        f.Data1->navigatorButton(0)->click();
        QCOMPARE(f.lblKorttejaYhteensä->text(), QString("1"));
        QVERIFY(f.Image1->picture().isNull());
    }

    void signalsEndTheProgramAsClosingDoes_data()
    {
        // clang-format off
        QTest::addColumn<int>("sig");
        QTest::addColumn<bool>("underSettings"); // the main window disabled under the settings window
        QTest::newRow("SIGTERM") << SIGTERM << false;
        QTest::newRow("SIGHUP") << SIGHUP << false;
        QTest::newRow("SIGINT") << SIGINT << false;
        QTest::newRow("SIGTERM, settings window open") << SIGTERM << true;
        // clang-format on
    }

    void signalsEndTheProgramAsClosingDoes()
    {
        QFETCH(int, sig);
        QFETCH(bool, underSettings);
        MainWindowFixture fx({card("Anna", "Aho"), card("Bert", "Berg")});
        Form1& f = fx.form();
        SessionEnd::install();
        editAndChoose(f);
        if (underSettings) {
            f.Asetukset();
            QVERIFY(f.isBlocked());
        }
        QCOMPARE(::kill(::getpid(), sig), 0);
        QTRY_COMPARE(fx.programEnded, 1);
        checkKept(fx);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!f.Data1->isOpen());
        QCOMPARE(fx.calls.callsOf("msgBox").size(), 0);
    }

    void signalWhileAddingOrFailing_data()
    {
        // clang-format off
        QTest::addColumn<QString>("surname");   // typed into a new card; "-" for no new card
        QTest::addColumn<bool>("readOnly");     // the file cannot be written at the end
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("new card with a surname") << "Cedercreutz" << false << QStringList{"Aho", "Cedercreutz"};
        QTest::newRow("new card without one") << "" << false << QStringList{"Aho"};
        QTest::newRow("the card cannot be written back") << "-" << true << QStringList{"Aho"};
        // clang-format on
    }

    // A new card is kept or dropped as on closing; a write-back that fails
    // asks nothing (nobody may be there to answer) and the program still ends.
    void signalWhileAddingOrFailing()
    {
        QFETCH(QString, surname);
        QFETCH(bool, readOnly);
        QFETCH(QStringList, stored);
        MainWindowFixture fx({card("Anna", "Aho")});
        Form1& f = fx.form();
        SessionEnd::install();
        if (surname != "-") {
            f.Toolbar1->buttonWidget(Toolbar::Uusi)->click();
            f.txtSukunimi->setText(surname);
        } else {
            f.txtFax->setText("09 777");
        }
        std::unique_ptr<CardFileFault> fault;
        if (readOnly)
            fault = std::make_unique<CardFileFault>(CardFileFault::ReadOnly, *f.Data1->database());
        Form1::choose(f.OptionEtunimi);
        QCOMPARE(::kill(::getpid(), SIGTERM), 0);
        QTRY_COMPARE(fx.programEnded, 1);
        QStringList surnames;
        for (const auto& row : storedRows(fx.dbPath()))
            surnames << row[CardTable::Sukunimi];
        QCOMPARE(surnames, stored);
        QCOMPARE(storedRows(fx.dbPath())[0][CardTable::Fax], QString());
        QCOMPARE(fx.setting("Mitä Etsitään"), QString("Etunimi"));
        QCOMPARE(fx.calls.callsOf("msgBox").size(), 0);
    }

    // The program itself, sent SIGTERM as a logout or a shutdown sends it.
    void theProgramEndsCleanlyOnSigterm()
    {
        TestFolder folder;
        folder.makeDatabase({card("Anna", "Aho")});
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_CONFIG_HOME", folder.path());
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(folder.path());
        program.start(QStringLiteral(NV_BIN_DIR "/nimivakka"), {});
        QVERIFY2(program.waitForStarted(10000), qPrintable(program.errorString()));
        QTRY_VERIFY_WITH_TIMEOUT(catches(program.processId(), SIGTERM), 10000);
        QCOMPARE(::kill(pid_t(program.processId()), SIGTERM), 0);
        QVERIFY(program.waitForFinished(10000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        const SettingsStore written(folder.file("Nimivakka/Nimivakka.ini"));
        QCOMPARE(written.read("Mitä Etsitään"), QString("Sukunimi"));
        QCOMPARE(written.read("Lista"), QString("Kaikki"));
        QCOMPARE(storedRows(folder.file("Nimivakka.mdb")).size(), size_t(1));
    }

    // The session manager asks for the data first; the session may still go
    // on, so the card stays open afterwards.
    void sessionManagerCommitSavesAndGoesOn()
    {
        MainWindowFixture fx({card("Anna", "Aho"), card("Bert", "Berg")});
        Form1& f = fx.form();
        editAndChoose(f);
        f.commitSession();
        checkKept(fx);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(fx.programEnded, 0);
        QVERIFY(f.Data1->isOpen());
        f.txtKotinumero->setText("09 555");
        f.Data1->navigatorButton(2)->click();
        QCOMPARE(f.txtSukunimi->text(), QString("Berg"));
        QCOMPARE(storedRows(fx.dbPath())[0][CardTable::Kotinumero], QString("09 555"));
        QCOMPARE(fx.calls.callsOf("msgBox").size(), 0);
    }

    // The application quitting from the session (the window never closed):
    // the exit steps run on the way out, once.
    void quittingRunsTheExitSteps()
    {
        MainWindowFixture fx({card("Anna", "Aho"), card("Bert", "Berg")});
        Form1& f = fx.form();
        SessionEnd::install();
        editAndChoose(f);
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QCoreApplication::exec();
        checkKept(fx);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!f.Data1->isOpen());
        // Closing afterwards does not run them again.
        Form1::choose(f.OptionEtunimi);
        f.close();
        QCOMPARE(fx.setting("Mitä Etsitään"), QString("2Nimi"));
    }
};

QTEST_MAIN(TestSession)
#include "tst_session.moc"
