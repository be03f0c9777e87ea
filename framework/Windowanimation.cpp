/*
 * Steps a label through the backgrounds 1.png to 7.png, driven by a timer.
 */
#include "framework/Windowanimation.h"

#include <QTimer>

namespace {
int g_frame = 0;
constexpr int kFrames = 7;
} // namespace

Windowanimation::Windowanimation(QWidget* parent)
    : QLabel(parent)
{
    auto* timer = new QTimer(this);
    timer->setInterval(50);
    connect(timer, &QTimer::timeout, this, &Windowanimation::myrun);
    timer->start(50);
}

int Windowanimation::frameNumber()
{
    return g_frame;
}

void Windowanimation::myrun()
{
    setText(QString());
    // Uses the frame before advancing it, so frameNumber() gives the one to show next: after 7.png
    // it is 0.
    setStyleSheet(QStringLiteral("background-image:url(:/ui/%1.png)").arg(g_frame + 1));
    g_frame = (g_frame + 1) % kFrames;
    update();
}
