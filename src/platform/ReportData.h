#pragma once
// Reading a list's cards from the card file, as the report control does: the
// file opened read-only through Qt SQL, only columns of the card table's own
// known list asked for, and the cards ordered by surname, then first name, in
// Finnish alphabetical order (å, ä and ö after z).

#include "platform/ReportLayout.h"
#include "platform/ReportTemplate.h"

#include <QString>

namespace Report {

// Resolves the template's columns against the file's table and reads the
// cards with the columns the template uses (other columns stay empty).
// Throws AppError: ReportError::DataFileNotFound when the file is not there,
// DataFileUnreadable when it holds no card table, ColumnMissing when the
// template names a column the table lacks.
Rows readCards(const QString& dataFile, ReportTemplate& tmpl);

// Orders cards by surname, then first name, then second name, in Finnish
// alphabetical order; cards that compare equal keep their order.
void sortCards(Rows& rows);

} // namespace Report
