/*
 * Checks the mask that dims the main window while a dialog with a listed object name is shown. A
 * test sets the main widget and the names on a MaskWidget, shows and hides dialogs, and reads
 * isCovering() and the geometry. What covers differs with the environment: with a compositing
 * manager the mask is a window of its own, without one it is a child layer inside the main widget.
 * The flag composited, set once in initTestCase, selects which of the two the tests expect.
 */
#include "framework/MaskWidget.h"
#include "framework/MessageDialog.h"
#include "framework/zhemuwidget.h"
#include "platform/Compositing.h"
#include "ui_MessageDialog.h"

#include <QDialog>
#include <QLineEdit>
#include <QScreen>
#include <QtTest>

namespace {

// Counts the show and hide events that arrive at the dialog itself, which tells whether something
// watching it swallowed them on the way.
class CountingDialog : public QDialog
{
public:
    int shows = 0;
    int hides = 0;

protected:
    void showEvent(QShowEvent*) override { ++shows; }
    void hideEvent(QHideEvent*) override { ++hides; }
};

// The rectangle spanning every screen of the desktop, not just the primary one; the mask falls
// back to it when it has no main widget.
QRect virtualDesktop()
{
    return QGuiApplication::primaryScreen()->virtualGeometry();
}

// A shown stand-in for the main window.
class MainWindow : public QWidget
{
public:
    MainWindow()
    {
        // One test later gives this same name to another widget, after the main window is deleted;
        // the two strings must stay equal.
        setObjectName("BrevantaClass");
        setGeometry(120, 80, 640, 480);
        show();
    }
};

// Counts the window activations one widget receives.
class ActivationCounter : public QObject
{
public:
    // The count belongs to the caller and must outlive this object, which keeps a reference to it.
    ActivationCounter(QWidget* watched, int& count)
        : count(count)
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::WindowActivate)
            ++count;
        // False lets the event go on to the watched widget, so counting changes nothing about its
        // behaviour.
        return false;
    }

private:
    int& count;
};

} // namespace

// The run tells whether a compositing manager runs: LUMORA_TEST_COMPOSITOR.
class MaskTest : public QObject
{
    Q_OBJECT

    bool composited = false;

    // Where no manager runs the mask dims the main window from inside it.
    static zhemuwidget* childLayer(QWidget& main) { return main.findChild<zhemuwidget*>(); }

private slots:
    void initTestCase()
    {
        // The variable has to be exactly "1" to mean a manager; unset or anything else means none.
        composited = qgetenv("LUMORA_TEST_COMPOSITOR") == "1";
        // A manager may still be starting, so this waits up to 30 seconds for the platform to
        // agree. Without the agreement the tests would check the wrong kind of mask.
        QTRY_COMPARE_WITH_TIMEOUT(platform::compositingManagerRuns(), composited, 30000);
    }

    void followsOnlyExactNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("follows");
        QTest::newRow("listed name") << "frmTest" << true;
        // Differs from the listed name only in the case of one letter, which is enough to be
        // ignored.
        QTest::newRow("other letter case") << "frmtest" << false;
        QTest::newRow("unlisted name") << "frmOther" << false;
    }
    void followsOnlyExactNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, follows);
        MainWindow main;
        MaskWidget mask;
        mask.setMainWidget(&main);
        mask.setDialogNames({"frmTest"});
        QDialog dialog;
        dialog.setObjectName(name);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(mask.isCovering(), follows);
        dialog.hide();
        QVERIFY(!mask.isCovering());
    }

    void coversTheMainWidgetAsItWasWhenShown()
    {
        MainWindow main;
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        MaskWidget mask;
        mask.setMainWidget(&main);
        mask.setDialogNames({"frmTest"});

        QDialog dialog;
        dialog.setObjectName("frmTest");
        dialog.show();
        QTRY_VERIFY(mask.isCovering());
        if (!composited) {
            // No window of its own, which the server would show solid black.
            QVERIFY(!mask.isVisible());
            zhemuwidget* layer = childLayer(main);
            QVERIFY(layer && layer->isVisible() && !layer->isWindow());
            // The layer is a child, so its geometry is in the main widget's own coordinates and
            // starts at (0, 0). The separate mask window further down is compared in screen
            // coordinates instead.
            QCOMPARE(layer->geometry(), main.rect());
            // The child layer follows a resize of the main widget, whereas the mask window keeps
            // the place it took when shown.
            main.resize(500, 400);
            QTRY_COMPARE(layer->geometry(), main.rect());
            dialog.hide();
            QVERIFY(layer->isHidden());
            QVERIFY(!mask.isCovering());
            // Shown again, the same layer.
            dialog.show();
            QTRY_VERIFY(layer->isVisible());
            // Hiding and showing must reuse the layer; a second one would pile up in the main
            // widget and dim it twice.
            QCOMPARE(main.findChildren<zhemuwidget*>().size(), 1);
            return;
        }
        QVERIFY(!childLayer(main));
        QCOMPARE(mask.geometry(), QRect(main.mapToGlobal(QPoint(0, 0)), main.size()));
        const QRect covered = mask.geometry();
        // Moving the main widget while the mask is up leaves the mask on the old rectangle.
        main.move(300, 200);
        QCOMPARE(mask.geometry(), covered);
    }

    void activatingTheMainWidgetBringsTheMaskBack()
    {
        MainWindow main;
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        MaskWidget mask;
        mask.setMainWidget(&main);
        mask.setDialogNames({"frmTest"});
        QDialog dialog;
        dialog.setObjectName("frmTest");
        dialog.show();
        QTRY_VERIFY(mask.isCovering());
        QTRY_COMPARE(QApplication::activeWindow(), &dialog);

        main.activateWindow();
        if (composited) {
            // Activating the covered main window hands the activation on to the mask, which ends
            // up as the active window.
            QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&mask));
        } else {
            // The layer is part of the main window: it stays over the page.
            QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&main));
            QVERIFY(childLayer(main)->isVisible());
        }
    }

    // A main widget without a name is matched by its own activation only by
    // name, and every unnamed window would share that name: the box's own
    // field, another window, the mask itself. None of them may pull the mask up.
    void unnamedMainWidgetIsNotEveryUnnamedWindow()
    {
        QWidget main;
        main.setGeometry(120, 80, 640, 480);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        MaskWidget mask;
        mask.setMainWidget(&main);
        mask.setDialogNames({"frmTest"});
        int maskActivations = 0;
        ActivationCounter counter(&mask, maskActivations);

        QDialog dialog;
        dialog.setObjectName("frmTest");
        auto* field = new QLineEdit(&dialog);
        field->setFocus();
        dialog.show();
        QTRY_VERIFY(mask.isCovering());
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&dialog));
        // Starts the count afresh once the dialog is active, so activations caused by the mask's
        // own appearance are left out.
        maskActivations = 0;

        QWidget other;
        other.setGeometry(200, 150, 200, 100);
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        other.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &other);
        // The box again, as the marker: an activation the mask asked for in
        // between would have come before it.
        dialog.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&dialog));
        QCOMPARE(maskActivations, 0);
        QVERIFY(mask.isCovering());
    }

    // Without a manager a window over the desktop would black it out: then
    // nothing is dimmed.
    void withoutMainWidgetCoversTheDesktop()
    {
        MaskWidget mask;
        mask.setDialogNames({"frmTest"});
        QDialog dialog;
        dialog.setObjectName("frmTest");
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The dialog's name is listed, so what decides here is the missing main widget: with a
        // manager the mask covers the whole desktop, without one it does not appear.
        QCOMPARE(mask.isVisible(), composited);
        QCOMPARE(mask.isCovering(), composited);
        if (composited)
            QCOMPARE(mask.geometry(), virtualDesktop());
        QCOMPARE(mask.windowFlags(), Qt::FramelessWindowHint | Qt::Tool);
        // 0.7 of 255 is 178.5, which no byte can hold: 178 reads back as about 0.698 and 179 as
        // about 0.702. The tolerance of 0.01 accepts either.
        QVERIFY(qAbs(mask.windowOpacity() - 0.7) < 0.01); // stored in 8 bits
        QCOMPARE(mask.palette().color(QPalette::Window), QColor(Qt::black));
    }

    void hidingEitherNamedWindowHidesTheMask()
    {
        MainWindow main;
        MaskWidget mask;
        mask.setMainWidget(&main);
        mask.setDialogNames({"frmTest", "frmPay"});
        QDialog first, second;
        first.setObjectName("frmTest");
        second.setObjectName("frmPay");
        first.show();
        second.show();
        QTRY_VERIFY(mask.isCovering());
        // The mask keeps no count of the named windows still open: hiding the second one uncovers
        // the main widget although the first stays visible.
        second.hide();
        QVERIFY(!mask.isCovering());
        QVERIFY(first.isVisible());
    }

    void namedWindowStillGetsItsEvents()
    {
        MaskWidget mask;
        mask.setDialogNames({"frmTest"});
        CountingDialog dialog;
        dialog.setObjectName("frmTest");
        dialog.show();
        // No event loop runs between the two calls, as show() and hide() deliver their events
        // directly.
        dialog.hide();
        QCOMPARE(dialog.shows, 1);
        QCOMPARE(dialog.hides, 1);
    }

    void deletedMainWidgetIsNeverTouched()
    {
        MaskWidget mask;
        auto* main = new MainWindow;
        mask.setMainWidget(main);
        mask.setDialogNames({"frmTest"});
        QDialog dialog;
        dialog.setObjectName("frmTest");
        // Covered once: a child layer, if any, goes with the main widget.
        dialog.show();
        QTRY_VERIFY(mask.isCovering());
        dialog.hide();
        // Deleted while the mask still knows it; the pointer the mask hands out must turn null by
        // itself.
        delete main;
        QCOMPARE(mask.mainWidgetPointer(), nullptr);

        // From here on the mask acts as if it had no main widget: it covers the desktop with a
        // manager and nothing without one.
        dialog.show();
        QTRY_COMPARE(mask.isVisible(), composited);
        QCOMPARE(mask.isCovering(), composited);
        if (composited)
            QCOMPARE(mask.geometry(), virtualDesktop());
        // An activation under the old main widget's name must not reach it.
        QWidget sameName;
        sameName.setObjectName("BrevantaClass");
        QEvent activate(QEvent::WindowActivate);
        // sendEvent delivers at once, so a use of the deleted main widget would happen within this
        // call.
        QCoreApplication::sendEvent(&sameName, &activate);
        dialog.hide();
        QVERIFY(!mask.isCovering());
    }

    void noticeBoxNamedFrmTestTakesTheMaskAlong()
    {
        MainWindow main;
        MaskWidget mask;
        mask.setMainWidget(&main);
        mask.setDialogNames({"frmTest"});
        MessageDialog box;
        box.setObjectName("frmTest");
        box.showYes(QString(), QStringLiteral("提示"));
        box.show();
        QTRY_VERIFY(mask.isCovering());
        // The click closes the box through its own button, so the mask has to go by the box's
        // hiding alone, with no direct call from the test.
        QTest::mouseClick(box.form()->pushButton_ok1, Qt::LeftButton);
        QTRY_VERIFY(!box.isVisible());
        QVERIFY(!mask.isCovering());
    }

    void instanceIsOne()
    {
        MaskWidget* mask = MaskWidget::instance();
        QVERIFY(mask);
        QCOMPARE(MaskWidget::instance(), mask);
        // Without a parent, no other widget's destruction takes the shared instance along.
        QVERIFY(mask->parent() == nullptr);
    }

    void zhemuwidgetIsATranslucentBlackLayer()
    {
        QWidget owner;
        owner.resize(400, 300);
        owner.setStyleSheet("background: white;");
        zhemuwidget overlay(&owner);
        // The overlay is a window despite its parent, because the Tool flag makes it one. That is
        // why it is placed by the owner's screen geometry and can have an opacity.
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
