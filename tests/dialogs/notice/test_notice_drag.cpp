// The notice dialog dragged and clicked with the X server's own pointer, on
// the bare server and again under openbox (which then does the moving).
#include "core/AsynMgr.h"
#include "dialogs/notice/LoginUseDialog.h"
#include "platform/Fonts.h"
#include "ui_LoginUseDialog.h"

#include "RealPointer.h"

#include <QPushButton>
#include <QtTest>

namespace rp = testsupport::realpointer;

namespace {

// A new dialog for one notice, as the main window makes them.
void showPage(LoginUseDialog& dialog, int page)
{
    switch (page) {
    case 0:
        dialog.showCostPage(QStringLiteral("12.5"), QStringLiteral("1小时20分钟"));
        break;
    case 3:
        dialog.showMessagePage(QStringLiteral("重启云电脑？"));
        break;
    case 18:
        dialog.setExitTexts(5, 20, 1);
        break;
    }
}

bool showAndSettle(LoginUseDialog& dialog, const QPoint& at)
{
    dialog.move(at);
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog))
        return false;
    // A manager may place a window after mapping it; wait until it is where
    // it was asked to be.
    return QTest::qWaitFor([&dialog, at] { return rp::serverPos(&dialog) == at; }, 5000);
}

} // namespace

class TestNoticeDrag : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X11 display");
        const QString missing = rp::unavailableReason();
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
        platform::installFontSubstitutions();
        qob::AsynMgr::instance()->setGameMode(false);
    }

    void pages_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("button");
        QTest::newRow("cost summary") << 0 << "pushButton_3";
        QTest::newRow("message") << 3 << "pushButton_6";
        QTest::newRow("leave confirmation") << 18 << "pushButton_24";
    }

    void bareCaptionPointDrags_data() { pages_data(); }
    void bareCaptionPointDrags()
    {
        QFETCH(int, page);
        LoginUseDialog dialog;
        showPage(dialog, page);
        QVERIFY(showAndSettle(dialog, QPoint(500, 150)));
        QCOMPARE(dialog.ui->stackedWidget->currentIndex(), page);

        // Just inside the caption rectangle, where each of these pages shows
        // its panel's bare background.
        QWidget* bar = dialog.ui->widget_4;
        const QPoint grip = bar->mapTo(&dialog, QPoint(12, 12));
        QWidget* under = dialog.childAt(grip);
        QVERIFY(under);
        QCOMPARE(under->metaObject()->className(), "QWidget");
        QVERIFY(dialog.ui->stackedWidget->currentWidget()->isAncestorOf(under));

        QVERIFY(rp::drag(&dialog, grip, QPoint(-50, 40)));
        QCOMPARE(rp::serverPos(&dialog), QPoint(450, 190));
        QCOMPARE(dialog.pos(), QPoint(450, 190));
        QVERIFY(dialog.isVisible());
    }

    void buttonStillClicks_data() { pages_data(); }
    void buttonStillClicks()
    {
        QFETCH(int, page);
        QFETCH(QString, button);
        LoginUseDialog dialog;
        showPage(dialog, page);
        QVERIFY(showAndSettle(dialog, QPoint(500, 150)));
        auto* target = dialog.findChild<QPushButton*>(button);
        QVERIFY(target && target->isVisible());
        QSignalSpy clicked(target, &QPushButton::clicked);
        QSignalSpy accepted(&dialog, &QDialog::accepted);
        QVERIFY(rp::click(target, target->rect().center()));
        QTRY_COMPARE(clicked.count(), 1);
        QCOMPARE(accepted.count(), 1);
        QCOMPARE(rp::serverPos(&dialog), QPoint(500, 150));
    }
};

QTEST_MAIN(TestNoticeDrag)
#include "test_notice_drag.moc"
