// The daily tasks and the game wish: one notice dialog with the task grid,
// the reward page and the feedback page.

#include "mainwindow/Brevanta.h"
#include "ui_Brevanta.h"

#include "core/AsynMgr.h"
#include "dialogs/activities/RW_Dialog.h"
#include "dialogs/notice/LoginUseDialog.h"
#include "framework/setwindow.h"
#include "net/HttpMgr.h"
#include "net/ReplyEnvelope.h"
#include "net/ReplyLists.h"
#include "platform/Logging.h"
#include "ui_LoginUseDialog.h"

#include <QDebug>
#include <QGridLayout>
#include <QJsonArray>
#include <utility>

namespace {

// These number the pages of the dialog's stackedWidget, so they have to change together with the
// page order in its form.
constexpr int kTaskListPage = 31;
constexpr int kRewardPage = 32;
constexpr int kFeedbackPage = 33;

} // namespace

// Makes the dialog and wires it once. Callers test taskBox first, as a second call would replace
// the pointer and leave the earlier dialog behind. Nothing is shown here: the caller picks the
// page and then shows it.
void Brevanta::makeTaskBox()
{
    taskBox = new LoginUseDialog(this);
    const Ui_LoginUseDialog* form = taskBox->ui;
    using Button = QAbstractButton;
    connect(form->RW_X, &Button::clicked, this, &Brevanta::hide_RW_box);
    connect(form->pushButton_45, &Button::clicked, this, &Brevanta::show_YD_SM);
    connect(form->pushButton_46, &Button::clicked, this, &Brevanta::on_RW_OK);
    connect(form->RW_X_2, &Button::clicked, this, &Brevanta::hide_RW_box);
    connect(form->pushButton_43, &Button::clicked, this, &Brevanta::game_fankui);
}

void Brevanta::on_RW_list()
{
    if (!taskBox)
        makeTaskBox();
    // The reply comes later and fills the grid in handleYundouTaskListReply; until then the rows
    // of the previous list stay in view.
    qob::HttpMgr::instance()->getYundouTaskCloudYundouTaskList(getToken());
    taskBox->ui->stackedWidget->setCurrentIndex(kTaskListPage);
    showMask();
    taskBox->show();
}

// Rebuilds the grid from scratch with each reply. The old rows go before the envelope is read, so
// a failed reply leaves an empty grid rather than outdated tasks.
void Brevanta::handleYundouTaskListReply(const QByteArray& bytes)
{
    qCDebug(lcTasks) << "task list reply" << bytes.size() << "bytes";
    if (!taskBox)
        return;
    if (taskGrid) {
        // findChildren returns its own list, so deleting rows does not disturb the walk. A deleted
        // row also drops out of the grid; the loop below takes whatever items remain.
        for (RW_Dialog* row : taskBox->ui->widget_81->findChildren<RW_Dialog*>())
            delete row;
        while (QLayoutItem* item = taskGrid->takeAt(0)) {
            if (QWidget* widget = item->widget())
                widget->setParent(nullptr);
            delete item;
        }
        // The grid itself is kept, so the count must return to 0 for the next row to land in the
        // first cell.
        taskRowsPlaced = 0;
    }

    const qob::ReplyEnvelope reply = qob::readEnvelope(bytes);
    if (!reply.succeeded)
        return;
    const QJsonObject data = reply.data.toObject();
    taskBox->ui->RW_yundou->setText(records::numberText(data, QStringLiteral("yunDou")));
    beanNoteText = records::text(data, QStringLiteral("yundouText"));

    // The bean total and the note are already stored here, so a reply without a task array still
    // updates both.
    const QJsonValue list = data.value(QStringLiteral("cloudYundouTaskVoList"));
    if (!list.isArray())
        return;
    for (const QJsonValue value : qob::listEntries(list)) {
        const QJsonObject task = value.toObject();
        // Picks which pair of fields measures the task. With isSeeDuration 1, duration 12 and
        // durationUps 30 the row gets 12 of 30; otherwise completeCount and taskUps are used.
        const bool byOnlineTime = records::number(task, QStringLiteral("isSeeDuration")) == 1;
        const int progress = records::number(task, byOnlineTime ? QStringLiteral("duration")
                                                                : QStringLiteral("completeCount"));
        const int target =
            records::number(task, byOnlineTime ? QStringLiteral("durationUps") : QStringLiteral("taskUps"));
        buildTaskRows(records::text(task, QStringLiteral("taskName")),
                      records::number(task, QStringLiteral("taskYundou")), progress, target,
                      records::number(task, QStringLiteral("taskType")),
                      records::number(task, QStringLiteral("taskStatus")),
                      records::text(task, QStringLiteral("taskImg")));
    }
}

void Brevanta::buildTaskRows(const QString& name, int reward, int progress, int target, int taskType,
                             int taskStatus, const QString& picture)
{
    QWidget* host = taskBox->ui->widget_81;
    if (!taskGrid)
        taskGrid = new QGridLayout(host);
    auto* row = new RW_Dialog(host);
    row->setTask(name, reward, progress, target, taskType, taskStatus, picture);
    // Two to a line, left to right.
    taskGrid->addWidget(row, taskRowsPlaced / 2, taskRowsPlaced % 2);
    ++taskRowsPlaced;
    taskGrid->setVerticalSpacing(15);
}

void Brevanta::handleYundouRewardReply(const QByteArray& bytes)
{
    qCDebug(lcTasks) << "task reward reply" << bytes.size() << "bytes";
    // Called before the reply is judged, so a refused claim counts as answered too.
    RW_Dialog::claimAnswered();
    if (!qob::readEnvelope(bytes).succeeded || !taskBox)
        return;
    // The amount comes from AsynMgr, not from the reply, which only tells whether the claim
    // succeeded.
    taskBox->ui->label_153->setText(QStringLiteral("%1云豆").arg(qob::AsynMgr::instance()->claimedReward()));
    on_RW_lingqu();
}

void Brevanta::on_RW_lingqu()
{
    if (!taskBox)
        return;
    taskBox->ui->stackedWidget->setCurrentIndex(kRewardPage);
    showMask();
    taskBox->show();
}

void Brevanta::on_RW_OK()
{
    if (!taskBox)
        return;
    // Asked again because a claim changes the list; the rows shown meanwhile are still the old
    // ones.
    qob::HttpMgr::instance()->getYundouTaskCloudYundouTaskList(getToken());
    taskBox->ui->stackedWidget->setCurrentIndex(kTaskListPage);
    showMask();
    taskBox->show();
}

void Brevanta::hide_RW_box()
{
    if (taskBox)
        taskBox->hide();
}

void Brevanta::show_YD_SM()
{
    const QPoint place = ui.pushButton_11->pos() + QPoint(785, 265);
    if (!rulesPopup)
        rulesPopup = new setwindow(this);
    // The popup is made once and reused, so the note is set at each opening. It is the text left
    // by the last successful task list reply.
    rulesPopup->ui.label_8->setText(beanNoteText);
    rulesPopup->move(mapToGlobal(place));
    rulesPopup->ui.stackedWidget->setCurrentIndex(2);
    rulesPopup->show();
}

void Brevanta::game_fanded_box()
{
    if (!taskBox)
        makeTaskBox();
    // The dialog is kept between openings, so the earlier wish and contact would still stand in
    // the fields.
    taskBox->ui->textEdit->clear();
    taskBox->ui->lineEdit->clear();
    taskBox->ui->stackedWidget->setCurrentIndex(kFeedbackPage);
    showMask();
    taskBox->show();
}

void Brevanta::game_fankui()
{
    if (!taskBox)
        return;
    const QString contact = taskBox->ui->lineEdit->text();
    const QString wish = taskBox->ui->textEdit->toPlainText();
    qob::HttpMgr::instance()->postGameFeedbackInsertGameFeedback(getToken(), wish, contact);
}
