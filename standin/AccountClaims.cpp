// The account's claims: the daily clock-in, the month card's sign-in and
// rewards, the bean tasks, the real-name verification. A claim is granted
// once; the lists say so after.
#include "Account.h"

#include <QDate>
#include <QJsonDocument>
#include <QRegularExpression>

namespace standin {

// A month card on its fifth day: days 1 and 3 signed, day 2 missed and open
// to a make-up, day 4 made up, day 5 today.
QJsonObject Account::signPanel() const
{
    QJsonArray days;
    // Indexed by day number less one. Only the fifth entry varies: today's 5 turns into 1 once
    // insertNowSignData has set m_monthSignedToday.
    const int types[] = {1, 3, 1, 4, m_monthSignedToday ? 1 : 5};
    for (int d = 1; d <= 30; ++d) {
        // The dates are fixed and do not follow now(): day 1 is 12 December 2026, so day 5 is the
        // 16th and day 30 is 10 January 2027.
        const QString date = QDate(2026, 12, 12).addDays(d - 1).toString(QStringLiteral("yyyy-MM-dd"));
        // The d <= 5 test keeps the index inside the five-entry table; days 6 to 30 take type 6.
        days.append(
            QJsonObject{{"number", d}, {"signDayTime", date}, {"signType", d <= 5 ? types[d - 1] : 6}});
    }
    // The count of 3 covers days 1 and 3 and the made-up day 4; signing today makes it 4.
    return QJsonObject{{"signOrderId", 7310},
                       {"signDayCount", m_monthSignedToday ? 4 : 3},
                       {"duration", 45},
                       {"signDayRepair", 1},
                       {"taskCount", m_signRewardsOpen},
                       {"everyDayDetailed", days}};
}

QJsonObject Account::taskList() const
{
    QJsonArray tasks;
    // Progress goes into one of two field pairs, and the other gets neutral values. With done 20
    // and target 60, an online-time task sends duration 20 of 60 and completeCount 0 of 1; any
    // other task sends completeCount 20 of 60 and zero durations.
    for (const Task& task : m_tasks)
        tasks.append(QJsonObject{{"taskType", task.type},
                                 {"taskName", task.name},
                                 {"taskImg", ""},
                                 {"taskYundou", task.reward},
                                 {"taskUps", task.byOnlineTime ? 1 : task.target},
                                 {"completeCount", task.byOnlineTime ? 0 : task.done},
                                 {"duration", task.byOnlineTime ? task.done : 0},
                                 {"durationUps", task.byOnlineTime ? task.target : 0},
                                 {"isSeeDuration", task.byOnlineTime ? 1 : 0},
                                 {"taskStatus", task.status}});
    return QJsonObject{{"yunDou", m_beans},
                       {"yundouText", "云豆可在积分商城兑换上机时长和周边礼品，每日完成任务即可领取。"},
                       {"cloudYundouTaskVoList", tasks}};
}

// Paths are matched whole. True means that a reply was written, refusals with 201 included; false
// leaves *reply untouched.
bool Account::answerClaim(const Request& request, const QByteArray& path, Reply* reply)
{
    if (path == "sign/today-status") {
        *reply = Reply::success(m_clockedInToday ? 1 : 0);
    } else if (path == "sign/sign-info") {
        *reply = Reply::success(QJsonObject{{"continuousDays", m_continuousDays},
                                            {"signStatus", m_clockedInToday ? 1 : 0},
                                            {"receiveCost", 1},
                                            {"lastCost", 2},
                                            {"signRole", "连续签到7天额外奖励5云币"}});
    } else if (path == "sign/sign-today") {
        // This has to come before the updates below, or a second clock-in would lengthen the run
        // and add points again.
        if (m_clockedInToday) {
            *reply = Reply::fail(201, QStringLiteral("今日已打卡"));
            return true;
        }
        m_clockedInToday = true;
        // Raised before the reply is built, so that the message and "data" both tell the new run:
        // after 3 days they say 4.
        ++m_continuousDays;
        m_points += 5;
        // The service words the result in the message.
        const QJsonObject body{
            {"status", "success"},
            {"code", 200},
            {"message", QStringLiteral("您已连续打卡%1天,今日已获得5积分,继续加油!").arg(m_continuousDays)},
            {"data", QJsonObject{{"receiveCost", 1}, {"continuousDays", m_continuousDays}}}};
        *reply = Reply::raw(QJsonDocument(body).toJson(QJsonDocument::Compact), "application/json");
    } else if (path == "SignActivity/getSignPanelDetails") {
        *reply = Reply::success(signPanel());
    } else if (path == "SignActivity/insertNowSignData") {
        *reply =
            m_monthSignedToday ? Reply::fail(201, QStringLiteral("今日已签到")) : Reply::success("签到成功");
        // Set only after the reply is chosen, since the choice reads the old value; set earlier,
        // even the first sign-in would be refused.
        m_monthSignedToday = true;
    } else if (path == "SignActivity/receiveSignTaskReward") {
        *reply = m_signRewardsOpen > 0 ? Reply::success("领取成功")
                                       : Reply::fail(201, QStringLiteral("暂无可领取的奖励"));
        // Lowered after the reply has read it: with one reward open, the first claim succeeds and
        // the next is refused. The floor keeps a refused claim from taking signPanel's taskCount
        // below 0.
        m_signRewardsOpen = qMax(0, m_signRewardsOpen - 1);
    } else if (path == "user/bind_invite_code") {
        *reply = bindInviteCode(request);
    } else if (path == "user/inviteCode") {
        *reply = Reply::success(inviteCode());
    } else if (path == "index/exchange_reward_info") {
        *reply = exchange(request, false);
    } else if (path == "index/exchange_reward") {
        *reply = exchange(request, true);
    } else if (path == "user/prefect_info") {
        *reply = verifyRealName(request);
    } else if (path == "yundouTask/getCloudYundouTaskList") {
        *reply = Reply::success(taskList());
    } else if (path == "yundouTask/yundouReward") {
        const int type = request.queryValue(QStringLiteral("taskType")).toInt();
        *reply = Reply::fail(201, QStringLiteral("任务未完成"));
        // The refusal written above stands unless a task of this type has status 1, so unknown,
        // undone and already claimed tasks get the same answer.
        for (Task& task : m_tasks) {
            if (task.type != type || task.status != 1)
                continue;
            // Leaving status 1 is what stops a repeated request from adding the reward again;
            // taskList() then shows the new status and beans.
            task.status = 2;
            m_beans += task.reward;
            *reply = Reply::success("领取成功");
        }
    } else {
        return false;
    }
    return true;
}

// A friend's code: six digits, not the user's own, bound once.
Reply Account::bindInviteCode(const Request& request)
{
    static const QRegularExpression sixDigits(QStringLiteral("^\\d{6}$"));
    const QString code = request.queryValue(QStringLiteral("inviteCode"));
    // Tested first, so once a code is bound every later request gets this answer, whatever code it
    // carries.
    if (m_inviteBound)
        return Reply::fail(201, QStringLiteral("已绑定过邀请码"));
    if (!sixDigits.match(code).hasMatch())
        return Reply::fail(201, QStringLiteral("邀请码不存在"));
    // The user's own code has six digits too, so the pattern lets it through.
    if (code == inviteCode())
        return Reply::fail(201, QStringLiteral("不能绑定自己的邀请码"));
    // Only the fact of binding is kept, not the code. Refusals return earlier, so the user can try
    // another.
    m_inviteBound = true;
    return Reply::success("绑定成功");
}

// Every code of eight letters or digits is worth the same coins, once; the
// reward's description comes as the message.
Reply Account::exchange(const Request& request, bool redeem)
{
    static const QRegularExpression eight(QStringLiteral("^[A-Za-z0-9]{8}$"));
    const QString code = request.queryValue(QStringLiteral("exchangeCode"));
    if (!eight.match(code).hasMatch())
        return Reply::fail(201, QStringLiteral("无效兑换码"));
    // Case is ignored: after ABCD1234 is redeemed, abcd1234 counts as used.
    if (m_codesRedeemed.contains(code, Qt::CaseInsensitive))
        return Reply::fail(201, QStringLiteral("兑换码已使用"));
    const QString reward = QStringLiteral("云币 x%1").arg(kExchangeCoins);
    if (redeem) {
        // Code, balance and grant change together; without the grant, the coin movements would not
        // account for the added coins.
        m_codesRedeemed.append(code);
        m_balance += kExchangeCoins;
        m_grants.append({now(), kExchangeCoins});
        return Reply::success("兑换成功");
    }
    // An enquiry runs the same checks but changes no state, so the code can still be redeemed. The
    // body is replaced to carry the reward text as "message".
    Reply reply = Reply::success();
    reply.body = QJsonDocument(QJsonObject{{"status", "success"}, {"code", 200}, {"message", reward}})
                     .toJson(QJsonDocument::Compact);
    return reply;
}

void Account::setRealNameVerified(bool verified)
{
    // Passing true sets only the flag; a name and number cleared earlier stay empty.
    m_realNameVerified = verified;
    if (!verified) {
        m_realName.clear();
        m_identityCard.clear();
    }
}

void Account::tellRealName(QJsonObject& user, bool withIdentity) const
{
    user.insert("mark", m_realNameVerified ? 1 : 0);
    if (withIdentity) {
        user.insert("realName", m_realName);
        user.insert("identityCard", m_identityCard);
    }
}

// The service keeps the first character of a name and the ends of a number.
static QString masked(const QString& text, int head, int tail)
{
    // A text no longer than the kept ends is starred throughout, so a one-character name becomes
    // "*". This also keeps the star count below from going negative.
    if (text.size() <= head + tail)
        return QString(text.size(), QLatin1Char('*'));
    return text.left(head) + QString(text.size() - head - tail, QLatin1Char('*')) + text.right(tail);
}

Reply Account::verifyRealName(const Request& request)
{
    // A verified user is refused before the fields are read, so a stored identity is not
    // overwritten.
    if (m_realNameVerified)
        return Reply::fail(40036, QStringLiteral("你已提交过完善资料信息,请勿重复提交"));
    const QString identityCard = request.queryValue(QStringLiteral("identityCard"));
    const QString realName = request.queryValue(QStringLiteral("realName"));
    if (identityCard.size() != 18)
        return Reply::fail(40038, QStringLiteral("身份证号有误"));
    if (realName.isEmpty())
        return Reply::fail(40037, QStringLiteral("姓名只能为中文"));
    // Reached only when all checks pass; a refused submission changes nothing and can be sent
    // again.
    m_realNameVerified = true;
    m_realName = masked(realName, 1, 0);
    // Only the masked form is stored: 18 characters become the first four, ten stars and the last
    // four.
    m_identityCard = masked(identityCard, 4, 4);
    return Reply::success("实名认证成功");
}

} // namespace standin
