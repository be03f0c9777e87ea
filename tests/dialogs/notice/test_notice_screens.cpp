#include "core/AsynMgr.h"
#include "dialogs/notice/LoginUseDialog.h"
#include "platform/Fonts.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>

namespace {

// The dialog is translucent around its panel; it is seen over the dimmed
// main window, so it is looked at over a dark backdrop.
QImage shoot(LoginUseDialog& dialog)
{
    QImage image(dialog.size(), QImage::Format_RGB32);
    image.fill(QColor(18, 17, 15));
    dialog.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

QRect rectIn(LoginUseDialog& dialog, QWidget* widget)
{
    return QRect(widget->mapTo(&dialog, QPoint(0, 0)), widget->size());
}

int countPixels(const QImage& image, const QRect& area, const std::function<bool(QColor)>& test)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (test(image.pixelColor(x, y)))
                ++n;
    return n;
}

bool isGold(QColor c)
{
    return c.red() > 180 && c.green() > 130 && c.blue() < 120 && c.red() > c.blue() + 100;
}

bool isLightText(QColor c)
{
    return c.red() > 170 && c.green() > 170 && c.blue() > 150;
}

} // namespace

class TestNoticeScreens : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void page_data();
    void page();
};

void TestNoticeScreens::initTestCase()
{
    platform::installFontSubstitutions();
    qob::AsynMgr::instance()->setGameMode(false);
    qob::AsynMgr::instance()->setRestarting(false);
}

void TestNoticeScreens::page_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("panel");     // the inner panel
    QTest::addColumn<QString>("textLabel"); // a light body text on it
    QTest::addColumn<QString>("goldWidget"); // something drawn in gold, if the page has gold
    for (const auto& row : QList<QStringList>{
             {"0", "widget_2", "label_11", "pushButton_3"},
             {"1", "widget_3", "label_17", "pushButton_4"},
             {"2", "widget", "label_96", "pushButton"},
             {"3", "widget_4", "label_19", "pushButton_6"},
             {"4", "widget_5", "label_20", "progressBar"},
             {"5", "widget_7", "label_22", "label_24"},
             {"6", "widget_8", "label_25", "pushButton_8"},
             {"7", "widget_11", "label_28", "label_29"},
             {"8", "widget_12", "label_35", "pushButton_12"},
             {"9", "widget_13", "label_46", ""},
             {"10", "widget_15", "label_60", "pushButton_14"},
             {"11", "widget_17", "label_78", "pushButton_22"},
             {"12", "widget_31", "label_64", "pushButton_18"},
             {"13", "widget_34", "label_69", ""},
             {"14", "widget_37", "label_73", ""},
             {"15", "widget_40", "label_81", "btnPhoneLogin"},
             {"16", "widget_44", "label_86", "pushButton_16"},
             {"17", "widget_48", "label_97", "pushButton_26"},
             {"18", "widget_50", "label_95", "pushButton_24"},
             {"19", "widget_54", "label_102", "label_94"},
         })
        QTest::addRow("page %s", qPrintable(row[0])) << row[0].toInt() << row[1] << row[2] << row[3];
}

void TestNoticeScreens::page()
{
    QFETCH(int, index);
    QFETCH(QString, panel);
    QFETCH(QString, textLabel);
    QFETCH(QString, goldWidget);

    LoginUseDialog dialog;
    switch (index) {
    case 0: dialog.showCostPage(QStringLiteral("12.5"), QStringLiteral("1小时52分钟36秒")); break;
    case 1: dialog.setGameReminder(QStringLiteral("标准配置区"), QStringLiteral("云币")); break;
    case 2: dialog.showGoOnlinePage(QStringLiteral("专业配置区"), QStringLiteral("30"), QStringLiteral("12:00-15:00")); break;
    case 3: dialog.showMessagePage(QStringLiteral("重启云电脑？")); break;
    case 4:
        dialog.showRestartPage();
        for (int i = 0; i < 62; ++i)
            QMetaObject::invokeMethod(&dialog, "on_time_update");
        break;
    case 5:
        dialog.showRestartPage();
        for (int i = 0; i < 100; ++i)
            QMetaObject::invokeMethod(&dialog, "on_time_update");
        break;
    case 6:
        dialog.showQueuePage(QStringLiteral("13"));
        dialog.setScrollTexts({QStringLiteral("尊贵的VIP用户已为您优先排队")});
        break;
    case 7: dialog.showQueueReadyPage(); break;
    case 8: dialog.showBillingModePage(); break;
    case 12: dialog.setGameReminderMinutes(QStringLiteral("标准配置区"), QStringLiteral("30")); break;
    case 17: dialog.showResumePackagePage(); break;
    case 18: dialog.setExitTexts(36, 52, 1); break;
    default: dialog.findChild<QStackedWidget*>(QStringLiteral("stackedWidget"))->setCurrentIndex(index);
    }
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    if (index == 6) {
        QWidget* notice = dialog.findChild<QWidget*>(QStringLiteral("widget_52"));
        QMetaObject::invokeMethod(notice, "scrollPre");
        QTest::qWait(1100); // let the line finish sliding in
    }

    const QImage image = shoot(dialog);
    QVERIFY(image.save(QDir::current().filePath(QStringLiteral("notice_page_%1.png").arg(index))));

    QWidget* inner = dialog.findChild<QWidget*>(panel);
    QWidget* text = dialog.findChild<QWidget*>(textLabel);
    QWidget* gold = goldWidget.isEmpty() ? text : dialog.findChild<QWidget*>(goldWidget);
    QVERIFY(inner && text && gold);
    QVERIFY(inner->isVisible() && text->isVisible() && gold->isVisible());

    // The panel is painted in its dark warm grey, not left transparent.
    const QColor middle = image.pixelColor(rectIn(dialog, inner).topLeft() + QPoint(3, inner->height() / 2));
    QVERIFY2(qAbs(middle.red() - 43) < 10 && qAbs(middle.green() - 41) < 10 && qAbs(middle.blue() - 36) < 10,
             qPrintable(middle.name()));
    // Labels stay inside the panel.
    QVERIFY(rectIn(dialog, inner).contains(rectIn(dialog, text)));
    QVERIFY(rectIn(dialog, inner).contains(rectIn(dialog, gold)));
    // The text is drawn (the Chinese font was found) and so is the gold.
    QVERIFY2(countPixels(image, rectIn(dialog, text), isLightText) > 20, qPrintable(textLabel));
    if (!goldWidget.isEmpty())
        QVERIFY2(countPixels(image, rectIn(dialog, gold), isGold) > 40, qPrintable(goldWidget));
}

QTEST_MAIN(TestNoticeScreens)
#include "test_notice_screens.moc"
