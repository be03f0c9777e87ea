#include "update/UpdateDialog.h"

#include "core/AsynMgr.h"
#include "core/DataMgr.h"
#include "core/ProcessEnd.h"
#include "framework/Backdrop.h"
#include "net/HttpMgr.h"
#include "platform/Logging.h"
#include "ui_UpdateDialog.h"
#include "update/PackageCheck.h"
#include "update/UpdateResources.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopWidget>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTimer>
#include <QUrl>

#include <climits>
#include <cstdio>

namespace qob {

namespace {

QString g_programFolder;
qint64 g_clientPid = 0;

const QString kInstallerName = QStringLiteral("Tavrix_Win.msi");
const QString kPatchName = QStringLiteral("up.7z");
const QString kLauncherName = QStringLiteral("up.exe");
const QString kToolsFolderPrefix = QStringLiteral("lumora-update-");
const QString kPartSuffix = QStringLiteral(".part");

} // namespace

UpdateDialog::UpdateDialog(QWidget* parent)
    : CFramelessDialog(parent)
    , ui(new Ui_UpdateDialog)
{
    ensureUpdateResources();
    ui->setupUi(this);
    connect(ui->btnMenu_Close, &QPushButton::clicked, this, &UpdateDialog::on_btnMenu_Close_clicked);
    setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_TranslucentBackground);
    setResizeableAreaWidth(8);
    setTitleBar(ui->centralWidget);
    installEventFilter(this);
    centerOnDesktop();
    initConnections();
    launched = false;
}

UpdateDialog::~UpdateDialog()
{
    delete file;
    // A download that had not ended goes with its dialog.
    if (!partFile.isEmpty())
        QFile::remove(partFile);
    delete ui;
    ui = nullptr;
}

QString UpdateDialog::programFolder()
{
    return g_programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : g_programFolder;
}

void UpdateDialog::setProgramFolder(const QString& folder)
{
    g_programFolder = folder;
}

QString UpdateDialog::packagePath(int updateMode)
{
    return programFolder() + QLatin1Char('/') + (updateMode == 0 ? kPatchName : kInstallerName);
}

QString UpdateDialog::partFileTemplate(int updateMode)
{
    return packagePath(updateMode) + QStringLiteral(".XXXXXX") + kPartSuffix;
}

bool UpdateDialog::isPartFileName(const QString& name)
{
    static const QRegularExpression part(QStringLiteral("^(%1|%2)\\.[A-Za-z0-9]{6}%3$")
                                             .arg(QRegularExpression::escape(kInstallerName),
                                                  QRegularExpression::escape(kPatchName),
                                                  QRegularExpression::escape(kPartSuffix)));
    return part.match(name).hasMatch();
}

QString UpdateDialog::toolsFolderTemplate()
{
    return QDir::tempPath() + QLatin1Char('/') + kToolsFolderPrefix + QStringLiteral("XXXXXX");
}

bool UpdateDialog::isToolsFolderName(const QString& name)
{
    static const QRegularExpression pattern(QLatin1Char('^') + kToolsFolderPrefix
                                            + QStringLiteral("[A-Za-z0-9]{6}$"));
    return pattern.match(name).hasMatch();
}

void UpdateDialog::setClientPidForTesting(qint64 pid)
{
    g_clientPid = pid;
}

void UpdateDialog::centerOnDesktop()
{
    const QRect desktop = QApplication::desktop()->geometry();
    move((desktop.width() - width()) / 2, (desktop.height() - height()) / 2);
}

void UpdateDialog::initConnections()
{
    progressValue = 0;
    connect(ui->pushButton, &QPushButton::clicked, this, &UpdateDialog::on_update_clicked);
    ui->pushButton->setCursor(Qt::PointingHandCursor);
    ui->btnMenu_Close->setCursor(Qt::PointingHandCursor);
}

void UpdateDialog::startDownload(const QString& url)
{
    fileName = packagecheck::packageFileName(url);
    const QUrl address(url, QUrl::TolerantMode);
    // The package is fetched only over verified TLS, and its name from the
    // service must not lead out of the program folder.
    if (!url.isEmpty() && address.scheme() != QLatin1String("https")) {
        fail("address is not https");
        return;
    }
    if (!packagecheck::isPlainFileName(fileName)) {
        fail("file name is not a plain name");
        return;
    }
    const int mode = AsynMgr::instance()->updateMode();
    if (mode == 0 && !writeUpdateTools()) {
        fail("update tools not written");
        return;
    }
    delete file;
    file = nullptr;
    if (!partFile.isEmpty()) {
        QFile::remove(partFile);
        partFile.clear();
    }
    // A fresh file that nobody could have prepared, only this user may read.
    auto* part = new QTemporaryFile(partFileTemplate(mode));
    part->setAutoRemove(false);
    file = part;
    if (!part->open()) {
        qCDebug(lcUpdate) << "file open error";
        delete file;
        file = nullptr;
        return;
    }
    targetFile = packagePath(mode);
    partFile = part->fileName();
    packageOnDisk = false;
    writeFailed = false;
    arrivedBytes = 0;
    arrivedDigest.reset();
    announcedLength = -1;
    HttpMgr* http = HttpMgr::instance();
    disconnect(pieces);
    if (http->downloadFile(url) == 0) {
        // Only this download's pieces, not those of one an earlier dialog asked for.
        const quint64 request = http->lastRequest();
        pieces = connect(http, &HttpMgr::fileData, this, [this, request](const QByteArray& piece) {
            if (HttpMgr::instance()->deliveringRequest() == request)
                writeData(piece);
        });
    }
    ui->progressBar->setValue(0);
    ui->progressBar->show();
    ui->stackedWidget->setCurrentIndex(1);
}

bool UpdateDialog::writeUpdateTools()
{
    // A folder only this user can enter, under a name nobody could have
    // prepared: nothing someone else placed is ever started.
    QTemporaryDir dir(toolsFolderTemplate());
    if (!dir.isValid())
        return false;
    dir.setAutoRemove(false);
    toolsDir = dir.path();
    if (DataMgr::instance()->setUpdateTools(toolsDir))
        return true;
    dropTools();
    return false;
}

void UpdateDialog::dropUpdate()
{
    dropTools();
    disconnect(pieces);
    if (file) {
        file->close();
        delete file;
        file = nullptr;
    }
    if (!partFile.isEmpty()) {
        QFile::remove(partFile);
        partFile.clear();
    }
    if (!packageFile.isEmpty()) {
        QFile::remove(packageFile);
        packageFile.clear();
    }
}

void UpdateDialog::dropTools()
{
    if (toolsDir.isEmpty())
        return;
    QDir(toolsDir).removeRecursively();
    toolsDir.clear();
}

void UpdateDialog::setDownloadProgress(qint64 received, qint64 total)
{
    if (total <= 0) {
        // Nothing announced: the bar shows busy until the body is there.
        ui->progressBar->setRange(0, 0);
        return;
    }
    announcedLength = total;
    // The bar holds 32-bit values: a larger package is shown in coarser steps.
    const qint64 step = total / INT_MAX + 1;
    ui->progressBar->setRange(0, int(total / step));
    ui->progressBar->setValue(int(qBound<qint64>(0, received, total) / step));
}

void UpdateDialog::downloadFinished(const QByteArray& data)
{
    bodyEndMarked = HttpMgr::instance()->deliveringMarkedEnd();
    disconnect(pieces);
    // The body came in pieces as it arrived; what is handed in here is what
    // is left of it, if anything.
    if (!data.isEmpty())
        writeData(data);
    ui->progressBar->hide();
    packageOnDisk = false;
    if (file) {
        // Each piece was flushed as it was written, so a full disk has shown
        // by now; what counts is what the file holds afterwards.
        file->close();
        packageOnDisk = !writeFailed && file->error() == QFileDevice::NoError
                        && QFileInfo(partFile).size() == arrivedBytes;
        delete file;
        file = nullptr;
    }
    ui->stackedWidget->setCurrentIndex(0);
    on_update_clicked();
}

void UpdateDialog::writeData(const QByteArray& data)
{
    if (!file || !file->isOpen())
        return;
    arrivedBytes += data.size();
    arrivedDigest.addData(data);
    // Once a write fell short the package cannot be whole: the rest is
    // counted, not written. Each piece goes to disk as it comes, so a kill
    // midway leaves every byte that arrived, not all but the file's buffer.
    if (!writeFailed && (file->write(data) != data.size() || !file->flush()))
        writeFailed = true;
}

bool UpdateDialog::takePackageName()
{
    // rename(2) replaces what an earlier update left under the name in one
    // step; QFile::rename would refuse it.
    if (std::rename(QFile::encodeName(partFile).constData(), QFile::encodeName(targetFile).constData()) != 0)
        return false;
    packageFile = targetFile;
    partFile.clear();
    return true;
}

void UpdateDialog::fail(const char* why)
{
    qCDebug(lcUpdate) << "update refused:" << why;
    dropUpdate();
    // Told later, never inside the call: the caller may still be showing the dialog.
    QMetaObject::invokeMethod(
        this,
        [this] {
            hide();
            emit updateFailed();
        },
        Qt::QueuedConnection);
}

void UpdateDialog::on_update_clicked()
{
    if (launched)
        return;
    launched = true;
    if (partFile.isEmpty() || file || !packageOnDisk
        || !packagecheck::fileIsWhole(partFile, announcedLength, bodyEndMarked, expectedDigest,
                                      arrivedDigest.result())) {
        fail("package is not whole or does not match its digest");
        return;
    }
    if (AsynMgr::instance()->updateMode() == 0) {
        startPatchLauncher();
        return;
    }
    if (!takePackageName()) {
        fail("package not put under its name");
        return;
    }
    AsynMgr::instance()->setQuitting(true);
    runInstaller();
}

void UpdateDialog::runInstaller()
{
    QFile::setPermissions(packageFile, QFile::permissions(packageFile) | QFile::ExeOwner | QFile::ExeUser);
    const QString installer = QFileInfo(packageFile).absoluteFilePath();
    endAfterStart(QProcess::startDetached(installer, {QStringLiteral("update")}, programFolder()));
}

void UpdateDialog::startPatchLauncher()
{
    // The launcher unpacks the archive over the program folder: every entry
    // must stay inside it.
    delete lister;
    lister = new packagecheck::ArchiveLister(this);
    connect(lister, &packagecheck::ArchiveLister::listed, this, [this](const QString& refusal) {
        if (!refusal.isEmpty()) {
            qCDebug(lcUpdate).noquote() << "archive refused:" << refusal;
            fail("archive refused");
            return;
        }
        if (!takePackageName()) {
            fail("package not put under its name");
            return;
        }
        // The launcher waits for this process to end, unpacks with the
        // program that listed the archive, and starts this program again.
        const qint64 pid = g_clientPid > 0 ? g_clientPid : QCoreApplication::applicationPid();
        const QStringList arguments{
            QString::number(pid), QDir(programFolder()).absolutePath(),
            QFileInfo(packageFile).absoluteFilePath(),
            QFileInfo(QCoreApplication::applicationFilePath()).fileName(),
            QFileInfo(packagecheck::ArchiveLister::listingProgram()).absoluteFilePath()};
        AsynMgr::instance()->setQuitting(true);
        endAfterStart(
            QProcess::startDetached(toolsDir + QLatin1Char('/') + kLauncherName, arguments, toolsDir));
    });
    lister->list(QFileInfo(partFile).absoluteFilePath());
}

void UpdateDialog::endAfterStart(bool started)
{
    if (!started) {
        AsynMgr::instance()->setQuitting(false);
        fail("the program did not start");
        return;
    }
    endProcess(0);
}

void UpdateDialog::on_btnMenu_Close_clicked()
{
    endProcess(0);
}

void UpdateDialog::startTimerProgress()
{
    ui->progressBar->setValue(progressValue);
    progressTimer = new QTimer();
    connect(progressTimer, &QTimer::timeout, this, &UpdateDialog::on_time_update);
    progressTimer->start(1000);
}

void UpdateDialog::on_time_update()
{
    progressValue += 10;
    ui->progressBar->setValue(progressValue);
    if (progressValue >= 100)
        ui->stackedWidget->setCurrentIndex(0);
}

bool UpdateDialog::eventFilter(QObject* watched, QEvent* event)
{
    return CFramelessDialog::eventFilter(watched, event);
}

void UpdateDialog::paintEvent(QPaintEvent*)
{
    refreshBackdrop(this, kOpaquePanel);
}

void UpdateDialog::changeEvent(QEvent*) {}

} // namespace qob
