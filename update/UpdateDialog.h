#pragma once

#include "framework/CFramelessDialog.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QMetaObject>
#include <QString>

class QFile;
class QTimer;
class Ui_UpdateDialog;

namespace packagecheck {
class ArchiveLister;
}

namespace qob {

// Downloads the accepted update, shows its progress, writes the package and
// starts the installer (update mode 1) or the patch launcher (mode 0); the
// client then ends. Nothing starts unless the package is whole and checked.
class UpdateDialog : public CFramelessDialog
{
    Q_OBJECT
public:
    explicit UpdateDialog(QWidget* parent = nullptr);
    ~UpdateDialog() override;

    void startDownload(const QString& url);
    void setDownloadProgress(qint64 received, qint64 total);
    // The download's end, with what is left of the body (the pieces came
    // through writeData as they arrived): the checks, then the start.
    void downloadFinished(const QByteArray& data);
    // A piece of the body: written to the package's file and counted into
    // its digest.
    void writeData(const QByteArray& data);
    void runInstaller();
    void startTimerProgress();

    // The SHA-256 (hex) the version record gives for the package; empty: none.
    void setExpectedDigest(const QString& sha256Hex) { expectedDigest = sha256Hex; }
    // Where the package is kept and the launcher works: the program's folder.
    static QString programFolder();
    static void setProgramFolder(const QString& folder);
    // The package's path in the program folder, by the fixed name of the mode.
    static QString packagePath(int updateMode);
    // While it arrives the package is written under a name of its own beside
    // that one, "<package>.XXXXXX.part", and takes the package's name only
    // once it is whole and checked: a cut download leaves no file under it.
    static QString partFileTemplate(int updateMode);
    // Such a name, of either package: what a killed download left behind.
    static bool isPartFileName(const QString& name);
    // Where this dialog's package is written while it arrives; empty when
    // none is being written.
    QString partFilePath() const { return partFile; }
    // The body's bytes handed in so far.
    qint64 receivedBytes() const { return arrivedBytes; }
    // A patch's tools go into a private folder of their own under the system
    // temporary folder, named by this template; the next start removes it.
    static QString toolsFolderTemplate();
    static bool isToolsFolderName(const QString& name);
    // The folder of this dialog's patch tools; empty before a patch download
    // and after the update failed.
    QString toolsFolder() const { return toolsDir; }
    // The update failed: its tools and whatever of the package is on disk go
    // at once.
    void dropUpdate();
    // The process the launcher waits for before it unpacks: this one, unless
    // a test that cannot end itself names a stand-in (0: this one again).
    static void setClientPidForTesting(qint64 pid);

    Ui_UpdateDialog* ui = nullptr;
    QTimer* progressTimer = nullptr;
    int progressValue = 0;
    QFile* file = nullptr;
    QString fileName;
    bool launched = false;

signals:
    void checkVesionAndClose();
    // The package was refused or could not be started: the client goes on.
    void updateFailed();

public slots:
    void on_time_update();
    void on_btnMenu_Close_clicked();
    void on_update_clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void centerOnDesktop();
    void initConnections();
    void fail(const char* why);
    bool writeUpdateTools();
    // The whole package takes its own name, replacing an older one at once.
    bool takePackageName();
    void dropTools();
    void startPatchLauncher();
    void endAfterStart(bool started);

    QString expectedDigest;
    // The length the transfer announced; -1 while none was given.
    qint64 announcedLength = -1;
    // The transfer marked its body's end (a length or the chunked end).
    bool bodyEndMarked = false;
    QString toolsDir;
    // The package under its fixed name, where it goes once whole.
    QString targetFile;
    // Where the package is written while it arrives; empty otherwise.
    QString partFile;
    // The package under its own name, once this dialog put it there.
    QString packageFile;
    // The body's bytes handed in so far, and their SHA-256, counted as they come.
    qint64 arrivedBytes = 0;
    QCryptographicHash arrivedDigest{QCryptographicHash::Sha256};
    // A write fell short: the disk is full, and nothing more is written.
    bool writeFailed = false;
    // Every byte of the body handed in reached the disk: each write, the
    // flush and the close succeeded and the file holds as many bytes.
    bool packageOnDisk = false;
    // The pieces of this dialog's own download.
    QMetaObject::Connection pieces;
    packagecheck::ArchiveLister* lister = nullptr;
};

} // namespace qob
