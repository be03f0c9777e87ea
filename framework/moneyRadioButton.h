#pragma once

#include <QRadioButton>
#include <QString>

// One top-up amount option, painted from its offer. A press selects it for
// the pay requests; the mouse never makes it emit clicked().
class moneyRadioButton : public QRadioButton
{
    Q_OBJECT
public:
    explicit moneyRadioButton(QWidget* parent = nullptr);

    void setPriceInfo(int giftMoney, int worth, QString rechargeMoney, QString activityType, QString vipLevel,
                      QString actualPayMoney);
    // The amount the option asks the user to pay.
    QString displayPrice() const;
    QString priceText() const { return rechargeMoney; }
    QString priceText2() const { return activityType; }
    int priceId() const { return worth; }
    bool isWorthOne() const { return worth == 1; }

    // Set by the owner from the offer's recharge flag; drawn nowhere.
    bool rechargeMark = false;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString rateLine() const;

    int giftMoney = 0;
    int worth = 0;
    QString rechargeMoney;
    QString activityType;
    QString vipLevel;
    QString actualPayMoney;
};
