#include "app/Windows.h"

#include "app/Form1.h"
#include "app/Form4.h"
#include "app/PaivanVihje.h"
#include "dialogs/ColourDialog.h"
#include "dialogs/DialogWindows.h"
#include "dialogs/Form3.h"
#include "dialogs/Form9.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <map>
#include <memory>

namespace Windows {

namespace {

struct Slots {
    std::unique_ptr<Form1> form1;
    std::unique_ptr<Form3> form3;
    std::unique_ptr<Form4> form4;
    std::unique_ptr<Form9> form9;
    std::map<int, std::unique_ptr<ColourDialog>> colourDialogs;
    std::unique_ptr<Päivän_vihje> vihje;
    std::function<void()> end = [] { QCoreApplication::exit(0); };
    bool ended = false;
};

Slots& registry()
{
    // Built on first use, so no window exists before something asks for one.
    static Slots s;
    return s;
}

// A window that stands over the main window (the tip of the day, the
// settings window, the background and colour dialogs) is its window-modal
// child. While it is shown the main window takes no input and ignores its
// close, yet keeps its look, where disabling it would grey every control; and
// the window manager keeps the child above the main window and raises the two
// together. Hidden, it holds nothing off.
void standOverMainWindow(QWidget& w)
{
    if (Form1* main = registry().form1.get())
        w.setParent(main, w.windowFlags());
    w.setWindowModality(Qt::WindowModal);
}

// Activating the main window while a window stands over it (a click on it,
// or bringing it forward from the task bar) activates the open window, which
// then takes the keys.
class ActivationToWindowOver : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowActivate)
            if (QWidget* over = windowOver(*static_cast<Form1*>(watched)))
                QTimer::singleShot(0, over, [over] { over->activateWindow(); });
        return false;
    }
};

// The windows as the dialogs reach them.
class WindowsOfDialogs final : public DialogWindows {
public:
    MainWindowLook& mainWindow() override { return form1(); }
    Form9& settingsWindow() override { return form9(); }
    void unloadSettingsWindow() override { unloadForm9(); }
    Form3& backgroundDialog() override { return form3(); }
    void unloadBackgroundDialog() override { unloadForm3(); }
    ColourDialog& colourDialog(int formNumber) override { return Windows::colourDialog(formNumber); }
    void unloadColourDialog(int formNumber) override { Windows::unloadColourDialog(formNumber); }
};

DialogWindows& dialogWindows()
{
    static WindowsOfDialogs w;
    return w;
}

// Made first, then loaded: the load may itself refer to the window by name.
template <typename W, typename... Made>
W& loaded(std::unique_ptr<W>& slot, bool overMainWindow, Made&&... with)
{
    if (!slot) {
        slot = std::make_unique<W>(std::forward<Made>(with)...);
        if (overMainWindow)
            standOverMainWindow(*slot);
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

Form1& form1()
{
    std::unique_ptr<Form1>& slot = registry().form1;
    if (!slot) {
        slot = std::make_unique<Form1>();
        slot->installEventFilter(new ActivationToWindowOver(slot.get()));
        slot->load();
    }
    return *slot;
}

Form1* loadedForm1() { return registry().form1.get(); }
Form3& form3() { return loaded(registry().form3, true, dialogWindows()); }
Form3* loadedForm3() { return registry().form3.get(); }
void unloadForm3() { unload(registry().form3); }
Form4& form4() { return loaded(registry().form4, false); }
Form4* loadedForm4() { return registry().form4.get(); }
void unloadForm4() { unload(registry().form4); }
Form9& form9() { return loaded(registry().form9, true, dialogWindows()); }
Form9* loadedForm9() { return registry().form9.get(); }
void unloadForm9() { unload(registry().form9); }

ColourDialog& colourDialog(int formNumber)
{
    return loaded(registry().colourDialogs[formNumber], true, formNumber, dialogWindows());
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

Päivän_vihje& vihje() { return loaded(registry().vihje, true); }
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

QWidget* windowOver(const QWidget& main)
{
    for (QObject* child : main.children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (w && w->isWindow() && w->isVisible() && w->windowModality() != Qt::NonModal)
            return w;
    }
    return nullptr;
}

void endProgram()
{
    registry().ended = true;
    registry().end();
}

bool programEnded() { return registry().ended; }

void setEndProgram(std::function<void()> f)
{
    registry().ended = false;
    registry().end = f ? std::move(f) : [] { QCoreApplication::exit(0); };
}

} // namespace Windows
