/*
 * Turns template text into columns, lines and items, then ties the items to the data's columns.
 * loadTemplate decodes a file and hands the text to parseTemplate, which cuts one line at a time
 * into tokens and judges each statement against those before it. Parsed column items hold index -1
 * until resolveColumns has run, so it must come before any use of that index. The first error
 * throws, so a partly parsed template is never returned.
 */
#include "platform/ReportTemplate.h"

#include "platform/ReportErrors.h"

#include <QFile>
#include <QStringDecoder>

namespace Report {

namespace {

const QString kMagic = QStringLiteral("nimivakka-lista");

[[noreturn]] void bad(int line, const QString& what)
{
    // The number goes in before the text: digits bring no % mark that the second arg() could take
    // for its place.
    throw AppError(ReportError::BadTemplate, QStringLiteral("Raporttipohja, rivi %1: %2").arg(line).arg(what));
}

// The flag keeps a quoted "rivi" apart from the bare word, as both have the same text. An empty
// pair of quotes still makes a token, so a heading may be empty.
struct Token {
    bool quoted = false;
    QString text;
};

// Splits one line into bare words and quoted texts; '#' outside quotes ends it.
std::vector<Token> tokenize(const QString& s, int lineNo)
{
    std::vector<Token> out;
    int i = 0;
    const int n = int(s.size());
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('#')) {
            break;
        } else if (c == QLatin1Char('"')) {
            Token t{true, {}};
            ++i;
            bool closed = false;
            while (i < n) {
                const QChar d = s[i++];
                if (d == QLatin1Char('"')) {
                    closed = true;
                    break;
                }
                if (d == QLatin1Char('\\')) {
                    // The end of the line is tested first, so a backslash in last place is
                    // reported rather than read past.
                    if (i >= n || (s[i] != QLatin1Char('"') && s[i] != QLatin1Char('\\')))
                        bad(lineNo, QStringLiteral("tuntematon \\-merkintä"));
                    t.text += s[i++];
                } else {
                    t.text += d;
                }
            }
            if (!closed)
                bad(lineNo, QStringLiteral("lainausmerkki puuttuu"));
            out.push_back(t);
        } else {
            Token t{false, {}};
            // A quote or '#' ends a bare word even without a blank: sukunimi", "etunimi gives
            // three tokens.
            while (i < n && !s[i].isSpace() && s[i] != QLatin1Char('"') && s[i] != QLatin1Char('#'))
                t.text += s[i++];
            out.push_back(t);
        }
    }
    return out;
}

// Letters of any script and digits pass, even a digit in first place; a hyphen or a full stop does
// not.
bool isName(const QString& w)
{
    if (w.isEmpty())
        return false;
    for (QChar c : w)
        if (!c.isLetterOrNumber() && c != QLatin1Char('_'))
            return false;
    return true;
}

} // namespace

// Names differing only in case count as one and the first spelling stays: Nimi, then nimi, gives
// just Nimi.
QStringList ReportTemplate::columnNames() const
{
    QStringList out;
    for (const TemplateColumn& c : columns)
        for (const TemplateLine& l : c.lines)
            for (const TemplateItem& item : l.items)
                if (item.isColumn && !out.contains(item.text, Qt::CaseInsensitive))
                    out.append(item.text);
    return out;
}

ReportTemplate parseTemplate(const QString& text)
{
    ReportTemplate t;
    bool haveHeader = false;
    // Empty lines are kept in the split, so that i + 1 is the line number an editor shows.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNo = i + 1;
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const std::vector<Token> tok = tokenize(line, lineNo);
        // Blank and comment lines end here, before the header check, so they may stand above the
        // header.
        if (tok.empty())
            continue;
        if (tok[0].quoted)
            bad(lineNo, QStringLiteral("rivin pitää alkaa avainsanalla"));
        const QString& word = tok[0].text;
        // Only the first statement is tried as the header; a second one further down falls through
        // to the unknown keyword error.
        if (!haveHeader) {
            if (word != kMagic || tok.size() != 2 || tok[1].quoted)
                bad(lineNo, QStringLiteral("ensimmäisen rivin pitää olla \"nimivakka-lista 1\""));
            if (tok[1].text != QLatin1String("1"))
                bad(lineNo, QStringLiteral("tuntematon versio %1").arg(tok[1].text));
            haveHeader = true;
        } else if (word == QLatin1String("sarake")) {
            if (tok.size() != 3 || tok[1].quoted || !tok[2].quoted)
                bad(lineNo, QStringLiteral("muoto on: sarake leveys \"otsikko\""));
            bool ok = false;
            // toInt refuses trailing characters, so "30%" fails through ok, while 0 and 101 fail
            // on the range.
            const int width = tok[1].text.toInt(&ok);
            if (!ok || width < 1 || width > 100)
                bad(lineNo, QStringLiteral("leveyden pitää olla 1-100"));
            t.columns.push_back({tok[2].text, width, {}});
        } else if (word == QLatin1String("rivi")) {
            if (t.columns.empty())
                bad(lineNo, QStringLiteral("rivi ennen ensimmäistä saraketta"));
            TemplateLine l;
            size_t k = 1;
            // Only a bare, lower-case "lihava" right after the keyword means bold. Further along
            // it is a column name, and in quotes it is plain text.
            if (k < tok.size() && !tok[k].quoted && tok[k].text == QLatin1String("lihava")) {
                l.bold = true;
                ++k;
            }
            bool anyColumn = false;
            for (; k < tok.size(); ++k) {
                if (!tok[k].quoted && !isName(tok[k].text))
                    bad(lineNo, QStringLiteral("\"%1\" ei ole sarakkeen nimi").arg(tok[k].text));
                l.items.push_back({!tok[k].quoted, tok[k].text, lineNo});
                anyColumn = anyColumn || !tok[k].quoted;
            }
            // Texts show only along with a column's value, so a line of texts alone could never
            // appear in the list.
            if (!anyColumn)
                bad(lineNo, QStringLiteral("rivillä ei ole yhtään korttikenttää"));
            t.columns.back().lines.push_back(std::move(l));
        } else {
            bad(lineNo, QStringLiteral("tuntematon avainsana %1").arg(word));
        }
    }
    if (!haveHeader)
        bad(1, QStringLiteral("tiedosto on tyhjä"));
    if (t.columns.empty())
        bad(int(lines.size()), QStringLiteral("yhtään saraketta ei ole"));
    // This has to wait for the end of the text, since a column's lines follow it. The message
    // gives the last line number and names the column by its heading.
    for (const TemplateColumn& c : t.columns)
        if (c.lines.empty())
            bad(int(lines.size()), QStringLiteral("sarakkeella \"%1\" ei ole rivejä").arg(c.heading));
    return t;
}

// Fills in the indexes in place; if it throws, the items before the failing one keep their new
// index. With columns Sukunimi, Etunimi, the item "etunimi" gets 1.
void resolveColumns(ReportTemplate& t, const QStringList& columns, const QStringList& present)
{
    for (TemplateColumn& c : t.columns)
        for (TemplateLine& l : c.lines)
            for (TemplateItem& item : l.items) {
                if (!item.isColumn)
                    continue;
                // Clearing the old index lets the same template be resolved again for other
                // columns; it is also what keeps the search loop running until the first match.
                item.column = -1;
                for (qsizetype i = 0; i < columns.size() && item.column < 0; ++i)
                    if (columns[i].compare(item.text, Qt::CaseInsensitive) == 0)
                        item.column = int(i);
                // The test for a negative index must come first, as the second half uses it to
                // look up the name.
                if (item.column < 0 || !present.contains(columns[item.column], Qt::CaseInsensitive))
                    throw AppError(ReportError::ColumnMissing,
                                   QStringLiteral("Raporttipohja, rivi %1: korttitiedostossa ei ole saraketta %2")
                                       .arg(item.line)
                                       .arg(item.text));
            }
}

ReportTemplate loadTemplate(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw AppError(ReportError::TemplateNotFound, QStringLiteral("Raporttipohjaa ei löydy: %1").arg(path));
    const QByteArray bytes = f.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    // The error state is known only once the line above has turned the bytes into text.
    if (utf8.hasError())
        throw AppError(ReportError::BadTemplate, QStringLiteral("Raporttipohja ei ole UTF-8-tekstiä: %1").arg(path));
    return parseTemplate(text);
}

} // namespace Report
