#include "app/Form1.h"
#include "app/Windows.h"
#include "dialogs/Form9.h"

// The settings window stands over the main window: the main window takes no
// input until the settings window's "&Ok" enables it again.
void Form1::Asetukset()
{
    setEnabled(false);
    Form9& settings = Windows::form9();
    settings.show();
    settings.activateWindow();
}
