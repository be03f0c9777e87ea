// The account's claims: the daily clock-in, the month card's sign-in and
// rewards, the bean tasks, the real-name verification. A claim is granted
// once; the lists say so after.
#include "Account.h"

#include <QDate>
#include <QJsonDocument>

namespace standin {

// A month card on its fifth day: days 1 and 3 signed, day 2 missed and open
// to a make-up, day 4 made up, day 5 today.
QJsonObject Account::signPanel() const
{
    QJsonArray days;
    const int types[] = {1, 3, 1, 4, m_monthSignedToday ? 1 : 5};
    for (int d = 1; d <= 30; ++d) {
        const QString date = QDate(2026, 12, 12).addDays(d - 1).toString(QStringLiteral("yyyy-MM-dd"));
        days.append(QJsonObject{{"number", d}, {"signDayTime", date}, {"signType", d <= 5 ? types[d - 1] : 6}});
    }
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
        if (m_clockedInToday) {
            *reply = Reply::fail(201, QStringLiteral("今日已打卡"));
            return true;
        }
        m_clockedInToday = true;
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
        *reply = m_monthSignedToday ? Reply::fail(201, QStringLiteral("今日已签到")) : Reply::success("签到成功");
        m_monthSignedToday = true;
    } else if (path == "SignActivity/receiveSignTaskReward") {
        *reply = m_signRewardsOpen > 0 ? Reply::success("领取成功") : Reply::fail(201, QStringLiteral("暂无可领取的奖励"));
        m_signRewardsOpen = qMax(0, m_signRewardsOpen - 1);
    } else if (path == "user/prefect_info") {
        *reply = verifyRealName(request);
    } else if (path == "yundouTask/getCloudYundouTaskList") {
        *reply = Reply::success(taskList());
    } else if (path == "yundouTask/yundouReward") {
        const int type = request.queryValue(QStringLiteral("taskType")).toInt();
        *reply = Reply::fail(201, QStringLiteral("任务未完成"));
        for (Task& task : m_tasks) {
            if (task.type != type || task.status != 1)
                continue;
            task.status = 2;
            m_beans += task.reward;
            *reply = Reply::success("领取成功");
        }
    } else {
        return false;
    }
    return true;
}

void Account::setRealNameVerified(bool verified)
{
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
    if (text.size() <= head + tail)
        return QString(text.size(), QLatin1Char('*'));
    return text.left(head) + QString(text.size() - head - tail, QLatin1Char('*')) + text.right(tail);
}

Reply Account::verifyRealName(const Request& request)
{
    if (m_realNameVerified)
        return Reply::fail(40036, QStringLiteral("你已提交过完善资料信息,请勿重复提交"));
    const QString identityCard = request.queryValue(QStringLiteral("identityCard"));
    const QString realName = request.queryValue(QStringLiteral("realName"));
    if (identityCard.size() != 18)
        return Reply::fail(40038, QStringLiteral("身份证号有误"));
    if (realName.isEmpty())
        return Reply::fail(40037, QStringLiteral("姓名只能为中文"));
    m_realNameVerified = true;
    m_realName = masked(realName, 1, 0);
    m_identityCard = masked(identityCard, 4, 4);
    return Reply::success("实名认证成功");
}

} // namespace standin
