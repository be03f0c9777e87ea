/*
 * Runs one xprop process per query, blocking the caller until it ends, and cuts the wanted value
 * out of the printed text.
 */
#include "ServerProperties.h"

#include <QProcess>
#include <QStringList>
#include <QWidget>
#include <QWindow>

namespace testsupport {

namespace {

QString xprop(const QStringList& arguments)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), arguments);
    if (!xprop.waitForFinished(30000))
        return QStringLiteral("xprop hung");
    return QString::fromLocal8Bit(xprop.readAllStandardOutput()).trimmed();
}

QString windowProperty(QWindow* window, const QString& property)
{
    return xprop({QStringLiteral("-id"), QString::number(window->winId()), property});
}

} // namespace

QString serverWmState(QWindow* window)
{
    return windowProperty(window, QStringLiteral("_NET_WM_STATE"));
}

QString serverState(QWidget* window)
{
    // The widget must already have its window handle, which is dereferenced. A line "window state:
    // Iconic" gives "Iconic"; output without that label, "xprop hung" included, gives an empty
    // string.
    return windowProperty(window->windowHandle(), QStringLiteral("WM_STATE"))
        .section(QStringLiteral("window state: "), 1, 1)
        .section(QLatin1Char('\n'), 0, 0)
        .trimmed();
}

QString serverActiveWindow()
{
    const QString out = xprop({QStringLiteral("-root"), QStringLiteral("_NET_ACTIVE_WINDOW")});
    bool ok = false;
    // Base 16 accepts the 0x prefix: "# 0x1a00007" gives 27262983. Output that does not parse is
    // returned whole.
    const qulonglong id = out.section(QLatin1Char('#'), 1, 1).trimmed().toULongLong(&ok, 16);
    return ok ? QString::number(id) : out;
}

} // namespace testsupport
