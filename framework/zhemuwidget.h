#pragma once

#include <QWidget>

// Black layer at 70 % opacity that its owner lays over itself while a popup
// is open.
class zhemuwidget : public QWidget
{
    Q_OBJECT
public:
    explicit zhemuwidget(QWidget* parent = nullptr);
    ~zhemuwidget() override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
