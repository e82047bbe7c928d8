// The settings store: missing keys, names in any letter case, values exactly
// as written, writes seen by a second store, failures reported.
#include "common/AppError.h"
#include "common/SettingsStore.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QTest>

// Checks SettingsStore through real files: each test makes its own TestFolder, opens one or more
// stores on a path inside it, writes values and reads them back. Some tests look past the store at
// the file or its folder, to prove what was left on disk. A failed write has to surface as an
// AppError, while a read that finds nothing gives an empty string.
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
        QTest::addColumn<QString>("value");
        // Values an INI reader tends to alter: outer blanks, a leading zero, commas, semicolons,
        // quotes, backslashes, a leading @ or #, and a line break.
        for (const char* v : {"1", " 1", "1 ", "07", "Ei Mitään", "Syntymäpäivä", "", "true", "a, b", "1;2",
                              "@Variant(x)", "\"quoted\"", "/home/käyttäjä/Kuvat/oma kuva (2).bmp",
                              "C:\\kuvat\\tausta.bmp", "#x", "=", "rivi\nrivi"})
            QTest::newRow(v) << QString::fromUtf8(v);
    }

    void valuesComeBackExactly()
    {
        QFETCH(QString, value);
        TestFolder f;
        SettingsStore s(f.file("s.ini"));
        s.write("Oman Kuvan Polku", value);
        QCOMPARE(s.read("Oman Kuvan Polku"), value);
        // A fresh store on the same path has nothing but the file to read from.
        QCOMPARE(SettingsStore(f.file("s.ini")).read("oman kuvan polku"), value);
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
        try {
            s.write("Lista", "Fax");
            // QFAIL leaves the test, so a write that returns normally cannot pass.
            QFAIL("write reported as done");
        } catch (const AppError& e) {
            QVERIFY(e.message().contains("block"));
        }
        // The store file's own name is taken by a folder.
        QVERIFY(QDir(f.path()).mkdir("dir.ini"));
        SettingsStore t(f.file("dir.ini"));
        QVERIFY_THROWS_EXCEPTION(AppError, t.write("Lista", "Fax"));
        QCOMPARE(t.read("Lista"), QString());
    }

    void failedWriteLeavesEarlierValues()
    {
        TestFolder f;
        QDir(f.path()).mkdir("conf");
        SettingsStore s(f.file("conf/s.ini"));
        s.write("Lista", "Fax");
        QFile::Permissions old = QFile::permissions(f.file("conf"));
        // Without write permission on the folder no file in it can be created, renamed or removed,
        // though s.ini itself stays writable.
        QFile::setPermissions(f.file("conf"), QFile::ReadOwner | QFile::ExeOwner);
        bool failed = false;
        try {
            s.write("Lista", "Kaikki");
        } catch (const AppError&) {
            failed = true;
        }
        // Restored before the skip and the checks, since those can return from the test early.
        QFile::setPermissions(f.file("conf"), old);
        if (!failed)
            QSKIP("this user can write into read-only folders (root)");
        QCOMPARE(s.read("Lista"), QString("Fax"));
        QCOMPARE(QDir(f.file("conf")).entryList(QDir::Files), QStringList{"s.ini"});
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
