#pragma once

#include <QPushButton>

// A plain push button whose hovering changes nothing.
class interactionbtn : public QPushButton
{
    Q_OBJECT
public:
    explicit interactionbtn(QWidget* parent = nullptr);

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
};
