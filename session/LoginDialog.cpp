/*
 * Shows a frameless, application-modal reminder whose clock is recomputed each second from a start
 * time taken once, so a late tick adds no drift to the count.
 */
#include "session/LoginDialog.h"

#include "framework/Backdrop.h"
#include "session/SessionResources.h"
#include "session/TimeOfDay.h"
#include "ui_LoginDialog.h"

#include <QTimer>

LoginDialog::LoginDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui_LoginDialog)
{
    // Comes before setupUi, so that pictures the form loads from the resources are already
    // registered.
    ensureSessionResources();
    ui->setupUi(this);
    setWindowOpacity(1);
    setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_TranslucentBackground);
    ui->pushButton->setCursor(Qt::PointingHandCursor);
    ui->pushButton_3->setCursor(Qt::PointingHandCursor);
    ui->pushButton_4->setCursor(Qt::PointingHandCursor);
}

LoginDialog::~LoginDialog()
{
    delete ui;
}

void LoginDialog::startElapsedClock()
{
    // A second call keeps the running timer and its start time, so the count does not jump back to
    // zero.
    if (m_clock)
        return;
    ui->lcdNumber->display(QStringLiteral("00:00:00"));
    m_clock = new QTimer(this);
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, &LoginDialog::on_update_timer);
    m_startTime = session::currentTimeOfDay();
    m_clock->start();
}

void LoginDialog::on_update_timer()
{
    m_elapsedText = session::elapsedText(m_startTime, session::currentTimeOfDay());
    ui->lcdNumber->display(m_elapsedText);
    update();
}

void LoginDialog::paintEvent(QPaintEvent*)
{
    refreshBackdrop(this, kOpaquePanel);
}
