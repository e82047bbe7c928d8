#pragma once
// The main window's states, and what each makes available: the toolbar's
// command buttons, the fifteen card fields and the record navigator of the
// data control. "Seuraava" is no part of a state: the name search and the
// search-field options set it, and while a new card is typed it waits.

#include "platform/Toolbar.h"

#include <array>

enum class WindowState {
    Browsing,   // the table holds cards
    Adding,     // a new card is typed
    Empty,      // the table holds no card
    Unopened,   // the card file is not open: the window as it is made, and as a start that could not open it leaves it
    NoCardFile, // not open, and there is no card file: no card can be made in this run
};

namespace WindowStates {

// The command buttons that a state decides, in toolbar order: all but "Seuraava".
inline constexpr std::array<Toolbar::Button, 8> Buttons{Toolbar::Uusi,    Toolbar::Lisää,     Toolbar::Poista,
                                                        Toolbar::Peruuta, Toolbar::Asetukset, Toolbar::Etsi,
                                                        Toolbar::Lista,   Toolbar::Ohje};

bool buttonAvailable(WindowState s, Toolbar::Button b);
bool fieldsEnabled(WindowState s);
bool navigatorUsable(WindowState s);

} // namespace WindowStates
