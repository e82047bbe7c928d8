#pragma once
// The cards as rows of a list: the card table's columns are the columns a list
// template may name, the rows are read from the card file through the card
// engine (read-only, only the columns the template uses), and they are ordered
// by surname, then first name, in Finnish alphabetical order (å, ä and ö
// after z).

#include "cards/CardTable.h"
#include "platform/ReportLayout.h"
#include "platform/ReportTemplate.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace CardList {

// The card table's fifteen columns in table order: a row of a list holds a
// card's values in this order.
const QStringList& columns();

// Resolves the template's columns against the card columns, checking that the
// card file's table has each (tableColumns: its column names, any letter
// case). Throws AppError ReportError::ColumnMissing for the first that fails.
void resolveColumns(Report::ReportTemplate& tmpl, const QStringList& tableColumns);

// A card as a row of a list, and cards as rows.
Report::Row row(const CardTable::Values& card);
Report::Rows rows(const std::vector<CardTable::Values>& cards);

// Resolves the template's columns against the file's table and reads the
// cards with the columns the template uses (other columns stay empty),
// sorted. Throws AppError: ReportError::DataFileNotFound when the file is not
// there, DataFileUnreadable when it holds no card table or cannot be read,
// ColumnMissing when the template names a column the table lacks.
Report::Rows read(const QString& dataFile, Report::ReportTemplate& tmpl);

// Orders rows of cards by surname, then first name, then second name, in
// Finnish alphabetical order; cards that compare equal keep their order.
void sort(Report::Rows& rows);

} // namespace CardList
