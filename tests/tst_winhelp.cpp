// The help viewer's file lookup, reading and topic split, and the help file
// that ships with the program; its window's messages and search; one viewer
// per user.

#include "helpwindow.h"
#include "platform/FileLookup.h"
#include "winhelpcore.h"
#include "winhelpinstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocalServer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QtTest>

#include <atomic>
#include <cstring>
#include <thread>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using winhelp::LoadStatus;

// Checks the viewer from the inside out: name lookup on a shared fixture folder, then decoding and
// topic splitting on strings, then the window, then the hand-over between viewers. QtTest runs the
// private slots in the order they are declared, and initTestCase() fills m_dir before the others
// read it. Tests that need folders or sockets of their own make a local QTemporaryDir instead. The
// hand-over tests go through handOver(), which keeps this thread's event loop turning while a
// second thread sends. The last test starts the real program twice and links the two processes
// through a private runtime folder.
class TestWinhelp : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // QtTest pairs a slot with the one of the same name plus _data: the data slot builds the rows,
    // then the test slot runs once for each row. Renaming one without the other breaks the pair.
    void locateFile_data();
    void locateFile();
    void loadHelpFile_data();
    void loadHelpFile();
    void splitTopics();
    void anchors();
    void shippedHelpFile();
    void searchOrder_data();
    void searchOrder();
    void notFoundSaysWhereItLooked();
    void searchWithoutHitsSaysSo();
    void secondRequestGoesToTheRunningViewer();
    void socketLeftBehindIsTakenOver();
    void secondViewerHandsOverAndEnds();

private:
    void write(const QString& relative, const QByteArray& bytes);
    // Shared by the lookup and loading tests, and deleted with its contents when the test object
    // goes. Files added by loadHelpFile() stay for the rows after it, so new names must not clash
    // with those from initTestCase().
    QTemporaryDir m_dir;
};

// Creates missing parent folders first, so a name such as "Ohjeet/kaikki.hlp" works. QVERIFY
// returns from this helper alone: a failure marks the test as failed, but the caller runs on. The
// file is flushed and closed when f leaves scope.
void TestWinhelp::write(const QString& relative, const QByteArray& bytes)
{
    const QString path = m_dir.filePath(relative);
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

void TestWinhelp::initTestCase()
{
    QVERIFY(m_dir.isValid());
    write(QStringLiteral("nimivakka.hlp"), "# Nimivakka\n");
    // Two names that differ only in case must exist side by side, so the fixture needs a
    // case-sensitive file system. Their contents differ in length as well.
    write(QStringLiteral("kaksi.hlp"), "pieni");
    write(QStringLiteral("KAKSI.hlp"), "ISO");
    write(QStringLiteral("Päiväys.hlp"), "");
    write(QStringLiteral("Ta\u0308hti.hlp"), ""); // "ä" as "a" + combining diaeresis
    write(QStringLiteral("Ohjeet/kaikki.hlp"), "");
    // A folder whose name looks like a help file, for the row that expects a lookup to pass over
    // folders.
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("kansio.hlp")));
}

void TestWinhelp::locateFile_data()
{
    // clang-format off
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");  // relative to the fixture folder; "" = not found

    QTest::newRow("exact name") << "nimivakka.hlp" << "nimivakka.hlp";
    QTest::newRow("upper case") << "NIMIVAKKA.HLP" << "nimivakka.hlp";
    QTest::newRow("mixed case") << "Nimivakka.Hlp" << "nimivakka.hlp";
    QTest::newRow("exact wins over other case: lower") << "kaksi.hlp" << "kaksi.hlp";
    QTest::newRow("exact wins over other case: upper") << "KAKSI.hlp" << "KAKSI.hlp";
    QTest::newRow("Ä for ä") << "PÄIVÄYS.HLP" << "Päiväys.hlp";
    QTest::newRow("ä for Ä") << "päiväys.hlp" << "Päiväys.hlp";
    QTest::newRow("a is not ä") << "paivays.hlp" << "";
    // The name asked for has one composed character where the name on disk has a letter plus a
    // combining mark. They differ as strings even after case folding, so the lookup must also
    // compare them in a normalised form.
    QTest::newRow("composed ä finds decomposed") << "TÄHTI.HLP" << "Ta\u0308hti.hlp";
    QTest::newRow("folder in other case") << "OHJEET/KAIKKI.HLP" << "Ohjeet/kaikki.hlp";
    // locateFile() puts the real fixture path in place of %ROOT%, since the temporary folder has a
    // different name on each run.
    QTest::newRow("absolute path") << "%ROOT%/NIMIVAKKA.HLP" << "nimivakka.hlp";
    QTest::newRow("missing") << "puuttuu.hlp" << "";
    // nimivakka.hlp exists one level up, so this row fails if the lookup falls back from the named
    // folder to its parent.
    QTest::newRow("missing in a folder") << "Ohjeet/nimivakka.hlp" << "";
    QTest::newRow("a folder is no file") << "KANSIO.HLP" << "";
    QTest::newRow("empty name") << "" << "";
    // clang-format on
}

// Compares with the spelling on disk, not the one asked for: "NIMIVAKKA.HLP" must come back as the
// full path ending in "nimivakka.hlp". An empty expectation means that the lookup returns an empty
// string.
void TestWinhelp::locateFile()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    name.replace(QStringLiteral("%ROOT%"), m_dir.path());
    const QString found = FileLookup::locate(name, m_dir.path());
    if (expected.isEmpty())
        QCOMPARE(found, QString());
    else
        QCOMPARE(found, QDir::cleanPath(m_dir.filePath(expected)));
}

void TestWinhelp::loadHelpFile_data()
{
    // clang-format off
    QTest::addColumn<QString>("file");     // written into the fixture folder when not empty
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("name");     // as given on the command line
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");

    // Covers three things at once: the byte order mark must not end up in the text, CRLF becomes a
    // plain newline, and the name is matched regardless of case.
    QTest::newRow("UTF-8 with BOM and CRLF, other case")
        << "utf8.hlp" << QByteArray("\xEF\xBB\xBF# Ohje\r\nP\xC3\xA4iv\xC3\xA4n vihje\r\n")
        << "UTF8.HLP" << int(LoadStatus::Ok) << QStringLiteral("# Ohje\nPäivän vihje\n");
    // A lone E4 byte followed by "i" is not valid UTF-8, yet the expected text has a proper "ä",
    // so the loader has to fall back to Latin-1 here.
    QTest::newRow("Latin-1") << "latin1.hlp" << QByteArray("# Ohje\nP\xE4iv\xE4\n") << "latin1.hlp"
                             << int(LoadStatus::Ok) << QStringLiteral("# Ohje\nPäivä\n");
    // The length is given because the data contains zero bytes; without it QByteArray would stop
    // at the first one and keep three bytes.
    QTest::newRow("binary") << "binary.hlp" << QByteArray("?_\x03\0\x2c\0\0\0", 8) << "binary.hlp"
                            << int(LoadStatus::NotText) << QString();
    QTest::newRow("missing") << "" << QByteArray() << "nimivakka2.hlp" << int(LoadStatus::NotFound)
                             << QString();
    QTest::newRow("no name") << "" << QByteArray() << "" << int(LoadStatus::NoName) << QString();
    // clang-format on
}

void TestWinhelp::loadHelpFile()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);
    QFETCH(int, status);
    QFETCH(QString, text);
    if (!file.isEmpty())
        write(file, bytes);

    // The status travels through the data table as an int, so LoadStatus need not be known to Qt's
    // meta-type system. Both sides are cast for the comparison.
    const winhelp::LoadResult r = winhelp::loadHelpFile(name, {m_dir.path()});
    QCOMPARE(int(r.status), status);
    QCOMPARE(r.text, text);
    // The path is filled in even when loading fails. The binary file reports its own path, and the
    // missing one reports the folder joined with the name asked for. With no name there is no path
    // to check.
    if (!file.isEmpty())
        QCOMPARE(r.path, QDir::cleanPath(m_dir.filePath(file)));
    else if (!name.isEmpty()) // the message names the place looked in
        QCOMPARE(r.path, QDir::cleanPath(m_dir.filePath(name)));
}

// One text packs in the heading rules: one to six hashes followed by a space, at most three spaces
// of indent, and nothing inside a code fence. Lines that break a rule must turn up unchanged in
// the body of the topic before them. Text ahead of the first heading belongs to no topic.
void TestWinhelp::splitTopics()
{
    const QString text = QStringLiteral("Johdanto ennen otsikkoa.\n"
                                        "# Nimivakka - Ohje\n"
                                        "Alku.\n"
                                        "\n"
                                        "## Uusi ##\n"
                                        "Tekee uuden kortin.\n"
                                        "#ei otsikko\n"
                                        "```\n"
                                        "# ei otsikko koodissa\n"
                                        "```\n"
                                        "   ### Lisää **sukunimi**\r\n"
                                        "####### seitsemän ei ole otsikko\n"
                                        "    # sisennetty koodi ei ole otsikko\n"
                                        "## `Poista`\n");

    const QList<winhelp::Topic> topics = winhelp::splitTopics(text);
    QCOMPARE(topics.size(), 4);

    QCOMPARE(topics[0].level, 1);
    QCOMPARE(topics[0].title, QStringLiteral("Nimivakka - Ohje"));
    QCOMPARE(topics[0].body, QStringLiteral("Alku."));
    QCOMPARE(topics[0].line, 1);

    QCOMPARE(topics[1].level, 2);
    // The closing hashes of "## Uusi ##" are not part of the title.
    QCOMPARE(topics[1].title, QStringLiteral("Uusi"));
    QCOMPARE(topics[1].body, QStringLiteral("Tekee uuden kortin.\n#ei otsikko\n```\n"
                                            "# ei otsikko koodissa\n```"));

    QCOMPARE(topics[2].level, 3);
    // Inline markup is stripped from the title, and so is the carriage return that ends this one
    // line of the sample.
    QCOMPARE(topics[2].title, QStringLiteral("Lisää sukunimi"));
    // The indent of the code line survives, so trimming a body must not eat leading spaces inside
    // it.
    QCOMPARE(topics[2].body, QStringLiteral("####### seitsemän ei ole otsikko\n"
                                            "    # sisennetty koodi ei ole otsikko"));
    QCOMPARE(topics[2].line, 10);

    QCOMPARE(topics[3].title, QStringLiteral("Poista"));
    // A heading at the very end still makes a topic, with an empty body.
    QCOMPARE(topics[3].body, QString());

    QVERIFY(winhelp::splitTopics(QStringLiteral("Pelkkää tekstiä.\n")).isEmpty());
}

void TestWinhelp::anchors()
{
    const QList<winhelp::Topic> topics = winhelp::splitTopics(QStringLiteral(
        "# Nimivakka - Ohje\n## Kehys ”Mitä etsitään”\n## Uusi\n### Uusi\n## Tiedosto: Lopetus (Ctrl+Q)\n"));
    // Anchors are lower case, each space becomes a hyphen and punctuation is dropped, while
    // letters such as "ä" stay. "Nimivakka - Ohje" gets three hyphens: two from the spaces and one
    // of its own. A repeated title gets a number, so the second "Uusi" is "uusi-1".
    QCOMPARE(winhelp::topicAnchors(topics),
             QStringList({QStringLiteral("nimivakka---ohje"), QStringLiteral("kehys-mitä-etsitään"),
                          QStringLiteral("uusi"), QStringLiteral("uusi-1"), QStringLiteral("tiedosto-lopetus-ctrlq")}));
    // The result is an index into the topic list, and case is ignored. An anchor that no topic has
    // gives -1.
    QCOMPARE(winhelp::topicForAnchor(topics, QStringLiteral("Kehys-MITÄ-etsitään")), 1);
    QCOMPARE(winhelp::topicForAnchor(topics, QStringLiteral("uusi-1")), 3);
    QCOMPARE(winhelp::topicForAnchor(topics, QStringLiteral("uusi-2")), -1);
}

void TestWinhelp::shippedHelpFile()
{
    const QString path = QFINDTESTDATA("../data/nimivakka.hlp");
    QVERIFY2(!path.isEmpty(), "data/nimivakka.hlp not found");
    const winhelp::LoadResult help = winhelp::loadHelpFile(path, {QDir::currentPath()});
    QCOMPARE(int(help.status), int(LoadStatus::Ok));

    const QList<winhelp::Topic> topics = winhelp::splitTopics(help.text);
    QVERIFY(!topics.isEmpty());
    QCOMPARE(topics.first().level, 1);

    QStringList titles;
    for (const winhelp::Topic& t : topics) {
        QVERIFY2(!t.body.trimmed().isEmpty(), qPrintable(QStringLiteral("empty topic: ") + t.title));
        titles.append(t.title);
    }
    // The titles must match exactly, including case, so renaming a topic in the help file breaks
    // this check. The names are decoded from UTF-8 because "Lisää" is not plain ASCII.
    for (const char* command : {"Uusi", "Lisää", "Poista", "Peruuta", "Asetukset", "Etsi", "Seuraava", "Lista", "Ohje"})
        QVERIFY2(titles.contains(QString::fromUtf8(command)),
                 qPrintable(QStringLiteral("no topic for the toolbar button ") + QString::fromUtf8(command)));

    // Every link of the table of contents and the text leads to a topic.
    static const QRegularExpression link(QStringLiteral("\\]\\(#([^)]*)\\)"));
    int links = 0;
    for (auto it = link.globalMatch(help.text); it.hasNext(); ++links) {
        const QString anchor = it.next().captured(1);
        QVERIFY2(winhelp::topicForAnchor(topics, anchor) >= 0,
                 qPrintable(QStringLiteral("link to no topic: #") + anchor));
    }
    // Without this, a help file with no links, or a pattern that stopped matching, would pass
    // because the loop never ran.
    QVERIFY(links > 0);
}

// The card folder the program runs in first, then the programs' own folder.
void TestWinhelp::searchOrder_data()
{
    // clang-format off
    QTest::addColumn<QString>("inCards");    // the help file's name in the card folder, "" none
    QTest::addColumn<QString>("inProgram");  // in the program folder
    QTest::addColumn<QString>("found");      // "cards", "program" or ""
    QTest::newRow("card folder") << "nimivakka.hlp" << "" << "cards";
    QTest::newRow("beside the program") << "" << "nimivakka.hlp" << "program";
    QTest::newRow("beside the program, other case") << "" << "NIMIVAKKA.HLP" << "program";
    // The card folder's file differs in case while the program folder has the exact name. The
    // folder order must win over the better match.
    QTest::newRow("both: the card folder's") << "Nimivakka.hlp" << "nimivakka.hlp" << "cards";
    QTest::newRow("neither") << "" << "" << "";
    // clang-format on
}

void TestWinhelp::searchOrder()
{
    QFETCH(QString, inCards);
    QFETCH(QString, inProgram);
    QFETCH(QString, found);
    // A new folder for each row, so files put there by one row cannot be found by the next.
    QTemporaryDir dir;
    const QString cards = dir.filePath("kortit"), program = dir.filePath("ohjelma");
    QVERIFY(QDir().mkpath(cards) && QDir().mkpath(program));
    // Returns success instead of checking it here, so the QVERIFY around the call can end the test
    // itself. It also catches a short write.
    const auto put = [](const QString& folder, const QString& name, const QByteArray& text) {
        QFile f(QDir(folder).filePath(name));
        return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
    };
    if (!inCards.isEmpty())
        QVERIFY(put(cards, inCards, "# Korttikansion ohje\n"));
    if (!inProgram.isEmpty())
        QVERIFY(put(program, inProgram, "# Ohjelman ohje\n"));

    const QStringList folders = winhelp::helpFolders(cards, program);
    QCOMPARE(folders, QStringList({cards, program}));
    QCOMPARE(winhelp::helpFolders(cards, cards + "/"), QStringList{cards}); // one folder, looked in once
    const winhelp::LoadResult r = winhelp::loadHelpFile("nimivakka.hlp", folders);
    if (found.isEmpty()) {
        QCOMPARE(int(r.status), int(LoadStatus::NotFound));
        // A failed search lists one full path for each folder, in the order they were tried.
        QCOMPARE(r.searched, QStringList({cards + "/nimivakka.hlp", program + "/nimivakka.hlp"}));
        return;
    }
    QCOMPARE(int(r.status), int(LoadStatus::Ok));
    QCOMPARE(r.text, QString(found == "cards" ? "# Korttikansion ohje\n" : "# Ohjelman ohje\n"));
    QCOMPARE(QFileInfo(r.path).absolutePath(), found == "cards" ? cards : program);
}

// The two folders are only named, not created, so the lookup fails in both. The message must show
// both paths, card folder first.
void TestWinhelp::notFoundSaysWhereItLooked()
{
    QTemporaryDir dir;
    const QString cards = dir.filePath("kortit"), program = dir.filePath("ohjelma");
    HelpWindow w;
    w.openHelp("nimivakka.hlp", {cards, program});
    const QString shown = w.textView()->toPlainText();
    QVERIFY2(shown.contains(QDir::toNativeSeparators(cards + "/nimivakka.hlp")), qPrintable(shown));
    QVERIFY2(shown.contains(QDir::toNativeSeparators(program + "/nimivakka.hlp")), qPrintable(shown));
    QVERIFY(shown.indexOf(cards) < shown.indexOf(program));
    // The window is never shown, so isVisible() would be false for any child. isVisibleTo() asks
    // whether the tree would appear if its window did, which proves that it was hidden on purpose.
    QVERIFY(!w.topicTree()->isVisibleTo(&w));
}

// The window has to be on screen first, because isVisible() is false for children of a hidden
// window and the checks for a hidden note would prove nothing. Changes to the search box are
// expected to take effect at once, as no events are processed between setText() and the checks.
void TestWinhelp::searchWithoutHitsSaysSo()
{
    HelpWindow w;
    w.openHelp(QFINDTESTDATA("../data/nimivakka.hlp"), {QDir::currentPath()});
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QLabel* note = w.searchNote();
    QVERIFY(!note->isVisible());
    w.searchBox()->setText("Poista");
    QVERIFY(!note->isVisible());

    w.searchBox()->setText("xylofoni");
    QVERIFY(note->isVisible());
    QVERIFY2(note->text().contains("xylofoni") && note->text().contains("ei löytynyt"), qPrintable(note->text()));
    for (int i = 0; i < w.topicTree()->topLevelItemCount(); ++i)
        QVERIFY(w.topicTree()->topLevelItem(i)->isHidden());
    QTest::keyClick(w.searchBox(), Qt::Key_Return); // finding it in the text finds nothing either
    QVERIFY(note->isVisible());
    w.searchBox()->setText("<b>xylofoni</b>"); // quoted as typed
    QVERIFY(note->text().contains("<b>xylofoni</b>"));
    // Plain text format makes the label show the typed tags instead of reading them as markup.
    QCOMPARE(note->textFormat(), Qt::PlainText);

    w.searchBox()->clear();
    QVERIFY(!note->isVisible());
    QVERIFY(!w.topicTree()->topLevelItem(0)->isHidden());
}

// A later viewer hands over as the viewer does, from a thread of its own: it
// waits for the answer of the listener, which runs in this thread's events.
static bool handOver(const QString& socket, const winhelp::Request& request)
{
    // -1 means still waiting, 0 failed, 1 delivered. It is atomic because the sender thread writes
    // it while this thread polls it.
    std::atomic<int> sent{-1};
    std::thread later([&] { sent = winhelp::sendToRunning(socket, request) ? 1 : 0; });
    QElapsedTimer clock;
    clock.start();
    while (sent == -1 && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Joined even after the ten seconds run out: the thread holds references to locals of this
    // function, and destroying a joinable std::thread ends the program.
    later.join();
    return sent == 1;
}

void TestWinhelp::secondRequestGoesToTheRunningViewer()
{
    QTemporaryDir dir;
    const QString socket = dir.filePath("viewer");
    // Declared ahead of the listener, whose callback refers to it, so it is destroyed after the
    // listener.
    QList<winhelp::Request> received;
    winhelp::RequestListener listener([&](const winhelp::Request& r) { received.append(r); });
    QVERIFY(listener.listen(socket));

    QVERIFY(handOver(socket, {"nimivakka.hlp", "/kortit/Äiti"}));
    QCOMPARE(received.size(), 1);
    QCOMPARE(received[0].name, QString("nimivakka.hlp"));
    QCOMPARE(received[0].baseDir, QString("/kortit/Äiti"));

    // A second listener does not take a live viewer's socket.
    winhelp::RequestListener second([](const winhelp::Request&) {});
    QVERIFY(!second.listen(socket));
    // With no viewer at all, there is no one to hand over to.
    QVERIFY(!winhelp::sendToRunning(dir.filePath("ei-ketaan"), {"nimivakka.hlp", "/"}, 500));
}

void TestWinhelp::socketLeftBehindIsTakenOver()
{
    QTemporaryDir dir;
    const QString socket = dir.filePath("viewer");
    // A viewer that was killed leaves its socket behind, bound to no one.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(fd >= 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(socket);
    // Strictly less, so that at least one zero byte of the cleared structure remains after the
    // path to terminate it.
    QVERIFY(size_t(path.size()) < sizeof(address.sun_path));
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
    // Closing a bound Unix socket does not remove its file. That leaves the state under test: a
    // path that exists with nobody to answer, so the send fails but a new listener may claim it.
    QVERIFY(QFileInfo::exists(socket));
    QVERIFY(!winhelp::sendToRunning(socket, {"nimivakka.hlp", "/"}, 500));

    QList<winhelp::Request> received;
    winhelp::RequestListener listener([&](const winhelp::Request& r) { received.append(r); });
    QVERIFY(listener.listen(socket));
    QVERIFY(handOver(socket, {"nimivakka.hlp", "/"}));
    QCOMPARE(received.size(), 1);
}

void TestWinhelp::secondViewerHandsOverAndEnds()
{
    const QString viewer = QStringLiteral(NV_BIN_DIR "/winhelp");
    QVERIFY2(QFileInfo(viewer).isExecutable(), qPrintable(viewer));
    QTemporaryDir runtime;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // Both viewers get this same private folder, so they find each other there and do not meet a
    // viewer the user already has open.
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    const auto start = [&](QProcess& p) {
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(QStringLiteral(NV_SOURCE_DIR "/data"));
        p.start(viewer, {"nimivakka.hlp"});
        return p.waitForStarted();
    };
    QProcess first;
    QVERIFY(start(first));
    // The second viewer may start only once the first one's socket exists. Started sooner, it
    // could find nobody to hand over to and stay open as a viewer itself.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(runtime.filePath("nimivakka-winhelp")), 10000);
    QProcess second;
    QVERIFY(start(second));
    QVERIFY(second.waitForFinished(10000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(first.state(), QProcess::Running);
    first.kill();
    first.waitForFinished();
}

// Generates main(), which creates the application object and runs the slots. The moc output is
// included after it because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestWinhelp)
#include "tst_winhelp.moc"
