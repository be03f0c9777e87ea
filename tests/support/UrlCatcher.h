#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

namespace testsupport {

// Stands in for the desktop's browser while it lives: the addresses the
// client hands to QDesktopServices for the given schemes are recorded here,
// and $BROWSER names a program, so the client finds a browser to hand them to.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    explicit UrlCatcher(const QStringList& schemes = {QStringLiteral("http"), QStringLiteral("https")});
    ~UrlCatcher() override;

    QList<QUrl> opened;

public slots:
    void open(const QUrl& url);

private:
    QStringList schemes;
    QByteArray previousBrowser;
    bool hadBrowser = false;
};

} // namespace testsupport
