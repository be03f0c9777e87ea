// Mail rows: the notice card and its envelope, the activity card, and the
// selection the row under the mouse hands to the main window.
#include "core/SelectionState.h"
#include "dialogs/activities/mailbtui.h"
#include "platform/Fonts.h"
#include "ui_mailbtui.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTextDocument>
#include <QtTest>

namespace {
// setNotice() and a click write these sheets with background-image, while the untouched form
// carries border-image. The comparisons are on the exact text, so the two are not interchangeable.
const QString kRead = QStringLiteral("background-image: url(:/ui/icon_news_p.png);");
const QString kUnread = QStringLiteral("background-image: url(:/ui/icon_news_n.png);");

// Delivers the enter event directly and synchronously: no real pointer has to move, and the
// handler has run by the time this returns.
void enter(QWidget& row)
{
    QEvent event(QEvent::Enter);
    QCoreApplication::sendEvent(&row, &event);
}

// The three globals in a fixed order: notice id, activity link, activity code. Expected lists in
// the tests follow the same order.
QStringList selection()
{
    return {g_noticeId, g_activityLink, g_activityCode};
}
} // namespace

class TestMailRow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void construction();
    void envelopeByReadFlag_data();
    void envelopeByReadFlag();
    void titleKeepsToItsRoom_data();
    void titleKeepsToItsRoom();
    void contentIsRichTextWithOneSubstitution();
    void clickMarksReadBeforeTheMainWindowSlot();
    void activityCard();
    void enteringPublishesTheRow_data();
    void enteringPublishesTheRow();
    void rightPressPublishesWithoutClicking();
};

// Comes before any row is built, because the title tests measure text and their outcome depends on
// the font in use.
void TestMailRow::initTestCase()
{
    platform::installFontSubstitutions();
}

// The globals outlive a test. Filling them with "stale" exposes a row that sets only its own
// fields: a notice has to blank the link and the code as well, or "stale" appears in selection().
void TestMailRow::init()
{
    g_noticeId = "stale";
    g_activityLink = "stale";
    g_activityCode = "stale";
}

void TestMailRow::construction()
{
    mailbtui row;
    QCOMPARE(row.size(), QSize(260, 90));
    QCOMPARE(row.maximumSize(), QSize(260, 90));
    QVERIFY(row.testAttribute(Qt::WA_TranslucentBackground));
    QCOMPARE(row.ui->stackedWidget->currentIndex(), 0);
    QCOMPARE(row.ui->pushButton->geometry(), QRect(0, 0, 260, 90));
    QVERIFY(row.ui->pushButton->isFlat());
    QCOMPARE(row.ui->pushButton->cursor().shape(), Qt::PointingHandCursor);
    // The button lies on top of everything: it takes the row's clicks.
    QCOMPARE(row.childAt(130, 45), static_cast<QWidget*>(row.ui->pushButton));
    QCOMPARE(row.ui->label->styleSheet(), QStringLiteral("border-image: url(:/ui/icon_news_n.png);"));
    // The upper limit of the title's width; titleKeepsToItsRoom() shows that a long date can leave
    // it less.
    QCOMPARE(row.ui->label_2->maximumWidth(), 119);
    QVERIFY(row.ui->label_4->wordWrap() && row.ui->label_5->wordWrap());
    QVERIFY(row.noticeId().isEmpty() && row.activityUrl().isEmpty() && row.uniqueCode().isEmpty());
}

// Only 0 means unread. Any other value, negative ones included, gives the read envelope.
void TestMailRow::envelopeByReadFlag_data()
{
    QTest::addColumn<int>("readFlag");
    QTest::addColumn<QString>("sheet");
    QTest::newRow("unread") << 0 << kUnread;
    QTest::newRow("read") << 1 << kRead;
    QTest::newRow("2 reads as read") << 2 << kRead;
    QTest::newRow("-1 reads as read") << -1 << kRead;
}

void TestMailRow::envelopeByReadFlag()
{
    QFETCH(int, readFlag);
    QFETCH(QString, sheet);
    mailbtui row;
    row.setNotice("42", "维护公告", "2024-05-01", "今晚停机维护", readFlag);
    QCOMPARE(row.ui->label->styleSheet(), sheet);
    QCOMPARE(row.noticeId(), QStringLiteral("42"));
    QCOMPARE(row.ui->label_2->text(), QStringLiteral("维护公告"));
    QCOMPARE(row.ui->label_3->text(), QStringLiteral("2024-05-01"));
    QCOMPARE(row.ui->stackedWidget->currentIndex(), 0);
}

void TestMailRow::titleKeepsToItsRoom_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("date");
    QTest::addColumn<bool>("shortened");
    QTest::newRow("fits") << "维护公告"
                          << "2026-12-13" << false;
    QTest::newRow("long") << "新游上线：永劫无间限时免费畅玩一周"
                          << "2026-12-13" << true;
    QTest::newRow("long latin") << "Weekend double points for every cloud session"
                                << "2026-12-13" << true;
    // A date with its time leaves the title less than its label's width.
    QTest::newRow("fits its label, not beside a time") << "系统维护公告"
                                                       << "2026-12-14 09:00" << true;
    QTest::newRow("long, beside a time") << "新游上线：永劫无间限时免费畅玩一周"
                                         << "2026-12-14 09:00" << true;
}

// The row is shown inside a parent so that its layout has settled before widths and positions are
// read. The title is compared with what was passed in, to tell whether it was cut, and then
// measured against its label and the date.
void TestMailRow::titleKeepsToItsRoom()
{
    QFETCH(QString, title);
    QFETCH(QString, date);
    QFETCH(bool, shortened);
    QWidget list;
    auto* row = new mailbtui(&list);
    row->setNotice("9", title, date, "内容", 0);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QLabel* titleLabel = row->ui->label_2;
    QLabel* dateLabel = row->ui->label_3;
    const QString shown = titleLabel->text();
    QCOMPARE(shown == title, !shortened);
    // U+2026 is the single ellipsis character, not three dots.
    QCOMPARE(shown.endsWith(QChar(0x2026)), shortened);
    // The full title is kept as a tooltip on the button, since that covers the row and so is the
    // widget under the mouse. A title that fits gets none.
    QCOMPARE(row->ui->pushButton->toolTip(), shortened ? title : QString());
    // The text fits its label, and the label ends before the date begins.
    QVERIFY2(titleLabel->fontMetrics().horizontalAdvance(shown) <= titleLabel->width(),
             qPrintable(QStringLiteral("%1 > %2")
                            .arg(titleLabel->fontMetrics().horizontalAdvance(shown))
                            .arg(titleLabel->width())));
    // Both rectangles are brought into the row's coordinates, so they can be compared whatever the
    // labels' parents are. QRect::right() is the last column inside: a title from 10 with width
    // 119 ends at 128, and a date from 129 passes.
    const QRect titleRect(titleLabel->mapTo(row, QPoint()), titleLabel->size());
    const QRect dateRect(dateLabel->mapTo(row, QPoint()), dateLabel->size());
    QVERIFY2(
        titleRect.right() < dateRect.left(),
        qPrintable(QStringLiteral("title to %1, date from %2").arg(titleRect.right()).arg(dateRect.left())));
    QCOMPARE(dateLabel->text(), date);
    QVERIFY(dateLabel->fontMetrics().horizontalAdvance(dateLabel->text()) <= dateLabel->width());
}

// Text from outside may hold markers such as %1 and must come through unchanged. Only the
// template's own place is filled; a further substitution over the result would eat the %1 in the
// content.
void TestMailRow::contentIsRichTextWithOneSubstitution()
{
    mailbtui row;
    row.setNotice("7", "t", "d", "满<b>100</b>送%1 和 %2", 0);
    QCOMPARE(row.ui->label_4->text(), QStringLiteral("<p style = line-height:20px > 满<b>100</b>送%1 和 %2"));
    // QLabel in its default mode asks the same question to decide between plain and rich text, so
    // the prefix must be enough for it to render the markup.
    QVERIFY(Qt::mightBeRichText(row.ui->label_4->text()));
    row.setActivity("c", QString(), "活动%1说明", "https://example.com/a");
    QCOMPARE(row.ui->label_5->text(), QStringLiteral("<p style = line-height:20px > 活动%1说明"));
}

void TestMailRow::clickMarksReadBeforeTheMainWindowSlot()
{
    mailbtui row;
    row.setNotice("9", "t", "d", "c", 0);
    QString sheetSeen;
    // Qt runs slots in the order they were connected. This one is connected after the row was
    // built, as the main window's would be, so it sees the read envelope only if the row connected
    // its own slot while being constructed.
    connect(row.ui->pushButton, &QPushButton::clicked, this,
            [&row, &sheetSeen] { sheetSeen = row.ui->label->styleSheet(); });
    row.show();
    QTest::mouseClick(row.ui->pushButton, Qt::LeftButton);
    QCOMPARE(sheetSeen, kRead);
    QCOMPARE(row.ui->label->styleSheet(), kRead);
}

void TestMailRow::activityCard()
{
    mailbtui row;
    row.setActivity("周期卡", QString(), "周期卡上线", "https://example.com/card");
    QCOMPARE(row.ui->stackedWidget->currentIndex(), 1);
    QCOMPARE(row.activityUrl(), QStringLiteral("https://example.com/card"));
    QCOMPARE(row.uniqueCode(), QStringLiteral("周期卡"));
    QVERIFY(row.noticeId().isEmpty());
    // No picture address means no sheet on the picture button.
    QVERIFY(row.ui->pushButton_2->styleSheet().isEmpty());
    QCOMPARE(row.ui->pushButton_2->size(), QSize(80, 80));
    // A click still runs the envelope slot; the envelope is on the hidden page.
    row.ui->pushButton->click();
    QCOMPARE(row.ui->label->styleSheet(), kRead);
    QCOMPARE(row.ui->stackedWidget->currentIndex(), 1);
}

// Whichever row is entered last must own all three globals. After the activity, the notice id is
// empty again; after the notice, the link and the code are.
void TestMailRow::enteringPublishesTheRow_data()
{
    QTest::addColumn<bool>("noticeLast");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("notice, then activity")
        << false << QStringList{"", "https://example.com/a", "activityRegister"};
    QTest::newRow("activity, then notice") << true << QStringList{"31", "", ""};
}

void TestMailRow::enteringPublishesTheRow()
{
    QFETCH(bool, noticeLast);
    QFETCH(QStringList, expected);
    mailbtui notice;
    notice.setNotice("31", "t", "d", "c", 1);
    mailbtui activity;
    activity.setActivity("activityRegister", QString(), "s", "https://example.com/a");
    if (noticeLast) {
        enter(activity);
        enter(notice);
    } else {
        enter(notice);
        enter(activity);
    }
    QCOMPARE(selection(), expected);
}

// The selection has to be in place on a right press as well, though QPushButton emits clicked()
// only for the left button. No enter event is sent by hand here.
void TestMailRow::rightPressPublishesWithoutClicking()
{
    mailbtui row;
    row.setActivity("spring", QString(), "s", "https://example.com/spring");
    row.show();
    QSignalSpy clicked(row.ui->pushButton, &QPushButton::clicked);
    QTest::mouseClick(row.ui->pushButton, Qt::RightButton, Qt::NoModifier, QPoint(100, 40));
    QCOMPARE(selection(), (QStringList{"", "https://example.com/spring", "spring"}));
    QCOMPARE(clicked.count(), 0);
}

QTEST_MAIN(TestMailRow)
#include "test_mailbtui.moc"
