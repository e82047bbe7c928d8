// File names in any letter case, and starting a program as the old platform did.
#include "platform/FileLookup.h"
#include "platform/ProgramStart.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {
// QVERIFY returns only from touch, so a file that cannot be opened marks the test failed, yet the
// calling test runs on.
void touch(const QString& path, bool executable = false)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    // The execute bit is added to the permissions the file already has.
    if (executable)
        f.setPermissions(f.permissions() | QFile::ExeOwner);
}
} // namespace

class TestPlatform : public QObject {
    Q_OBJECT

private slots:
    void fileNamesInAnyCase()
    {
        TestFolder f;
        touch(f.file("Nimivakka.mdb"));
        touch(f.file("kaikki.rpt"));
        // Differs from the file before only in case, so the test needs a case-sensitive file
        // system; elsewhere this would overwrite that file.
        touch(f.file("KAIKKI.rpt"));
        touch(f.file("Työosoite.rpt"));
        touch(f.file(QString::fromUtf8("Sa\xcc\x88hko\xcc\x88posti.rpt"))); // ä and ö written as two code points
        QCOMPARE(FileLookup::inFolder(f.path(), "nimivakka.mdb"), f.file("Nimivakka.mdb"));
        QCOMPARE(FileLookup::inFolder(f.path(), "KAIKKI.rpt"), f.file("KAIKKI.rpt")); // exact name first
        QCOMPARE(FileLookup::inFolder(f.path(), "kaikki.rpt"), f.file("kaikki.rpt"));
        QCOMPARE(FileLookup::inFolder(f.path(), "TYÖOSOITE.RPT"), f.file("Työosoite.rpt"));
        // Asked with ä and ö as single letters; the result must be the name as stored, because
        // QString compares code points without normalizing.
        QCOMPARE(FileLookup::inFolder(f.path(), "sähköposti.rpt"),
                 f.file(QString::fromUtf8("Sa\xcc\x88hko\xcc\x88posti.rpt")));
        QCOMPARE(FileLookup::inFolder(f.path(), "puuttuu.rpt"), QString());
        QCOMPARE(FileLookup::resolve(f.file("NIMIVAKKA.MDB")), f.file("Nimivakka.mdb"));
        // A miss differs between the two calls: inFolder gives an empty string, resolve gives the
        // path back unchanged.
        QCOMPARE(FileLookup::resolve(f.file("puuttuu")), f.file("puuttuu"));
    }

    void programStart_data()
    {
        // clang-format off
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<QString>("program");   // relative to the fixture, "" when not found
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("own folder first") << "winhelp nimivakka.hlp" << "own/winhelp" << QStringList{"nimivakka.hlp"};
        QTest::newRow(".exe optional") << "winhelp.exe nimivakka.hlp" << "own/winhelp" << QStringList{"nimivakka.hlp"};
        // The argument comes back as the file in the working folder is spelled: NIMIVAKKA.HLP
        // becomes nimivakka.hlp.
        QTest::newRow("file in other case") << "winhelp NIMIVAKKA.HLP" << "own/winhelp"
                                            << QStringList{"nimivakka.hlp"};
        QTest::newRow("then PATH") << "muu" << "path/muu" << QStringList{};
        QTest::newRow("not executable") << "teksti" << "" << QStringList{};
        // The arguments are split off even when no program is found.
        QTest::newRow("nowhere") << "puuttuva x" << "" << QStringList{"x"};
        // clang-format on
    }

    void programStart()
    {
        QFETCH(QString, commandLine);
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        TestFolder f;
        QDir(f.path()).mkpath("own");
        QDir(f.path()).mkpath("path");
        QDir(f.path()).mkpath("cwd");
        // winhelp is in both folders, so the rows expecting own/winhelp also prove the search
        // order.
        touch(f.file("own/winhelp"), true);
        touch(f.file("path/winhelp"), true);
        touch(f.file("path/muu"), true);
        touch(f.file("path/teksti"));
        touch(f.file("cwd/nimivakka.hlp"));
        // The search path starts with a folder that does not exist; muu is found only if the
        // search goes on past it.
        const ResolvedCommand r
            = ProgramStart::resolve(commandLine, f.file("own"), "/nonexistent:" + f.file("path"), f.file("cwd"));
        QCOMPARE(r.program, program.isEmpty() ? QString() : QFileInfo(f.file(program)).absoluteFilePath());
        QCOMPARE(r.arguments, arguments);
    }
};

// Runs without a GUI application, so no display is needed.
QTEST_GUILESS_MAIN(TestPlatform)
#include "tst_platform.moc"
