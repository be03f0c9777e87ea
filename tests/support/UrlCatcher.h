#pragma once

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

namespace testsupport {

// Stands in for the desktop's browser while it lives: the addresses the
// client hands to QDesktopServices for the given schemes are recorded here.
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
};

} // namespace testsupport
