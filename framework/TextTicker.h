#pragma once

#include <QLabel>
#include <QString>
#include <QStringList>

// A marquee: the text moves left one character every 200 ms, the characters
// leaving on the left coming back on the right; after a full width it moves
// on to the next text of its list.
class TextTicker : public QLabel
{
    Q_OBJECT
public:
    explicit TextTicker(QWidget* parent = nullptr);

    void setTickerText(QString text);
    void setTexts(const QStringList& list);

    // One step of the 200 ms timer.
    void advance();

    QString tickerText() const { return currentText; }
    int step() const { return scrollStep; }
    int characterWidth() const { return charWidth; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int charWidth;
    int scrollStep = 0;
    int textIndex = 0;
    QString currentText;
    QStringList texts;
};
