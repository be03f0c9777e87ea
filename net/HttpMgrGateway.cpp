// The cloud-desktop gateway chain: log in, list the VMs, log in to each, and
// start the cloud-desktop client once per VM log-in.
#include "net/HttpMgr.h"
#include "platform/Logging.h"

#include "GatewaySettings.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QProcess>
#include <QUrl>

namespace qob {

namespace {
// Drives the gateway chain, in which runGatewayStep turns each reply into the next request until
// the client starts. setGatewayAccount has to be called before the VM list arrives, because the VM
// log-ins take their name and password from it. gatewayValues carries the tokenId and the VM being
// handled from step to step, while each VM log-in reply carries a copy of its own VM's values. The
// two overrides are shared by the whole process and replace the built-in origin and client program
// when they are not empty.
QString g_gatewayOriginOverride;
QString g_cloudClientOverride;

// The paths start with a slash and are joined to gatewayOrigin() as plain text, so an origin must
// not end with one.
const QString kGatewayLogin = QStringLiteral("/services/api/auth/login");
const QString kGatewayVmList = QStringLiteral("/services/api/desktop/getVmList");
const QString kGatewayLoginVm = QStringLiteral("/services/api/desktop/loginVm");
// Name of the reply property that holds a VM's values; postGatewayDesktopLoginVm writes it and
// runGatewayStep reads it back.
const char kVmOfRequest[] = "lumoraGatewayVm";
// Keys copied from a VM entry into gatewayValues and from there onto the reply. A value the
// client's address needs must be listed here, or it comes out empty.
const QStringList kVmKeys = {QStringLiteral("sid"),  QStringLiteral("dgId"),     QStringLiteral("dgName"),
                             QStringLiteral("name"), QStringLiteral("vmDomain"), QStringLiteral("farmId")};

// Only JSON strings count: a missing key or a number such as 7 gives an empty string, not "7".
QString textOf(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? value.toString() : QString();
}
} // namespace

// Read anew for each request, so a changed override takes effect with the next one.
QString HttpMgr::gatewayOrigin()
{
    return g_gatewayOriginOverride.isEmpty() ? QStringLiteral(LUMORA_GATEWAY_ORIGIN)
                                             : g_gatewayOriginOverride;
}

// An empty string brings back the built-in origin.
void HttpMgr::setGatewayOriginForTesting(const QString& o)
{
    g_gatewayOriginOverride = o;
}

QString HttpMgr::cloudClientProgram()
{
    return g_cloudClientOverride.isEmpty() ? QStringLiteral(LUMORA_CLOUD_CLIENT) : g_cloudClientOverride;
}

void HttpMgr::setCloudClientProgramForTesting(const QString& program)
{
    g_cloudClientOverride = program;
}

// Only stores the account and sends nothing; postGatewayAuthLogin takes its own name and password.
void HttpMgr::setGatewayAccount(const QString& userName, const QString& password)
{
    gatewayUserName = userName;
    gatewayPassword = password;
}

int HttpMgr::postGatewayAuthLogin(const QString& username, const QString& password)
{
    if (username.isEmpty() || password.isEmpty())
        return 1;
    postJson(gatewayOrigin() + kGatewayLogin,
             QJsonObject{{QStringLiteral("username"), username}, {QStringLiteral("password"), password}},
             MsgGatewayAuthLogin);
    return 0;
}

// Uses the category of the password log-in, so the reply continues the chain in the same way.
int HttpMgr::postGatewayAuthLoginByName(const QString& username)
{
    if (username.isEmpty())
        return 1;
    postJson(gatewayOrigin() + kGatewayLogin, QJsonObject{{QStringLiteral("username"), username}},
             MsgGatewayAuthLogin);
    return 0;
}

int HttpMgr::postGatewayDesktopGetVmListByQueryType(const QString& tokenId, const QString& queryType)
{
    if (tokenId.isEmpty() || queryType.isEmpty())
        return 1;
    postJson(gatewayOrigin() + kGatewayVmList,
             QJsonObject{{QStringLiteral("tokenId"), tokenId}, {QStringLiteral("QueryType"), queryType}},
             MsgGatewayDesktopGetVmList);
    return 0;
}

// The variant the chain uses. With an empty tokenId it returns 1 and the chain ends there.
int HttpMgr::postGatewayDesktopGetVmList(const QString& tokenId)
{
    if (tokenId.isEmpty())
        return 1;
    postJson(gatewayOrigin() + kGatewayVmList, QJsonObject{{QStringLiteral("tokenId"), tokenId}},
             MsgGatewayDesktopGetVmList);
    return 0;
}

int HttpMgr::postGatewayDesktopLoginVm(const QString& tokenId, const QString& sid, const QString& userName,
                                       const QString& password)
{
    if (tokenId.isEmpty() || sid.isEmpty() || userName.isEmpty() || password.isEmpty())
        return 1;
    // The password goes out as Base64 of its local 8-bit bytes: "abc" becomes "YWJj".
    const QJsonObject userInfo{
        {QStringLiteral("userName"), userName},
        {QStringLiteral("passWord"), QString::fromLatin1(password.toLocal8Bit().toBase64())}};
    const QJsonObject body{{QStringLiteral("tokenId"), tokenId},
                           {QStringLiteral("sId"), sid},
                           {QStringLiteral("userInfo"), userInfo}};
    // Calls send() itself because the reply object is needed below to attach the VM's values.
    QNetworkReply* reply = send(Verb::Post, gatewayOrigin() + kGatewayLoginVm, std::nullopt, toJson(body),
                                MsgGatewayDesktopLoginVm);
    // The VM list is sent out whole before any VM log-in answers: each reply
    // keeps the values of its own VM for the client's address.
    if (reply) {
        // Copied now, since the loop in runGatewayStep overwrites gatewayValues with the next VM.
        QVariantMap vm;
        for (const QString& key : kVmKeys)
            vm.insert(key, gatewayValues[key]);
        reply->setProperty(kVmOfRequest, vm);
    }
    return 0;
}

QString HttpMgr::cloudDesktopAddress(const CloudDesktopAddress& v)
{
    const QString pattern =
        QStringLiteral("hwcloud://localhost/useGw=1&loginTicket=%1&addressTicket=%2&gwIp=%3"
                       "&gwPort=%4&vmName=%5&domain=%6&farmId=%7&gwIps=%7");
    // The order follows the markers: %1 takes the first entry, %7 the last.
    const QStringList values = {v.loginTicket, v.addressTicket, v.gwIp,  v.gwPort,
                                v.vmName,      v.domain,        v.farmId};
    // One pass: a value's own text is never read for markers.
    QString out;
    for (int i = 0; i < pattern.size(); ++i) {
        // A marker is a percent sign with a single digit, so the pattern can't number past %9. A
        // number without a value adds nothing, as value() returns an empty string when out of
        // range.
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1].isDigit()) {
            // Each value is percent-encoded so that its own & or = can't split the address:
            // "a/b&c" becomes "a%2Fb%26c".
            out +=
                QString::fromLatin1(QUrl::toPercentEncoding(values.value(pattern[i + 1].digitValue() - 1)));
            // Steps over the digit; the loop's own increment steps over the percent sign.
            ++i;
            continue;
        }
        out += pattern[i];
    }
    return out;
}

// Whatever is neither the log-in nor the VM list is handled as a VM log-in, so only gateway
// categories may be passed in.
void HttpMgr::runGatewayStep(MessageCatetory category, const QByteArray& bytes, QNetworkReply* reply)
{
    // Logs the size only, as the bytes can hold the tokenId or tickets.
    qCDebug(lcHttp) << "gateway reply" << int(category) << bytes.size() << "bytes";
    if (category == MsgGatewayAuthLogin) {
        const QString tokenId = textOf(toJsonObject(bytes), QStringLiteral("tokenId"));
        // Kept for the VM log-ins, which need it once the list has arrived.
        gatewayValues["tokenId"] = tokenId;
        postGatewayDesktopGetVmList(tokenId);
        return;
    }
    if (category == MsgGatewayDesktopGetVmList) {
        const QJsonValue vms = toJsonObject(bytes).value(QStringLiteral("vms"));
        // A reply without a vms array ends the chain without a message.
        if (!vms.isArray())
            return;
        for (const QJsonValue element : vms.toArray()) {
            if (element.isObject()) {
                const QJsonObject vm = element.toObject();
                // Every key is written, with an empty string where the VM lacks it, so nothing of
                // the previous VM stays behind.
                for (const QString& key : kVmKeys)
                    gatewayValues[key] = textOf(vm, key);
            }
            // The result is not looked at: with an empty sid or account the call sends nothing and
            // the loop goes on.
            postGatewayDesktopLoginVm(gatewayValues["tokenId"], gatewayValues["sid"], gatewayUserName,
                                      gatewayPassword);
        }
        return;
    }
    // A VM log-in: its reply brings the tickets, the request's VM the rest.
    const QJsonObject answer = toJsonObject(bytes);
    // A null reply gives an empty map, and the name, domain and farm become empty text.
    const QVariantMap vm = reply ? reply->property(kVmOfRequest).toMap() : QVariantMap();
    const QUrl gateway(gatewayOrigin());
    CloudDesktopAddress address;
    address.loginTicket = textOf(answer, QStringLiteral("loginTicket"));
    address.addressTicket = textOf(answer, QStringLiteral("addressTicket"));
    address.gwIp = gateway.host();
    // 443 stands in when the origin names no port; an origin ending in :8443 gives "8443".
    address.gwPort = QString::number(gateway.port(443));
    address.vmName = vm.value(QStringLiteral("name")).toString();
    address.domain = vm.value(QStringLiteral("vmDomain")).toString();
    address.farmId = vm.value(QStringLiteral("farmId")).toString();
    startCloudClient(cloudDesktopAddress(address));
}

// The client runs detached, so it outlives this program, and works in its own program folder. A
// failed start is only logged; the caller is not told.
void HttpMgr::startCloudClient(const QString& address)
{
    const QString program = cloudClientProgram();
    // An argument list, no shell; the address carries tickets and stays out of the log.
    const bool started = QProcess::startDetached(program, {address}, QFileInfo(program).absolutePath());
    qCDebug(lcHttp) << "cloud-desktop client" << (started ? "started" : "did not start");
}

} // namespace qob
