#include "net/WidgetPictureDownload.h"

#include "core/Logging.h"
#include "core/PictureFiles.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QNetworkRequest>
#include <QSslConfiguration>

namespace qob {

namespace {
PictureLimits g_limits;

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

bool WidgetPictureDownload::isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

void WidgetPictureDownload::refused(const QUrl& url)
{
    qCDebug(lcPicture) << "not a web address, nothing fetched:" << url.scheme();
}

QNetworkReply* WidgetPictureDownload::get(QNetworkAccessManager* manager, const QUrl& url)
{
    QNetworkRequest request(url);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    request.setSslConfiguration(tls);
    request.setTransferTimeout(g_limits.idleTimeoutMs);
    QNetworkReply* reply = manager->get(request);
    qCDebug(lcPicture) << "widget picture" << printable(url);
    limitBodySize(reply);
    return reply;
}

// ---- bounds: everything a picture server is held to is checked here ----

void WidgetPictureDownload::limitBodySize(QNetworkReply* reply)
{
    // A body that outgrows the bound is cut off as it arrives, not buffered whole.
    const qint64 maxBytes = g_limits.maxBytes;
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [reply, maxBytes](qint64 received, qint64 total) {
                         if ((received > maxBytes || total > maxBytes) && reply->isRunning()) {
                             qCDebug(lcPicture) << "picture above" << maxBytes << "bytes, download ended";
                             reply->abort();
                         }
                     });
}

bool WidgetPictureDownload::withinPictureLimits(const QByteArray& bytes)
{
    if (bytes.size() > g_limits.maxBytes)
        return false;
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    return !size.isValid() || (size.width() <= g_limits.maxSide && size.height() <= g_limits.maxSide);
}

// ---- reading and storing ----

std::optional<QByteArray> WidgetPictureDownload::takeBytes(QNetworkReply* reply)
{
    if (reply->error() != QNetworkReply::NoError) {
        qCDebug(lcPicture) << "widget picture failed, code" << int(reply->error());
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

QString WidgetPictureDownload::storeAnimated(const QByteArray& bytes)
{
    auto file = createNewTempPictureFile(QStringLiteral(".gif"));
    if (!file) {
        qDebug("open file fail");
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
    reply->deleteLater();
    // The manager was made for this one download; a caller's own manager
    // (the carousel's) is not a child of anything and stays the caller's.
    QNetworkAccessManager* manager = reply->manager();
    if (manager && manager->parent())
        manager->deleteLater();
}

} // namespace qob
