#include "cards/WindowState.h"

namespace WindowStates {

bool buttonAvailable(WindowState s, Toolbar::Button b)
{
    switch (b) {
    case Toolbar::Uusi: return s == WindowState::Browsing || s == WindowState::Empty || s == WindowState::Unopened;
    case Toolbar::Lisää:
    case Toolbar::Peruuta: return s == WindowState::Adding;
    case Toolbar::Poista:
    case Toolbar::Etsi: return s == WindowState::Browsing;
    case Toolbar::Asetukset: return s != WindowState::Adding;
    // A card file that is not open leaves "Lista" as the window is made: the
    // list reads the file itself and says why it cannot.
    case Toolbar::Lista:
        return s == WindowState::Browsing || s == WindowState::Unopened || s == WindowState::NoCardFile;
    case Toolbar::Ohje: return true;
    case Toolbar::Seuraava: break;
    }
    return false;
}

bool fieldsEnabled(WindowState s) { return s == WindowState::Browsing || s == WindowState::Adding; }

bool navigatorUsable(WindowState s) { return s != WindowState::Adding; }

} // namespace WindowStates
