#pragma once
// The printer of this run: the printer set-up dialog changes it, and every list
// printed later in the same run prints with its printer and settings.

#include <memory>

class QPrinter;

namespace SharedPrinter {
// The printer of this run, on the default printer when there is one.
QPrinter& printer();
// True when the platform has a default printer.
bool hasDefaultPrinter();
// A printer of its own (a preview window's, or a print from it), with the
// settings of printer(): the same printer, paper, margins and job options.
// With no printer at all it makes PDF files on A4.
std::unique_ptr<QPrinter> previewPrinter();
// The platform's print set-up dialog on printer(), as the modal calls show it.
// flags: 64 the set-up dialog rather than the print dialog; 128 no warning of
// the dialog's own when there is no default printer. Returns when the dialog
// closes, on OK (the choices stay in printer()) and on cancel (nothing
// changes). Throws AppError 28663 when there is no default printer.
void printSetup(int flags);
// The platform's print dialog on that printer, pages minPage..maxPage to
// choose from. True when the user chose to print.
bool printDialog(QPrinter& printer, int minPage, int maxPage);
} // namespace SharedPrinter
