#pragma once
// How the settings window and its dialogs reach the other windows: the main
// window they act on, and one another. The program's window registry
// implements it (app/Windows.cpp) and gives it to every dialog it makes.
// Each window reached is made and loaded on its first reference.

class ColourDialog;
class Form3;
class Form9;
class MainWindowLook;

class DialogWindows {
public:
    virtual ~DialogWindows() = default;

    virtual MainWindowLook& mainWindow() = 0;
    virtual Form9& settingsWindow() = 0;
    virtual void unloadSettingsWindow() = 0;
    virtual Form3& backgroundDialog() = 0;
    virtual void unloadBackgroundDialog() = 0;
    // Form7, Form8, Form10, Form11, Form12 or Form13, by its number.
    virtual ColourDialog& colourDialog(int formNumber) = 0;
    virtual void unloadColourDialog(int formNumber) = 0;
};
