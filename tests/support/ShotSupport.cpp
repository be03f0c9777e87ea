#include "ShotSupport.h"

#include "framework/TranslucentWindows.h"
#include "net/HttpMgr.h"
#include "platform/Fonts.h"
#include "session/DataReceive.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QWidget>

namespace testsupport {

namespace {
QString g_folder;

QImage backdrop(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor("#24211b"));
    g.setColorAt(1, QColor("#141310"));
    p.fillRect(image.rect(), g);
    p.setPen(QColor("#ffcf2d"));
    p.setFont(QFont("Microsoft YaHei", 14, QFont::Bold));
    p.drawText(QRect(20, 10, size.width() - 40, 40), Qt::AlignLeft | Qt::AlignVCenter, "Lumora 云网吧");
    p.fillRect(QRect(20, 60, size.width() - 40, 2), QColor("#3a362b"));
    return image;
}
} // namespace

void setShotFolder(const QString& folder)
{
    g_folder = folder.isEmpty() ? QDir::currentPath() : folder;
    QDir().mkpath(g_folder);
}

void prepareShotTool(int argc, char** argv)
{
    platform::installFontSubstitutions();
    shapeTranslucentWindows();
    // A window made for a picture asks the service at once: the built-in
    // origins would be looked up off this machine. Nothing listens on the
    // discard port; a tool with a stand-in points at it afterwards.
    qob::HttpMgr::setOriginForTesting(QStringLiteral("https://127.0.0.1:9"));
    qob::HttpMgr::setGatewayOriginForTesting(QStringLiteral("https://127.0.0.1:9"));
    qob::DataReceive::setPushAddressForTesting(QUrl(QStringLiteral("wss://127.0.0.1:9/websocket")));
    setShotFolder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString());
}

bool showForShots(QWidget& window)
{
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    window.move(320, 125);
    return true;
}

QString shotPath(const QString& name)
{
    return QDir(g_folder.isEmpty() ? QDir::currentPath() : g_folder).filePath(name + ".png");
}

void shootWindow(QWidget* w, const QString& name, bool dim, double opacity)
{
    w->show();
    if (!QTest::qWaitForWindowExposed(w))
        qWarning("%s was not exposed", qPrintable(name));
    QCoreApplication::processEvents();
    // As the window's backing store does: start from transparent.
    QImage box(w->size(), QImage::Format_ARGB32_Premultiplied);
    box.fill(Qt::transparent);
    w->render(&box);
    QImage shot = backdrop(box.size() + QSize(120, 120));
    QPainter p(&shot);
    if (dim)
        p.fillRect(shot.rect(), QColor(0, 0, 0, 178));
    p.setOpacity(opacity);
    p.drawImage(60, 60, box);
    p.end();
    shot.save(shotPath(name));
    box.save(shotPath(name + "_raw"));
    // What the X server shows (no compositor: translucency is not blended).
    const QRect area = w->frameGeometry();
    QGuiApplication::primaryScreen()
        ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .save(shotPath(name + "_screen"));
    w->hide();
}

void shootScreen(const QString& name, int settleMs)
{
    QTest::qWait(settleMs);
    QGuiApplication::primaryScreen()->grabWindow(0).save(shotPath(name));
}

} // namespace testsupport
