#include "app/Form1.h"
#include "app/Windows.h"
#include "dialogs/Form9.h"

// The settings window stands over the main window, which takes no input until
// the settings window's "&Ok" closes it; while one of its dialogs is open, the
// dialog stands over the main window in its place.
void Form1::Asetukset()
{
    Form9& settings = Windows::form9();
    settings.show();
    settings.activateWindow();
}
