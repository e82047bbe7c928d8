#pragma once
// The program's windows, one instance each, reached by name: a window is made
// and loaded on its first reference and destroyed when it unloads.

#include <functional>

class ColourDialog;
class Form1;
class Form3;
class Form4;
class Form9;
class Päivän_vihje;
class QWidget;

namespace Windows {

Form1& form1(); // loads it when not loaded
Form1* loadedForm1();
Form3& form3();
Form3* loadedForm3();
void unloadForm3();
Form4& form4();
Form4* loadedForm4();
void unloadForm4();
Form9& form9(); // the settings window
Form9* loadedForm9();
void unloadForm9();
// The colour dialogs Form7, Form8, Form10, Form11, Form12 and Form13, by number.
ColourDialog& colourDialog(int formNumber);
ColourDialog* loadedColourDialog(int formNumber);
void unloadColourDialog(int formNumber);
Päivän_vihje& vihje(); // loads it (its load runs) when not loaded
Päivän_vihje* loadedVihje();
void unloadVihje();

// The window that stands over the main window now (the tip of the day, the
// settings window or one of its dialogs, shown as its window-modal child), if
// one is shown.
QWidget* windowOver(const QWidget& main);

// Destroys every window (the end of the program, or of a test).
void unloadAll();

// Ends the program at once. Tests replace what it does.
void endProgram();
// The program was ended, maybe before its event loop began (a signal handled
// while the start was still loading): main() then runs no event loop at all.
bool programEnded();
void setEndProgram(std::function<void()> f);

} // namespace Windows
