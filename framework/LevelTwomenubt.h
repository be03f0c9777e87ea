#pragma once

#include <QRadioButton>
#include <QString>

// Second-level tab of the game library's menu (90 x 28), lit while the mouse
// is over it. A press makes its directory the current game menu.
class LevelTwomenubt : public QRadioButton
{
    Q_OBJECT
public:
    explicit LevelTwomenubt(QWidget* parent = nullptr);

    void setTexts(QString menuId, QString menuText);
    QString id() const { return menuId; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString menuId;
    QString menuText;
    bool hovered = false;
};
