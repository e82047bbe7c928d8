// Any bytes as a list template file: it loads into a template whose every
// column has a width of 1 to 100 and lines that each name a card column, or it
// fails with 20515 (the template does not parse); nothing else. A loaded
// template resolves against the card table's columns or fails with 20516, and
// against a table without columns always fails with 20516.
#include "cards/CardList.h"
#include "cards/CardTable.h"
#include "common/AppError.h"
#include "fuzzcheck.h"
#include "platform/ReportErrors.h"
#include "platform/ReportLayout.h"
#include "platform/ReportTemplate.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

QString templateFile()
{
    static const QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("lista.rpt"));
    return path;
}

bool isName(const QString& w)
{
    if (w.isEmpty())
        return false;
    for (const QChar c : w)
        if (!c.isLetterOrNumber() && c != QLatin1Char('_'))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        QFile f(templateFile());
        FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate), f.errorString());
        FUZZ_CHECK(f.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size), f.errorString());
    }
    Report::ReportTemplate t;
    try {
        t = Report::loadTemplate(templateFile());
    } catch (const AppError& e) {
        FUZZ_CHECK(e.number() == ReportError::BadTemplate,
                   QStringLiteral("error %1: %2").arg(e.number()).arg(e.message()));
        return 0;
    }
    FUZZ_CHECK(!t.columns.empty(), QString());
    for (const Report::TemplateColumn& c : t.columns) {
        FUZZ_CHECK(c.width >= 1 && c.width <= 100, QString::number(c.width));
        FUZZ_CHECK(!c.lines.empty(), c.heading);
        for (const Report::TemplateLine& l : c.lines) {
            bool anyColumn = false;
            for (const Report::TemplateItem& item : l.items) {
                anyColumn = anyColumn || item.isColumn;
                FUZZ_CHECK(!item.isColumn || isName(item.text), item.text);
            }
            FUZZ_CHECK(anyColumn, c.heading);
        }
    }

    try {
        Report::ReportTemplate none = t;
        CardList::resolveColumns(none, {});
        FUZZ_CHECK(false, QStringLiteral("resolved against no columns"));
    } catch (const AppError& e) {
        FUZZ_CHECK(e.number() == ReportError::ColumnMissing, QString::number(e.number()));
    }

    try {
        CardList::resolveColumns(t, CardList::columns());
    } catch (const AppError& e) {
        FUZZ_CHECK(e.number() == ReportError::ColumnMissing, QString::number(e.number()));
        return 0;
    }
    // Resolved: every line of the list takes a card without failing.
    CardTable::Values card;
    for (int c = 0; c < CardTable::ColumnCount; ++c)
        card[size_t(c)] = c % 3 ? QStringLiteral("rivi\nrivi %1").arg(c) : QString();
    for (const Report::TemplateColumn& c : t.columns)
        for (const Report::TemplateLine& l : c.lines) {
            for (const Report::TemplateItem& item : l.items)
                FUZZ_CHECK(!item.isColumn || CardTable::columnIndex(item.text) == item.column, item.text);
            Report::lineText(l, CardList::row(card));
        }
    return 0;
}
