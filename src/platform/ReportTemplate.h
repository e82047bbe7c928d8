#pragma once
// List templates: which columns of the data a list shows and how, in a small
// text format of our own. A template names columns and texts only; the rows'
// source says which columns there are and reads them (resolveColumns).
//
// The format (UTF-8, one statement a line):
//
//   # a comment: the rest of a line after '#' outside quotes
//   nimivakka-lista 1             the first statement: the format and its version
//   sarake 30 "Nimi"              a column of the list: its width as a share of
//                                 the page width (1 to 100, shares are relative)
//                                 and its heading
//   rivi lihava sukunimi ", " etunimi
//                                 a line of the column's cell, under the last
//                                 "sarake": columns of the data (bare names, any
//                                 letter case) and texts in double quotes (a
//                                 backslash before " or itself keeps it in the
//                                 text); "lihava" first makes the line bold
//
// Every row of the data (a card) is one row of the list, in the order its
// source gives, and each of its cells holds the column's lines. A line whose
// columns are all empty is left out; a text in a line shows only where it
// joins something: a text before the first column or after the last one
// shows when any of the line's columns has text, a text between two columns
// shows when a column before it and a column after it both have text. Line
// breaks inside a column's value (addresses) start new lines; long lines wrap
// at blanks.

#include <QString>
#include <QStringList>

#include <vector>

namespace Report {

struct TemplateItem {
    bool isColumn = false;
    QString text;    // the column's name as written, or the text itself
    int line = 0;    // line number in the template (for messages)
    int column = -1; // the column's index in the rows, once resolved
};

struct TemplateLine {
    bool bold = false;
    std::vector<TemplateItem> items;
};

struct TemplateColumn {
    QString heading;
    int width = 0;
    std::vector<TemplateLine> lines;
};

struct ReportTemplate {
    std::vector<TemplateColumn> columns;
    // Every column named, in order of first use, as written.
    QStringList columnNames() const;
};

// Throws AppError ReportError::BadTemplate, with the line and what is wrong.
ReportTemplate parseTemplate(const QString& text);
// Finds each named column among `columns`, the columns of the rows in their
// order (an item's column becomes its index there), and checks that the data
// file has it (`present`: the names the file has). Names match in any letter
// case. Throws AppError ReportError::ColumnMissing for the first that fails.
void resolveColumns(ReportTemplate& t, const QStringList& columns, const QStringList& present);
// Reads and parses the file. Throws ReportError::TemplateNotFound when it
// cannot be read, BadTemplate when it does not parse.
ReportTemplate loadTemplate(const QString& path);

} // namespace Report
