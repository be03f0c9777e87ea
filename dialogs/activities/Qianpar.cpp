/*
 * Paints a progress bar from two pictures with a day count on top. The bar's value sets how much
 * of the fill picture shows, while the text comes from setText() alone, so a caller has to set
 * both to keep them in step.
 */
#include "dialogs/activities/Qianpar.h"

#include "dialogs/activities/SignInResources.h"
#include "framework/ProgressFill.h"

#include <QPainter>
#include <QPixmap>

Qianpar::Qianpar(QWidget* parent)
    : QProgressBar(parent)
{
    ensureSignInResources();
    setRange(0, 100);
    setValue(0);
}

void Qianpar::setText(QString text)
{
    m_text = std::move(text);
    update();
}

void Qianpar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect full(0, 0, width(), height());
    const QRect textArea(0, height() / 2 - 8, width(), height() / 2 + 5);
    const QRect filled(0, 0, progressFillWidth(width(), value(), minimum(), maximum()), height());

    painter.drawPixmap(full, QPixmap(QStringLiteral(":/ui/bjt.2.png")));
    // Source and target are the same rectangle, so the fill picture is cut off at the filled
    // width, not squeezed into it.
    if (filled.width() > 0)
        painter.drawPixmap(filled, QPixmap(QStringLiteral(":/ui/bjt.3.png")), filled);

    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPointSize(12);
    font.setWeight(QFont::Thin);
    painter.setFont(font);
    painter.setPen(QColor(QStringLiteral("#FFFFFF")));
    painter.drawText(textArea, Qt::AlignCenter, QStringLiteral("%1/30").arg(m_text));
}
