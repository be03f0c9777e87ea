#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QString>
#include <QUrl>

#include "core/WebAddress.h"

#include <functional>
#include <optional>

namespace qob {

// What a picture server can make a widget do: a download that moves no byte
// for idleTimeoutMs ends as failed; a download that others wait for (the
// banner carousel's, which join in order) ends after waitLimitMs; bodies above maxBytes
// and pictures above maxSide pixels on a side are refused.
struct PictureLimits
{
    int idleTimeoutMs = 30000;
    int waitLimitMs = 30000;
    qint64 maxBytes = qint64{10} * 1024 * 1024;
    int maxSide = 4096;
};

// The one road for widgets that download their own pictures (game tiles,
// picture labels, the banner carousel, the activity rows and windows): a GET
// with no headers of ours and no token, certificates verified, only for http
// and https addresses; the bytes stored under a new random name in the
// temporary folder, never deleted afterwards.
class WidgetPictureDownload
{
public:
    static PictureLimits limits();
    // Tests shorten the bounds; nothing else changes them.
    static void setLimits(const PictureLimits& limits);

    // Starts a download on a manager of its own, a child of owner, whose
    // finished(QNetworkReply*) goes to the receiver's slot. Null (and nothing
    // sent) for an address that is not a web address.
    template <class Receiver>
    static QNetworkReply* start(QObject* owner, const QString& address, Receiver* receiver,
                                void (Receiver::*slot)(QNetworkReply*))
    {
        const QUrl url(address, QUrl::TolerantMode);
        if (!isWebAddress(url)) {
            refused(url);
            return nullptr;
        }
        auto* manager = new QNetworkAccessManager(owner);
        QObject::connect(manager, &QNetworkAccessManager::finished, receiver, slot);
        return get(manager, url);
    }

    // Sends the GET on the given manager (the caller checked the address).
    static QNetworkReply* get(QNetworkAccessManager* manager, const QUrl& url);

    // The body of a finished reply, or nothing when the download failed or
    // broke a bound.
    static std::optional<QByteArray> takeBytes(QNetworkReply* reply);

    // The bounds on a received body: at most maxBytes, and a picture whose
    // header names a size at most maxSide on each side (read before anything
    // is decoded). Bytes that are no picture pass: decoding refuses them.
    static bool withinPictureLimits(const QByteArray& bytes);

    // A still picture: ".png" or ".JPG" by its format; empty when neither.
    static QString storeStill(const QByteArray& bytes);
    // An animated picture, written unchanged as ".gif". The path is given even
    // when the file could not be written (the movie then has no frames).
    static QString storeAnimated(const QByteArray& bytes);

    // The same off the GUI thread: `done` runs on the GUI thread with the
    // path, unless `requester` has been destroyed by then.
    static void storeStillLater(const QByteArray& bytes, QObject* requester,
                                std::function<void(const QString& path)> done);

    // Releases a handled reply and the manager start() made for it.
    static void release(QNetworkReply* reply);

    // The usual end of a still picture's download: the body taken, stored and
    // the reply released. Empty when the download failed or nothing was stored.
    static QString finishStill(QNetworkReply* reply);
    // The same with the picture stored off the GUI thread: `done` runs on the
    // GUI thread with the path (empty when the download failed or nothing was
    // stored), then the reply and its manager are released; once `requester`
    // is destroyed, neither happens (its manager and reply went with it).
    static void finishStillLater(QNetworkReply* reply, QObject* requester,
                                 std::function<void(const QString& path)> done);

private:
    static void refused(const QUrl& url);
};

} // namespace qob
