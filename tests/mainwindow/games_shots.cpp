// Renders the game library, a favourites page and a game's detail page into
// PNG files for a visual check, fed by the stand-in with drawn covers.
// Usage: games_shots <output folder>
#include "StandIn.h"
#include "core/AsynMgr.h"
#include "core/SelectionState.h"
#include "framework/LevelTwomenubt.h"
#include "mainwindow/Brevanta.h"
#include "ui_Brevanta.h"

#include "ShotSupport.h"
#include "TestSupport.h"

#include <QApplication>
#include <QBuffer>
#include <QJsonArray>
#include <QJsonObject>
#include <QLinearGradient>
#include <QPainter>
#include <QTest>

using namespace testsupport;

namespace {

// The length of this list is repeated as the literal 12 in cover() and gamesPage(), so adding or
// removing a name means changing both moduli too. With 20 games, numbers 12 to 19 show the first
// eight names again. The entries go through QString::fromUtf8(), so they have to stay UTF-8.
const char* const kNames[] = {"原神",         "英雄联盟",     "永劫无间", "艾尔登法环",
                              "赛博朋克2077", "黑神话：悟空", "绝地求生", "荒野大镖客2",
                              "巫师3",        "只狼",         "怪物猎人", "双人成行"};

// Paints a gradient with the first character of the game's name and returns it encoded as PNG, so
// no image files are needed on disk. The hue moves 37 degrees per index and wraps at 360: index 3
// gives 111, index 10 gives 370 % 360 = 10. Neighbouring covers therefore differ clearly, and a
// given index looks the same in each run.
QByteArray cover(int i, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient fill(0, 0, size.width(), size.height());
    fill.setColorAt(0, QColor::fromHsv((i * 37) % 360, 150, 150));
    fill.setColorAt(1, QColor(0x1d, 0x1b, 0x17));
    painter.fillRect(image.rect(), fill);
    painter.setPen(QColor(0xff, 0xcf, 0x2d));
    QFont font(QStringLiteral("Microsoft YaHei"));
    // The letter scales with the picture: a 70-pixel icon gets 23-pixel type, a 340-pixel detail
    // shot gets 113.
    font.setPixelSize(size.height() / 3);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, QString(QString::fromUtf8(kNames[i % 12]).at(0)));
    // Painting has to be finished before the image is read for encoding below.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Besides building the reply, this scripts one cover on the service for each game, so the icon
// addresses in the list can be fetched. A second call with a smaller count scripts the same
// low-numbered paths with identical pictures. Ids run from 100, products cycle through 31, 32 and
// 33, and "pages" is 1 whatever the count.
standin::Reply gamesPage(standin::StandIn& service, int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i) {
        const QByteArray path = "/covers/" + QByteArray::number(i) + ".png";
        service.script(path, standin::Reply::raw(cover(i, QSize(70, 70)), "image/png"));
        list.append(QJsonObject{{"id", 100 + i},
                                {"gameName", QString::fromUtf8(kNames[i % 12])},
                                {"iconImg", service.origin() + QString::fromLatin1(path)},
                                {"productId", 31 + i % 3}});
    }
    return standin::Reply::success(QJsonObject{{"list", list}, {"pages", 1}});
}

// Runs the event loop until the library stack is on its page 0, for at most 20 seconds. The
// callers drop the result, so a timeout still leaves a picture to look at instead of ending the
// run.
bool settle(Brevanta& window)
{
    return QTest::qWaitFor([&] { return window.ui.stackedWidget_8->currentIndex() == 0; }, 20000);
}

void save(Brevanta& window, const QString& name)
{
    // The pause keeps the event loop running, so pending repaints and picture replies can be
    // handled. grab() then renders the window's own widgets, which keeps other windows on the
    // desktop out of the picture.
    QTest::qWait(300);
    window.grab().save(shotPath(name));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    prepareShotTool(argc, argv);
    ServiceFixture fixture;
    if (!fixture.start())
        return 1;
    standin::StandIn& service = fixture.service();
    // Both lists are scripted before the window is built, so a request finds its answer from the
    // start. The differing sizes, 20 and 3, make the library and favourites pictures easy to tell
    // apart.
    service.script("/orvessa/game_library/games", gamesPage(service, 20));
    service.script("/orvessa/game_library/game_collect", gamesPage(service, 3));

    Brevanta window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    (void)QTest::qWaitFor([&] { return window.gameMenuLayout != nullptr; }, 20000);
    // The sign-in state lives in two places, the shared AsynMgr and the window's userInfo. Both
    // are filled before the first library page is opened.
    qob::AsynMgr::instance()->setLoggedIn(true);
    qob::AsynMgr::instance()->setSessionToken(QStringLiteral("shot-token"));
    window.userInfo[QStringLiteral("token")] = QStringLiteral("shot-token");

    window.on_jumpgamelibrary();
    settle(window);
    save(window, "games_library");

    // Covers that never come: none given, bytes that are no picture; one fine.
    QJsonArray mixed;
    // Rows 0 to 2 have no address, row 3 points to bytes that do not decode, and row 4 reuses the
    // cover scripted by gamesPage(). Five rows stay within kNames, so no modulo is needed below.
    const QStringList covers = {"", "", "", service.origin() + "/covers/broken",
                                service.origin() + "/covers/0.png"};
    service.script("/covers/broken", standin::Reply::picture("garbage"));
    for (int i = 0; i < covers.size(); ++i)
        mixed.append(QJsonObject{{"id", 300 + i},
                                 {"gameName", QString::fromUtf8(kNames[i])},
                                 {"iconImg", covers.at(i)},
                                 {"productId", 31 + i % 3}});
    // The library path is scripted anew before the page is opened again, so the second visit is
    // meant to get the mixed list.
    service.script("/orvessa/game_library/games",
                   standin::Reply::success(QJsonObject{{"list", mixed}, {"pages", 1}}));
    window.on_jumpgamelibrary();
    settle(window);
    save(window, "games_library_failed_covers");

    // The button is found by its id, not by its caption or position, and gets a real mouse click.
    // If no button has the id "0", nothing is clicked.
    for (LevelTwomenubt* button : window.ui.widget_7->findChildren<LevelTwomenubt*>())
        if (button->id() == QLatin1String("0"))
            QTest::mouseClick(button, Qt::LeftButton);
    settle(window);
    save(window, "games_favourites");

    // The search text and the empty reply must both be in place before on_game_select() starts the
    // search. The wait after it looks for page 1 of stackedWidget_16, not the page settle()
    // checks.
    window.ui.lineEdit->setText(QStringLiteral("没有这个游戏"));
    service.script("/orvessa/game_library/games",
                   standin::Reply::success(QJsonObject{{"list", QJsonArray{}}}));
    window.on_game_select();
    (void)QTest::qWaitFor([&] { return window.ui.stackedWidget_16->currentIndex() == 1; }, 20000);
    save(window, "games_search_no_match");
    window.on_returnmaininterface();

    QJsonArray shots;
    for (int i = 0; i < 2; ++i) {
        const QByteArray path = "/shots/" + QByteArray::number(i) + ".png";
        // The offset of 3 gives these two shots hues 111 and 148 and the letters of the fourth and
        // fifth names.
        service.script(path, standin::Reply::raw(cover(i + 3, QSize(640, 340)), "image/png"));
        shots.append(service.origin() + QString::fromLatin1(path));
    }
    service.script("/orvessa/game_library/game_detail",
                   standin::Reply::success(QJsonObject{
                       {"id", 100},
                       {"gameName", "原神"},
                       {"productId", 32},
                       {"colletFlag", 1},
                       {"gameInfo", "开放世界冒险游戏，探索七种元素交汇的提瓦特大陆。"},
                       {"gameIntroduction", "在广袤的世界中自由探索，与伙伴并肩冒险，解开元素之谜。"},
                       {"imageUrlList", shots},
                       {"gameDeploy", "推荐专业配置区"},
                       {"gameTips", "首次启动需要更新资源，请耐心等待。"}}));
    // on_game_bt() takes no argument, so the choice is set in this global first. The value matches
    // the id in the scripted detail reply.
    g_selectedGameId = QStringLiteral("100");
    window.on_game_bt();
    (void)QTest::qWaitFor([&] { return window.ui.stackedWidget_4->currentIndex() == 4; }, 20000);
    // The wait above only sees the page switch. The extra time is for the two large pictures,
    // which are fetched separately.
    QTest::qWait(1500);
    save(window, "games_detail");
    return 0;
}
