/*
 * Shows the added texts in turn, one per timer tick, by an index that all labels advance and wrap
 * to their own list.
 */
#include "framework/labelnote.h"

#include "SiteSettings.h"
#include "platform/WebBrowser.h"

#include <QTimer>
#include <QUrl>
#include <utility>

namespace {
int g_rotation = 0;
} // namespace

labelnote::labelnote(QWidget* parent)
    : QLabel(parent)
    , noteTimer(new QTimer(this))
{
    connect(noteTimer, &QTimer::timeout, this, &labelnote::myrun);
    noteTimer->start(2000);
}

void labelnote::addText(const QString& text)
{
    texts.append(text);
}

void labelnote::restart()
{
    noteTimer->stop();
    texts.clear();
    // The next tick is a full 2000 ms away; the shared position is not reset.
    noteTimer->start(2000);
}

void labelnote::setStoredText(QString text)
{
    storedText = std::move(text);
}

int labelnote::rotationPosition()
{
    return g_rotation;
}

QString labelnote::noticePage()
{
    return QStringLiteral(LUMORA_SITE_URL) + QStringLiteral("/post");
}

void labelnote::myrun()
{
    ++g_rotation;
    if (texts.isEmpty())
        return;
    // With three texts, 2 becomes 3 and wraps to 0. A position left too high by a longer list
    // wraps as well.
    if (g_rotation >= texts.size())
        g_rotation = 0;
    setText(texts.at(g_rotation));
}

void labelnote::mousePressEvent(QMouseEvent*)
{
    platform::openWebPage(QUrl(noticePage()));
}
