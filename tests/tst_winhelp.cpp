// The help viewer's file lookup, reading and topic split, and the help file
// that ships with the program.

#include "winhelpcore.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using winhelp::LoadStatus;

// Tests the help viewer's core without opening its window: finding a file in any letter case,
// turning its bytes into text, cutting the text into topics at the headings and naming anchors for
// links. A shared temporary folder, filled once by initTestCase(), holds the files for the lookup,
// and the loading test adds its own to it. The last test sends the shipped help file through the
// same steps and checks that its topics and links hold together.
class TestWinhelp : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void locateFile_data();
    void locateFile();
    void loadHelpFile_data();
    void loadHelpFile();
    void splitTopics();
    void anchors();
    void shippedHelpFile();

private:
    // Not a slot, so Qt Test does not run it as a test.
    void write(const QString& relative, const QByteArray& bytes);
    QTemporaryDir m_dir;
};

void TestWinhelp::write(const QString& relative, const QByteArray& bytes)
{
    const QString path = m_dir.filePath(relative);
    // Makes the parent folder first, as opening a file for writing does not create one;
    // "Ohjeet/kaikki.hlp" depends on this.
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

void TestWinhelp::initTestCase()
{
    QVERIFY(m_dir.isValid());
    write(QStringLiteral("nimivakka.hlp"), "# Nimivakka\n");
    // This name and the next differ only in case and have different contents, so the folder must
    // be on a file system that tells them apart.
    write(QStringLiteral("kaksi.hlp"), "pieni");
    write(QStringLiteral("KAKSI.hlp"), "ISO");
    write(QStringLiteral("Päiväys.hlp"), "");
    write(QStringLiteral("Ta\u0308hti.hlp"), "");  // "ä" as "a" + combining diaeresis
    write(QStringLiteral("Ohjeet/kaikki.hlp"), "");
    // A folder with a help file's name, which the lookup must pass over.
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("kansio.hlp")));
}

void TestWinhelp::locateFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");  // relative to the fixture folder; "" = not found

    QTest::newRow("exact name") << "nimivakka.hlp" << "nimivakka.hlp";
    QTest::newRow("upper case") << "NIMIVAKKA.HLP" << "nimivakka.hlp";
    QTest::newRow("mixed case") << "Nimivakka.Hlp" << "nimivakka.hlp";
    // With both spellings present, the exact one has to win; a search that took the first match in
    // any case could give either.
    QTest::newRow("exact wins over other case: lower") << "kaksi.hlp" << "kaksi.hlp";
    QTest::newRow("exact wins over other case: upper") << "KAKSI.hlp" << "KAKSI.hlp";
    QTest::newRow("Ä for ä") << "PÄIVÄYS.HLP" << "Päiväys.hlp";
    QTest::newRow("ä for Ä") << "päiväys.hlp" << "Päiväys.hlp";
    // Case is ignored but the dots are not: a and ä are different letters.
    QTest::newRow("a is not ä") << "paivays.hlp" << "";
    // The typed Ä is one character, the file's ä is two. The result must be the name as it stands
    // on disk, still in two parts.
    QTest::newRow("composed ä finds decomposed") << "TÄHTI.HLP" << "Ta\u0308hti.hlp";
    QTest::newRow("folder in other case") << "OHJEET/KAIKKI.HLP" << "Ohjeet/kaikki.hlp";
    // %ROOT% stands for the temporary folder, whose path differs from run to run; the test fills
    // it in.
    QTest::newRow("absolute path") << "%ROOT%/NIMIVAKKA.HLP" << "nimivakka.hlp";
    QTest::newRow("missing") << "puuttuu.hlp" << "";
    QTest::newRow("missing in a folder") << "Ohjeet/nimivakka.hlp" << "";
    QTest::newRow("a folder is no file") << "KANSIO.HLP" << "";
    QTest::newRow("empty name") << "" << "";
}

void TestWinhelp::locateFile()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    name.replace(QStringLiteral("%ROOT%"), m_dir.path());
    const QString found = winhelp::locateFile(name, m_dir.path());
    // An empty expectation is compared as it is, because joined to the folder it would turn into a
    // path.
    if (expected.isEmpty())
        QCOMPARE(found, QString());
    else
        QCOMPARE(found, QDir::cleanPath(m_dir.filePath(expected)));
}

void TestWinhelp::loadHelpFile_data()
{
    QTest::addColumn<QString>("file");     // written into the fixture folder when not empty
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("name");     // as given on the command line
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");

    // The byte order mark must vanish and CRLF become a single line feed.
    QTest::newRow("UTF-8 with BOM and CRLF, other case")
        << "utf8.hlp" << QByteArray("\xEF\xBB\xBF# Ohje\r\nP\xC3\xA4iv\xC3\xA4n vihje\r\n")
        << "UTF8.HLP" << int(LoadStatus::Ok) << QStringLiteral("# Ohje\nPäivän vihje\n");
    // The byte E4 followed by an ordinary letter is not valid UTF-8, so the text has to be read as
    // Latin-1, where it is ä.
    QTest::newRow("Latin-1") << "latin1.hlp" << QByteArray("# Ohje\nP\xE4iv\xE4\n") << "latin1.hlp"
                             << int(LoadStatus::Ok) << QStringLiteral("# Ohje\nPäivä\n");
    // The length 8 is given because the data holds zero bytes, and without it the array would end
    // at the first one.
    QTest::newRow("binary") << "binary.hlp" << QByteArray("?_\x03\0\x2c\0\0\0", 8) << "binary.hlp"
                            << int(LoadStatus::NotText) << QString();
    QTest::newRow("missing") << "" << QByteArray() << "nimivakka2.hlp" << int(LoadStatus::NotFound)
                             << QString();
    QTest::newRow("no name") << "" << QByteArray() << "" << int(LoadStatus::NoName) << QString();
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

    const winhelp::LoadResult r = winhelp::loadHelpFile(name, m_dir.path());
    QCOMPARE(int(r.status), status);
    QCOMPARE(r.text, text);
    // For a file that was found, the path has the spelling on disk: UTF8.HLP must come back as
    // utf8.hlp. With no name at all, the path is not checked.
    if (!file.isEmpty())
        QCOMPARE(r.path, QDir::cleanPath(m_dir.filePath(file)));
    else if (!name.isEmpty())  // the message names the place looked in
        QCOMPARE(r.path, QDir::cleanPath(m_dir.filePath(name)));
}

void TestWinhelp::splitTopics()
{
    // Mixes real headings with near misses: no blank after #, a # inside a code fence, seven #
    // signs and an indent of four blanks. Three blanks of indent, closing # signs and a CR at the
    // end still make a heading.
    const QString text = QStringLiteral(
        "Johdanto ennen otsikkoa.\n"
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
    QCOMPARE(topics[1].title, QStringLiteral("Uusi"));
    QCOMPARE(topics[1].body, QStringLiteral("Tekee uuden kortin.\n#ei otsikko\n```\n"
                                            "# ei otsikko koodissa\n```"));

    QCOMPARE(topics[2].level, 3);
    // Bold marks are taken out of the title, as are the backticks in the last topic's.
    QCOMPARE(topics[2].title, QStringLiteral("Lisää sukunimi"));
    QCOMPARE(topics[2].body, QStringLiteral("####### seitsemän ei ole otsikko\n"
                                            "    # sisennetty koodi ei ole otsikko"));
    // Lines inside the code fence count too, which puts this heading at 10.
    QCOMPARE(topics[2].line, 10);

    QCOMPARE(topics[3].title, QStringLiteral("Poista"));
    QCOMPARE(topics[3].body, QString());

    // Text without a heading gives no topics rather than one without a title.
    QVERIFY(winhelp::splitTopics(QStringLiteral("Pelkkää tekstiä.\n")).isEmpty());
}

void TestWinhelp::anchors()
{
    const QList<winhelp::Topic> topics = winhelp::splitTopics(QStringLiteral(
        "# Nimivakka - Ohje\n## Kehys ”Mitä etsitään”\n## Uusi\n### Uusi\n## Tiedosto: Lopetus (Ctrl+Q)\n"));
    // Titles go to lower case, blanks become hyphens and other signs are dropped, so "(Ctrl+Q)"
    // ends as ctrlq. A hyphen stays, which makes three in a row from " - ". A repeated title gets
    // -1 added, even at another heading level.
    QCOMPARE(winhelp::topicAnchors(topics),
             QStringList({QStringLiteral("nimivakka---ohje"), QStringLiteral("kehys-mitä-etsitään"),
                          QStringLiteral("uusi"), QStringLiteral("uusi-1"),
                          QStringLiteral("tiedosto-lopetus-ctrlq")}));
    QCOMPARE(winhelp::topicForAnchor(topics, QStringLiteral("Kehys-MITÄ-etsitään")), 1);
    // Leads to the second "Uusi", at index 3, not to the first one at 2.
    QCOMPARE(winhelp::topicForAnchor(topics, QStringLiteral("uusi-1")), 3);
    QCOMPARE(winhelp::topicForAnchor(topics, QStringLiteral("uusi-2")), -1);
}

void TestWinhelp::shippedHelpFile()
{
    const QString path = QFINDTESTDATA("../data/nimivakka.hlp");
    QVERIFY2(!path.isEmpty(), "data/nimivakka.hlp not found");
    const winhelp::LoadResult help = winhelp::loadHelpFile(path, QDir::currentPath());
    QCOMPARE(int(help.status), int(LoadStatus::Ok));

    const QList<winhelp::Topic> topics = winhelp::splitTopics(help.text);
    QVERIFY(!topics.isEmpty());
    QCOMPARE(topics.first().level, 1);

    QStringList titles;
    for (const winhelp::Topic& t : topics) {
        // A heading followed directly by a subheading has an empty body, so each heading in the
        // help file needs some text of its own.
        QVERIFY2(!t.body.trimmed().isEmpty(), qPrintable(QStringLiteral("empty topic: ") + t.title));
        titles.append(t.title);
    }
    // The titles must match these names exactly, letter case included.
    for (const char* command : {"Uusi", "Lisää", "Poista", "Peruuta", "Asetukset", "Etsi", "Seuraava",
                                "Lista", "Ohje"})
        QVERIFY2(titles.contains(QString::fromUtf8(command)),
                 qPrintable(QStringLiteral("no topic for the toolbar button ") + QString::fromUtf8(command)));

    // Every link of the table of contents and the text leads to a topic.
    static const QRegularExpression link(QStringLiteral("\\]\\(#([^)]*)\\)"));
    int links = 0;
    // Each match is one "](#name)" link; the captured part is the name alone.
    for (auto it = link.globalMatch(help.text); it.hasNext(); ++links) {
        const QString anchor = it.next().captured(1);
        QVERIFY2(winhelp::topicForAnchor(topics, anchor) >= 0,
                 qPrintable(QStringLiteral("link to no topic: #") + anchor));
    }
    // Without this, a help file with no links would pass, since the loop would check nothing.
    QVERIFY(links > 0);
}

QTEST_MAIN(TestWinhelp)
#include "tst_winhelp.moc"
