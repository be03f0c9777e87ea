// Plausible answers of the service, so that a client run against the stand-in
// has something to show. Tests script their own answers where they matter.
#include "Account.h"
#include "DefaultDataCatalogue.h"
#include "Pictures.h"
#include "StandIn.h"

#include <QBuffer>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>

namespace standin {

static const char* const kDemoToken = "demo-session-token-7f3a9c";

// The user record of the user-information replies, in the service's types.
static QJsonObject demoUser()
{
    return QJsonObject{
        {"id", 10086},
        {"phone", "13800138000"},
        {"nickName", "云玩家8000"},
        {"wxName", "微信玩家8000"},
        {"qqName", "QQ玩家8000"},
        {"balance", 128},
        {"vipLevel", 2},
        {"inviteCode", Account::inviteCode()},
        {"beInviteUserPhone", ""},
        {"experienceTime", 0},
        {"totalRecharge", 200},
        {"bindCodeFlag", false},
        {"signCardConfirm", false},
        {"cardYearConfirm", true},
        {"bargainDuration", 0},
        {"cardType", 0},
        {"cycleDuration", 0},
        {"cycleType", 0},
        {"status", "1"},
        {"valid", "1"},
        {"createTime", "2026-12-01 10:00:00"},
    };
}

// A 90 x 40 captcha: four dark blocks on a light ground, crossed by two lines.
static QByteArray captchaPicture()
{
    QImage image(90, 40, QImage::Format_RGB32);
    image.fill(QColor(0xf2, 0xea, 0xd3));
    const QColor ink(0x3a, 0x30, 0x1a);
    for (int block = 0; block < 4; ++block)
        for (int y = 10 + (block % 2) * 4; y < 28 + (block % 2) * 4; ++y)
            for (int x = 8 + block * 20; x < 20 + block * 20; ++x)
                if ((x + y + block) % 5 != 0)
                    image.setPixel(x, y, ink.rgb());
    for (int x = 0; x < 90; ++x) {
        image.setPixel(x, 8 + x / 4, QColor(0xc0, 0x50, 0x40).rgb());
        image.setPixel(x, 34 - x / 6, QColor(0x40, 0x70, 0xc0).rgb());
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The machine of the zone asked for: the bill that follows names both, and
// the account charges by that zone's price.
static QJsonObject demoMachine(const Request& request)
{
    return QJsonObject{
        {"machineId", 2041},
        {"productId", request.queryValue("productId").toInt()},
        {"ipAddress", "127.0.0.1"},
        {"authToken", "machine-auth-5521"},
        {"port", 8777},
        {"queueNum", 0},
        {"billNo", "B202612160001"},
    };
}

// The nodes of a zone: those of the zone that queues say so, with the
// places its queue starts with; a machine asked for there waits for them.
static QJsonArray demoNodes(int productId)
{
    const bool queue = productId == Account::kQueueZone;
    const int ahead = queue ? Account::kQueuePolls : 0;
    return QJsonArray{
        QJsonObject{{"nodeId", 1},
                    {"name", "华南一区"},
                    {"publicIp", "127.0.0.1"},
                    {"ydPublicIp", ""},
                    {"ltPublicIp", ""},
                    {"queueNumber", ahead},
                    {"province", "广东"},
                    {"isQueue", queue}},
        QJsonObject{{"nodeId", 2},
                    {"name", "华东一区"},
                    {"publicIp", "127.0.0.2"},
                    {"ydPublicIp", "127.0.0.3"},
                    {"ltPublicIp", ""},
                    {"queueNumber", ahead},
                    {"province", "上海"},
                    {"isQueue", queue}},
    };
}

// The QQ or WeChat scan page the log-in windows show: a page of this
// service, so that the client's web view loads it over the trusted TLS.
static QByteArray scanPage(const QByteArray& road)
{
    const QByteArray name = road == "qq" ? QByteArray("QQ") : QByteArray("微信");
    return "<!DOCTYPE html><html><head><meta charset='utf-8'><title>" + name
           + "扫码登录</title></head>"
             "<body style='margin:0;background:#fff;font-family:sans-serif;text-align:center'>"
             // As large as the window's view allows, up to the code's size.
             "<div style='margin:min(60px,10vh) auto 12px;width:min(220px,80vw);height:min(220px,65vh);"
             "background:repeating-linear-gradient(90deg,#000 0 10px,#fff 10px 20px),#000'></div>"
             "<p style='color:#333'>请使用"
           + name + "扫描二维码</p></body></html>";
}

// The pages of the service's web site, chat and activities that the client
// hands to the browser: a small page for each, so that a browser on this
// machine has something to show without leaving it.
static QString pageTitle(const QByteArray& path)
{
    static const QHash<QByteArray, QString> titles{
        {"/", QStringLiteral("Lumora 云网吧")},
        {"/post", QStringLiteral("公告")},
        {"/agree/recharge-agreement", QStringLiteral("Lumora充值协议")},
        {"/agree/registration-agreement", QStringLiteral("Lumora用户注册协议")},
        {"/InvitationRegister", QStringLiteral("邀请好友注册")},
        {"/propsMall", QStringLiteral("道具商城")},
        {"/lottery", QStringLiteral("积分抽奖")},
        {"/wapchat.html", QStringLiteral("在线客服")},
    };
    if (titles.contains(path))
        return titles.value(path);
    if (path.startsWith("/activity/"))
        return QStringLiteral("活动");
    if (path.startsWith("/zone/"))
        return QStringLiteral("配置区介绍");
    return QString();
}

static QByteArray sitePage(const QString& title)
{
    return ("<!DOCTYPE html><html><head><meta charset='utf-8'><title>" + title
            + "</title></head><body style='margin:0;background:#14110c;color:#e8d9b0;font-family:sans-serif;"
              "text-align:center'><h1 style='margin-top:80px;color:#d4af37'>"
            + title + "</h1><p>本页由演示服务提供。</p></body></html>")
        .toUtf8();
}

Reply defaultReply(const Request& request)
{
    const QByteArray& p = request.path;
    static const QByteArray base = "/orvessa/";
    if (p.startsWith("/download/"))
        return downloadReply(request);
    if (p == "/banners/1.png" || p == "/banners/2.png" || p == "/banners/3.png")
        return Reply::raw(bannerPicture(p.at(9) - '0'), "image/png");
    if (p.startsWith("/banners/"))
        return Reply::raw(plainPng(1280, 340), "image/png");
    if (p.startsWith("/covers/") && p.endsWith(".png"))
        return Reply::raw(coverPicture(p.mid(8, p.size() - 12).toInt()), "image/png");
    const QString title = pageTitle(p);
    if (!title.isEmpty())
        return Reply::raw(sitePage(title), "text/html; charset=utf-8");
    if (p == "/auth-page/qq" || p == "/auth-page/wechat")
        return Reply::raw(scanPage(p.mid(11)), "text/html; charset=utf-8");
    if (!p.startsWith(base))
        return Reply::httpError(404);
    const QByteArray path = p.mid(base.size());

    // sign-in and user (the invitation is the account's)
    if (path == "user/find/password")
        return Reply::success();
    // A log-in's "data" is the token itself.
    if (path == "user/login" || path == "user/login/phone" || path == "user/login/auth/bind")
        return Reply::success(QString::fromLatin1(kDemoToken));
    if (path == "user/login/phone/code" || path == "user/phone/code")
        return Reply::success("短信已发送");
    if (path == "user/logout")
        return Reply::success();
    if (path == "user/login/qq/auth" || path == "user/login/wechat/auth") {
        // The page is served here, on the origin the client asked.
        const QByteArray road = path == "user/login/qq/auth" ? "qq" : "wechat";
        const QString page = QStringLiteral("https://%1/auth-page/%2")
                                 .arg(QString::fromLatin1(request.header("Host")), QString::fromLatin1(road));
        return Reply::success(QJsonObject{{"loginAccess", "access-4411"}, {"authUrl", page}});
    }
    // Nobody has scanned the code yet; tests script the later answers.
    if (path == "user/login/auth/info")
        return Reply::success(QJsonObject{{"authType", 1}, {"status", -1}, {"needBind", 0}, {"token", ""}});
    if (path == "user/user/info" || path == "user/user/nowinfo")
        return Reply::success(demoUser());
    if (path == "user/user/verification-code")
        return Reply::raw(captchaPicture(), "image/png");

    // machines and nodes
    if (path == "machine/cancel" || path == "machine/change-status" || path == "machine/remove-jump-tip")
        return Reply::success();
    if (path == "machine/distribution" || path == "machine/get-istribution")
        return Reply::success(demoMachine(request));
    if (path == "machine/info")
        return Reply::success(QJsonObject{{"status", 1}, {"ipAddress", "127.0.0.1"}});
    if (path == "machine/reset-status")
        return Reply::success(QJsonObject{{"status", 0}});
    if (path == "machine/getNetWorkServer")
        return Reply::success(demoNodes(request.queryValue("productId").toInt()));
    if (path == "game_library/game_node_id_info")
        return Reply::success(demoNodes(gameZone(request.queryValue("gameId").toInt())));
    if (path == "machine/running_status")
        return Reply::success(QJsonObject{{"status", 1}});
    if (path == "machineNews/receiveNews")
        return Reply::success();

    // billing and session (the bills themselves are the account's)
    if (path == "bill/relink" || path == "bill/restart")
        return Reply::success();
    if (path == "bill/getlimitDateTime")
        return Reply::success(QJsonObject{{"limit", false}});
    if (path == "bill/limitDateAdopt")
        return Reply::success();
    if (path == "bill/restart-status")
        return Reply::success(QJsonObject{{"status", 1}});
    if (path == "file/save_win_log")
        return Reply::success();

    bool known = false;
    Reply catalogue = catalogueReply(request, path, &known);
    if (known)
        return catalogue;

    return Reply::httpError(404);
}

} // namespace standin
