#include "framework/ScrollText.h"

#include <QLabel>
#include <QPropertyAnimation>
#include <QResizeEvent>
#include <QTimer>

ScrollText::ScrollText(QWidget* parent)
    : QWidget(parent)
{
    outLabel = makeLabel("outLabel");
    inLabel = makeLabel("inLabel");

    outAnimation = new QPropertyAnimation(outLabel, "geometry", this);
    inAnimation = new QPropertyAnimation(inLabel, "geometry", this);
    outAnimation->setDuration(1000);
    inAnimation->setDuration(1000);

    timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &ScrollText::scrollPre);
    timer->start(3000);
}

QLabel* ScrollText::makeLabel(const char* name)
{
    auto* label = new QLabel(this);
    label->setObjectName(QLatin1String(name));
    label->setFont(QFont(QStringLiteral("Microsoft YaHei"), 12));
    label->setStyleSheet(QStringLiteral("color:#ffffff;"));
    label->hide();
    return label;
}

void ScrollText::setTexts(QStringList texts)
{
    lines = texts;
}

void ScrollText::setCurrentText(QString text)
{
    currentText = text;
}

void ScrollText::scrollPre()
{
    if (lines.isEmpty())
        return;
    if (index >= lines.size())
        index = 0;

    // The line that was on show slides out above while the new one comes in.
    const QString previous = inLabel->isVisible() ? inLabel->text() : QString();
    outLabel->setText(previous);
    outLabel->setVisible(!previous.isEmpty());

    currentText = lines.at(index);
    ++index;
    inLabel->setText(currentText);
    inLabel->show();

    outAnimation->stop();
    inAnimation->stop();
    if (!inAnimation->endValue().isValid()) {
        // Not laid out yet: nothing to slide, just show the line in place.
        outLabel->hide();
        inLabel->setGeometry(rect());
        return;
    }
    outAnimation->start();
    inAnimation->start();
}

void ScrollText::paintEvent(QPaintEvent*)
{
}

void ScrollText::resizeEvent(QResizeEvent* event)
{
    const int w = event->size().width();
    const int h = event->size().height();
    outAnimation->setStartValue(QRect(0, 0, w, h));
    outAnimation->setEndValue(QRect(0, -h, w, h));
    inAnimation->setStartValue(QRect(0, int(1.5 * h), w, h));
    inAnimation->setEndValue(QRect(0, 0, w, h));
    QWidget::resizeEvent(event);
}
