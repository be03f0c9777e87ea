/*
 * Tests MessageYesNoVipDialog first as built, then under real mouse and key events, and through
 * Owner, which stands in for the window that uses it. Clicks go to the dialog's top-level window
 * at positions worked out by centreIn, so Qt picks the child under the point as it would for a
 * user. That needs a native window, which is why such tests call showAndWait first. Owner collects
 * its readings of the form as strings, and the data-driven test compares them with the expected
 * answer.
 */
#include "framework/MessageYesNoVipDialog.h"
#include "platform/Fonts.h"
#include "ui_MessageYesNoVipDialog.h"

#include <QPointer>
#include <QtTest>

namespace {

// What the main window does with the dialog: presets the tray choice,
// connects the three buttons to one handler and reads the radio buttons.
class Owner : public QObject
{
public:
    MessageYesNoVipDialog dialog;
    // One entry per click, as button name, choice and an optional autostart mark, such as
    // "pushButton_4:quit:autostart".
    QStringList answers;

    Owner()
    {
        // The dialog starts with neither radio button checked, so without this preset an untouched
        // form would be read as "none".
        dialog.ui->radioButton->setChecked(true);
        // The lambda copies b because the loop variable is gone by the time of a click. Passing
        // this as context ends the connections with the Owner.
        for (QPushButton* b : {dialog.ui->pushButton, dialog.ui->pushButton_4, dialog.ui->pushButton_17})
            connect(b, &QPushButton::clicked, this, [this, b] { answer(b); });
    }

private:
    // Reads the form at the moment of the click, whichever button it was, so cancel and the close
    // cross report a choice as well. Hiding leaves the widgets and their states in place.
    void answer(QPushButton* button)
    {
        const QString choice = dialog.ui->radioButton->isChecked()     ? QStringLiteral("tray")
                               : dialog.ui->radioButton_2->isChecked() ? QStringLiteral("quit")
                                                                       : QStringLiteral("none");
        // With radioButton_2 checked and the box unticked, pushButton_17 gives
        // "pushButton_17:quit"; a ticked box would add ":autostart".
        answers << button->objectName() + QLatin1Char(':') + choice
                       + (dialog.ui->checkbottn->ticked ? QStringLiteral(":autostart") : QString());
        dialog.hide();
    }
};

// Returns false if the window is not exposed before the time limit, so callers wrap it in QVERIFY.
// After success windowHandle() is valid and can take clicks.
bool showAndWait(QWidget& w)
{
    w.move(200, 150);
    w.show();
    return QTest::qWaitForWindowExposed(&w);
}

// The dialog must be an ancestor of the child, as mapTo requires. For a 168 x 52 button the
// child's own centre is (83, 25), which is then moved by the button's place in the dialog.
QPoint centreIn(QWidget* dialog, QWidget* child)
{
    return child->mapTo(dialog, child->rect().center());
}

} // namespace

class SettingsDialogTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test, so the substitutions are in place before a dialog is built.
    void initTestCase() { platform::installFontSubstitutions(); }

    void offersItsChoices()
    {
        MessageYesNoVipDialog dialog;
        Ui_MessageYesNoVipDialog* ui = dialog.ui;
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.objectName(), QStringLiteral("MessageYesNoVipDialog"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Dialog"));
        QCOMPARE(dialog.size(), QSize(420, 460));
        // Equal minimum and maximum sizes pin the dialog at 420 x 460.
        QCOMPARE(dialog.minimumSize(), QSize(420, 460));
        QCOMPARE(dialog.maximumSize(), QSize(420, 460));
        QCOMPARE(dialog.windowFlags(), Qt::FramelessWindowHint | Qt::Tool);
        QCOMPARE(dialog.windowModality(), Qt::ApplicationModal);
        QVERIFY(dialog.testAttribute(Qt::WA_TranslucentBackground));
        QCOMPARE(dialog.titleBarWidget(), ui->widget);
        // The width is set although resizing is off; dragsOnlyByTheFreeArea checks that the edges
        // then still answer as caption.
        QCOMPARE(dialog.resizeableAreaWidth(), 8);
        QVERIFY(!dialog.isResizeable());

        QCOMPARE(ui->mian_label_6->text(), QStringLiteral("设置"));
        QCOMPARE(ui->label->text(), QStringLiteral("关闭窗口时操作"));
        QCOMPARE(ui->label_2->text(), QStringLiteral("开机时操作"));
        QCOMPARE(ui->radioButton->text(), QStringLiteral("最小化到系统托盘"));
        QCOMPARE(ui->radioButton_2->text(), QStringLiteral("退出程序（同时退出云电脑）"));
        QCOMPARE(ui->label_41->text(), QStringLiteral("自动启动客户端"));
        QCOMPARE(ui->pushButton_4->text(), QStringLiteral("确认"));
        QCOMPARE(ui->pushButton_17->text(), QStringLiteral("取消"));
        QVERIFY(ui->pushButton->text().isEmpty());
        for (QPushButton* b : {ui->pushButton, ui->pushButton_4, ui->pushButton_17})
            QCOMPARE(b->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(ui->pushButton->size(), QSize(20, 15));
        QCOMPARE(ui->pushButton_4->size(), QSize(168, 52));
        QCOMPARE(ui->pushButton_17->size(), QSize(168, 52));
        QCOMPARE(ui->checkbottn->size(), QSize(24, 24));
        QVERIFY(ui->checkbottn->isFlat());
        // A QPushButton in a QDialog is auto-default unless told otherwise, and Enter could then
        // press it.
        QVERIFY(!ui->checkbottn->autoDefault());

        // The dialog itself makes no radio choice but starts with the box ticked. Owner's preset
        // and the answers expected below build on both.
        QVERIFY(!ui->radioButton->isChecked());
        QVERIFY(!ui->radioButton_2->isChecked());
        QVERIFY(ui->checkbottn->ticked);
        // Auto-exclusion works among siblings, so the flag needs the shared parent checked next;
        // otherwise both radio buttons could be checked at once.
        QVERIFY(ui->radioButton->autoExclusive());
        QCOMPARE(ui->radioButton->parentWidget(), ui->radioButton_2->parentWidget());
    }

    void itsPicturesAreThere_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::newRow("radio off") << ":/ui/icon_n.png" << QSize(26, 26);
        QTest::newRow("radio on") << ":/ui/icon_p.png" << QSize(26, 26);
        // This row and the two after it repeat the sizes offersItsChoices expects of pushButton_4,
        // pushButton and checkbottn.
        QTest::newRow("confirm face") << ":/ui/bk168-52.png" << QSize(168, 52);
        QTest::newRow("close cross") << ":/ui/icon_home_close.png" << QSize(20, 15);
        QTest::newRow("box") << ":/ui/btn_Checkbox2.png" << QSize(24, 24);
    }
    void itsPicturesAreThere()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        MessageYesNoVipDialog dialog;
        // An image that cannot be loaded is null and has size 0 x 0, so a missing resource fails
        // here too.
        QCOMPARE(QImage(name).size(), size);
    }

    void ownerReadsTheChoiceThroughTheForm_data()
    {
        QTest::addColumn<QString>("radio");
        QTest::addColumn<bool>("untick");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("answer");
        // An empty radio name means no radio click, which leaves Owner's tray preset to be
        // reported.
        QTest::newRow("keep tray, confirm") << "" << false << "pushButton_4"
                                            << "pushButton_4:tray:autostart";
        QTest::newRow("quit, confirm") << "radioButton_2" << false << "pushButton_4"
                                       << "pushButton_4:quit:autostart";
        QTest::newRow("quit, no autostart, cancel") << "radioButton_2" << true << "pushButton_17"
                                                    << "pushButton_17:quit";
        // This clicks the radio button that is already checked; an auto-exclusive button stays
        // checked then, so the answer is still "tray".
        QTest::newRow("back to tray, close cross") << "radioButton" << true << "pushButton"
                                                   << "pushButton:tray";
    }
    void ownerReadsTheChoiceThroughTheForm()
    {
        QFETCH(QString, radio);
        QFETCH(bool, untick);
        QFETCH(QString, button);
        QFETCH(QString, answer);
        Owner owner;
        MessageYesNoVipDialog& d = owner.dialog;
        QVERIFY(showAndWait(d));
        QWindow* window = d.windowHandle();
        if (!radio.isEmpty()) {
            // The names in the data rows must match object names in the form, or findChild returns
            // null and the next line dereferences it.
            auto* r = d.findChild<QRadioButton*>(radio);
            // Click on the indicator, where QRadioButton takes clicks.
            QTest::mouseClick(window, Qt::LeftButton, {}, r->mapTo(&d, QPoint(10, r->height() / 2)));
            QTRY_VERIFY(r->isChecked());
        }
        if (untick) {
            // The box starts ticked, so a single click is enough to clear it.
            QTest::mouseClick(window, Qt::LeftButton, {}, centreIn(&d, d.ui->checkbottn));
            QTRY_VERIFY(!d.ui->checkbottn->ticked);
        }
        // Comparing the two flags with != demands that exactly one is checked, so "none" cannot be
        // the answer.
        QVERIFY(d.ui->radioButton->isChecked() != d.ui->radioButton_2->isChecked());
        QTest::mouseClick(window, Qt::LeftButton, {}, centreIn(&d, d.findChild<QPushButton*>(button)));
        // Comparing the whole list also catches a click that is answered twice.
        QTRY_COMPARE(owner.answers, QStringList{answer});
        QVERIFY(!d.isVisible());
    }

    void shownAgainItKeepsTheChoice()
    {
        Owner owner;
        owner.dialog.ui->radioButton_2->setChecked(true);
        // Both states are set directly, without clicks, so the test depends only on what hiding
        // and showing do to them.
        owner.dialog.ui->checkbottn->ticked = false;
        QVERIFY(showAndWait(owner.dialog));
        owner.dialog.hide();
        QVERIFY(showAndWait(owner.dialog));
        QVERIFY(owner.dialog.ui->radioButton_2->isChecked());
        QVERIFY(!owner.dialog.ui->radioButton->isChecked());
        QVERIFY(!owner.dialog.ui->checkbottn->ticked);
    }

    void withoutConnectionsTheButtonsDoNothing()
    {
        MessageYesNoVipDialog dialog;
        QVERIFY(showAndWait(dialog));
        QSignalSpy ok(&dialog, &MessageYesNoVipDialog::okMessage);
        QSignalSpy cancel(&dialog, &MessageYesNoVipDialog::cancelMessage);
        // QDialog emits finished for accept, reject and done alike, so this one spy covers those
        // ways of ending.
        QSignalSpy finished(&dialog, &QDialog::finished);
        QList<QSignalSpy*> clicks;
        for (QPushButton* b : {dialog.ui->pushButton, dialog.ui->pushButton_4, dialog.ui->pushButton_17}) {
            QSignalSpy clicked(b, &QPushButton::clicked);
            QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, {}, centreIn(&dialog, b));
            // Proves the click reached the button; otherwise the zero counts below could just mean
            // that it missed.
            QTRY_COMPARE(clicked.count(), 1);
        }
        // Lets queued events run, so that a delayed hide or signal would show up in the checks
        // below.
        QCoreApplication::processEvents();
        QVERIFY(dialog.isVisible());
        // Counts are never negative, so a sum of zero means that none of the three signals was
        // emitted.
        QCOMPARE(ok.count() + cancel.count() + finished.count(), 0);
    }

    void checkBoxTogglesSilently()
    {
        MessageYesNoVipDialog dialog;
        QVERIFY(showAndWait(dialog));
        // The box flips its own flag without emitting clicked, so an owner has to read ticked
        // rather than connect to that signal.
        QSignalSpy clicked(dialog.ui->checkbottn, &QAbstractButton::clicked);
        const QPoint at = centreIn(&dialog, dialog.ui->checkbottn);
        QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, {}, at);
        QTRY_VERIFY(!dialog.ui->checkbottn->ticked);
        QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, {}, at);
        QTRY_VERIFY(dialog.ui->checkbottn->ticked);
        QCOMPARE(clicked.count(), 0);
    }

    void okSlotAcceptsAndCloseSlotCloses()
    {
        MessageYesNoVipDialog dialog;
        QVERIFY(showAndWait(dialog));
        QSignalSpy ok(&dialog, &MessageYesNoVipDialog::okMessage);
        QSignalSpy cancel(&dialog, &MessageYesNoVipDialog::cancelMessage);
        // invokeMethod finds the slot by its name at run time and returns false if there is none,
        // so renaming the slot fails here rather than at compile time.
        QVERIFY(QMetaObject::invokeMethod(&dialog, "on_ok_clicked"));
        QCOMPARE(ok.count(), 1);
        QCOMPARE(cancel.count(), 0);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));

        // The same dialog is shown again after being accepted, so ok keeps its count of 1 and must
        // still have it after the close slot has run.
        QVERIFY(showAndWait(dialog));
        QSignalSpy rejected(&dialog, &QDialog::rejected);
        QVERIFY(QMetaObject::invokeMethod(&dialog, "on_btnMenu_Close_clicked"));
        QCOMPARE(cancel.count(), 1);
        QCOMPARE(ok.count(), 1);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(rejected.count(), 1);
    }

    void escapeKeepsQDialogsHandling()
    {
        MessageYesNoVipDialog dialog;
        QVERIFY(showAndWait(dialog));
        QSignalSpy rejected(&dialog, &QDialog::rejected);
        // QDialog turns Escape into reject(), which hides the dialog and emits rejected before
        // keyClick returns.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QCOMPARE(rejected.count(), 1);
        QVERIFY(!dialog.isVisible());
    }

    void dragsOnlyByTheFreeArea_data()
    {
        QTest::addColumn<QString>("child");
        // The hit code travels as an int, a type that test columns take without registration.
        QTest::addColumn<int>("code");
        QTest::newRow("free margin") << "" << int(platform::HitCaption);
        QTest::newRow("heading label") << "mian_label_6" << int(platform::HitNone);
        QTest::newRow("radio button") << "radioButton" << int(platform::HitNone);
        QTest::newRow("confirm button") << "pushButton_4" << int(platform::HitNone);
    }
    void dragsOnlyByTheFreeArea()
    {
        QFETCH(QString, child);
        QFETCH(int, code);
        MessageYesNoVipDialog dialog;
        QVERIFY(showAndWait(dialog));
        // The form's margin beside the rows is free area of the title bar.
        const QPoint at =
            child.isEmpty() ? QPoint(4, 230) : centreIn(&dialog, dialog.findChild<QWidget*>(child));
        // Checks the test point itself: the free margin must lie directly on the title bar widget,
        // while the other points must hit a child on top of it.
        QCOMPARE(dialog.childAt(at) == dialog.ui->widget, child.isEmpty());
        QCOMPARE(int(dialog.hitTest(dialog.mapToGlobal(at))), code);
        // The edges are no resize bands: the dialog keeps its size.
        QCOMPARE(dialog.hitTest(dialog.mapToGlobal(QPoint(0, 230))), platform::HitCaption);
        // The last pixel of a 420 x 460 dialog. Like the left edge above it lies within the resize
        // width of 8, yet it answers as caption.
        QCOMPARE(dialog.hitTest(dialog.mapToGlobal(QPoint(419, 459))), platform::HitCaption);
    }

    void setContentChangesNothing()
    {
        MessageYesNoVipDialog dialog;
        // grab() renders the dialog without showing it, so both pictures are taken in the same
        // hidden state.
        const QImage before = dialog.grab().toImage();
        dialog.setContent(2, QStringLiteral("排队中"), QStringLiteral("前方还有3人"));
        QCOMPARE(dialog.grab().toImage(), before);
        // Only the fixed start of the text is checked, so the margin values may vary.
        QVERIFY(dialog.marginsText().startsWith(QStringLiteral("Current Margins:")));
    }
};

QTEST_MAIN(SettingsDialogTest)
#include "test_settingsdialog.moc"
