/*
 * Checks the two kinds of menu tab: their fixed sizes, what a press does to the selection and to
 * sibling tabs, and what they paint. The press tests put two tabs of one type into a Menu and go
 * through runPress, which both levels share as a template. The paint tests set a tab's state, let
 * PaintRecorder capture the drawing, then compare the pictures, texts, colours and positions.
 * Painting is recorded after the state is set, since the recording holds one moment only.
 */
#include "PaintRecorder.h"
#include "SelectionSnapshot.h"

#include "framework/LevelOnemenubt.h"
#include "framework/LevelTwomenubt.h"
#include "platform/Fonts.h"

#include <QtTest>

namespace {

// QImage's comparison also looks at the pixel format, so both sides are brought to one format
// first. Premultiplying also makes fully transparent pixels equal whatever colour they carry.
bool samePicture(const PaintedPicture& painted, const QString& name)
{
    return painted.image.convertToFormat(QImage::Format_ARGB32_Premultiplied)
           == QImage(name).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Two sibling tabs of one level, as the main window lays them out.
template <class Tab>
struct Menu
{
    // Must stay the first member: members are initialised in the order they are declared, and both
    // tabs take its address. It also owns them as their parent.
    QWidget host;
    Tab* first = new Tab(&host);
    Tab* second = new Tab(&host);
    Menu()
    {
        first->setTexts(QStringLiteral("11"), QStringLiteral("热门游戏"));
        second->setTexts(QStringLiteral("12"), QStringLiteral("网络游戏"));
        // The taller kind of tab is 80 high, so an offset of 100 keeps the two from overlapping.
        second->move(0, 100);
        host.show();
    }
};

// Sends the event straight to the widget, so a hover can be tested without a real cursor over it.
void enter(QWidget* w)
{
    QEvent e(QEvent::Enter);
    QCoreApplication::sendEvent(w, &e);
}

void leave(QWidget* w)
{
    QEvent e(QEvent::Leave);
    QCoreApplication::sendEvent(w, &e);
}

} // namespace

class MenuButtonsTest : public QObject
{
    Q_OBJECT

private:
    // Checks one tab, presses and releases another or the same one, then compares the selection,
    // the checked states and the signals. The argument toggles is the number of toggled signals
    // expected from each tab: 1 when the choice changes hands, 0 when the pressed tab was already
    // checked.
    template <class Tab>
    void runPress(bool firstChecked, bool pressFirst, int button, const QString& id, int toggles)
    {
        Menu<Tab> menu;
        menu.first->setChecked(firstChecked);
        Tab* pressed = pressFirst ? menu.first : menu.second;
        Tab* other = pressFirst ? menu.second : menu.first;
        QSignalSpy pressedToggled(pressed, &QAbstractButton::toggled);
        QSignalSpy otherToggled(other, &QAbstractButton::toggled);
        QSignalSpy clicked(pressed, &QAbstractButton::clicked);

        // The expected menu id is the one the pressed tab got from setTexts: "11" for the first,
        // "12" for the second.
        const QVariantMap expected = selection::plantedWith({{"g_gameMenuId", id}});
        QTest::mousePress(pressed, Qt::MouseButton(button), {}, QPoint(20, 10));
        QTest::mouseRelease(pressed, Qt::MouseButton(button), {}, QPoint(20, 10));
        COMPARE_SELECTION(expected);
        QVERIFY(pressed->isChecked());
        QVERIFY(!other->isChecked());
        QCOMPARE(pressedToggled.count(), toggles);
        QCOMPARE(otherToggled.count(), toggles);
        if (toggles) {
            // The signal's argument is the new state, so the pressed tab reports true and its
            // sibling false.
            QCOMPARE(pressedToggled.at(0).at(0).toBool(), true);
            QCOMPARE(otherToggled.at(0).at(0).toBool(), false);
        }
        // Press and release both fall inside the tab, which would make an ordinary button emit
        // clicked for the left button. These tabs must stay silent, so code that wants to know of
        // a choice cannot rely on that signal.
        QCOMPARE(clicked.count(), 0);
    }

private slots:
    void initTestCase() { platform::installFontSubstitutions(); }

    void picturesHaveTheirSizes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::newRow("second level") << ":/ui/25742.png" << QSize(90, 28);
        QTest::newRow("second level lit") << ":/ui/25743.png" << QSize(90, 28);
        QTest::newRow("first level chosen") << ":/ui/btn_press.png" << QSize(180, 80);
    }
    void picturesHaveTheirSizes()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        // Not used further: constructing it is what makes the pictures available under their
        // resource paths. A picture that fails to load gives a null image of size 0 by 0, which
        // matches no row.
        LevelOnemenubt registersResources;
        QCOMPARE(QImage(name).size(), size);
    }

    void tabsAreFixedHandCursorButtons()
    {
        LevelOnemenubt one;
        LevelTwomenubt two;
        QCOMPARE(one.size(), QSize(180, 80));
        // Equal limits mean that a layout cannot stretch or shrink the tab away from the size of
        // its picture.
        QCOMPARE(one.minimumSize(), one.maximumSize());
        QCOMPARE(two.size(), QSize(90, 28));
        QCOMPARE(two.minimumSize(), two.maximumSize());
        QCOMPARE(one.cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(two.cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(one.id().isEmpty());
        // The first text becomes the id and the second the caption; before this call the id is
        // empty.
        two.setTexts(QStringLiteral("0"), QStringLiteral("我的收藏"));
        QCOMPARE(two.id(), QStringLiteral("0"));
    }

    void pressWritesMenuId_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("firstChecked");
        QTest::addColumn<bool>("pressFirst");
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("toggles");
        // Gives three rows per level, so both kinds of tab are held to the same behaviour.
        for (int level : {1, 2}) {
            const QByteArray l = "level " + QByteArray::number(level) + ": ";
            QTest::newRow(l + "unchecked tab takes over")
                << level << true << false << int(Qt::LeftButton) << "12" << 1;
            QTest::newRow(l + "checked tab again")
                << level << true << true << int(Qt::LeftButton) << "11" << 0;
            // The right button chooses a tab just as the left one does.
            QTest::newRow(l + "right button") << level << true << false << int(Qt::RightButton) << "12" << 1;
        }
    }
    void pressWritesMenuId()
    {
        QFETCH(int, level);
        QFETCH(bool, firstChecked);
        QFETCH(bool, pressFirst);
        QFETCH(int, button);
        QFETCH(QString, id);
        QFETCH(int, toggles);
        // The tab type is a template argument and must be known when compiling, so the row's level
        // number is turned into a type here.
        if (level == 1)
            runPress<LevelOnemenubt>(firstChecked, pressFirst, button, id, toggles);
        else
            runPress<LevelTwomenubt>(firstChecked, pressFirst, button, id, toggles);
    }

    void firstLevelPaint_data()
    {
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<QString>("colour");
        QTest::newRow("chosen") << true << "#cd5b00";
        QTest::newRow("not chosen") << false << "#f7f3ea";
    }
    void firstLevelPaint()
    {
        QFETCH(bool, chosen);
        QFETCH(QString, colour);
        LevelOnemenubt tab;
        tab.setTexts(QStringLiteral("1"), QStringLiteral("单机游戏"));
        tab.setChecked(chosen);
        const auto r = PaintRecorder::of(&tab);
        // Only the chosen tab has a plate; the other shows what lies behind.
        QCOMPARE(r->pictures.size(), chosen ? 1 : 0);
        if (chosen) {
            QCOMPARE(r->pictures[0].target, QRectF(0, 0, 180, 80));
            QVERIFY(samePicture(r->pictures[0], QStringLiteral(":/ui/btn_press.png")));
        }
        QCOMPARE(r->textStrings(), QStringList{QStringLiteral("单机游戏")});
        const PaintedText& t = r->texts[0];
        QCOMPARE(t.colour.name(), colour);
        QCOMPARE(t.font.pixelSize(), 20);
        QCOMPARE(t.font.bold(), chosen);
        // The caption is centred at 87.5 rather than at 90, the middle of a tab 180 wide, so it
        // sits 2.5 pixels to the left. Vertically it is in the true middle, 40 of 80.
        QVERIFY(qAbs(t.box.center().x() - 87.5) <= 1.0);
        QVERIFY(qAbs(t.box.center().y() - 40) <= 1.0);
    }

    void secondLevelPaint_data()
    {
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<bool>("hovered");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("colour");
        QTest::newRow("plain") << false << false << ":/ui/25742.png"
                               << "#ffffff";
        // Hovering and being chosen give the same lit picture and colour, and the two together
        // change nothing more.
        QTest::newRow("hovered") << false << true << ":/ui/25743.png"
                                 << "#ffde2c";
        QTest::newRow("chosen") << true << false << ":/ui/25743.png"
                                << "#ffde2c";
        QTest::newRow("chosen and hovered") << true << true << ":/ui/25743.png"
                                            << "#ffde2c";
    }
    void secondLevelPaint()
    {
        QFETCH(bool, chosen);
        QFETCH(bool, hovered);
        QFETCH(QString, picture);
        QFETCH(QString, colour);
        LevelTwomenubt tab;
        tab.setTexts(QStringLiteral("7"), QStringLiteral("角色扮演"));
        tab.setChecked(chosen);
        // The hover has to be in place before the recording below, which shows the tab as it is at
        // that moment.
        if (hovered)
            enter(&tab);
        const auto r = PaintRecorder::of(&tab);
        QCOMPARE(r->pictures.size(), 1);
        QCOMPARE(r->pictures[0].target, QRectF(0, 0, 90, 28));
        QVERIFY(samePicture(r->pictures[0], picture));
        QCOMPARE(r->textStrings(), QStringList{QStringLiteral("角色扮演")});
        QCOMPARE(r->texts[0].colour.name(), colour);
        QCOMPARE(r->texts[0].font.pixelSize(), 14);
        // Unlike on the first level, the caption is in the middle both ways: 45 of 90 across and
        // 14 of 28 down.
        QVERIFY(qAbs(r->texts[0].box.center().x() - 45) <= 1.0);
        QVERIFY(qAbs(r->texts[0].box.center().y() - 14) <= 1.0);
    }

    void secondLevelFallsBackWhenTheMouseLeaves()
    {
        LevelTwomenubt tab;
        tab.setTexts(QStringLiteral("7"), QStringLiteral("角色扮演"));
        enter(&tab);
        // Leaving cancels the hover completely; as the tab is not chosen, it returns to the plain
        // picture and white text.
        leave(&tab);
        const auto r = PaintRecorder::of(&tab);
        QVERIFY(samePicture(r->pictures[0], QStringLiteral(":/ui/25742.png")));
        QCOMPARE(r->texts[0].colour.name(), QStringLiteral("#ffffff"));
    }

    void emptyCaptionPaintsOnlyTheBackground()
    {
        LevelTwomenubt two;
        two.setTexts(QStringLiteral("3"), QString());
        // An empty caption must produce no text at all, not an empty string drawn on the tab.
        auto r = PaintRecorder::of(&two);
        QCOMPARE(r->pictures.size(), 1);
        QVERIFY(r->texts.isEmpty());
        LevelOnemenubt one;
        one.setTexts(QStringLiteral("3"), QString());
        // Checked on purpose, as a first-level tab that is not chosen paints no picture and the
        // count below would be 0.
        one.setChecked(true);
        r = PaintRecorder::of(&one);
        QCOMPARE(r->pictures.size(), 1);
        QVERIFY(r->texts.isEmpty());
    }
};

QTEST_MAIN(MenuButtonsTest)
#include "test_menubuttons.moc"
