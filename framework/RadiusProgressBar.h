#pragma once

#include <QProgressBar>

// Progress bar drawn from two pictures: the empty track stretched over the
// bar, and the left part of the filled track at one-to-one scale.
class RadiusProgressBar : public QProgressBar
{
    Q_OBJECT
public:
    explicit RadiusProgressBar(QWidget* parent = nullptr);

    // Width of the filled part; an empty range fills nothing.
    static int fillWidth(int width, int value, int minimum, int maximum);

protected:
    void paintEvent(QPaintEvent* event) override;
};
