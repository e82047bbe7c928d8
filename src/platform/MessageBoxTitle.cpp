#include "platform/MessageBoxTitle.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace MessageBoxTitle {

int neededWidth(const QString& title)
{
    // The system's title font, in bold as most window managers draw it (it
    // is larger than most draw it, too); beside it the window's icon and
    // three buttons, each about a line high, and the frame.
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    const QFontMetrics fm(font);
    return fm.horizontalAdvance(title) + 4 * (fm.height() + 2) + 8;
}

void fit(QMessageBox& box)
{
    // The box fixes its size from its layout when it is shown, so the width
    // goes into the layout as a strut across all its columns.
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    grid->addItem(new QSpacerItem(neededWidth(box.windowTitle()), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

} // namespace MessageBoxTitle
