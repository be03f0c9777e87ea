#include "session/Floatingwindow.h"

#include "core/AsynMgr.h"
#include "core/DataMgr.h"
#include "session/DetailsDialog.h"
#include "session/SessionResources.h"
#include "ui_DetailsDialog.h"
#include "ui_Floatingwindow.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace {
// A drop this close to the right edge (or past the left one) docks the button.
const int DockDistance = 70;
// Docked at the right, this much of the button stays on the screen.
const int StripWidth = 10;
} // namespace

Floatingwindow::Floatingwindow(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui_flostwindow)
{
    ensureSessionResources();
    ui->setupUi(this);

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        m_availableWidth = screen->availableGeometry().width();
        m_availableHeight = screen->availableGeometry().height();
    }
    move(m_availableWidth - width(), (m_availableHeight - height()) / 2);

    // Never focused: the away box's modality blocks it, and a focus the
    // manager hands it (after an iconify, as the last window left) Qt passes
    // on as a request to activate the box, which deiconifies the window.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::CoverWindow
                   | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);

    ensureDetails();

    m_latencyTimer = new QTimer(this);
    connect(m_latencyTimer, &QTimer::timeout, this, &Floatingwindow::updateMs);
    m_latencyTimer->start(500);
}

Floatingwindow::~Floatingwindow()
{
    delete ui;
}

void Floatingwindow::updateMs()
{
    ui->ms_show->setText(QStringLiteral("%1ms").arg(qob::DataMgr::instance()->latency()));
    update();
}

void Floatingwindow::ensureDetails()
{
    if (!m_details)
        m_details = new DetailsDialog(this);
    if (qob::AsynMgr::instance()->isGameMode()) {
        m_details->ui->widget_3->hide();
        m_details->ui->label_14->setText(QStringLiteral("退出游戏"));
    } else {
        m_details->ui->widget_3->show();
        m_details->ui->label_14->setText(QStringLiteral("注销"));
    }
    m_details->hide();
}

void Floatingwindow::closeWindow()
{
    if (m_details)
        m_details->close();
    m_details = nullptr;
}

void Floatingwindow::closeEvent(QCloseEvent* event)
{
    // The button is the session's only way to its panel: a window manager's
    // close leaves it where it is. The session's end closes it in code.
    if (event->spontaneous()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void Floatingwindow::mousePressEvent(QMouseEvent* event)
{
    m_pressPos = pos();
    if (qob::AsynMgr::instance()->isRestarting()) {
        emit restart();
        return;
    }
    m_anchor = event->globalPos();
    m_dockState = Free;
    update();
}

void Floatingwindow::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() == Qt::NoButton)
        return;
    const QPoint delta = event->globalPos() - m_anchor;
    m_anchor = event->globalPos();
    move(pos() + delta);
}

void Floatingwindow::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint delta = event->globalPos() - m_anchor;
    m_releasePos = pos();
    const int nx = x() + delta.x();
    const int ny = y() + delta.y();
    if (nx > 0 && nx < m_availableWidth - DockDistance) {
        m_dockState = Free;
        move(nx, ny);
    } else if (nx <= 0) {
        m_dockState = DockedLeft;
        move(0, ny);
    } else {
        m_dockState = DockedRight;
        move(m_availableWidth - StripWidth, ny);
    }
    update();

    if (m_dockState == Free && m_details) {
        // The main window hides the panel too (leaving, going back to the
        // machine, a new bill), and the panel closes itself: the click
        // follows what is on the screen, not what the last click did.
        m_panelHidden = !m_details->isVisible();
        if (m_panelHidden) {
            m_details->show();
            m_panelHidden = false;
        } else {
            m_details->hide();
            m_panelHidden = true;
        }
    }
    if (m_releasePos != m_pressPos) {
        if (m_details)
            m_details->hide();
        m_panelHidden = true;
    }
}

void Floatingwindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.save();
    painter.setPen(Qt::NoPen);
    const QString& image = m_dockState == DockedRight  ? m_rightStrip
                           : m_dockState == DockedLeft ? m_leftStrip
                                                       : m_freeImage;
    painter.drawPixmap(0, 0, QPixmap(image));
    painter.restore();
}
