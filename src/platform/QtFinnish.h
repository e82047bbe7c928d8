#pragma once
// Qt's own texts in Finnish: the print, page and file dialogs, a text field's
// context menu, the preview's toolbar. The program speaks Finnish only, so
// Qt's catalogue is loaded for Finnish whatever the machine's locale is, and
// Finnish is the default locale (dates and numbers in Qt's dialogs).

namespace QtFinnish {
// Loads Qt's Finnish catalogue (qtbase_fi.qm from Qt's translations folder)
// into the application. False when the catalogue is not installed; the
// dialogs then stay in Qt's own English.
bool install();
} // namespace QtFinnish
