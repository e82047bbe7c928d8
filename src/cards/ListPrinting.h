#pragma once
// The ten lists of the frame "Lista": each option with its title word (the
// option's caption, also what the exit saves under "Lista") and its list
// template, in the order in which the list printing tests the options.

#include <array>

class Form1;
class QRadioButton;

struct ListReport {
    QRadioButton* Form1::*option;
    const char* title;        // UTF-8
    const char* reportFile;   // UTF-8, relative to the current folder
};

extern const std::array<ListReport, 10> ListReports;

// The list chosen in the frame: "Kaikki" when its option is chosen, else the
// first chosen option of the other nine in order, else "Kaikki".
const ListReport& chosenList(const Form1& form);
