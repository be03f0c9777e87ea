#include "framework/MaskWidget.h"
#include "framework/MessageDialog.h"
#include "framework/zhemuwidget.h"
#include "ui_MessageDialog.h"

#include <QDialog>
#include <QScreen>
#include <QtTest>

namespace {

class CountingDialog : public QDialog
{
public:
    int shows = 0;
    int hides = 0;

protected:
    void showEvent(QShowEvent*) override { ++shows; }
    void hideEvent(QHideEvent*) override { ++hides; }
};

QRect virtualDesktop()
{
    return QGuiApplication::primaryScreen()->virtualGeometry();
}

} // namespace

class MaskTest : public QObject
{
    Q_OBJECT

private slots:
    void followsOnlyExactNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("follows");
        QTest::newRow("listed name") << "frmTest" << true;
        QTest::newRow("other letter case") << "frmtest" << false;
        QTest::newRow("unlisted name") << "frmOther" << false;
    }
    void followsOnlyExactNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, follows);
        MaskWidget mask;
        mask.setDialogNames({"frmTest"});
        QDialog dialog;
        dialog.setObjectName(name);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(mask.isVisible(), follows);
        dialog.hide();
        QVERIFY(!mask.isVisible());
    }

    void coversTheMainWidgetAsItWasWhenShown()
    {
        QWidget main;
        main.setObjectName("BrevantaClass");
        main.setGeometry(120, 80, 640, 480);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        MaskWidget mask;
        mask.setMainWidget(&main);
        mask.setDialogNames({"frmTest"});

        QDialog dialog;
        dialog.setObjectName("frmTest");
        dialog.show();
        QTRY_VERIFY(mask.isVisible());
        QCOMPARE(mask.geometry(), QRect(main.mapToGlobal(QPoint(0, 0)), main.size()));
        const QRect covered = mask.geometry();
        main.move(300, 200);
        QCOMPARE(mask.geometry(), covered);
    }

    void activatingTheMainWidgetBringsTheMaskBack()
    {
        QWidget main;
        main.setObjectName("BrevantaClass");
        main.setGeometry(120, 80, 640, 480);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        MaskWidget mask;
        mask.setMainWidget(&main);
        mask.setDialogNames({"frmTest"});
        QDialog dialog;
        dialog.setObjectName("frmTest");
        dialog.show();
        QTRY_VERIFY(mask.isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), &dialog);

        main.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &mask);
    }

    void withoutMainWidgetCoversTheDesktop()
    {
        MaskWidget mask;
        mask.setDialogNames({"frmTest"});
        QDialog dialog;
        dialog.setObjectName("frmTest");
        dialog.show();
        QTRY_VERIFY(mask.isVisible());
        QCOMPARE(mask.geometry(), virtualDesktop());
        QCOMPARE(mask.windowFlags(), Qt::FramelessWindowHint | Qt::Tool);
        QVERIFY(qAbs(mask.windowOpacity() - 0.7) < 0.01); // stored in 8 bits
        QCOMPARE(mask.palette().color(QPalette::Window), QColor(Qt::black));
    }

    void hidingEitherNamedWindowHidesTheMask()
    {
        MaskWidget mask;
        mask.setDialogNames({"frmTest", "frmPay"});
        QDialog first, second;
        first.setObjectName("frmTest");
        second.setObjectName("frmPay");
        first.show();
        second.show();
        QTRY_VERIFY(mask.isVisible());
        second.hide();
        QVERIFY(!mask.isVisible());
        QVERIFY(first.isVisible());
    }

    void namedWindowStillGetsItsEvents()
    {
        MaskWidget mask;
        mask.setDialogNames({"frmTest"});
        CountingDialog dialog;
        dialog.setObjectName("frmTest");
        dialog.show();
        dialog.hide();
        QCOMPARE(dialog.shows, 1);
        QCOMPARE(dialog.hides, 1);
    }

    void deletedMainWidgetIsNeverTouched()
    {
        MaskWidget mask;
        auto* main = new QWidget;
        main->setObjectName("BrevantaClass");
        main->setGeometry(100, 100, 300, 200);
        mask.setMainWidget(main);
        mask.setDialogNames({"frmTest"});
        delete main;
        QCOMPARE(mask.mainWidgetPointer(), nullptr);

        QDialog dialog;
        dialog.setObjectName("frmTest");
        dialog.show();
        QTRY_VERIFY(mask.isVisible());
        QCOMPARE(mask.geometry(), virtualDesktop());
        // An activation under the old main widget's name must not reach it.
        QWidget sameName;
        sameName.setObjectName("BrevantaClass");
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&sameName, &activate);
        dialog.hide();
        QVERIFY(!mask.isVisible());
    }

    void noticeBoxNamedFrmTestTakesTheMaskAlong()
    {
        MaskWidget mask;
        mask.setDialogNames({"frmTest"});
        MessageDialog box;
        box.setObjectName("frmTest");
        box.showYes(QString(), QStringLiteral("提示"));
        box.show();
        QTRY_VERIFY(mask.isVisible());
        QTest::mouseClick(box.form()->pushButton_ok1, Qt::LeftButton);
        QTRY_VERIFY(!box.isVisible());
        QVERIFY(!mask.isVisible());
    }

    void instanceIsOne()
    {
        MaskWidget* mask = MaskWidget::instance();
        QVERIFY(mask);
        QCOMPARE(MaskWidget::instance(), mask);
        QVERIFY(mask->parent() == nullptr);
    }

    void zhemuwidgetIsATranslucentBlackLayer()
    {
        QWidget owner;
        owner.resize(400, 300);
        owner.setStyleSheet("background: white;");
        zhemuwidget overlay(&owner);
        QCOMPARE(overlay.windowFlags(), Qt::FramelessWindowHint | Qt::Tool);
        overlay.setGeometry(owner.geometry());
        overlay.show();
        QVERIFY(QTest::qWaitForWindowExposed(&overlay));
        QTRY_VERIFY(qAbs(overlay.windowOpacity() - 0.7) < 0.01);
        QVERIFY(overlay.autoFillBackground());
    }
};

QTEST_MAIN(MaskTest)
#include "test_mask.moc"
