#pragma once
// What the saved appearance and the settings dialogs change on the main
// window: the colours of its six colour groups, the record navigator's
// colour, the background picture and the toolbar's border. The main window
// implements it.

#include "appearance/Palette.h"

#include <QList>

class QColor;
class QPixmap;
class QWidget;

class MainWindowLook {
public:
    virtual ~MainWindowLook() = default;

    // The controls the group colours, in the order they are coloured.
    virtual QList<QWidget*> groupMembers(ColourGroup g) const = 0;
    // The colour of the data control's record navigator.
    virtual void setNavigatorColour(const QColor& c) = 0;
    // The picture drawn stretched behind every control; an empty one for none.
    virtual void setBackgroundPicture(const QPixmap& picture) = 0;
    // 0 no border, 1 a single border.
    virtual void setToolbarBorder(int style) = 0;
};
