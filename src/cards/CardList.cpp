/*
 * Turns the card file into sorted rows for a list template. read() finds the file, opens it
 * read-only, resolves the template against the table's columns, reads the wanted columns and hands
 * the rows to sort(). The shared contract is the CardTable column order: a value's place in a row
 * is its CardTable::Col index. Engine errors met while reading the file become DataFileUnreadable,
 * while errors from resolving the template pass through unchanged.
 */
#include "cards/CardList.h"

#include "cards/CardDatabase.h"
#include "common/AppError.h"
#include "platform/FileLookup.h"
#include "platform/ReportErrors.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QFileInfo>

#include <algorithm>
#include <iterator>
#include <numeric>

namespace CardList {

namespace {

// Both texts go into one arg() call, so a "%2" inside a path is not taken for a placeholder.
// [[noreturn]] lets reading() end its catch block here without returning a value.
[[noreturn]] void unreadable(const QString& path, const QString& why)
{
    throw AppError(ReportError::DataFileUnreadable,
                   QStringLiteral("Korttitiedostoa %1 ei voi lukea: %2").arg(path, why));
}

// A step on the card file through the card engine; the engine's failures are
// told as the lists tell them: the file holds no card table that can be read.
template <typename Step>
auto reading(const QString& path, Step&& step) -> decltype(step())
{
    try {
        return step();
    } catch (const AppError& e) {
        unreadable(path, e.message());
    }
}

const QString& valueOf(const Report::Row& row, int column)
{
    // The function returns a reference, so the empty value has to outlive the call. A negative
    // column becomes a huge size_t and gets the empty value too.
    static const QString none;
    return size_t(column) < row.size() ? row[size_t(column)] : none;
}

} // namespace

const QStringList& columns()
{
    static const QStringList all = [] {
        QStringList out;
        for (int c = 0; c < CardTable::ColumnCount; ++c)
            out.append(CardTable::columnName(c));
        return out;
    }();
    return all;
}

void resolveColumns(Report::ReportTemplate& tmpl, const QStringList& tableColumns)
{
    Report::resolveColumns(tmpl, columns(), tableColumns);
}

Report::Row row(const CardTable::Values& card) { return Report::Row(card.begin(), card.end()); }

Report::Rows rows(const std::vector<CardTable::Values>& cards)
{
    Report::Rows out;
    out.reserve(cards.size());
    for (const CardTable::Values& c : cards)
        out.push_back(row(c));
    return out;
}

Report::Rows read(const QString& dataFile, Report::ReportTemplate& tmpl)
{
    const QString path = FileLookup::resolve(dataFile);
    // isFile() also refuses a folder. The message shows the name as it was asked for, not the
    // resolved path.
    if (dataFile.isEmpty() || !QFileInfo(path).isFile())
        throw AppError(ReportError::DataFileNotFound, QStringLiteral("Korttitiedostoa ei löydy: %1").arg(dataFile));

    const QString table = QString::fromUtf8(CardTable::TableName);
    const std::unique_ptr<Cards::Database> db
        = reading(path, [&] { return Cards::Database::open(path, Cards::Database::Access::ReadOnly); });
    const QStringList tableColumns = reading(path, [&] { return db->columnsOf(table); });
    if (tableColumns.isEmpty())
        unreadable(path, QStringLiteral("taulua %1 ei ole").arg(table));
    resolveColumns(tmpl, tableColumns);

    // The columns to read: those the template uses and the names the order needs.
    quint32 wanted = 1u << CardTable::Sukunimi | 1u << CardTable::Etunimi | 1u << CardTable::Toinennnimi;
    // This needs the columns resolved above, since it.column serves as a bit number. The name
    // columns are 0, 1 and 2, so the mask starts at 7; a template that uses Fax (10) adds 1024 and
    // makes it 1031.
    for (const Report::TemplateColumn& col : tmpl.columns)
        for (const Report::TemplateLine& l : col.lines)
            for (const Report::TemplateItem& it : l.items)
                if (it.isColumn)
                    wanted |= 1u << it.column;
    Report::Rows out;
    reading(path, [&] {
        // The strings are moved out of the engine's card, not copied. All fifteen places are taken
        // over, wanted or not, so that column indexes stay valid in the row.
        db->openTable(table)->readRows(wanted, [&out](CardTable::Values& card) {
            out.emplace_back(std::make_move_iterator(card.begin()), std::make_move_iterator(card.end()));
        });
    });
    sort(out);
    return out;
}

void sort(Report::Rows& rows)
{
    // The locale is fixed, so the order does not follow the regional settings of the machine.
    QCollator collator(QLocale(QLocale::Finnish, QLocale::Finland));
    collator.setCaseSensitivity(Qt::CaseSensitive);
    struct Keys {
        QCollatorSortKey sukunimi, etunimi, toinen;
    };
    // Each key is built once per row instead of at every comparison. Trimming affects the key
    // only; the row keeps its blanks.
    std::vector<Keys> keys;
    keys.reserve(rows.size());
    for (const Report::Row& r : rows)
        keys.push_back({collator.sortKey(valueOf(r, CardTable::Sukunimi).trimmed()),
                        collator.sortKey(valueOf(r, CardTable::Etunimi).trimmed()),
                        collator.sortKey(valueOf(r, CardTable::Toinennnimi).trimmed())});
    // Indexes are sorted, not rows, so keys[i] keeps belonging to rows[i]. Surnames Öhman, Aalto,
    // Mäki give the order 1, 2, 0.
    std::vector<size_t> order(rows.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (const int c = keys[a].sukunimi.compare(keys[b].sukunimi))
            return c < 0;
        if (const int c = keys[a].etunimi.compare(keys[b].etunimi))
            return c < 0;
        return keys[a].toinen.compare(keys[b].toinen) < 0;
    });
    Report::Rows sorted;
    sorted.reserve(rows.size());
    // Each index occurs once in order, so no row is moved from twice.
    for (size_t i : order)
        sorted.push_back(std::move(rows[i]));
    rows = std::move(sorted);
}

} // namespace CardList
