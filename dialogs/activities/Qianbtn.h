#pragma once

#include <QPushButton>
#include <QString>

class QMouseEvent;
class QPaintEvent;

// One day cell of the month-card sign-in: background by state, "第n天", the
// day's reward and the state's label, all drawn by the cell itself. A press
// on the cell that waits to be signed ("5") signs that day in.
class Qianbtn : public QPushButton
{
    Q_OBJECT
public:
    explicit Qianbtn(QWidget* parent = nullptr);

    void setDay(QString dayNumber, QString signDate, QString stateCode);

    QString dayNumber() const { return m_dayNumber; }
    QString signDate() const { return m_signDate; }
    QString stateCode() const { return m_stateCode; }

public slots:
    // Makes this cell's day up; the cell has no notice box of its own to close.
    void Qdao_buqian();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_dayNumber;
    QString m_signDate;
    QString m_stateCode;
    QString m_dayText;
    QString m_rewardText;
    // Kept from the last state code that matched: an unknown code shows them.
    QString m_stateLabel;
    QString m_dayTextColor;
    QString m_rewardColor;
    QString m_labelColor;
};
