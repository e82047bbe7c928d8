#pragma once
// The name search's three fields, in the order of the options of the frame
// "Mitä etsitään": first name, second name, surname. Etsi searches the field
// whose option is chosen; the field searched is kept in the hidden label
// MistäEtsitään, from which Seuraava goes on.

#include <QString>

#include <array>

struct SearchField {
    const char* column;          // as the criterion names it
    const char* inputTitle;      // title of Etsi's input box
    const char* etsiNoMatch;     // title of the no-match message after Etsi
    const char* seuraavaNoMatch; // and after Seuraava
    const char* searched;        // caption of MistäEtsitään after a search on it
    const char* choice;          // what the exit saves under "Mitä Etsitään"
};

extern const std::array<SearchField, 3> SearchFields;

namespace NameSearch {
// The field Etsi searches, given which of the three options are chosen: the
// first chosen one, else the first name.
const SearchField& chosen(const std::array<bool, 3>& options);
// The field Seuraava goes on with, from the caption of MistäEtsitään: the
// field searched last, the first name for any other caption.
const SearchField& searched(const QString& caption);
// The criterion that finds `text` in the field.
QString criterion(const SearchField& field, const QString& text);
// The option that a stored "Mitä Etsitään" names, exactly: its index, or -1.
int optionNamed(const QString& stored);
} // namespace NameSearch
