// The daily tasks and the game wish against the stand-in: the task grid's
// places and progress, the claim and its reward page, the bean note, and the
// feedback page with its request and reply.
#include "StandIn.h"
#include "core/AsynMgr.h"
#include "dialogs/activities/RW_Dialog.h"
#include "dialogs/notice/LoginUseDialog.h"
#include "framework/setwindow.h"
#include "mainwindow/Brevanta.h"
#include "net/HttpMgr.h"
#include "platform/Fonts.h"
#include "ui_Brevanta.h"
#include "ui_LoginUseDialog.h"
#include "ui_RW_Dialog.h"

#include "RecordingWindow.h"
#include "TestSupport.h"

#include <QGridLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QStackedWidget>
#include <QTextEdit>
#include <QtTest>

namespace {

// init() puts this value into both the session state and the window's userInfo, and the header
// checks compare against it, so a request sent with another token or with none fails them.
const QString kToken = QStringLiteral("tasks-token-116");
const QByteArray kList = "/orvessa/yundouTask/getCloudYundouTaskList";
const QByteArray kReward = "/orvessa/yundouTask/yundouReward";
const QByteArray kFeedback = "/orvessa/gameFeedback/insertGameFeedback";

using TasksWindow = testsupport::RecordingWindow;

// The two progress pairs give different percentages: completeCount 1 of taskUps 4 is 25, duration
// 30 of durationUps 60 is 50. A row's bar therefore tells which pair it was filled from. The type
// doubles as the id.
QJsonObject task(const QString& name, int type, int status = 0, int reward = 10)
{
    return QJsonObject{{"taskName", name},     {"taskType", type},   {"taskStatus", status},
                       {"taskYundou", reward}, {"taskImg", ""},      {"isSeeDuration", 0},
                       {"taskUps", 4},         {"completeCount", 1}, {"durationUps", 60},
                       {"duration", 30},       {"id", type}};
}

// Cases that check whether an earlier balance or note survives pass their own values, because two
// replies built with the defaults could not be told apart.
QJsonObject listData(const QJsonArray& tasks, int beans = 99,
                     const QString& note = QStringLiteral("云豆说明"))
{
    return QJsonObject{{"yunDou", beans}, {"yundouText", note}, {"cloudYundouTaskVoList", tasks}};
}

// Only the status varies; the code stays 200 and the message "ok" even for a failed reply. A case
// built on it therefore shows that the window judges by the status text.
QByteArray envelope(const QJsonValue& data, const QString& status = QStringLiteral("success"))
{
    return QJsonDocument(QJsonObject{{"status", status}, {"code", 200}, {"message", "ok"}, {"data", data}})
        .toJson(QJsonDocument::Compact);
}

// Names and types both count from 1, so the name alone gives a row's place in the list. A count of
// 0 gives an empty array, which still makes a successful reply.
QJsonArray namedTasks(int count)
{
    QJsonArray tasks;
    for (int i = 0; i < count; ++i)
        tasks.append(task(QStringLiteral("任务%1").arg(i + 1), i + 1));
    return tasks;
}

} // namespace

// One window and one running service serve all the cases, so whatever a case leaves behind reaches
// the next one unless init() or cleanup() puts it back.
class TestBrevantaTasks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void openingAsksTheListAndFillsTheGrid();
    void rowsStandTwoToALine_data();
    void rowsStandTwoToALine();
    void progressByOnlineTimeOrCount_data();
    void progressByOnlineTimeOrCount();
    void failedListEmptiesTheGrid_data();
    void failedListEmptiesTheGrid();
    void claimShowsTheRowsRewardAndReloads();
    void failedClaimShowsNothing();
    void beanNoteSharesTheRulesPopup();
    void closeButtonsHideTheBox();
    void withoutTokenNothingIsAsked();
    void feedbackSendsTheTextsAsTyped_data();
    void feedbackSendsTheTextsAsTyped();
    void feedbackReplyHidesTheBoxOnSuccess();

private:
    // Hands the bytes straight to the window's receiving slot, past the network. The effect is
    // there when the call returns, so the cases compare right after it without a timeout.
    void reply(qob::MessageCatetory category, const QByteArray& bytes)
    {
        window->on_receiveUrlData(category, bytes);
    }
    // Looks for children of the container, not for items of the grid. A row taken out of the
    // layout but not destroyed still counts here, which places() could not show.
    QList<RW_Dialog*> rows() const { return window->taskBox->ui->widget_81->findChildren<RW_Dialog*>(); }
    // Each row's name at its grid place, "name@row,column", in adding order.
    QStringList places() const;
    // Gives null when no row bears the name. The callers use the result at once, so the name must
    // be in the list already shown.
    RW_Dialog* rowNamed(const QString& name) const;

    // Declared before the window: members are destroyed in reverse order, so the window goes
    // first, while the fixture still exists.
    testsupport::ServiceFixture fixture;
    std::unique_ptr<TasksWindow> window;
};

// The window is built last, with the fonts installed and the service running. If the service does
// not start, the function returns with the window still null, and Qt Test then skips the cases
// that would use it.
void TestBrevantaTasks::initTestCase()
{
    platform::installFontSubstitutions();
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
    window = std::make_unique<TasksWindow>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void TestBrevantaTasks::init()
{
    // Each case meets the account as it starts: nothing clocked in or claimed yet.
    fixture.service().resetAccount();
    auto* state = qob::AsynMgr::instance();
    state->setNetworkOnline(true);
    state->setLoggedIn(true);
    state->setSessionToken(kToken);
    // The window holds its own copy of the token besides the session state's.
    // withoutTokenNothingIsAsked() empties this copy, so it is written again for each case.
    window->userInfo["token"] = kToken;
    window->messages.clear();
    // The claim flag belongs to the class, not to one row. A claim left open by a case that
    // stopped early would otherwise carry over into the next one.
    RW_Dialog::claimAnswered();
    fixture.service().clearScripts();
    QVERIFY(fixture.settle());
}

void TestBrevantaTasks::cleanup()
{
    // Runs after a failed case too, possibly one that ended before the box was ever made, hence
    // the null check.
    if (window->taskBox)
        window->taskBox->hide();
    fixture.service().clearScripts();
    QVERIFY(fixture.settle());
}

QStringList TestBrevantaTasks::places() const
{
    QStringList found;
    // Before the grid exists the answer is an empty list, the same as for a grid without rows.
    if (!window->taskGrid)
        return found;
    for (int i = 0; i < window->taskGrid->count(); ++i) {
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        window->taskGrid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
        // The cast gives null for an item that is not a task row. Such an item is still listed,
        // with an empty name, so a stray one breaks the comparison instead of passing unseen.
        auto* taskRow = qobject_cast<RW_Dialog*>(window->taskGrid->itemAt(i)->widget());
        // The third of three tasks, for example, comes out as "任务3@1,0".
        found << QStringLiteral("%1@%2,%3")
                     .arg(taskRow ? taskRow->ui->RW_wenan->text() : QString())
                     .arg(row)
                     .arg(column);
    }
    return found;
}

RW_Dialog* TestBrevantaTasks::rowNamed(const QString& name) const
{
    for (RW_Dialog* row : rows())
        if (row->ui->RW_wenan->text() == name)
            return row;
    return nullptr;
}

void TestBrevantaTasks::openingAsksTheListAndFillsTheGrid()
{
    window->ui.RW_bt->click();
    // The box and its page are there as soon as the click returns; the rows need the service's
    // answer, so only they are waited for.
    QVERIFY(window->taskBox && window->taskBox->isVisible());
    QCOMPARE(window->taskBox->ui->stackedWidget->currentIndex(), 31);
    QTRY_COMPARE_WITH_TIMEOUT(rows().size(), 2, 30000);
    const QList<standin::Request> asked = fixture.service().requestsFor(kList);
    // One opening must ask once. A second request would leave the rows right and show only in this
    // count.
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.at(0).header("token"), kToken.toUtf8());

    // The stand-in's list: an online-time task half done, a count task ready to claim.
    QCOMPARE(window->taskBox->ui->RW_yundou->text(), QStringLiteral("150"));
    QCOMPARE(places(), (QStringList{"每日上机60分钟@0,0", "首次充值@0,1"}));
    RW_Dialog* online = rowNamed(QStringLiteral("每日上机60分钟"));
    QCOMPARE(online->ui->RW_fenzi->text(), QStringLiteral("30"));
    QCOMPARE(online->ui->RW_fenmu->text(), QStringLiteral("/60"));
    QCOMPARE(online->ui->progressBar->value(), 50);
    QCOMPARE(online->ui->stackedWidget->currentIndex(), 1);                               // "未完成"
    QCOMPARE(rowNamed(QStringLiteral("首次充值"))->ui->stackedWidget->currentIndex(), 0); // "领取"
    QCOMPARE(window->taskGrid->verticalSpacing(), 15);
    // The grid has to sit on the very widget that rows() searches, or places() and rows() would
    // describe different things.
    QCOMPARE(window->taskGrid->parentWidget(), window->taskBox->ui->widget_81);
}

void TestBrevantaTasks::rowsStandTwoToALine_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<QStringList>("placesAfterSecond");
    // The second list is shorter in this row, longer in the next and empty in the last, so
    // leftovers, missing places and a complete clearing each have a case.
    QTest::newRow("five, then three") << 5 << 3 << QStringList{"任务1@0,0", "任务2@0,1", "任务3@1,0"};
    QTest::newRow("three, then five")
        << 3 << 5 << QStringList{"任务1@0,0", "任务2@0,1", "任务3@1,0", "任务4@1,1", "任务5@2,0"};
    QTest::newRow("two, then none") << 2 << 0 << QStringList{};
}

void TestBrevantaTasks::rowsStandTwoToALine()
{
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(QStringList, placesAfterSecond);
    // Opening the box asks the service as well. Settling first keeps that answer from landing on
    // top of the lists fed by hand below.
    window->on_RW_list();
    QVERIFY(fixture.settle());

    reply(qob::MsgYundouTaskCloudYundouTaskList, envelope(listData(namedTasks(first))));
    QCOMPARE(rows().size(), first);
    reply(qob::MsgYundouTaskCloudYundouTaskList, envelope(listData(namedTasks(second))));
    // The item at index i belongs in row i / 2, column i % 2: the fifth task has index 4 and
    // stands at 2,0.
    QCOMPARE(places(), placesAfterSecond);
    // The first list's rows are gone, not only out of the grid.
    QCOMPARE(rows().size(), second);
}

void TestBrevantaTasks::progressByOnlineTimeOrCount_data()
{
    QTest::addColumn<int>("isSeeDuration");
    QTest::addColumn<QString>("done");
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("bar");
    QTest::newRow("online time") << 1 << "30"
                                 << "/60" << 50;
    QTest::newRow("count") << 0 << "1"
                           << "/4" << 25;
    // Just the value 1 selects online time. With 2 the row shows 1 of 4, the same as with 0.
    QTest::newRow("any other value counts") << 2 << "1"
                                            << "/4" << 25;
}

void TestBrevantaTasks::progressByOnlineTimeOrCount()
{
    QFETCH(int, isSeeDuration);
    QFETCH(QString, done);
    QFETCH(QString, target);
    QFETCH(int, bar);
    window->on_RW_list();
    QVERIFY(fixture.settle());
    // The entry keeps task()'s figures for both kinds of progress; only the flag set on the next
    // line decides which pair the row shows.
    QJsonObject entry = task(QStringLiteral("上机"), 7, 0, 30);
    entry["isSeeDuration"] = isSeeDuration;
    reply(qob::MsgYundouTaskCloudYundouTaskList, envelope(listData(QJsonArray{entry})));
    QCOMPARE(rows().size(), 1);
    const RW_Dialog* row = rows().at(0);
    QCOMPARE(row->ui->RW_fenzi->text(), done);
    QCOMPARE(row->ui->RW_fenmu->text(), target);
    QCOMPARE(row->ui->progressBar->value(), bar);
    QCOMPARE(row->ui->RW_yundou->text(), QStringLiteral("30"));
}

void TestBrevantaTasks::failedListEmptiesTheGrid_data()
{
    QTest::addColumn<QByteArray>("body");
    // This reply carries two usable rows and a balance of 5. If its data were read in spite of the
    // status, rows would appear and the 42 would change.
    QTest::newRow("fail") << envelope(listData(namedTasks(2), 5), QStringLiteral("fail"));
    QTest::newRow("not JSON") << QByteArray("<html>502 Bad Gateway</html>");
    QTest::newRow("empty") << QByteArray();
    // "ok" is refused like "fail": the list is taken for "success" alone.
    QTest::newRow("another status") << envelope(listData(namedTasks(2), 5), QStringLiteral("ok"));
}

void TestBrevantaTasks::failedListEmptiesTheGrid()
{
    QFETCH(QByteArray, body);
    window->on_RW_list();
    QVERIFY(fixture.settle());
    // The balance 42 and the old note differ from every value in the bad replies, so their
    // survival can be checked.
    reply(qob::MsgYundouTaskCloudYundouTaskList,
          envelope(listData(namedTasks(3), 42, QStringLiteral("旧说明"))));
    QCOMPARE(rows().size(), 3);

    reply(qob::MsgYundouTaskCloudYundouTaskList, body);
    QCOMPARE(rows().size(), 0);
    // rows() being empty is not enough: an item left in the layout would push the next list away
    // from the first place.
    QCOMPARE(window->taskGrid->count(), 0);
    // A failed list takes away the rows but leaves the last good balance and note, and it raises
    // no message.
    QCOMPARE(window->taskBox->ui->RW_yundou->text(), QStringLiteral("42"));
    QCOMPARE(window->beanNoteText, QStringLiteral("旧说明"));
    QVERIFY(window->messages.isEmpty());

    // The next good list starts at the first place again.
    reply(qob::MsgYundouTaskCloudYundouTaskList, envelope(listData(namedTasks(1))));
    QCOMPARE(places(), QStringList{"任务1@0,0"});
}

void TestBrevantaTasks::claimShowsTheRowsRewardAndReloads()
{
    window->on_RW_list();
    QVERIFY(fixture.settle());
    reply(qob::MsgYundouTaskCloudYundouTaskList,
          envelope(listData(
              QJsonArray{task(QStringLiteral("签到"), 3, 1, 150), task(QStringLiteral("充值"), 9, 1, 20)})));
    // Scripted before the claim, so the reload already finds it. The claimed task comes back with
    // status 2 and the other one is missing, which makes the new list differ from the old in both
    // count and state.
    fixture.service().script(
        kList, standin::Reply::success(listData(QJsonArray{task(QStringLiteral("签到"), 3, 2, 150)})));
    // The tasks are this test's own, so is the answer to their claim.
    fixture.service().script(kReward, standin::Reply::success("领取成功"));

    rowNamed(QStringLiteral("签到"))->ui->pushButton->click();
    QTRY_COMPARE_WITH_TIMEOUT(window->taskBox->ui->stackedWidget->currentIndex(), 32, 30000);
    const QList<standin::Request> claims = fixture.service().requestsFor(kReward);
    QCOMPARE(claims.size(), 1);
    // The request names the task by its type. The second row has type 9 and a reward of 20, so a
    // mix-up of rows would show here and in the amount.
    QCOMPARE(claims.at(0).queryValue("taskType"), QStringLiteral("3"));
    QCOMPARE(claims.at(0).header("token"), kToken.toUtf8());
    // The amount is the claimed row's, not the reply's.
    QCOMPARE(window->taskBox->ui->label_153->text(), QStringLiteral("150云豆"));
    QVERIFY(window->taskBox->isVisible());

    // "知道了" reloads the list: the claimed task comes back as claimed.
    window->taskBox->ui->pushButton_46->click();
    QCOMPARE(window->taskBox->ui->stackedWidget->currentIndex(), 31);
    QVERIFY(window->taskBox->isVisible());
    // The old list had two rows, so a count of one shows that the reloaded list has arrived.
    QTRY_COMPARE_WITH_TIMEOUT(rows().size(), 1, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(rows().at(0)->ui->stackedWidget->currentIndex(), 2, 30000);
}

void TestBrevantaTasks::failedClaimShowsNothing()
{
    window->on_RW_list();
    QVERIFY(fixture.settle());
    reply(qob::MsgYundouTaskCloudYundouTaskList,
          envelope(listData(QJsonArray{task(QStringLiteral("签到"), 3, 1, 150)})));
    fixture.service().script(kReward, standin::Reply::fail(500, QStringLiteral("今日已领取")));
    // The leading plus makes this differ from the "150云豆" a successful claim writes, so an
    // overwritten label would be noticed.
    window->taskBox->ui->label_153->setText(QStringLiteral("+150云豆"));

    rows().at(0)->ui->pushButton->click();
    QTRY_COMPARE_WITH_TIMEOUT(fixture.service().requestsFor(kReward).size(), 1, 30000);
    // The service counting the request does not mean the window has dealt with the answer, so the
    // marker comes before the checks that nothing changed.
    QVERIFY(fixture.marker());
    QCOMPARE(window->taskBox->ui->stackedWidget->currentIndex(), 31);
    QCOMPARE(window->taskBox->ui->label_153->text(), QStringLiteral("+150云豆"));
    // The row keeps page 0, the one with the claim button, so the same task can be claimed again.
    QCOMPARE(rows().at(0)->ui->stackedWidget->currentIndex(), 0);
    QVERIFY(window->messages.isEmpty());
    // The answer frees the next claim at once.
    QVERIFY(!RW_Dialog::claimInFlight());
}

void TestBrevantaTasks::beanNoteSharesTheRulesPopup()
{
    window->on_RW_list();
    // The note arrives with the list, so the button is pressed only after the text is there.
    QTRY_COMPARE_WITH_TIMEOUT(
        window->beanNoteText,
        QStringLiteral("云豆可在积分商城兑换上机时长和周边礼品，每日完成任务即可领取。"), 30000);
    window->taskBox->ui->pushButton_45->click();
    // A QPointer turns null if the popup is destroyed, so the later checks cannot run on a dead
    // object.
    QPointer<setwindow> popup = window->rulesPopup;
    QVERIFY(popup && popup->isVisible());
    QCOMPARE(popup->ui.stackedWidget->currentIndex(), 2);
    QCOMPARE(popup->ui.label_8->text(), window->beanNoteText);
    QCOMPARE(popup->pos(), window->mapToGlobal(window->ui.pushButton_11->pos() + QPoint(785, 265)));

    // The sign-in rules come on the same popup, on their own page and place.
    window->on_pushSetup2();
    // The same object must be reused; only its page and its place change between the two buttons.
    QCOMPARE(window->rulesPopup, popup.data());
    QCOMPARE(popup->ui.stackedWidget->currentIndex(), 1);
    QCOMPARE(popup->pos(), window->mapToGlobal(window->ui.pushButton_11->pos() + QPoint(765, 210)));
    popup->hide();
}

void TestBrevantaTasks::closeButtonsHideTheBox()
{
    window->on_RW_list();
    window->taskBox->ui->RW_X->click();
    QVERIFY(!window->taskBox->isVisible());
    // Reopens the hidden box through the feedback entry, so that the second close button is tried
    // on a visible box as well.
    window->game_fanded_box();
    QVERIFY(window->taskBox->isVisible());
    window->taskBox->ui->RW_X_2->click();
    QVERIFY(!window->taskBox->isVisible());
}

void TestBrevantaTasks::withoutTokenNothingIsAsked()
{
    window->on_RW_list();
    QVERIFY(fixture.settle());
    reply(qob::MsgYundouTaskCloudYundouTaskList, envelope(listData(namedTasks(2))));
    // Only the window's copy is emptied while the session state keeps its token, so this case
    // shows that the window's copy decides.
    window->userInfo["token"].clear();
    window->taskBox->hide();

    window->on_RW_list();
    // The box opens all the same; just the request is left out.
    QVERIFY(window->taskBox->isVisible());
    QVERIFY(fixture.nothingSentTo(kList));
    // The previous list's rows stay.
    QCOMPARE(rows().size(), 2);
}

void TestBrevantaTasks::feedbackSendsTheTextsAsTyped_data()
{
    QTest::addColumn<QString>("wish");
    QTest::addColumn<QString>("contact");
    QTest::newRow("plain") << QStringLiteral("原神") << QStringLiteral("13800000000");
    // Written into a query unescaped, "&" would start a new pair, "#" would end the query and
    // "%41" would be read as "A". Each text has to come back as one unchanged value.
    QTest::newRow("signs stay inside their values")
        << QStringLiteral("A&B=1+2 #3 %41") << QStringLiteral("qq:1&contact=2");
    // Empty texts are sent too, with both keys present.
    QTest::newRow("both empty") << QString() << QString();
}

void TestBrevantaTasks::feedbackSendsTheTextsAsTyped()
{
    QFETCH(QString, wish);
    QFETCH(QString, contact);
    window->on_RW_list();
    QVERIFY(fixture.settle());
    // Leaves texts from an earlier visit in both fields, so that the clearing on opening has
    // something to clear.
    window->taskBox->ui->textEdit->setPlainText(QStringLiteral("上次的游戏"));
    window->taskBox->ui->lineEdit->setText(QStringLiteral("上次的联系方式"));

    window->ui.Fandedbt->click();
    QVERIFY(window->taskBox->isVisible());
    QCOMPARE(window->taskBox->ui->stackedWidget->currentIndex(), 33);
    // Opening clears what was typed before.
    QVERIFY(window->taskBox->ui->textEdit->toPlainText().isEmpty());
    QVERIFY(window->taskBox->ui->lineEdit->text().isEmpty());

    window->taskBox->ui->textEdit->setPlainText(wish);
    window->taskBox->ui->lineEdit->setText(contact);
    window->taskBox->ui->pushButton_43->click();
    QTRY_COMPARE_WITH_TIMEOUT(fixture.service().requestsFor(kFeedback).size(), 1, 30000);
    const standin::Request sent = fixture.service().requestsFor(kFeedback).at(0);
    QCOMPARE(sent.verb, QByteArray("POST"));
    // Exactly two keys: the "&contact=2" inside the typed contact must not turn up as a third.
    QCOMPARE(sent.queryKeys(), (QStringList{"gameBack", "contact"}));
    QCOMPARE(sent.queryValue("gameBack"), wish);
    QCOMPARE(sent.queryValue("contact"), contact);
    QCOMPARE(sent.header("token"), kToken.toUtf8());
}

void TestBrevantaTasks::feedbackReplyHidesTheBoxOnSuccess()
{
    window->game_fanded_box();
    window->taskBox->ui->textEdit->setPlainText(QStringLiteral("黑神话"));
    fixture.service().scriptOnce(kFeedback, standin::Reply::fail(500, QStringLiteral("提交失败")));
    window->taskBox->ui->pushButton_43->click();
    QTRY_COMPARE_WITH_TIMEOUT(fixture.service().requestsFor(kFeedback).size(), 1, 30000);
    QVERIFY(fixture.marker());
    QVERIFY(window->taskBox->isVisible());
    // After a failure the box stays open with its text, so the second press below can send it
    // again without retyping.
    QCOMPARE(window->taskBox->ui->textEdit->toPlainText(), QStringLiteral("黑神话"));
    QVERIFY(window->messages.isEmpty());

    window->taskBox->ui->pushButton_43->click();
    // The whole list is compared, so the success message must come once and nothing may come with
    // it.
    QTRY_COMPARE_WITH_TIMEOUT(window->messages, QStringList{QStringLiteral("反馈成功")}, 30000);
    QVERIFY(!window->taskBox->isVisible());
}

QTEST_MAIN(TestBrevantaTasks)
#include "test_brevanta_tasks.moc"
