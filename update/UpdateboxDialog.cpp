/*
 * Fills a form with two version numbers and the list of changes, and gives its three buttons
 * different ends. One accepts the dialog, so the caller reads the choice from its result; one
 * opens the site and leaves the notice up; the third ends the whole process. The constructor does
 * all the wiring, which leaves only setVersionInfo to be called for the texts.
 */
#include "update/UpdateboxDialog.h"

#include "core/ProcessEnd.h"
#include "framework/Backdrop.h"
#include "platform/WebBrowser.h"
#include "ui_UpdateboxDialog.h"
#include "update/UpdateResources.h"

#include "SiteSettings.h"

#include <QUrl>

namespace qob {

UpdateboxDialog::UpdateboxDialog(QWidget* parent)
    : CFramelessDialog(parent)
    , ui(new Ui_UpdateboxDialog)
{
    // Comes before setupUi, so that pictures the form names by resource path can be found.
    ensureUpdateResources();
    ui->setupUi(this);
    setResizeableAreaWidth(8);
    ui->scrollArea->setFrameShape(QFrame::NoFrame);
    installEventFilter(this);
    initConnections();
}

UpdateboxDialog::~UpdateboxDialog()
{
    delete ui;
    ui = nullptr;
}

void UpdateboxDialog::initConnections()
{
    // Connected by hand: on_btnMenu_Close_clicked serves btnMenu_Close_2, a pair Qt's connecting
    // by name would not make.
    connect(ui->pushButton, &QPushButton::clicked, this, &UpdateboxDialog::on_ok_clicked);
    connect(ui->pushButton_2, &QPushButton::clicked, this, &UpdateboxDialog::on_jump_velkor);
    connect(ui->btnMenu_Close_2, &QPushButton::clicked, this, &UpdateboxDialog::on_btnMenu_Close_clicked);
    for (QPushButton* button : {ui->pushButton, ui->pushButton_2, ui->btnMenu_Close_2})
        button->setCursor(Qt::PointingHandCursor);
}

void UpdateboxDialog::setVersionInfo(const QString& current, const QString& latest, const QString& content)
{
    ui->label_1->setText(QStringLiteral("当前版本是%1").arg(current));
    ui->label_4->setText(QStringLiteral("最新版本是%1").arg(latest));
    ui->label_6->setText(content);
}

void UpdateboxDialog::on_ok_clicked()
{
    accept();
}

void UpdateboxDialog::on_jump_velkor()
{
    platform::openWebPage(QUrl(QStringLiteral(LUMORA_SITE_URL "/")));
}

void UpdateboxDialog::on_btnMenu_Close_clicked()
{
    // A user told of a mandatory update cannot go on with this client.
    endProcess(0);
}

bool UpdateboxDialog::eventFilter(QObject* watched, QEvent* event)
{
    return CFramelessDialog::eventFilter(watched, event);
}

void UpdateboxDialog::paintEvent(QPaintEvent*)
{
    refreshBackdrop(this, kOpaquePanel);
}

// Change events end here; the base class's handling does not run.
void UpdateboxDialog::changeEvent(QEvent*) {}

} // namespace qob
