#pragma once

#include <QPushButton>

// Push button with the pointing-hand cursor that announces hovering.
class Handbtn : public QPushButton
{
    Q_OBJECT
public:
    explicit Handbtn(QWidget* parent = nullptr);

signals:
    void show_freetime();
    void hide_freetime();

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
};
