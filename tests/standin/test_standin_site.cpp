// What the stand-in serves besides the web API, so that the demo stays on
// this machine and looks finished: a page for every address the client
// hands to the browser and for every link its data carries, all on its own
// origin; three distinct banners and a cover for each game, dark with gold.
#include "StandIn.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QtTest>

class TestStandInSite : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void pagesTheClientOpens_data();
    void pagesTheClientOpens();
    void linksInTheDataStayHere();
    void bannersDiffer();
    void everyGameHasACover();

private:
    struct Answer
    {
        int status = 0;
        QByteArray type;
        QByteArray body;
    };
    Answer get(const QString& address);
    // Nothing is checked here: a failed fetch or a body that is not JSON ends as an undefined
    // value, which toArray() turns into an empty list. The callers therefore count what they got,
    // as a loop over nothing would pass.
    QJsonValue data(const QString& pathAndQuery)
    {
        return QJsonDocument::fromJson(get(service.origin() + "/orvessa/" + pathAndQuery).body)
            .object()
            .value("data");
    }
    // A picture of the size asked, dark on the whole and with gold in it.
    static void checkLook(const QImage& image, const QSize& size);

    // Declared before the network manager, so it is destroyed after it.
    standin::StandIn service;
    QNetworkAccessManager network;
};

void TestStandInSite::initTestCase()
{
    QNetworkProxyFactory::setUseSystemConfiguration(false);
    QVERIFY2(service.start(), qPrintable(service.errorString()));
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.addCaCertificate(service.caCertificate());
    QSslConfiguration::setDefaultConfiguration(tls);
}

TestStandInSite::Answer TestStandInSite::get(const QString& address)
{
    QNetworkReply* reply = network.get(QNetworkRequest(QUrl(address)));
    QSignalSpy finished(reply, &QNetworkReply::finished);
    if (!reply->isFinished() && !finished.wait(30000))
        qWarning("no reply to %s", qPrintable(address));
    // Without an HTTP answer the status attribute is empty and becomes 0, so a timeout shows up as
    // a failed comparison with 200 in the caller.
    Answer answer{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                  reply->header(QNetworkRequest::ContentTypeHeader).toByteArray(), reply->readAll()};
    reply->deleteLater();
    return answer;
}

// A failed check returns from this helper only; the failure still counts for the running test.
void TestStandInSite::checkLook(const QImage& image, const QSize& size)
{
    // Data that did not decode gives a null image of size 0 x 0 and stops here, before the
    // division by the sample count.
    QCOMPARE(image.size(), size);
    qint64 lightness = 0;
    int gold = 0;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4) {
            const QColor c = image.pixelColor(x, y);
            lightness += c.lightness();
            // Adds 1 for a gold sample: (212, 175, 55) counts, white fails on its blue, and (155,
            // 115, 100) fails because red is not over 160.
            gold += c.red() > 150 && c.green() > 110 && c.blue() < 120 && c.red() > c.blue() + 60;
        }
    // Rounded up to match the loops' steps of 4: 1280 x 340 gives 320 * 85 = 27200 samples, 300 x
    // 300 gives 75 * 75 = 5625.
    const int samples = ((image.height() + 3) / 4) * ((image.width() + 3) / 4);
    QVERIFY2(lightness / samples < 80, qPrintable(QString::number(lightness / samples)));
    // More than one sample in a hundred: at least 273 on a banner, 57 on a cover.
    QVERIFY2(gold > samples / 100, qPrintable(QString::number(gold)));
}

// The addresses the client builds on the site's and the chat's origin,
// here the stand-in's as the demo builds it.
void TestStandInSite::pagesTheClientOpens_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("home") << "/"
                          << "Lumora 云网吧";
    QTest::newRow("notice page") << "/post"
                                 << "公告";
    QTest::newRow("recharge agreement") << "/agree/recharge-agreement"
                                        << "Lumora充值协议";
    QTest::newRow("registration agreement") << "/agree/registration-agreement"
                                            << "Lumora用户注册协议";
    QTest::newRow("invitation") << "/InvitationRegister?inviteCode=LUM8000"
                                << "邀请好友注册";
    QTest::newRow("props mall") << "/propsMall?token=t"
                                << "道具商城";
    QTest::newRow("lottery") << "/lottery?token=0000"
                             << "积分抽奖";
    QTest::newRow("customer-service chat") << "/wapchat.html?accessId=00000000-0000-0000-0000-000000000000"
                                           << "在线客服";
}

void TestStandInSite::pagesTheClientOpens()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    const Answer page = get(service.origin() + path);
    QCOMPARE(page.status, 200);
    QVERIFY(page.type.startsWith("text/html"));
    QVERIFY(QString::fromUtf8(page.body).contains("<title>" + title + "</title>"));
}

// Banner, activity and zone links are pages of the stand-in's own origin.
void TestStandInSite::linksInTheDataStayHere()
{
    QStringList links;
    for (const QJsonValue banner : data("index/index/banner").toArray())
        links << banner.toObject().value("materialUrl").toString();
    for (const QJsonValue activity :
         data("index/activitys?page=1&pageSize=10").toObject().value("list").toArray())
        links << activity.toObject().value("activityUrl").toString();
    links << data("product/detail?productId=32").toObject().value("pageUrl").toString();
    // Three banners, two activities and one product page. A missing pageUrl still adds an empty
    // string, which the origin check below refuses.
    QCOMPARE(links.size(), 6);
    for (const QString& link : links) {
        // The slash ends the port: without it an origin on port 4433 would also match 44330.
        QVERIFY2(link.startsWith(service.origin() + "/"), qPrintable(link));
        const Answer page = get(link);
        QCOMPARE(page.status, 200);
        QVERIFY2(page.type.startsWith("text/html"), qPrintable(link));
    }
}

void TestStandInSite::bannersDiffer()
{
    QList<QByteArray> seen;
    for (const QJsonValue banner : data("index/index/banner").toArray()) {
        const QString address = banner.toObject().value("bannerUrl").toString();
        QVERIFY2(address.startsWith(service.origin() + "/"), qPrintable(address));
        const Answer picture = get(address);
        QCOMPARE(picture.type, QByteArray("image/png"));
        // Compares the encoded bytes, so one picture served under two addresses is caught.
        QVERIFY2(!seen.contains(picture.body), qPrintable(address));
        seen << picture.body;
        checkLook(QImage::fromData(picture.body, "PNG"), QSize(1280, 340));
    }
    QCOMPARE(seen.size(), 3);
}

void TestStandInSite::everyGameHasACover()
{
    const QJsonArray games = data("game_library/games?page=1&pageSize=64").toObject().value("list").toArray();
    // Keeps an empty list from passing the loop unchecked.
    QVERIFY(games.size() >= 3);
    QList<QByteArray> seen;
    for (const QJsonValue& game : games) {
        const QString address = game.toObject().value("iconImg").toString();
        QVERIFY2(address.startsWith(service.origin() + "/"),
                 qPrintable(game.toObject().value("gameName").toString()));
        const Answer cover = get(address);
        QCOMPARE(cover.status, 200);
        QVERIFY2(!seen.contains(cover.body), qPrintable(address));
        seen << cover.body;
        checkLook(QImage::fromData(cover.body, "PNG"), QSize(300, 300));
    }
}

QTEST_GUILESS_MAIN(TestStandInSite)
#include "test_standin_site.moc"
