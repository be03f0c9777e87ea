// Renders every framework window over a dark stand-in for the main window,
// dimmed as the mask dims it, into PNG files for a visual check.
// Usage: framework_shots <output folder>
#include "framework/Lackofbalance.h"
#include "framework/MessageDialog.h"
#include "framework/MessageYesNoDialog.h"
#include "framework/MessageYesNoTooDialog.h"
#include "framework/RadiusProgressBar.h"
#include "framework/ScrollText.h"
#include "framework/setwindow.h"
#include "platform/Fonts.h"
#include "ui_MessageDialog.h"

#include <QApplication>
#include <QDir>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QTest>

static QString outDir;

static QImage backdrop(QSize size)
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

static void shoot(QWidget* w, const QString& name, bool dim = true, double opacity = 0.9)
{
    w->show();
    if (!QTest::qWaitForWindowExposed(w))
        qWarning("%s was not exposed", qPrintable(name));
    QCoreApplication::processEvents();
    // As the window's backing store does: start from transparent.
    QImage box(w->size(), QImage::Format_ARGB32_Premultiplied);
    box.fill(Qt::transparent);
    w->render(&box);
    const QSize canvas = box.size() + QSize(120, 120);
    QImage shot = backdrop(canvas);
    QPainter p(&shot);
    if (dim)
        p.fillRect(shot.rect(), QColor(0, 0, 0, 178));
    p.setOpacity(opacity);
    p.drawImage(60, 60, box);
    p.end();
    shot.save(QDir(outDir).filePath(name + ".png"));
    box.save(QDir(outDir).filePath(name + "_raw.png"));
    // What the X server shows (no compositor: translucency is not blended).
    const QRect area = w->frameGeometry();
    QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .save(QDir(outDir).filePath(name + "_screen.png"));
    w->hide();
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::installFontSubstitutions();
    outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir().mkpath(outDir);

    MessageDialog message;
    message.showYesNo("", "确定要退出登录吗？", "确定");
    shoot(&message, "message_0_yesno");
    message.showConnecting("连接中...");
    shoot(&message, "message_1_connecting");
    message.showYes("", "请先登录后再操作");
    shoot(&message, "message_2_yes");
    message.showPicture(":/ui/icon_close_sm_3.png", "标题", "图片提示内容");
    shoot(&message, "message_3_picture");
    message.showNo("", "当前无法连接");
    shoot(&message, "message_4_no");
    message.showBlank("", "");
    shoot(&message, "message_5_blank");

    MessageYesNoDialog yesNo;
    yesNo.setContent("排队超时，是否重新排队？", "重新排队");
    shoot(&yesNo, "yesno_one_line");

    MessageYesNoTooDialog yesNoToo;
    yesNoToo.setContent("您的云币余额不足1元，", "是否前往充值？", "去充值");
    shoot(&yesNoToo, "yesno_two_lines");

    QWidget host;
    for (int page = 0; page < 3; ++page) {
        setwindow popup(&host);
        popup.ui.stackedWidget->setCurrentIndex(page);
        popup.ui.label_8->setText("云豆可在活动中获得，用于兑换时长和道具，有效期为一年。");
        shoot(&popup, QString("setwindow_page%1").arg(page), false, 1.0);
    }

    Lackofbalance toast("您的余额不足10分钟，请及时充值", &host);
    shoot(&toast, "toast", false, 1.0);

    QWidget strip;
    strip.setStyleSheet("background: #1f1d18;");
    strip.resize(420, 80);
    auto* bar = new RadiusProgressBar(&strip);
    bar->setGeometry(20, 14, 202, 17);
    bar->setValue(60);
    auto* text = new ScrollText(&strip);
    text->setGeometry(20, 44, 380, 24);
    text->setTexts({"欢迎使用 Lumora 云电脑"});
    text->scrollPre();
    strip.show();
    QTest::qWait(1200); // let the line slide in before the picture is taken
    shoot(&strip, "widgets", false, 1.0);
    return 0;
}
