// The settings store: missing keys, names in any letter case, values exactly
// as written and as QSettings reads and writes them, writes seen by a second
// store, failures reported and leaving the store as it was.
#include "common/AppError.h"
#include "common/SettingsStore.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void putFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// While it lives, no file of this process can grow past the given size: a
// write beyond it fails as on a full disk, for root as for anyone.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit l = m_old;
        l.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &l);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

} // namespace

class TestSettings : public QObject {
    Q_OBJECT

private slots:
    void missingKeyReadsEmpty()
    {
        TestFolder f;
        SettingsStore s(f.file("s.ini"));
        QCOMPARE(s.read("Näytä Vihje"), QString());
        s.write("Lista", "Fax");
        QCOMPARE(s.read("Näytä Vihje"), QString());
        // The key exists by now, so only the differing first name here, and the differing second
        // name on the next line, can make these reads empty.
        QCOMPARE(s.read("Muu", "Käynnistys", "Lista"), QString());
        QCOMPARE(s.read("Nimivakka", "Toinen", "Lista"), QString());
    }

    void namesInAnyLetterCase()
    {
        TestFolder f;
        SettingsStore s(f.file("s.ini"));
        s.write("Nimivakka", "Käynnistys", "Näytä Vihje", "0");
        QCOMPARE(s.read("NIMIVAKKA", "KÄYNNISTYS", "NÄYTÄ VIHJE"), QString("0"));
        QCOMPARE(s.read("nimivakka", "käynnistys", "näytä vihje"), QString("0"));
        // A write under another spelling replaces the value rather than adding a second key.
        s.write("nimivakka", "KÄYNNISTYS", "näytä VIHJE", "1");
        // The one-name form reaches the value written above, so it stands for Nimivakka and
        // Käynnistys.
        QCOMPARE(s.read("Näytä Vihje"), QString("1"));
        QFile ini(f.file("s.ini"));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(ini.readAll()).count("=1"), 1);
    }

    void valuesComeBackExactly_data()
    {
        // clang-format off
        QTest::addColumn<QString>("value");
        for (const char* v : {"1", " 1", "1 ", "07", "Ei Mitään", "Syntymäpäivä", "", "true", "a, b", "1;2",
                              "@Variant(x)", "\"quoted\"", "/home/käyttäjä/Kuvat/oma kuva (2).bmp",
                              "C:\\kuvat\\tausta.bmp", "#x", "=", "rivi\nrivi", "a\tb\r", "\x01" "1f",
                              "; ei kommentti", "[Käynnistys]", "%E4", "€ 😀", "\\x41", "@",
                              "\xEF\xBB\xBF" "alku"})
            QTest::newRow(v) << QString::fromUtf8(v);
        // clang-format on
    }

    // Each value also reads the same in QSettings, and a file that QSettings
    // wrote reads the same here: files of either stay readable by both.
    void valuesComeBackExactly()
    {
        QFETCH(QString, value);
        TestFolder f;
        SettingsStore s(f.file("s.ini"));
        s.write("Näytä Vihje", "0");
        s.write("Oman Kuvan Polku", value);
        QCOMPARE(s.read("Oman Kuvan Polku"), value);
        QCOMPARE(SettingsStore(f.file("s.ini")).read("oman kuvan polku"), value);
        {
            QSettings q(f.file("s.ini"), QSettings::IniFormat);
            QCOMPARE(q.status(), QSettings::NoError);
            QCOMPARE(q.value("Nimivakka/Käynnistys/Oman Kuvan Polku").toString(), value);
            QCOMPARE(q.value("Nimivakka/Käynnistys/Näytä Vihje").toString(), QString("0"));
        }
        {
            QSettings q(f.file("q.ini"), QSettings::IniFormat);
            q.setValue("Nimivakka/Käynnistys/Oman Kuvan Polku", value);
            q.setValue("Nimivakka/Käynnistys/Näytä Vihje", "1");
        }
        SettingsStore fromQt(f.file("q.ini"));
        QCOMPARE(fromQt.read("Oman Kuvan Polku"), value);
        fromQt.write("Lista", "Fax");
        QCOMPARE(fromQt.read("Oman Kuvan Polku"), value);
        QCOMPARE(fromQt.read("Näytä Vihje"), QString("1"));
    }

    void secondStoreSeesWritesAtOnce()
    {
        TestFolder f;
        SettingsStore a(f.file("s.ini"));
        SettingsStore b(f.file("s.ini"));
        // Reading before the write catches a store that would keep its first empty answer.
        QCOMPARE(b.read("Tulosta Paperille"), QString());
        a.write("Tulosta Paperille", "1");
        QCOMPARE(b.read("Tulosta Paperille"), QString("1"));
        b.write("Tulosta Paperille", "0");
        QCOMPARE(a.read("Tulosta Paperille"), QString("0"));
    }

    void unwritableStoreFailsClearly()
    {
        TestFolder f;
        // The store's folder cannot be made: a file stands in its place.
        QFile blocker(f.file("block"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        SettingsStore s(f.file("block/Nimivakka.ini"));
        const AppError e = errorOf([&] { s.write("Lista", "Fax"); });
        QVERIFY2(e.number() != 0, "write reported as done");
        QVERIFY(e.message().contains("block"));
        // The store file's own name is taken by a folder.
        QVERIFY(QDir(f.path()).mkdir("dir.ini"));
        SettingsStore t(f.file("dir.ini"));
        QVERIFY_THROWS_EXCEPTION(AppError, t.write("Lista", "Fax"));
        QCOMPARE(t.read("Lista"), QString());
    }

    // The new file cannot be written whole: the store stays as it was, in this
    // store, in a new one and on disk, and no half-written file is left.
    void failedWriteLeavesEarlierValues()
    {
        TestFolder f;
        const QString path = f.file("conf/s.ini");
        SettingsStore s(path);
        s.write("Lista", "Fax");
        const QByteArray before = fileBytes(path);
        {
            const FileSizeLimit limit(rlim_t(before.size()));
            QVERIFY_THROWS_EXCEPTION(AppError, s.write("Lista", "Syntymäpäivä"));
        }
        QCOMPARE(s.read("Lista"), QString("Fax"));
        QCOMPARE(SettingsStore(path).read("Lista"), QString("Fax"));
        QCOMPARE(fileBytes(path), before);
        QCOMPARE(QDir(f.file("conf")).entryList(QDir::Files), QStringList{"s.ini"});
        s.write("Lista", "Syntymäpäivä");
        QCOMPARE(SettingsStore(path).read("Lista"), QString("Syntymäpäivä"));
    }

    // A line that is neither an entry nor a section does not make a write fail:
    // the value reaches the file, and the other values stay.
    void malformedLineDoesNotFailWrite()
    {
        TestFolder f;
        const QString path = f.file("s.ini");
        putFile(path, "[Nimivakka]\nK%E4ynnistys\\Lista=Fax\ntämä rivi ei ole asetus\n[rikki\n");
        SettingsStore s(path);
        s.write("Näytä Vihje", "0");
        QCOMPARE(s.read("Näytä Vihje"), QString("0"));
        QCOMPARE(s.read("Lista"), QString("Fax"));
        QSettings q(path, QSettings::IniFormat);
        QCOMPARE(q.status(), QSettings::NoError);
        QCOMPARE(q.value("Nimivakka/Käynnistys/Näytä Vihje").toString(), QString("0"));
        QCOMPARE(q.value("Nimivakka/Käynnistys/Lista").toString(), QString("Fax"));
    }

    // An application or section written twice in other letter case hides
    // nothing; of two entries for one key the later holds, and a write leaves
    // one entry for its key.
    void namesRepeatedInOtherCase_data()
    {
        // clang-format off
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("lista");
        QTest::newRow("application") << QByteArray("[Nimivakka]\nK%E4ynnistys\\Lista=Fax\n"
                                                   "[NIMIVAKKA]\nK%E4ynnistys\\Tulosta%20Paperille=1\n")
                                     << "Fax";
        QTest::newRow("section") << QByteArray("[Nimivakka]\nK%E4ynnistys\\Tulosta%20Paperille=1\n"
                                               "k%C4YNNISTYS\\Lista=Fax\n")
                                 << "Fax";
        QTest::newRow("both, lower case first")
            << QByteArray("[nimivakka]\nk%E4ynnistys\\Lista=Fax\n\n"
                          "[Nimivakka]\nK%C4YNNISTYS\\Tulosta%20Paperille=1\n")
            << "Fax";
        QTest::newRow("one key twice") << QByteArray("[Nimivakka]\nK%E4ynnistys\\Lista=Fax\n"
                                                     "K%E4ynnistys\\Tulosta%20Paperille=1\n"
                                                     "[NIMIVAKKA]\nk%E4ynnistys\\LISTA=Kaikki\n")
                                       << "Kaikki";
        // clang-format on
    }

    void namesRepeatedInOtherCase()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, lista);
        TestFolder f;
        putFile(f.file("s.ini"), file);
        SettingsStore s(f.file("s.ini"));
        QCOMPARE(s.read("Lista"), lista);
        QCOMPARE(s.read("Tulosta Paperille"), QString("1"));
        s.write("tulosta paperille", "0");
        QCOMPARE(s.read("Tulosta Paperille"), QString("0"));
        QCOMPARE(s.read("Lista"), lista);
        s.write("Lista", "Fax");
        QCOMPARE(s.read("Lista"), QString("Fax"));
        const QString text = QString::fromUtf8(fileBytes(f.file("s.ini")));
        QCOMPARE(text.count("Paperille=", Qt::CaseInsensitive), 1);
        QCOMPARE(text.count("Lista=", Qt::CaseInsensitive), 1);
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
