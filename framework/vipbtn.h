#pragma once

#include <QPushButton>
#include <QString>

// VIP badge button: a picture with a short text over it.
class vipbtn : public QPushButton
{
    Q_OBJECT
public:
    explicit vipbtn(QWidget* parent = nullptr);

    // Stored only; shown at the next paint.
    void setBadgeText(QString text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString badgeText;
};
