// Renders the activity windows and the VIP rules dialog for a visual check:
// the floating icon over a stand-in main window, task rows in each state, the
// mail box on its three pages, and both VIP pages.
// Usage: activities_shots <output folder>
#include "dialogs/activities/Floating_activity.h"
#include "dialogs/activities/RW_Dialog.h"
#include "dialogs/activities/mailDialog.h"
#include "dialogs/activities/mailbtui.h"
#include "dialogs/vip/viprules.h"
#include "ui_RW_Dialog.h"
#include "ui_mailDialog.h"
#include "ui_vip_rules.h"

#include "ShotSupport.h"
#include "TestSupport.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QNetworkAccessManager>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

using namespace testsupport;

namespace {

// A dark panel as the main window's pages look behind the child widgets.
class Panel : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    // Fills the whole panel, then draws a line every 80 pixels from 40 down: a host 240 high gets
    // them at 40, 120 and 200. They show through wherever a child widget is translucent.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor("#1d1b17"));
        p.setPen(QColor("#3a362b"));
        for (int y = 40; y < height(); y += 80)
            p.drawLine(0, y, width(), y);
    }
};

// A small poster as the service would send for a task or an activity.
QByteArray poster(QSize size, const QColor& from, const QColor& to, const QString& mark)
{
    // The alpha channel and the transparent fill matter at the corners: whatever the rounded
    // rectangle leaves uncovered stays see-through in the PNG.
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, from);
    g.setColorAt(1, to);
    p.setBrush(g);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), 8, 8);
    p.setPen(Qt::white);
    // The mark scales with the picture: a 51 pixel poster gets 12 points and an 80 pixel one gets
    // 20.
    p.setFont(QFont("Microsoft YaHei", size.height() / 4, QFont::Bold));
    p.drawText(image.rect(), Qt::AlignCenter, mark);
    // Painting is closed before encoding, so the PNG is made from the finished pixels.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Counts a picture as loading while its widget still has a network access manager among its
// children, so it depends on the widgets removing the manager when the download is over. A widget
// that kept one would hold this up for the full 15 seconds.
void waitForPictures(const QList<QWidget*>& widgets)
{
    QElapsedTimer waited;
    waited.start();
    auto pending = [&widgets] {
        for (QWidget* w : widgets)
            if (!w->findChildren<QNetworkAccessManager*>().isEmpty())
                return true;
        return false;
    };
    // qWait() runs the event loop, which the replies need in order to arrive. After 15 seconds the
    // wait ends without an error, and the shot shows whatever is there by then.
    while (pending() && waited.elapsed() < 15000)
        QTest::qWait(20);
}

// Grabs the host with its children rather than the child alone, so that translucent parts appear
// over the panel. A window that is not exposed in time gives only a warning, and the picture is
// still taken.
void shootChild(QWidget* host, const QString& name)
{
    host->show();
    if (!QTest::qWaitForWindowExposed(host))
        qWarning("%s was not exposed", qPrintable(name));
    // Lets layout and paint events that are still queued take effect before the grab.
    QCoreApplication::processEvents();
    host->grab().save(shotPath(name));
    host->hide();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    prepareShotTool(argc, argv);
    testsupport::ServiceFixture fixture;
    // Without the local service there are no pictures to load, so the tool stops with exit code 1
    // before rendering anything.
    if (!fixture.start()) {
        qWarning("stand-in: %s", qPrintable(fixture.error()));
        return 1;
    }
    standin::StandIn& service = fixture.service();
    // One pair of gradient colours per index, used for both the task and the activity poster with
    // that number.
    const QColor marks[][2] = {
        {"#ff9f1a", "#e2412f"}, {"#3a7bd5", "#00d2ff"}, {"#2e9b4f", "#a8e063"}, {"#8e44ad", "#f06292"}};
    for (int i = 0; i < 4; ++i) {
        // The replies are registered before any row is built, because the rows ask for these paths
        // as soon as they are filled.
        service.script(
            QByteArray("/task/") + QByteArray::number(i),
            standin::Reply::raw(poster(QSize(51, 51), marks[i][0], marks[i][1], "任务"), "image/png"));
        service.script(
            QByteArray("/activity/") + QByteArray::number(i),
            standin::Reply::raw(poster(QSize(80, 80), marks[i][0], marks[i][1], "活动"), "image/png"));
    }

    {
        Panel host;
        host.resize(360, 240);
        // The host owns the icon and deletes it at the end of the block.
        auto* icon = new Floating_activity(&host);
        icon->setStyleSheet("border-image: url(:/ui/qdxuanfu.png);");
        // The icon is 104 pixels wide, so x = 128 centres it in the host: (360 - 104) / 2.
        icon->move(128, 60);
        shootChild(&host, "floating_icon");
    }

    {
        Panel host;
        host.resize(700, 230);
        auto* grid = new QGridLayout(&host);
        grid->setVerticalSpacing(15);
        // The last figure is the status that picks the row's page: 1 can be claimed, 0 is not
        // completed and 2 is already claimed. The samples cover all three.
        const struct
        {
            const char* name;
            int reward, done, target, status;
        } tasks[] = {{"累计上机时长满30分钟", 150, 30, 30, 1},
                     {"每日签到", 20, 0, 1, 0},
                     {"邀请好友注册", 300, 2, 3, 0},
                     {"充值任意金额", 100, 1, 1, 2}};
        int i = 0;
        QList<QWidget*> rows;
        for (const auto& t : tasks) {
            auto* row = new RW_Dialog(&host);
            // The last row keeps its placeholder, as when a picture fails.
            const QString picture = i < 3 ? service.origin() + "/task/" + QString::number(i) : QString();
            row->setTask(t.name, t.reward, t.done, t.target, 1, t.status, picture);
            // Two rows of two: index 2 gives row 1, column 0.
            grid->addWidget(row, i / 2, i % 2);
            rows << row;
            ++i;
        }
        // The pictures arrive later through the event loop; a shot taken now would show
        // placeholders in every row.
        waitForPictures(rows);
        shootChild(&host, "task_rows");
    }

    {
        // Declared before the box, so the box is destroyed first and its parent does not try to
        // delete an object that lives on the stack.
        QWidget main;
        mailDialog box(&main);
        auto* activities = new QVBoxLayout(box.ui->widget_6);
        activities->setContentsMargins(0, 0, 0, 0);
        QList<QWidget*> rows;
        int n = 0;
        for (const char* summary : {"元旦狂欢：充值满100送50云豆，限时三天", "周期卡上线，每日签到领时长",
                                    "邀请好友注册，双方各得300云豆"}) {
            // Created without a parent; addWidget() below hands it to the widget that carries the
            // layout, which then deletes it.
            auto* row = new mailbtui;
            // The counter runs from 0 to 2, matching the first three activity paths scripted
            // above.
            row->setActivity("spring", service.origin() + "/activity/" + QString::number(n++), summary,
                             "https://example.com");
            activities->addWidget(row);
            rows << row;
        }
        waitForPictures(rows);
        auto* notices = new QVBoxLayout(box.ui->widget_4);
        notices->setContentsMargins(0, 0, 0, 0);
        notices->setSpacing(0);
        const struct
        {
            const char* title;
            const char* date;
            const char* content;
            int read;
        } items[] = {{"系统维护公告", "05-01", "今晚02:00至04:00停机维护，请提前下机。", 0},
                     {"新游上架", "04-28", "《星际远征》已上架，快来体验！", 1},
                     {"一条很长很长很长的标题文字", "04-20", "标题过长时会被截断。", 1}};
        // The samples cover both values of the read mark, and the last title is long enough to be
        // cut.
        for (const auto& n : items) {
            auto* row = new mailbtui;
            row->setNotice("1", n.title, n.date, n.content, n.read);
            notices->addWidget(row);
        }
        // The stretch takes the spare height, so the three notices stay together at the top.
        notices->addStretch();

        // setChecked() does not emit clicked(), so the page and the visible parts are set by hand
        // for each shot rather than left to the buttons.
        box.ui->radioButton->setChecked(true);
        box.ui->stackedWidget->setCurrentIndex(1);
        box.ui->widget_3->hide();
        shootWindow(&box, "mail_activities", false, 0.9);

        // The same box is reused, so what the activities shot hid has to be shown again here.
        box.ui->radioButton_2->setChecked(true);
        box.ui->stackedWidget->setCurrentIndex(0);
        box.ui->widget_3->show();
        box.ui->pushTopupx->show();
        shootWindow(&box, "mail_notices", false, 0.9);

        // The detail texts are filled in directly, without opening a notice. The radio button
        // keeps its state from the notices shot.
        box.ui->label->setText("系统维护公告");
        box.ui->label_2->setText("<p style = line-height:25px > 尊敬的用户：今晚02:00至04:00进行服务器维护，"
                                 "期间将无法登录，请提前下机。给您带来不便，敬请谅解。");
        box.ui->stackedWidget->setCurrentIndex(2);
        box.ui->pushTopupx->hide();
        shootWindow(&box, "mail_detail", false, 0.9);
    }

    {
        QWidget main;
        viprules rules(&main);
        // One reward per level; the empty first entry shows how a level without a gift looks.
        const char* rewards[] = {"",         "品牌鼠标垫", "机械键盘", "游戏耳机",     "电竞鼠标",
                                 "游戏手柄", "显示器支架", "电竞椅",   "机械键盘礼盒", "27寸显示器",
                                 "高端显卡", "游戏本"};
        // Level 1 (i = 0) reads 9.8折, 1 and 100; level 12 (i = 11) reads 7.6折, 4 and 1200. The
        // integer division raises the third column by one every three levels.
        for (int i = 0; i < 12; ++i)
            rules.setLevelRow(i, QString::number(i + 1), QString::number(10 - 0.2 * (i + 1), 'f', 1) + "折",
                              QString::number(i / 3 + 1), QString::number((i + 1) * 100), rewards[i]);
        // Only these four rows get a one-off amount: 500, 1500, 2500 and 4500.
        for (int i : {0, 2, 4, 8})
            rules.setOneOffTier(i, QString::number((i + 1) * 500));
        rules.ui->label_7->setText("V3");
        rules.ui->label_10->setText("2600元");
        // The bar and its percentage label are separate widgets, so both have to be given the same
        // figure.
        rules.ui->progressBar->setValue(35);
        rules.ui->parVIPlabel->setText("35%");
        rules.ui->stackedWidget->setCurrentIndex(0);
        rules.ui->radioButton->setChecked(true);
        shootWindow(&rules, "vip_levels", true, 0.9);
        rules.ui->stackedWidget->setCurrentIndex(1);
        rules.ui->radioButton_2->setChecked(true);
        shootWindow(&rules, "vip_upgrade", true, 0.9);
    }
    return 0;
}
