#pragma once

#include <QProgressBar>
#include <QString>

class QPaintEvent;

// The month-card progress bar: the track picture, the left part of the fill
// picture as far as the value reaches, and "n/30" over both.
class Qianpar : public QProgressBar
{
    Q_OBJECT
public:
    explicit Qianpar(QWidget* parent = nullptr);

    // The signed-day count shown before "/30".
    void setText(QString text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text = QStringLiteral("0");
};
