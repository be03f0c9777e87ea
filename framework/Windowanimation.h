#pragma once

#include <QLabel>

// A seven-frame animation, one frame every 50 ms. The frame number is shared
// by every Windowanimation of the process.
class Windowanimation : public QLabel
{
    Q_OBJECT
public:
    explicit Windowanimation(QWidget* parent = nullptr);

    static int frameNumber();

public slots:
    void myrun();
};
