#pragma once

#include <QRadioButton>
#include <QString>

class QLabel;

// One period-card option (weekly, monthly or quarterly card): a picture card
// whose texts are child labels. A press selects its price as the amount to
// pay; the mouse never makes it emit clicked().
class CycleRadioButton : public QRadioButton
{
    Q_OBJECT
public:
    explicit CycleRadioButton(QWidget* parent = nullptr);

    void setCard(int activityStatus, int cardType, QString actualPrice, const QString& linePrice,
                 const QString& consumptionUnit, const QString& bargainDuration);
    QString cardId() const { return actualPrice; }
    QString actualPriceText() const { return actualPrice; }
    int reservedValue() const { return 0; }
    bool isStatusOne() const { return statusCode == 1; }

    void showStamp();
    void hideStamp();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* addLabel(const char* name, const QRect& geometry, int pixelSize, bool bold);

    QString normalImage;
    QString checkedImage;
    QString labelStyle;
    QLabel* stampLabel = nullptr;
    QLabel* linePriceLabel = nullptr;
    QLabel* kindLabel = nullptr;
    QLabel* priceLabel = nullptr;
    QLabel* rateLabel = nullptr;
    QLabel* hoursLabel = nullptr;
    QLabel* validityLabel = nullptr;
    QLabel* currencyLabel = nullptr;
    int statusCode = 0;
    QString kindText;
    QString actualPrice;
    QString linePriceText;
    QString hoursText;
    QString rateText;
};
