/*
 * Derives, logs, stores and resets the session's values. Numbers kept as text, such as price and
 * balance, pass through one parser that turns bad input into 0, and ids of things entered and left
 * share one logging helper. clearSessionState() mostly uses the setters and so leaves lines in the
 * log, while resetToDefaults() writes its fields directly. cancelQueue() has to come before either
 * of them, since both empty the queue id it sends.
 */
#include "core/AsynMgr.h"

#include "core/LazyInstance.h"
#include "core/StatusMgr.h"
#include "net/HttpMgr.h"
#include "platform/Logging.h"
#include "platform/UserSettings.h"

#include <QTimer>

namespace qob {

namespace {
LazyInstance<AsynMgr> g_instance;

// Says who entered or left what: the new id when one is set, else the old one.
void storeTracedId(QString& id, const QString& value, const QString& entered, const QString& left,
                   const QString& what)
{
    // Logged before the assignment because the leaving text needs the old id: going from "7" to an
    // empty value prints left, "7" and what.
    qCDebug(lcState).noquote() << (value.isEmpty() ? left + id : entered + value) + what;
    id = value;
}

// Accepts whole decimal numbers only: "120" gives 120, while an empty text, "12.5" and an
// out-of-range number give 0.
int toIntOrZero(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}
} // namespace

AsynMgr* AsynMgr::instance()
{
    // The factory is a lambda inside this member because the constructor is private.
    return g_instance.get([] { return new AsynMgr(); });
}

void AsynMgr::releaseInstance()
{
    delete g_instance.take();
}

void AsynMgr::setBalance(const QString& value)
{
    m_balance = value;
    // Sent after the store, so a slot reading balance() sees the new text, and sent even when the
    // value is unchanged.
    emit changeBalance();
}

void AsynMgr::setLoginType(int value)
{
    platform::openUserSettings()->setValue(QStringLiteral("logintype"), value);
    m_loginType = value;
}

void AsynMgr::setProtocol(int value)
{
    m_protocol = value;
    m_protocolChanged = QStringLiteral("1");
}

void AsynMgr::setDetailId(const QString& value)
{
    storeTracedId(m_detailId, value, QStringLiteral("用户已经进入"), QStringLiteral("用户已经退出"),
                  QStringLiteral("的详情界面"));
}

void AsynMgr::setBillingMachineId(const QString& value)
{
    storeTracedId(m_billingMachineId, value, QStringLiteral("用户已经开始扣费ID为"),
                  QStringLiteral("用户已经结束扣费ID为"), QStringLiteral("的机器"));
}

void AsynMgr::setQueueMachineId(const QString& value)
{
    storeTracedId(m_queueMachineId, value, QStringLiteral("用户已经开始排队ID为"),
                  QStringLiteral("用户已经结束排队ID为"), QStringLiteral("的机器"));
}

void AsynMgr::setConnected(bool value)
{
    qCDebug(lcState).noquote() << (value ? "用户已经建立连接" : "用户已经断开连接");
    m_connected = value;
}

void AsynMgr::setRestarting(bool value)
{
    // The old flag decides whether false means a finished restart, so it is overwritten last.
    if (value)
        qCDebug(lcState).noquote() << "用户正在重启";
    else if (m_restarting)
        qCDebug(lcState).noquote() << "用户重启成功";
    m_restarting = value;
}

void AsynMgr::setRechargeBaseline(const QString& value)
{
    qCDebug(lcState).noquote() << "用户点击了充值";
    qCDebug(lcState).noquote() << value;
    m_rechargeBaseline = value;
}

QString AsynMgr::sessionToken() const
{
    return m_sessionToken.isEmpty() ? QStringLiteral("0000") : m_sessionToken;
}

QString AsynMgr::machineAuthToken() const
{
    return m_machineAuthToken.isEmpty() ? QStringLiteral("0000") : m_machineAuthToken;
}

int AsynMgr::productTier() const
{
    for (int i = 0; i < 3; ++i)
        if (m_productId == productTierIds[i])
            return i + 1;
    return 0;
}

QString AsynMgr::pricePerStep() const
{
    // One billing step is 6 minutes: a tenth of the hourly price.
    return QString::number(toIntOrZero(m_price) / 10);
}

bool AsynMgr::hasNoRecharge() const
{
    return m_totalRecharge <= 0;
}

QString AsynMgr::protocolName() const
{
    switch (m_protocol) {
    case 1:
        return QStringLiteral("tcp");
    case 2:
        return QStringLiteral("webrtc");
    default:
        return QStringLiteral("udp");
    }
}

bool AsynMgr::isIconGameId(const QString& id) const
{
    return id == m_iconGameId3 || id == m_iconGameId2 || id == m_iconGameId1;
}

bool AsynMgr::checkRechargeDone(const QString& newBalance)
{
    qCDebug(lcState).noquote() << "开始检查充值成功没";
    const int baseline = toIntOrZero(m_rechargeBaseline);
    // Strictly greater: with a baseline of "100", a balance of "100" fails and "150" passes.
    if (baseline < toIntOrZero(newBalance)) {
        qCDebug(lcState).noquote() << "检查充值成功";
        return true;
    }
    qCDebug(lcState).noquote() << newBalance << "   11111   " << m_rechargeBaseline;
    return false;
}

StatusMgr* AsynMgr::statusMgr(const QString& key)
{
    if (key.isEmpty())
        return nullptr;
    // operator[] inserts a null pointer for a new key, and the reference lets the assignment below
    // fill that same map entry.
    StatusMgr*& holder = m_statusHolders[key];
    if (!holder) {
        holder = new StatusMgr(this);
        holder->setName(key);
    }
    return holder;
}

QString AsynMgr::currentStatusText()
{
    StatusMgr* holder = statusMgr(m_detailId);
    return holder ? holder->fieldText2() : QString();
}

void AsynMgr::startBusyTimer()
{
    // A call during the interval changes nothing, so the 500 ms are not extended.
    if (m_busyTimer)
        return;
    m_busy = true;
    m_busyTimer = new QTimer(this);
    m_busyTimer->setInterval(500);
    connect(m_busyTimer, &QTimer::timeout, this, &AsynMgr::on_update_timer);
    m_busyTimer->start();
}

void AsynMgr::on_update_timer()
{
    if (!m_busyTimer)
        return;
    m_busy = false;
    m_busyTimer->stop();
    // Deferred because this slot also runs from the timer's own timeout signal, during which the
    // sender must not be destroyed.
    m_busyTimer->deleteLater();
    m_busyTimer = nullptr;
}

void AsynMgr::clearSessionState()
{
    m_billNo.clear();
    setClientClosing(false);
    setConnected(false);
    setQueueMachineId(QString());
    setQueuePosition(0);
    setDiscountConnect(false);
    setDiscountSwitch(false);
}

void AsynMgr::cancelQueue(const QString& token)
{
    // The request takes the id, so it goes out before the id is cleared; its outcome is not looked
    // at here.
    HttpMgr::instance()->postMachineCancel(token, m_queueMachineId, QString::number(m_nodeId));
    setQueueMachineId(QString());
}

void AsynMgr::resetToDefaults()
{
    // Drops a running busy timer; otherwise the guard would outlive the reset by up to 500 ms.
    on_update_timer();
    m_queuePosition = 1;
    m_detailId = QStringLiteral("26");
    m_billingMachineId.clear();
    m_queueMachineId.clear();
    m_connected = false;
    m_quitting = false;
    m_restarting = false;
    m_loggedIn = false;
    m_clientClosing = false;
    m_giftTimeUsedUp = false;
    m_pageKind = 0;
    m_tesselFlag = false;
    m_discountConnect = false;
    m_discountSwitch = false;
    m_userId.clear();
    m_localServerPort = 8666;
    m_autoQuality = true;
    m_productId = 26;
    m_useType = 1;
    m_loginAccess.clear();
    m_thirdPartyLoginPending = false;
    m_price = QStringLiteral("0");
    m_freeMinutes = 0;
    m_gamePageOpen = false;
    // The setter would also overwrite the stored "logintype"; this way the saved value stays.
    m_loginType = -1;
    m_realNameVerified = false;
    m_payAmount = QStringLiteral("0");
}

} // namespace qob
