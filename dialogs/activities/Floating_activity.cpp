/*
 * Shows a picture that follows the mouse and tells a click from a drag. A press records the start
 * position and sets the drag state to 1, each move shifts the widget by the pointer's last step,
 * and the release pulls the icon back inside fixed limits. Only a release that still finds state 1
 * hides the icon and emits the signal.
 */
#include "dialogs/activities/Floating_activity.h"

#include "dialogs/activities/ActivitiesResources.h"
#include "net/WidgetPictureDownload.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

using qob::WidgetPictureDownload;

namespace {
// Where a drop is pulled back to, in the main window's coordinates.
constexpr int kRightmostX = 1125;
constexpr int kLowestY = 710;
const QPoint kAboveTopDrop(1100, 550);
} // namespace

Floating_activity::Floating_activity(QWidget* parent)
    : QWidget(parent)
{
    ensureActivitiesResources(); // the sign-in icon's picture is ours
    if (QScreen* screen = QGuiApplication::primaryScreen())
        m_screenWidth = screen->availableGeometry().width();
    ui.setupUi(this);
    setAttribute(Qt::WA_TranslucentBackground);
}

void Floating_activity::setImageUrl(const QString& url)
{
    WidgetPictureDownload::start(this, url, this, &Floating_activity::replyFinished);
}

void Floating_activity::replyFinished(QNetworkReply* reply)
{
    WidgetPictureDownload::finishStillLater(reply, this, [this](const QString& path) {
        if (!path.isEmpty())
            setStyleSheet(QStringLiteral("border-image: url(%1);").arg(path));
    });
}

void Floating_activity::mousePressEvent(QMouseEvent* event)
{
    m_pressPos = pos();
    m_dragState = 1;
    m_lastGlobalPos = event->globalPos();
}

void Floating_activity::mouseMoveEvent(QMouseEvent* event)
{
    // Global coordinates, because the widget moves under the pointer and local ones would shift
    // with it.
    const QPoint offset = event->globalPos() - m_lastGlobalPos;
    m_lastGlobalPos = event->globalPos();
    move(pos() + offset);
}

void Floating_activity::mouseReleaseEvent(QMouseEvent* event)
{
    // What the pointer moved since the last move event; it is zero when the release adds no
    // movement, and the tests below then read the icon's own position. Dropped at (1200, 300), the
    // icon goes to (1125, 300); dropped at y -20, it goes to (1100, 550).
    const QPoint d = event->globalPos() - m_lastGlobalPos;
    m_releasePos = pos();
    if (x() + d.x() > 0 && x() + d.x() < m_screenWidth - 70)
        move(x() + d.x(), y() + d.y());

    // Each test reads the position after the moves before it.
    if (x() + d.x() < 0) {
        m_dragState = 2;
        move(0, y() + d.y());
    }
    if (x() + d.x() > kRightmostX) {
        m_dragState = 2;
        move(kRightmostX, y() + d.y());
    }
    if (y() + d.y() < 0) {
        m_dragState = 2;
        move(kAboveTopDrop);
    }
    if (y() + d.y() > kLowestY) {
        m_dragState = 2;
        move(x(), kLowestY);
    }
    // m_releasePos was taken before the corrections above, so this compares the user's own drop
    // with the press.
    if (m_releasePos != m_pressPos)
        m_dragState = 2;

    if (m_dragState == 1) {
        hide();
        emit show_fuchuang();
    }
}

void Floating_activity::paintEvent(QPaintEvent* event)
{
    // The child widget draws the picture from the cascaded style sheet.
    Q_UNUSED(event)
}
