#include "framework/ScrollText.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPropertyAnimation>
#include <QResizeEvent>
#include <QTimer>
#include <QtMath>
#include <utility>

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
    lines = std::move(texts);
    updateGeometry();
}

QSize ScrollText::sizeHint() const
{
    // Rounded up: a line cut to its whole-pixel advance may lose its last glyph,
    // a line lower than its font's its ascenders and descenders.
    const QFontMetricsF metrics(inLabel->font());
    int widest = 0;
    for (const QString& line : lines)
        widest = qMax(widest, qCeil(metrics.horizontalAdvance(line)));
    return QSize(qMax(widest, minimumWidth()), qMax(minimumHeight(), qCeil(metrics.height())));
}

void ScrollText::showLine(QLabel* label, const QString& line)
{
    const QString shown = label->fontMetrics().elidedText(line, Qt::ElideRight, width());
    label->setText(shown);
    label->setToolTip(shown == line ? QString() : line);
}

void ScrollText::setCurrentText(QString text)
{
    currentText = std::move(text);
}

void ScrollText::scrollPre()
{
    if (lines.isEmpty())
        return;
    if (index >= lines.size())
        index = 0;

    // The line that was on show slides out above while the new one comes in.
    const QString previous = inLabel->isVisible() ? shownLine : QString();
    showLine(outLabel, previous);
    outLabel->setVisible(!previous.isEmpty());

    currentText = lines.at(index);
    ++index;
    shownLine = currentText;
    showLine(inLabel, shownLine);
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

void ScrollText::paintEvent(QPaintEvent*) {}

void ScrollText::resizeEvent(QResizeEvent* event)
{
    const int w = event->size().width();
    const int h = event->size().height();
    outAnimation->setStartValue(QRect(0, 0, w, h));
    outAnimation->setEndValue(QRect(0, -h, w, h));
    inAnimation->setStartValue(QRect(0, int(1.5 * h), w, h));
    inAnimation->setEndValue(QRect(0, 0, w, h));
    // The width follows the lines, so a resize can come after a slide has
    // ended: the lines move to where the slide would have left them.
    if (inAnimation->state() != QAbstractAnimation::Running) {
        inLabel->setGeometry(0, 0, w, h);
        outLabel->setGeometry(0, -h, w, h);
    }
    if (!inLabel->isHidden())
        showLine(inLabel, shownLine);
    QWidget::resizeEvent(event);
}
