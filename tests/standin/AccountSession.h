#pragma once

#include "Account.h"
#include "StandIn.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSignalSpy>
#include <QSslConfiguration>

#include <memory>

// A fresh stand-in whose account runs on the test's own clock, from 20:00:00
// on 2026-12-16, asked over its HTTPS interface as the client asks it.
struct AccountSession
{
    std::unique_ptr<standin::StandIn> service;
    QNetworkAccessManager network;
    QDateTime clock;

    bool startService()
    {
        service = std::make_unique<standin::StandIn>();
        if (!service->start())
            return false;
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.addCaCertificate(service->caCertificate());
        QSslConfiguration::setDefaultConfiguration(tls);
        clock = QDateTime(QDate(2026, 12, 16), QTime(20, 0, 0));
        service->account().setClock([this] { return clock; });
        service->account().setPaymentDelay(4000);
        return true;
    }

    void advance(qint64 ms) { clock = clock.addMSecs(ms); }

    // One request as the client sends it, with the token; the reply's JSON
    // envelope. An origin other than the service's own may be given.
    QJsonObject askAs(const QString& token, const QByteArray& verb, const QString& pathAndQuery,
                      const QString& origin = QString())
    {
        QNetworkRequest request(
            QUrl((origin.isEmpty() ? service->origin() : origin) + "/orvessa/" + pathAndQuery));
        request.setRawHeader("token", token.toUtf8());
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        QNetworkReply* reply = network.sendCustomRequest(request, verb, QByteArray());
        QSignalSpy finished(reply, &QNetworkReply::finished);
        if (!reply->isFinished() && !finished.wait(30000))
            qWarning("no reply to %s", qPrintable(pathAndQuery));
        const QByteArray body = reply->readAll();
        reply->deleteLater();
        return QJsonDocument::fromJson(body).object();
    }
};
