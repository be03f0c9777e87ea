#pragma once

#include <QLabel>

// A label that announces a click when the mouse button is released on it.
class myLabel : public QLabel
{
    Q_OBJECT
public:
    explicit myLabel(QWidget* parent = nullptr);

signals:
    void labelSignal();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};
