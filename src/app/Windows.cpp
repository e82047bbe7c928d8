/*
 * Owns the program's windows, one slot for each, and makes them on demand. A reference through a
 * function such as form1 constructs and loads the window if its slot is empty, while the loaded
 * variants only look and may return null. Unloading empties the slot at once and leaves the
 * deletion to Qt's event loop, so a window can unload itself from its own handler.
 */
#include "app/Windows.h"

#include "app/Form1.h"
#include "app/Form4.h"
#include "app/PaivanVihje.h"
#include "dialogs/ColourDialog.h"
#include "dialogs/Form3.h"
#include "dialogs/Form9.h"

#include <QCoreApplication>

#include <map>
#include <memory>

namespace Windows {

namespace {

// The slots own their windows until unload releases them.
struct Slots {
    std::unique_ptr<Form1> form1;
    std::unique_ptr<Form3> form3;
    std::unique_ptr<Form4> form4;
    std::unique_ptr<Form9> form9;
    // Keyed by form number. An unloaded dialog leaves its key behind with an empty pointer.
    std::map<int, std::unique_ptr<ColourDialog>> colourDialogs;
    std::unique_ptr<Päivän_vihje> vihje;
    std::function<void()> end = [] { QCoreApplication::exit(0); };
};

Slots& registry()
{
    // Built on first use, so no window exists before something asks for one.
    static Slots s;
    return s;
}

// Made first, then loaded: the load may itself refer to the window by name.
template <typename W>
W& loaded(std::unique_ptr<W>& slot)
{
    if (!slot) {
        slot = std::make_unique<W>();
        slot->load();
    }
    return *slot;
}

// The slot is emptied at once, so the next reference makes a new window; the
// old one goes when the handler that unloaded it has returned.
template <typename W>
void unload(std::unique_ptr<W>& slot)
{
    if (W* w = slot.release()) {
        w->hide();
        w->deleteLater();
    }
}

} // namespace

Form1& form1() { return loaded(registry().form1); }
Form1* loadedForm1() { return registry().form1.get(); }
Form3& form3() { return loaded(registry().form3); }
Form3* loadedForm3() { return registry().form3.get(); }
void unloadForm3() { unload(registry().form3); }
Form4& form4() { return loaded(registry().form4); }
Form4* loadedForm4() { return registry().form4.get(); }
void unloadForm4() { unload(registry().form4); }
Form9& form9() { return loaded(registry().form9); }
Form9* loadedForm9() { return registry().form9.get(); }
void unloadForm9() { unload(registry().form9); }

ColourDialog& colourDialog(int formNumber)
{
    // Indexing adds an empty slot for a new number, which the lines below fill. ColourDialog needs
    // its number when constructed, so the loaded template cannot serve here.
    std::unique_ptr<ColourDialog>& slot = registry().colourDialogs[formNumber];
    if (!slot) {
        slot = std::make_unique<ColourDialog>(formNumber);
        slot->load();
    }
    return *slot;
}

ColourDialog* loadedColourDialog(int formNumber)
{
    const auto& dialogs = registry().colourDialogs;
    const auto it = dialogs.find(formNumber);
    // Null both for a number never used and for a dialog since unloaded.
    return it == dialogs.end() ? nullptr : it->second.get();
}

void unloadColourDialog(int formNumber)
{
    auto& dialogs = registry().colourDialogs;
    const auto it = dialogs.find(formNumber);
    // Uses find, so unloading a number never used adds no key.
    if (it != dialogs.end())
        unload(it->second);
}

Päivän_vihje& vihje() { return loaded(registry().vihje); }
Päivän_vihje* loadedVihje() { return registry().vihje.get(); }
void unloadVihje() { unload(registry().vihje); }

void unloadAll()
{
    // unload empties the pointers but keeps the keys, so the loop's iterators stay valid.
    for (auto& [number, dialog] : registry().colourDialogs)
        unload(dialog);
    unload(registry().form9);
    unload(registry().vihje);
    unload(registry().form4);
    unload(registry().form3);
    unload(registry().form1);
}

void endProgram()
{
    registry().end();
}

void setEndProgram(std::function<void()> f)
{
    // An empty function restores the default exit with code 0, so end is always callable.
    registry().end = f ? std::move(f) : [] { QCoreApplication::exit(0); };
}

} // namespace Windows
