// Renders the spare boxes and widgets into PNG files for a visual check.
// Usage: spare_shots <output folder>
#include "PictureSamples.h"
#include "ShotSupport.h"

#include "framework/CarouselImageWindow.h"
#include "framework/Deletebtn.h"
#include "framework/GameButtontwo.h"
#include "framework/MessageYesNoTimerDialog.h"
#include "framework/MessageYesNotVipDialog.h"
#include "framework/QCustomCalendarWidget.h"
#include "framework/ScrollView.h"
#include "framework/TextTicker.h"
#include "framework/iconbtn.h"
#include "framework/mpushButton.h"
#include "framework/myWidget.h"
#include "framework/setpushbottn.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <utility>

using namespace testsupport;

namespace {
// Puts seldom seen boxes and widgets into a fixed state and grabs each into a picture. The two
// message boxes go through shootWindow; the rest go through shoot, which waits for the window,
// gives it 300 ms for pending timers and paints, grabs it and hides it again. Pictures for the
// widgets are files written by the cover helper into a temporary folder. That folder must outlive
// the widgets' use of the paths, so it is created before them all and removed when main ends.
void shoot(QWidget& widget, const QString& name)
{
    widget.show();
    if (!QTest::qWaitForWindowExposed(&widget))
        qWarning("%s: window not exposed", qPrintable(name));
    QTest::qWait(300);
    widget.grab().save(shotPath(name));
    widget.hide();
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    prepareShotTool(argc, argv);
    QTemporaryDir dir;
    // Writes a one-colour PNG and returns its path. The file is closed as the helper returns, so
    // its bytes are written out before a widget opens the path.
    auto cover = [&](const QString& name, const QColor& colour, QSize size) {
        QString path = dir.filePath(name + ".png");
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(encodedPicture("PNG", size, colour));
        return path;
    };

    MessageYesNoTimerDialog countdown;
    countdown.setContent("排队成功，云电脑已准备好", "请在倒计时结束前进入");
    shootWindow(&countdown, "spare_countdown", false);

    MessageYesNotVipDialog waiting;
    waiting.setMessage("正在连接");
    shootWindow(&waiting, "spare_waiting", true);

    CarouselImageWindow carousel;
    carousel.resize(600, 239);
    // Set before the pictures; the three updatePicture calls below match it.
    carousel.setExpectedCount(3);
    // A path from the program's resources, while the next two are files on disk.
    carousel.updatePicture(":/ui/update/pic2.png", 0);
    carousel.updatePicture(cover("c2", QColor("#3a7bd5"), QSize(600, 239)), 0);
    carousel.updatePicture(cover("c3", QColor("#2b261b"), QSize(600, 239)), 0);
    shoot(carousel, "spare_carousel");

    QWidget row;
    row.setStyleSheet("background:#1d1b17;");
    row.resize(420, 150);
    // Four filled entries and an empty last one, in step with the captions below.
    QString urls[] = {"a", "b", "c", "d", ""};
    QString captions[] = {"星际远征", "赛车", "王者", "棋牌", ""};
    ScrollView view(2, urls, captions, &row);
    // Stopped before the tiles are filled, so the row cannot scroll on between here and the grab.
    view.timer()->stop();
    view.setGeometry(0, 5, 420, 140);
    const QColor colours[] = {QColor("#b8560a"), QColor("#3a7bd5"), QColor("#ffcf2d"), QColor("#5c574c")};
    // There are four colours, so the view may hold at most four tiles here.
    for (int i = 0; i < view.tiles().size(); ++i)
        view.tiles()[i]->updatePicture(cover(QString("t%1").arg(i), colours[i], QSize(110, 100)), 0);
    shoot(row, "spare_scrollview");

    QCustomCalendarWidget calendar;
    // Relative to today, so the picture changes from day to day. On the 10th the 12th is selected
    // and days before the 5th are out of range; the selection stays above the minimum.
    calendar.setSelectedDate(QDate::currentDate().addDays(2));
    calendar.setMinimumDate(QDate::currentDate().addDays(-5));
    shoot(calendar, "spare_calendar");

    QWidget buttons;
    buttons.setStyleSheet("background:#1d1b17;");
    auto* column = new QVBoxLayout(&buttons);
    auto* version = new setpushbottn(&buttons);
    version->setFixedSize(160, 40);
    auto* dip = new mpushButton(&buttons);
    dip->setFixedSize(140, 40);
    dip->setData(":/ui/wait_2.png", "开始游戏", ":/ui/wait_2.png");
    auto* ticker = new TextTicker(&buttons);
    ticker->setTickerText("云端畅玩，即开即玩");
    auto* service = new iconbtn(&buttons);
    service->setFixedSize(80, 80);
    service->resetIconImage();
    auto* remove = new Deletebtn(&buttons);
    // Qt::Widget replaces the window flags, so the button lies in the column as a plain child
    // instead of standing as a window of its own.
    remove->setParent(&buttons, Qt::Widget);
    column->addWidget(version);
    column->addWidget(dip);
    column->addWidget(ticker);
    column->addWidget(service);
    column->addWidget(remove);
    shoot(buttons, "spare_buttons");

    // Needs no data, just a size.
    myWidget panel;
    panel.resize(923, 170);
    shoot(panel, "spare_panel");
    return 0;
}
