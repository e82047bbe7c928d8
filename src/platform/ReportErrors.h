#pragma once
// The report control's error numbers. A run that fails throws AppError with
// one of these; the main window shows it through virhe as
// "Ohjelmassa tapahtui virhe " and the number (20526 has its own message).

#include "common/AppError.h"

namespace ReportError {
inline constexpr int TemplateNotFound = 20510;   // the report file is missing or cannot be read
inline constexpr int DataFileNotFound = 20511;   // data file entry 0 names no file
inline constexpr int BadDestination = 20512;     // a destination other than 0 (window) or 1 (printer)
inline constexpr int BadTemplate = 20515;        // the report file does not parse
inline constexpr int ColumnMissing = 20516;      // the template names a column the card table lacks
inline constexpr int DataFileUnreadable = 20520; // not a card file: no database or no table "Nimivakka"
inline constexpr int NoDefaultPrinter = ErrorNumber::NoDefaultPrinterReport; // 20526
inline constexpr int PrintFailed = 20530; // the printer refused the list, or the printing system failed its job
} // namespace ReportError
