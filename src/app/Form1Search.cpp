// The name search of the main window. Etsi asks for a name and makes the
// first card whose chosen name field equals it the current one; Seuraava
// goes on to the next such card. The search is kept in the hidden labels
// MitäEtsitään (the text) and MistäEtsitään (the field), and toolbar button
// "Seuraava" is available only while the last search can go on.
#include "app/Form1.h"

#include "cards/Data1.h"
#include "cards/NameSearch.h"
#include "common/AppError.h"
#include "common/Text.h"
#include "platform/ModalCalls.h"
#include "platform/Toolbar.h"

#include <QLabel>
#include <QRadioButton>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

void noMatch(const QString& text, const char* title)
{
    modal().beep();
    modal().msgBox(QStringLiteral("Nimeä ") + text.toUpper() + QStringLiteral(" ei löytynyt!"), 64, u(title));
}

} // namespace

void Form1::Etsi()
{
    Err.Clear();
    QString answer;
    QString text;
    try {
        const SearchField& field
            = NameSearch::chosen({OptionEtunimi->isChecked(), Option2nimi->isChecked(), OptionSukunimi->isChecked()});
        modal().beep();
        answer = modal().inputBox(QStringLiteral("Mitä nimeä etsitään?"), u(field.inputTitle));
        text = trimBlanks(answer);
        if (!answer.isEmpty()) {
            Toolbar1->setButtonEnabled(Toolbar::Seuraava, true);
            Data1->FindFirst(NameSearch::criterion(field, text));
            if (Data1->NoMatch()) {
                Toolbar1->setButtonEnabled(Toolbar::Seuraava, false);
                noMatch(text, field.etsiNoMatch);
            }
            MistäEtsitään->setText(u(field.searched));
        }
    } catch (const AppError& e) {
        Err.Raise(e);
        Toolbar1->setButtonEnabled(Toolbar::Seuraava, false);
        virhe();
    }
    MitäEtsitään->setText(text);
    if (answer.isEmpty())
        Toolbar1->setButtonEnabled(Toolbar::Seuraava, false);
    Err.Clear();
}

void Form1::Seuraava()
{
    const QString text = MitäEtsitään->text();
    const SearchField& field = NameSearch::searched(MistäEtsitään->text());
    try {
        Data1->FindNext(NameSearch::criterion(field, text));
    } catch (const AppError& e) {
        // As after a failed Etsi: this search cannot go on, a new Etsi can.
        // The card shown and its typed text stay; so do the two labels.
        Toolbar1->setButtonEnabled(Toolbar::Seuraava, false);
        report(e);
        return;
    }
    if (Data1->NoMatch()) {
        Toolbar1->setButtonEnabled(Toolbar::Seuraava, false);
        noMatch(text, field.seuraavaNoMatch);
    }
}
