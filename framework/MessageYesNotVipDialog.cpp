/*
 * Places a small frameless notice on the primary screen and tells a drag from a click. A press
 * clears `moved`, a move sets it and shifts the window, and a release that finds it still clear
 * emits labelSignal().
 */
#include "framework/MessageYesNotVipDialog.h"

#include "framework/FrameworkResources.h"
#include "ui_MessageYesNotVipDialog.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

MessageYesNotVipDialog::MessageYesNotVipDialog(QWidget* parent)
    : CFramelessDialog(parent)
    , ui(new Ui_MessageYesNotVipDialog)
{
    ensureFrameworkResources();
    ui->setupUi(this);
    setResizeableAreaWidth(8);
    installEventFilter(this);
    // The available size only, without the origin, as the box has always been placed.
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // Needs the size that setupUi() gave the box. With 1920 x 1040 available and a box of 200 x
    // 100 it lands at (1720, 470).
    move(available.width() - width(), (available.height() - height()) / 2);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
}

MessageYesNotVipDialog::~MessageYesNotVipDialog()
{
    delete ui;
}

void MessageYesNotVipDialog::setMessage(const QString& text)
{
    ui->label_2->setText(text);
    moved = false;
}

void MessageYesNotVipDialog::mousePressEvent(QMouseEvent* event)
{
    moved = false;
    lastGlobalPos = event->globalPos();
    update();
}

void MessageYesNotVipDialog::mouseMoveEvent(QMouseEvent* event)
{
    moved = true;
    // Global positions are needed because the window moves under the pointer. A step from (500,
    // 300) to (503, 298) moves the window by (3, -2).
    const QPoint delta = event->globalPos() - lastGlobalPos;
    lastGlobalPos = event->globalPos();
    move(pos() + delta);
}

void MessageYesNotVipDialog::mouseReleaseEvent(QMouseEvent*)
{
    if (!moved)
        emit labelSignal();
}
