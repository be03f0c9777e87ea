/*
 * Builds a frameless banner, places it 10 pixels below the top of the desktop and closes it when a
 * timer runs out. The plate picture is painted behind the label at every repaint, over a solid
 * fill where the background could not be made translucent.
 */
#include "framework/Lackofbalance.h"

#include "framework/Backdrop.h"
#include "framework/FrameworkResources.h"

#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <utility>

Lackofbalance::Lackofbalance(const QString& text, QWidget* parent)
    : Lackofbalance(text, 10000, parent)
{
}

Lackofbalance::Lackofbalance(const QString& text, int msec, QWidget* parent)
    : QDialog(parent)
{
    ensureFrameworkResources();
    ui.setupUi(this);
    ui.label->setFont(QFont(QStringLiteral("Microsoft YaHei"), 34, 72, false));
    ui.label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    ui.label->setText(text);

    const QScreen* screen = QGuiApplication::primaryScreen();
    // Width over all screens together, not the primary one alone: on a 3840-pixel desktop a
    // 600-pixel banner starts at x = 1620.
    const int desktopWidth = screen ? screen->virtualGeometry().width() : width();
    move((desktopWidth - width()) / 2, 10);

    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    setWindowFlags(windowFlags() | Qt::WindowFlags(0x41));
    setWindowFlags(windowFlags() | Qt::Window);
    opaque = !useTranslucentBackground(this);
    // Creators keep no pointer and pass no parent: a closed toast of theirs
    // would only leak.
    if (!parent)
        setAttribute(Qt::WA_DeleteOnClose);

    closeTimer = new QTimer(this);
    closeTimer->setInterval(msec);
    connect(closeTimer, &QTimer::timeout, this, &Lackofbalance::myclose);
    closeTimer->start(msec);
}

Lackofbalance::~Lackofbalance() = default;

void Lackofbalance::myclose()
{
    close();
    // Still valid after close(), because deletion on close is deferred to the event loop. The
    // timer repeats, so it must be stopped.
    closeTimer->stop();
}

void Lackofbalance::restartCloseTimer()
{
    // Starts the full delay again with the timer's current interval.
    closeTimer->start();
}

void Lackofbalance::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The plate's rim colour where its soft edge would let the desktop through.
    if (opaque)
        painter.fillRect(rect(), QColor(0xa8, 0x7a, 0x0c));
    painter.drawPixmap(QRect(0, 0, width(), height()), QPixmap(QStringLiteral(":/ui/floating.png")));
}
