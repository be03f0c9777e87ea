/*
 * Shows a confirmation whose countdown is driven by a one-second timer. setContent() fills the
 * lines and calls startCountdown(), each tick lands in on_update_timer(), and stopCountdown()
 * deletes the timer. The timer pointer doubles as the running flag: null means that no count is
 * active. Cancelling clears it, while confirming leaves the timer alive.
 */
#include "framework/MessageYesNoTimerDialog.h"

#include "framework/MessageDialog.h"
#include "ui_MessageYesNoTimerDialog.h"

#include <QTimer>

namespace {
constexpr int kCountdownSeconds = 60;
const QString kSecondsFormat = QStringLiteral("%1S");
} // namespace

MessageYesNoTimerDialog::MessageYesNoTimerDialog(QWidget* parent)
    : CFramelessDialog(parent)
    , ui(new Ui_MessageYesNoTimerDialog)
{
    ui->setupUi(this);
    setResizeableAreaWidth(8);
    setTitleBar(ui->centralwidget);
    // Adds to the current flags, so those set earlier by the base class or the form stay.
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    installEventFilter(this);
    connect(ui->pushButton_ok2, &QPushButton::clicked, this, &MessageYesNoTimerDialog::on_ok_clicked);
    connect(ui->pushButton_cancel, &QPushButton::clicked, this,
            &MessageYesNoTimerDialog::on_btnMenu_Close_clicked);
}

MessageYesNoTimerDialog::~MessageYesNoTimerDialog()
{
    // Null when no count was started or the last one was stopped; the delete then does nothing.
    delete countdown;
    delete ui;
}

void MessageYesNoTimerDialog::setContent(const QString& line1, const QString& line2)
{
    ui->label_yes_content->setText(line1);
    ui->label_yes_content_2->setText(line2);
    ui->label_yes_content_3->setText(kSecondsFormat.arg(remaining));
    startCountdown();
}

void MessageYesNoTimerDialog::startCountdown()
{
    // The reset comes before the check, so a call during a running count only puts it back to 60.
    // The existing timer keeps its rhythm, and the next tick may come in less than a second.
    remaining = kCountdownSeconds;
    if (countdown)
        return;
    // No parent: the box owns it through this pointer alone.
    countdown = new QTimer();
    countdown->setInterval(1000);
    connect(countdown, &QTimer::timeout, this, &MessageYesNoTimerDialog::on_update_timer);
    countdown->start();
}

void MessageYesNoTimerDialog::stopCountdown()
{
    if (!countdown)
        return;
    countdown->stop();
    delete countdown;
    // Must be null again, or the next startCountdown() would return early without a timer and the
    // destructor would delete it twice.
    countdown = nullptr;
}

QString MessageYesNoTimerDialog::marginsText() const
{
    return framelessMarginsText(contentsMargins(), contentsRect());
}

void MessageYesNoTimerDialog::on_update_timer()
{
    // The tick that goes from 1 to 0 only updates the label; the one after it is the first to
    // emit. A fresh count of 60 therefore signals on tick 61.
    if (remaining <= 0) {
        emit Theendoftheline();
        return;
    }
    --remaining;
    ui->label_yes_content_3->setText(kSecondsFormat.arg(remaining));
    update();
}

// The count starts again and keeps running while the box is hidden.
void MessageYesNoTimerDialog::on_ok_clicked()
{
    emit okMessage();
    startCountdown();
    accept();
}

void MessageYesNoTimerDialog::on_btnMenu_Close_clicked()
{
    emit cancelMessage();
    stopCountdown();
    close();
}

bool MessageYesNoTimerDialog::eventFilter(QObject* watched, QEvent* event)
{
    return CFramelessDialog::eventFilter(watched, event);
}

void MessageYesNoTimerDialog::changeEvent(QEvent* event)
{
    Q_UNUSED(event->type())
}
