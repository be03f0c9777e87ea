// Start-up clean-up of what earlier runs left behind, and the crash dump's upload.

#include "mainwindow/Brevanta.h"

#include "net/HttpMgr.h"
#include "update/PatchJournal.h"
#include "update/UpdateDialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <unistd.h>

void Brevanta::cleanUpLeftovers()
{
    const QString folder = QCoreApplication::applicationDirPath();
    // A patch launcher ended half-way: the folder wholly old or wholly new
    // again, before anything in it is looked at.
    patchjournal::recover(folder, patchjournal::Runner::Client);
    for (const char* leftover : {"/qelvo/logs/tessel.log", "/StatInstall.exe", "/up.7z", "/old.qob",
                                 "/7z.dll", "/7z.exe", "/up.exe"})
        QFile::remove(folder + QLatin1String(leftover));
    // What a download cut by a kill or a power cut left beside its package;
    // the packages themselves are only ever there whole.
    const QDir packages(qob::UpdateDialog::programFolder());
    for (const QString& name : packages.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot))
        if (qob::UpdateDialog::isPartFileName(name))
            QFile::remove(packages.filePath(name));

    // Only the program's own pictures, in the folder where it saves them;
    // everything else there belongs to others.
    static const QRegularExpression ownPicture(QStringLiteral("^[A-Za-z0-9]{20}\\.(png|JPG|gif)$"));
    const QString temp = QDir::tempPath();
    if (temp.isEmpty())
        return;
    const QDir tempDir(temp);
    for (const QString& name : tempDir.entryList(QDir::Files | QDir::NoDotAndDotDot))
        if (ownPicture.match(name).hasMatch())
            QFile::remove(tempDir.filePath(name));
    // The private folders an update's tools were written into: only this
    // user's own, and a link is no such folder.
    for (const QString& name : tempDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        const QFileInfo folder(tempDir.filePath(name));
        if (qob::UpdateDialog::isToolsFolderName(name) && folder.ownerId() == ::geteuid())
            QDir(folder.filePath()).removeRecursively();
    }
}

void Brevanta::uploadCrashDump()
{
    QFile dump(QDir::currentPath() + QStringLiteral("/dump_file.dmp"));
    if (!dump.exists() || !dump.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = dump.read(dump.size());
    dump.close();
    // The upload's end removes the file, whatever the service answered.
    qob::HttpMgr::instance()->postFileSaveWinLog(bytes.size(), bytes.constData());
}
