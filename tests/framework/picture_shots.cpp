// Renders a row of game tiles and the banner carousel, their pictures served
// by the stand-in, into PNG files for a visual check.
// Usage: picture_shots <output folder>
#include "ShotSupport.h"
#include "TestSupport.h"

#include "core/SelectionState.h"
#include "framework/BannaControl.h"
#include "framework/GameButton.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <memory>

static QByteArray encode(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The quality of 95 keeps JPEG artefacts low; PNG loses nothing, there it only influences the
    // compression.
    image.save(&buffer, format, 95);
    return bytes;
}

// A game cover: a gradient, a simple emblem and the game's first character.
static QImage cover(const QColor& from, const QColor& to, const QString& glyph)
{
    QImage image(140, 140, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 140, 140);
    g.setColorAt(0, from);
    g.setColorAt(1, to);
    p.fillRect(image.rect(), g);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 40));
    // Reaches past the right and top edges (104 + 46 = 150 of 140) and is cut off there, which is
    // intended to be harmless: the painter clips to the image.
    p.drawEllipse(QPoint(104, 30), 46, 46);
    p.setBrush(QColor(0, 0, 0, 50));
    p.drawEllipse(QPoint(20, 128), 52, 40);
    QFont font("Microsoft YaHei");
    font.setPixelSize(64);
    font.setBold(true);
    p.setFont(font);
    // Drawn after both translucent ellipses, so they tint the gradient and not the character.
    p.setPen(QColor(255, 255, 255, 230));
    p.drawText(image.rect(), Qt::AlignCenter, glyph);
    return image;
}

// A banner of the home page: dark scene, a headline and a call to action.
static QImage banner(const QColor& tint, const QString& title, const QString& line, const QString& action)
{
    QImage image(960, 320, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 960, 320);
    // darker(260) divides the brightness by 2.6, so the scene runs from a dark left, where the
    // text stands, to the full tint at the lower right.
    g.setColorAt(0, tint.darker(260));
    g.setColorAt(0.6, tint.darker(150));
    g.setColorAt(1, tint);
    p.fillRect(image.rect(), g);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 5; ++i) {
        // The circles get brighter and smaller to the right: i = 0 has alpha 18 and radius 120 at
        // (640, 60), i = 3 has alpha 36 and radius 75 at (820, 60).
        p.setBrush(QColor(255, 255, 255, 18 + 6 * i));
        p.drawEllipse(QPoint(640 + 60 * i, 60 + 40 * (i % 3)), 120 - 15 * i, 120 - 15 * i);
    }
    QFont font("Microsoft YaHei");
    font.setPixelSize(54);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor("#ffcf2d"));
    p.drawText(QRect(70, 70, 700, 80), Qt::AlignLeft | Qt::AlignVCenter, title);
    font.setPixelSize(26);
    font.setBold(false);
    p.setFont(font);
    p.setPen(QColor("#f7f3ea"));
    p.drawText(QRect(72, 150, 700, 40), Qt::AlignLeft | Qt::AlignVCenter, line);
    QRect pill(72, 215, 180, 50);
    p.setBrush(QColor("#ffcf2d"));
    // A corner radius of 25 is half the height of 50, so the ends are half circles. The pen of the
    // line above is still set and draws a thin outline.
    p.drawRoundedRect(pill, 25, 25);
    font.setPixelSize(22);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor("#1d1b17"));
    p.drawText(pill, Qt::AlignCenter, action);
    return image;
}

// Writes two pictures: the widget rendered by itself, and under the name with "_screen" the same
// area as it stands on the screen. Pending events are handled first, so both include changes made
// just before the call.
static void save(QWidget* w, const QString& name)
{
    QCoreApplication::processEvents();
    w->grab().save(testsupport::shotPath(name));
    // Used as screen coordinates, which holds because the widgets passed in are top-level windows.
    const QRect area = w->frameGeometry();
    QGuiApplication::primaryScreen()
        ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .save(testsupport::shotPath(name + "_screen"));
}

// Shows six tiles in a row for the given menu id and saves them under the given name. Both runs
// script the same addresses again.
static void shootTiles(standin::StandIn& service, const QString& menuId, const QString& name)
{
    struct Game
    {
        const char* name;
        QColor from, to;
        const char* format;
    } games[] = {
        {"星际远征", QColor("#1e3c72"), QColor("#2a5298"), "PNG"},
        {"原野之歌", QColor("#134e5e"), QColor("#71b280"), "JPG"},
        {"暗影猎手", QColor("#41295a"), QColor("#2f0743"), "PNG"},
        {"赛车狂飙", QColor("#cb2d3e"), QColor("#ef473a"), "JPG"},
        {"王者对决", QColor("#8e6d1a"), QColor("#e0b43a"), "PNG"},
        {"像素农场", QColor("#3a7d44"), QColor("#9bc53d"), "JPG"},
    };
    // Set before the tiles are built, so the shared selection already holds this id whenever a
    // tile reads it.
    g_gameMenuId = menuId;
    QWidget panel;
    panel.setObjectName("panel");
    panel.setStyleSheet("#panel { background: #1d1b17; }");
    auto* row = new QHBoxLayout(&panel);
    row->setContentsMargins(24, 20, 24, 20);
    row->setSpacing(16);
    QList<GameButton*> tiles;
    // A QSignalSpy cannot be copied and a QList needs elements that can, hence the shared
    // pointers.
    QList<std::shared_ptr<QSignalSpy>> arrivals;
    for (int i = 0; i < 6; ++i) {
        const QByteArray path = "/covers/" + QByteArray::number(i);
        // Scripted before the tile learns the address, so the request finds its answer. The
        // content type follows the format; the comparison with a QByteArray compares the letters,
        // not two pointers.
        service.script(path,
                       standin::Reply::raw(
                           encode(cover(games[i].from, games[i].to, QString::fromUtf8(games[i].name).left(1)),
                                  games[i].format),
                           games[i].format == QByteArray("PNG") ? "image/png" : "image/jpeg"));
        auto* tile = new GameButton(&panel);
        // The spy must listen before setCoverUrl, or an early arrival would be missed.
        arrivals << std::make_shared<QSignalSpy>(tile, &GameButton::gamebtnfinish);
        tile->setCoverUrl(service.origin() + path, games[i].name, "26");
        tile->setText(games[i].name);
        tile->setGameName(games[i].name);
        row->addWidget(tile);
        tiles << tile;
    }
    panel.show();
    if (!QTest::qWaitForWindowExposed(&panel))
        qWarning("the tiles were not exposed");
    // Checks for a signal already recorded first, because wait looks only for a new one and would
    // sit out its 10 seconds for a cover that has come. The limit applies to each cover
    // separately.
    for (auto& arrived : arrivals)
        if (arrived->isEmpty() && !arrived->wait(10000))
            qWarning("a cover did not arrive");
    // Gives the third tile its hover look without a real mouse.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(tiles.at(2), &enter);
    save(&panel, name);
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    testsupport::prepareShotTool(argc, argv);

    testsupport::ServiceFixture fixture;
    if (!fixture.start()) {
        qWarning("stand-in did not start: %s", qPrintable(fixture.error()));
        return 1;
    }
    // A reference into the fixture, which must therefore stay alive until the last shot.
    standin::StandIn& service = fixture.service();

    shootTiles(service, "5", "tiles_library");
    shootTiles(service, "0", "tiles_favourites");

    QWidget home;
    home.setObjectName("home");
    home.setStyleSheet("#home { background: #1d1b17; }");
    home.resize(1280, 350);
    auto* carousel = new BannaControl(&home);
    home.show();
    if (!QTest::qWaitForWindowExposed(&home))
        qWarning("the carousel was not exposed");
    // Taken before the first addImage, so it shows the carousel's own placeholders.
    save(&home, "carousel_waiting");

    const QImage banners[] = {
        banner(QColor("#7a1f1f"), "冬季狂欢 充值有礼", "充值满100元加送20云币，活动至12月31日", "立即参与"),
        banner(QColor("#1f3f7a"), "新游上线《星际远征》", "高配云电脑畅玩，无需下载即点即玩", "开始游戏"),
        banner(QColor("#6b4a12"), "周卡特惠 每日仅需1元", "7天不限时长，畅享极速云网吧", "马上抢购"),
    };
    for (int i = 0; i < 3; ++i) {
        const QByteArray path = "/banners/" + QByteArray::number(i);
        // The middle banner goes out as JPEG and the outer two as PNG, so both formats reach the
        // carousel.
        service.script(path, standin::Reply::raw(encode(banners[i], i == 1 ? "JPG" : "PNG"),
                                                 i == 1 ? "image/jpeg" : "image/png"));
        carousel->addImage(service.origin() + path,
                           "https://www.lumora.example/activity/" + QString::number(i));
    }
    save(&home, "carousel_running");
    QMetaObject::invokeMethod(carousel, "slot_changeImageTimer");
    QTest::qWait(600); // let the 200 ms step finish before the picture is taken
    save(&home, "carousel_after_step");
    return 0;
}
