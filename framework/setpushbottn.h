#pragma once

#include <QPushButton>

// A picture button that always reads "版本号V1.5.5", with a pressed look.
class setpushbottn : public QPushButton
{
    Q_OBJECT
public:
    explicit setpushbottn(QWidget* parent = nullptr);
    bool looksPressed() const { return pressedLook; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool pressedLook = false;
};
