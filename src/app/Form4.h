#pragma once
// The splash window: no border, a 3-D panel holding the splash picture and the
// program's name. Its load loads the main window; its timer then shows it.

#include <QWidget>

class ImageBox;
class QFrame;
class QLabel;
class QTimer;

class Form4 : public QWidget {
public:
    Form4();
    void load();
    void tick(); // the timer's tick, 5000 ms after the load

    QFrame* SSPanel1;
    ImageBox* Image1;
    QLabel* Label1;
    QLabel* Label2;
    QTimer* Timer1;
};
