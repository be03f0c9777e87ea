#pragma once

#include <QRadioButton>
#include <QString>

// First-level tab of the game library's menu (180 x 80). A press makes its
// directory the current game menu; owners react to toggled(bool).
class LevelOnemenubt : public QRadioButton
{
    Q_OBJECT
public:
    explicit LevelOnemenubt(QWidget* parent = nullptr);

    void setTexts(QString menuId, QString menuText);
    QString id() const { return menuId; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString menuId;
    QString menuText;
};
