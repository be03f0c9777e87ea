#pragma once

#include <QPushButton>

// Check box drawn as a picture on a flat push button. Owners read and set
// `ticked` directly; a mouse press flips it and no signal reports it.
class checkbtn : public QPushButton
{
    Q_OBJECT
public:
    explicit checkbtn(QWidget* parent = nullptr);

    bool ticked = false;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
