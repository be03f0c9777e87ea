/*
 * Downloads pictures for widgets within shared bounds and stores them as files. get() sends the
 * request with its limits set, takeBytes() checks the finished reply, and a store function writes
 * the bytes and gives back a path. release() then lets go of the reply and of a manager made for
 * it. finishStill() runs these last steps in one go, while finishStillLater() leaves the storing
 * to a later moment and holds the reply until then.
 */
#include "net/WidgetPictureDownload.h"

#include "core/PictureFiles.h"
#include "net/HttpMgr.h"
#include "platform/Logging.h"

#include <QDir>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslConfiguration>

namespace qob {

namespace {
// One set of bounds for the whole process, read at each use: a change also applies to the size
// check of downloads already under way.
PictureLimits g_limits;

// Leaves the query and any user name or password out of the log.
QString printable(const QUrl& url)
{
    return url.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo);
}
} // namespace

PictureLimits WidgetPictureDownload::limits()
{
    return g_limits;
}

void WidgetPictureDownload::setLimits(const PictureLimits& limits)
{
    g_limits = limits;
}

void WidgetPictureDownload::refused(const QUrl& url)
{
    qCDebug(lcPicture) << "not a web address, nothing fetched:" << url.scheme();
}

QNetworkReply* WidgetPictureDownload::get(QNetworkAccessManager* manager, const QUrl& url)
{
    QNetworkRequest request(url);
    // Starting from the default configuration brings in the CA certificates that trustCaFile()
    // added.
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    request.setSslConfiguration(tls);
    request.setTransferTimeout(g_limits.idleTimeoutMs);
    HttpMgr::followSafeRedirects(request);
    QNetworkReply* reply = manager->get(request);
    qCDebug(lcPicture) << "widget picture" << printable(url);
    HttpMgr::limitBody(reply, g_limits.maxBytes);
    return reply;
}

// ---- bounds: everything a picture server is held to is checked here ----

bool WidgetPictureDownload::withinPictureLimits(const QByteArray& bytes)
{
    return !pictureTooLarge(bytes, g_limits.maxBytes, g_limits.maxSide);
}

// ---- reading and storing ----

std::optional<QByteArray> WidgetPictureDownload::takeBytes(QNetworkReply* reply)
{
    // An error or a status without success ends here before the body is read, so an error page is
    // never taken for a picture.
    if (reply->error() != QNetworkReply::NoError) {
        qCDebug(lcPicture) << "widget picture failed, code" << int(reply->error());
        return std::nullopt;
    }
    if (!HttpMgr::hasSuccessStatus(reply)) {
        qCDebug(lcPicture) << "widget picture refused: status"
                           << reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        return std::nullopt;
    }
    const QByteArray bytes = reply->readAll();
    if (!withinPictureLimits(bytes)) {
        qCDebug(lcPicture) << "widget picture refused by its bounds:" << bytes.size() << "bytes";
        return std::nullopt;
    }
    return bytes;
}

QString WidgetPictureDownload::storeStill(const QByteArray& bytes)
{
    return storeDownloadedPicture(bytes);
}

QString WidgetPictureDownload::finishStill(QNetworkReply* reply)
{
    const auto bytes = takeBytes(reply);
    // The bytes were read out before this, so the reply may go whether or not they passed.
    release(reply);
    return bytes ? storeStill(*bytes) : QString();
}

void WidgetPictureDownload::storeStillLater(const QByteArray& bytes, QObject* requester,
                                            std::function<void(const QString& path)> done)
{
    storeDownloadedPictureLater(bytes, requester, std::move(done));
}

void WidgetPictureDownload::finishStillLater(QNetworkReply* reply, QObject* requester,
                                             std::function<void(const QString& path)> done)
{
    const auto bytes = takeBytes(reply);
    if (!bytes) {
        // On failure done runs before this method returns, so the caller has to be ready for it
        // during the call.
        release(reply);
        done(QString());
        return;
    }
    // The reply and its manager stay until the picture is stored: a widget's
    // downloads are over once its managers are gone.
    QPointer<QNetworkReply> kept(reply);
    storeDownloadedPictureLater(*bytes, requester, [kept, done = std::move(done)](const QString& path) {
        // Does nothing when the reply is already gone, as release() accepts null.
        release(kept.data());
        done(path);
    });
}

QString WidgetPictureDownload::storeAnimated(const QByteArray& bytes)
{
    // Only creating the file is checked: when that fails, the path returned is a fresh name with
    // no file behind it.
    auto file = createNewTempPictureFile(QStringLiteral(".gif"));
    if (!file) {
        qCDebug(lcPicture, "open file fail");
        return QDir::tempPath() + "/" + randomPictureName() + ".gif";
    }
    file->write(bytes);
    file->close();
    return file->fileName();
}

void WidgetPictureDownload::release(QNetworkReply* reply)
{
    if (!reply)
        return;
    // Deletion waits for the event loop, so the reply can still be asked for its manager below,
    // and this may be called from a slot handling that reply.
    reply->deleteLater();
    // The manager was made for this one download; a caller's own manager
    // (the carousel's) is not a child of anything and stays the caller's.
    QNetworkAccessManager* manager = reply->manager();
    if (manager && manager->parent())
        manager->deleteLater();
}

} // namespace qob
