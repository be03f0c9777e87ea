#include "framework/iconbtn.h"

#include "framework/FrameworkResources.h"

#include <QEvent>
#include <QLabel>
#include <utility>

iconbtn::iconbtn(QWidget* parent)
    : QPushButton(parent)
    , iconLabel(new QLabel(this))
{
    ensureFrameworkResources();
    setCursor(Qt::PointingHandCursor);
    iconLabel->setGeometry(0, 0, 80, 80);
    iconLabel->show();
}

void iconbtn::setIconImage(QString path)
{
    iconPath = std::move(path);
    iconLabel->setStyleSheet(QStringLiteral("border-image:url(%1);border-radius: 16px;").arg(iconPath));
    update();
}

void iconbtn::resetIconImage()
{
    setIconImage(QStringLiteral(":/ui/btn_service.png"));
}

// The push button's own handling is skipped: no pressed look, and clicked()
// comes at the press.
bool iconbtn::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::MouseButtonPress:
        emit clicked(false);
        return true;
    case QEvent::Enter:
        emit show_Delete();
        return true;
    case QEvent::Leave:
        emit hide_Delete();
        return true;
    default:
        // The plain widget's handling, not the push button's: it never shows
        // a pressed state and is clicked at the press.
        return QWidget::event(e); // NOLINT(bugprone-parent-virtual-call)
    }
}

void iconbtn::paintEvent(QPaintEvent*) {}
