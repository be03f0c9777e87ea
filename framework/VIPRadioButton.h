#pragma once

#include <QRadioButton>
#include <QString>

// A selectable top-up card of the VIP area: a VIP level card or a cloud-coin
// card. A press selects it for the pay requests; the mouse never makes it
// emit clicked().
class VIPRadioButton : public QRadioButton
{
    Q_OBJECT
public:
    explicit VIPRadioButton(QWidget* parent = nullptr);

    void setData(int kind, int firstCharge, QString amountText, QString levelText, QString extraText,
                 QString offerAmount);
    QString selectedAmount() const;
    QString amount() const { return amountText; }
    int firstChargeValue() const { return firstCharge; }
    bool isFirstCharge() const { return firstCharge == 1; }

    // The user's VIP level already reaches this tier: texts are drawn grey.
    // Written by the owner, which then repaints.
    bool reached = false;
    bool& greyed = reached;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int kind = 0;
    int firstCharge = 0;
    QString amountText;
    QString levelText;
    QString extraText;
    QString offerAmount;
    QString coinText;
};
