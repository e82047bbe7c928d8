/*
 * Loads the card file in one call and returns its cards in print order. readCards first reads the
 * table's own column list, uses it to resolve the template, and only then builds a SELECT from the
 * columns that the template or the sort needs. The connection lives in an inner block, so the file
 * is closed before sortCards orders the rows in memory. Failures leave as AppError, so a partly
 * read list is not returned.
 */
#include "platform/ReportData.h"

#include "platform/FileLookup.h"
#include "platform/ReportErrors.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <algorithm>
#include <numeric>

namespace Report {

namespace {

[[noreturn]] void unreadable(const QString& path, const QString& why)
{
    // Both texts go in through one arg call, so a path that itself holds "%2" is not filled with
    // the reason.
    throw AppError(ReportError::DataFileUnreadable,
                   QStringLiteral("Korttitiedostoa %1 ei voi lukea: %2").arg(path, why));
}

// Doubles inner quotes, as SQL wants in identifiers: a"b becomes "a""b".
QString quoted(const QString& name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// The connection is removed when the last query on it has gone.
class Connection {
public:
    explicit Connection(const QString& path)
        : m_name(QStringLiteral("nimivakka-report-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        // The fresh UUID keeps runs apart, as addDatabase replaces a connection that already has
        // the name.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        // Has to be set before open(). Read-only mode also keeps SQLite from creating an empty
        // file where there is none.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open())
            unreadable(path, db.lastError().text());
    }
    ~Connection()
    {
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }

private:
    QString m_name;
};

} // namespace

Rows readCards(const QString& dataFile, ReportTemplate& tmpl)
{
    const QString path = FileLookup::resolve(dataFile);
    if (dataFile.isEmpty() || !QFileInfo(path).isFile())
        throw AppError(ReportError::DataFileNotFound, QStringLiteral("Korttitiedostoa ei löydy: %1").arg(dataFile));

    Rows rows;
    {
        Connection c(path);
        QStringList tableColumns;
        {
            QSqlQuery info(c.db());
            if (!info.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quoted(QString::fromUtf8(CardTable::TableName)))))
                unreadable(path, info.lastError().text());
            while (info.next())
                tableColumns.append(info.value(1).toString());
            if (tableColumns.isEmpty()) {
                // PRAGMA answers nothing both for a missing table and for a
                // file that is no database; reading the schema tells which.
                QSqlQuery probe(c.db());
                if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")))
                    unreadable(path, probe.lastError().text());
                unreadable(path, QStringLiteral("taulua %1 ei ole").arg(QString::fromUtf8(CardTable::TableName)));
            }
        }
        // Has to come before the loops below, which read the column indexes from the template's
        // items.
        resolveColumns(tmpl, tableColumns);

        // The columns to read: those the template uses and the names the
        // order needs, always spelt from the table's known list.
        std::vector<int> wanted;
        // Keeps each column once; its place in wanted is also its place in the SELECT and in the
        // result.
        const auto want = [&](int column) {
            if (std::find(wanted.begin(), wanted.end(), column) == wanted.end())
                wanted.push_back(column);
        };
        // sortCards compares these three even when the template prints none of them. One that the
        // table lacks is not asked for and stays empty in the rows.
        for (int column : {int(CardTable::Sukunimi), int(CardTable::Etunimi), int(CardTable::Toinennnimi)})
            if (tableColumns.contains(CardTable::columnName(column), Qt::CaseInsensitive))
                want(column);
        for (const TemplateColumn& col : tmpl.columns)
            for (const TemplateLine& l : col.lines)
                for (const TemplateItem& it : l.items)
                    if (it.isColumn)
                        want(it.column);
        QStringList select;
        for (int column : wanted)
            select.append(quoted(CardTable::columnName(column)));
        QSqlQuery q(c.db());
        q.setForwardOnly(true);
        // Rowid order gives cards with equal names a fixed order, which the stable sort then
        // keeps.
        if (!q.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                        .arg(select.join(QLatin1Char(',')), quoted(QString::fromUtf8(CardTable::TableName)))))
            unreadable(path, q.lastError().text());
        while (q.next()) {
            Row r;
            // Field i belongs to card column wanted[i]: if wanted[3] is 7, field 3 lands in r[7].
            // NULL becomes an empty string.
            for (size_t i = 0; i < wanted.size(); ++i)
                r[size_t(wanted[i])] = q.value(int(i)).toString();
            rows.push_back(std::move(r));
        }
        // next() answers false both at the end and on a read error; without this test a failed
        // read would pass for a shorter list.
        if (q.lastError().isValid())
            unreadable(path, q.lastError().text());
    }
    sortCards(rows);
    return rows;
}

void sortCards(Rows& rows)
{
    QCollator collator(QLocale(QLocale::Finnish, QLocale::Finland));
    collator.setCaseSensitivity(Qt::CaseSensitive);
    struct Keys {
        QCollatorSortKey sukunimi, etunimi, toinen;
    };
    // keys[i] belongs to rows[i]. Making the keys once per card spares the sort from collating the
    // names anew at each comparison.
    std::vector<Keys> keys;
    keys.reserve(rows.size());
    for (const Row& r : rows)
        keys.push_back({collator.sortKey(r[CardTable::Sukunimi].trimmed()),
                        collator.sortKey(r[CardTable::Etunimi].trimmed()),
                        collator.sortKey(r[CardTable::Toinennnimi].trimmed())});
    std::vector<size_t> order(rows.size());
    std::iota(order.begin(), order.end(), size_t(0));
    // Sorts indexes and leaves the rows in place, because the comparison finds a card's keys by
    // its index.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (const int c = keys[a].sukunimi.compare(keys[b].sukunimi))
            return c < 0;
        if (const int c = keys[a].etunimi.compare(keys[b].etunimi))
            return c < 0;
        return keys[a].toinen.compare(keys[b].toinen) < 0;
    });
    Rows sorted;
    sorted.reserve(rows.size());
    for (size_t i : order)
        sorted.push_back(std::move(rows[i]));
    rows = std::move(sorted);
}

} // namespace Report
