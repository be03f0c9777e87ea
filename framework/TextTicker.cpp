/*
 * Each timer tick advances a step count that both splits the painted text in two and decides when
 * the next text takes over.
 */
#include "framework/TextTicker.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTimer>
#include <utility>

TextTicker::TextTicker(QWidget* parent)
    : QLabel(parent)
{
    setMinimumWidth(150);
    setMinimumHeight(40);
    charWidth = fontMetrics().horizontalAdvance(QStringLiteral("a"));
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &TextTicker::advance);
    timer->start(200);
}

void TextTicker::setTickerText(QString text)
{
    currentText = std::move(text);
}

// An empty list leaves nothing to show.
void TextTicker::setTexts(const QStringList& list)
{
    texts.clear();
    currentText = list.value(0);
    texts.append(list);
}

void TextTicker::advance()
{
    update();
    ++scrollStep;
    // With a width of 150 and characters 8 wide, step 18 (144) still shows and step 19 (152)
    // starts over.
    if (scrollStep * charWidth <= width())
        return;
    scrollStep = 0;
    if (texts.isEmpty())
        return;
    textIndex = textIndex >= texts.size() - 1 ? 0 : textIndex + 1;
    currentText = texts.at(textIndex);
}

void TextTicker::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    QPainter painter(this);
    // At step 2, "abcdef" shows "cdef" at the left edge and "ab" starting two character widths
    // from the right one.
    painter.drawText(0, 30, currentText.mid(scrollStep));
    painter.drawText(width() - charWidth * scrollStep, 30, currentText.left(scrollStep));
}
