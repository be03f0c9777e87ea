#include "framework/Lackofbalance.h"

#include "framework/FrameworkResources.h"

#include <QPainter>
#include <QScreen>
#include <QTimer>

Lackofbalance::Lackofbalance(QString text, QWidget* parent)
    : Lackofbalance(text, 10000, parent)
{
}

Lackofbalance::Lackofbalance(QString text, int msec, QWidget* parent)
    : QDialog(parent)
{
    ensureFrameworkResources();
    ui.setupUi(this);
    ui.label->setFont(QFont(QStringLiteral("Microsoft YaHei"), 34, 72, false));
    ui.label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    ui.label->setText(text);

    const QScreen* screen = QGuiApplication::primaryScreen();
    const int desktopWidth = screen ? screen->virtualGeometry().width() : width();
    move((desktopWidth - width()) / 2, 10);

    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    setWindowFlags(windowFlags() | Qt::WindowFlags(0x41));
    setWindowFlags(windowFlags() | Qt::Window);
    setAttribute(Qt::WA_TranslucentBackground);
    // Creators keep no pointer and pass no parent: a closed toast of theirs
    // would only leak.
    if (!parent)
        setAttribute(Qt::WA_DeleteOnClose);

    closeTimer = new QTimer(this);
    closeTimer->setInterval(msec);
    connect(closeTimer, SIGNAL(timeout()), this, SLOT(myclose()));
    closeTimer->start(msec);
}

Lackofbalance::~Lackofbalance() = default;

void Lackofbalance::myclose()
{
    close();
    closeTimer->stop();
}

void Lackofbalance::restartCloseTimer()
{
    closeTimer->start();
}

void Lackofbalance::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(QRect(0, 0, width(), height()), QPixmap(QStringLiteral(":/ui/floating.png")));
}
