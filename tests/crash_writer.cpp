// The crash test's writer: stores cards through the card engine, or values
// through the settings store, without end, and says on standard output each
// store that has returned. The test kills it at random moments.
//
//   crash_writer cards FILE NEXT SEED     cards 1..NEXT-1 exist; adds NEXT, NEXT+1, ...
//                                         and rewrites existing ones whole
//   crash_writer settings FILE NEXT SEED  writes "Lista" = value(NEXT), value(NEXT+1), ...
//
// Lines: "ready", then "A n" (card n added), "E n g" (card n now at generation
// g), "S n" (setting n written).
#include "cards/CardDatabase.h"
#include "common/AppError.h"
#include "common/SettingsStore.h"
#include "crashcards.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <cstdio>
#include <unistd.h>

namespace {

void say(const QByteArray& line)
{
    const QByteArray l = line + '\n';
    // Straight to the pipe: the line is out before the next store starts.
    if (::write(STDOUT_FILENO, l.constData(), size_t(l.size())) != l.size())
        std::_Exit(3);
}

int generationOf(const CardTable::Values& v)
{
    // "c<n> g<g> ..." in the second column
    const QString& s = v[CardTable::Toinennnimi];
    const qsizetype at = s.indexOf(QLatin1String(" g"));
    return at < 0 ? -1 : s.mid(at + 2, s.indexOf(QLatin1Char(' '), at + 2) - at - 2).toInt();
}

int writeCards(const QString& file, int next, QRandomGenerator& random)
{
    auto db = Cards::Database::open(file);
    auto rs = db->openTable(QString::fromUtf8(CardTable::TableName));
    say("ready");
    for (;;) {
        if (next == 1 || random.bounded(10) < 6) {
            rs->AddNew();
            for (int c = 0; c < CardTable::ColumnCount; ++c)
                rs->setValue(c, CrashCards::value(next, 0, c));
            rs->Update();
            say("A " + QByteArray::number(next));
            ++next;
        } else {
            const int n = 1 + int(random.bounded(next - 1));
            rs->FindFirst(Cards::makeCriterion(QStringLiteral("etunimi"), CrashCards::firstName(n)));
            if (rs->NoMatch()) {
                std::fprintf(stderr, "card %d is missing\n", n);
                return 2;
            }
            const int g = generationOf(rs->values()) + 1;
            rs->Edit();
            for (int c = 0; c < CardTable::ColumnCount; ++c)
                rs->setValue(c, CrashCards::value(n, g, c));
            rs->Update();
            say("E " + QByteArray::number(n) + ' ' + QByteArray::number(g));
        }
    }
}

int writeSettings(const QString& file, int next)
{
    SettingsStore store(file);
    say("ready");
    for (;; ++next) {
        store.write(QStringLiteral("Lista"), CrashCards::value(next, 0, CardTable::Kotiosoite));
        say("S " + QByteArray::number(next));
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: crash_writer cards|settings FILE NEXT SEED\n");
        return 1;
    }
    QRandomGenerator random(args[4].toUInt());
    try {
        if (args[1] == QLatin1String("cards"))
            return writeCards(args[2], args[3].toInt(), random);
        if (args[1] == QLatin1String("settings"))
            return writeSettings(args[2], args[3].toInt());
    } catch (const AppError& e) {
        std::fprintf(stderr, "%d %s\n", e.number(), e.what());
        return 2;
    }
    return 1;
}
