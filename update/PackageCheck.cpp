/*
 * Decides whether a downloaded file may be used, from its name, its size and digest, and the
 * listing of its entries. ArchiveLister runs the listing program as a child process and hands its
 * output to refusalOfListing, which gives an empty string to accept or a reason to refuse. A
 * normal end, a failed start and a timeout all meet in finish, which emits the verdict once. The
 * chosen listing program is shared by all listers.
 */
#include "update/PackageCheck.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

namespace packagecheck {

namespace {

QString g_listingProgram;

bool isAbsoluteEntry(const QString& path)
{
    // Drive letters and backslashes count on every platform, and "C:notes.txt" is refused even
    // without a slash after the colon.
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    return path.startsWith(QLatin1Char('/')) || path.startsWith(QLatin1Char('\\'))
           || drive.match(path).hasMatch();
}

bool climbsOut(const QString& path)
{
    // Whole segments are compared: "a/../b" and "a\..\b" are caught, while "a..b/c" passes.
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    return path.split(separators).contains(QStringLiteral(".."));
}

// 7zz prints a Unix mode as ten letters, type first, in "Attributes" after
// the Windows letters (which may be absent: "Attributes =  lrwxrwxrwx" in a
// ZIP) and in "Mode" (tar). Types '0' (none given) and '-' unpack as plain
// files, 'd' as a folder; a link or a special file never belongs in a patch.
bool isUnixMode(const QString& token)
{
    static const QRegularExpression mode(
        QStringLiteral("^[0-9A-Za-z-][r-][w-][xsS-][r-][w-][xsS-][r-][w-][xtT-]$"));
    return mode.match(token).hasMatch();
}

bool unixModeRefused(const QString& token)
{
    // The token must be non-empty; callers make sure by matching isUnixMode first.
    const QChar type = token.at(0);
    return type != QLatin1Char('-') && type != QLatin1Char('d') && type != QLatin1Char('0');
}

// The Windows letters, then perhaps leftover bits in hex and a Unix mode.
// 'L' is the reparse point (a Windows link); no hex digit is an 'L'.
bool isRefusedAttributes(const QString& attributes)
{
    for (const QString& token : attributes.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // The Unix form is tested first, as only its type letter counts. In "A lrwxrwxrwx" the "A"
        // passes and the second token is refused for its 'l', which the search for a capital 'L'
        // would miss.
        if (isUnixMode(token) ? unixModeRefused(token) : token.contains(QLatin1Char('L')))
            return true;
    }
    return false;
}

bool isRefusedMode(const QString& value)
{
    for (const QString& token : value.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (isUnixMode(token) && unixModeRefused(token))
            return true;
    return false;
}

} // namespace

QString packageFileName(const QString& url)
{
    // The query is left out: "/p/setup.exe?v=2" gives "setup.exe". Decoding can bring out escaped
    // characters, "%5C" becoming a backslash, so the result may still fail isPlainFileName.
    const QString name = QUrl(url, QUrl::TolerantMode).fileName(QUrl::FullyDecoded);
    return name.isEmpty() ? QStringLiteral("index.html") : name;
}

bool isPlainFileName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

bool fileIsWhole(const QString& path, qint64 expectedSize, bool endMarked, const QString& sha256Hex,
                 const QByteArray& counted)
{
    const QFileInfo file(path);
    if (!file.isFile() || file.size() == 0)
        return false;
    if (expectedSize >= 0 && file.size() != expectedSize)
        return false;
    // A given digest decides alone; endMarked counts only without one.
    if (sha256Hex.isEmpty())
        return endMarked;
    return QString::fromLatin1(counted.toHex()).compare(sha256Hex.trimmed(), Qt::CaseInsensitive) == 0;
}

QString refusalOfListing(const QByteArray& listing)
{
    int entries = 0;
    QString path;
    for (QByteArray rawLine : listing.split('\n')) {
        if (rawLine.endsWith('\r'))
            rawLine.chop(1);
        if (rawLine.isEmpty())
            continue;
        const QString line = QString::fromUtf8(rawLine);
        // The first " = " splits the line, so "Path = a = b" keeps "a = b" as its value. A key
        // without a value ends in " =": "Size =" has 6 characters, and dropping 2 leaves "Size".
        const int equals = line.indexOf(QLatin1String(" = "));
        if (equals <= 0 && !line.endsWith(QLatin1String(" =")))
            return QStringLiteral("unreadable listing line");
        const QString key = line.left(equals > 0 ? equals : line.size() - 2);
        const QString value = equals > 0 ? line.mid(equals + 3) : QString();
        if (key == QLatin1String("Path")) {
            ++entries;
            path = value;
            if (path.isEmpty())
                return QStringLiteral("entry without a name");
            if (isAbsoluteEntry(path))
                return QStringLiteral("absolute entry");
            if (climbsOut(path))
                return QStringLiteral("entry with \"..\"");
        } else if (key == QLatin1String("Attributes")) {
            if (isRefusedAttributes(value))
                return QStringLiteral("link or special entry");
        } else if (key == QLatin1String("Mode")) {
            if (isRefusedMode(value))
                return QStringLiteral("link or special entry");
        } else if (key == QLatin1String("Symbolic Link") || key == QLatin1String("Hard Link")
                   || key == QLatin1String("Copy Link")) {
            // The key alone is no sign of a link; only a value names a target.
            if (!value.isEmpty())
                return QStringLiteral("link entry");
        }
    }
    return entries > 0 ? QString() : QStringLiteral("no entries");
}

ArchiveLister::ArchiveLister(QObject* parent)
    : QObject(parent)
{
}

ArchiveLister::~ArchiveLister()
{
    // Disconnected before the kill, so that the process's end does not call back into a lister
    // being destroyed.
    if (process) {
        process->disconnect(this);
        process->kill();
        process->waitForFinished(1000);
    }
}

QString ArchiveLister::listingProgram()
{
    return g_listingProgram.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("7zz"))
                                      : g_listingProgram;
}

void ArchiveLister::setListingProgram(const QString& program)
{
    g_listingProgram = program;
}

void ArchiveLister::list(const QString& archivePath)
{
    const QString program = listingProgram();
    if (program.isEmpty()) {
        // Deferred to the event loop, so listed is never emitted before list returns; the call is
        // dropped if the lister is gone by then.
        QTimer::singleShot(0, this, [this] { emit listed(QStringLiteral("no listing program")); });
        return;
    }
    process = new QProcess(this);
    process->setProgram(program);
    // "--" ends the switches, so a path beginning with "-" is still read as the archive. The UTF-8
    // switch matches the decoding in refusalOfListing.
    process->setArguments({QStringLiteral("l"), QStringLiteral("-slt"), QStringLiteral("-ba"),
                           QStringLiteral("-sccUTF-8"), QStringLiteral("--"), archivePath});
    // Error text stays out of the output, where it would count as unreadable listing lines.
    process->setProcessChannelMode(QProcess::SeparateChannels);
    connect(process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this,
            [this](int code, QProcess::ExitStatus status) {
                if (status != QProcess::NormalExit || code != 0)
                    finish(QStringLiteral("archive not readable"));
                else
                    finish(refusalOfListing(process->readAllStandardOutput()));
            });
    // A program that fails to start never emits finished, so it needs its own way to a verdict.
    // Other errors, such as a crash, are left to finished.
    connect(process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            finish(QStringLiteral("listing program did not start"));
    });
    waitTimer = new QTimer(this);
    waitTimer->setSingleShot(true);
    connect(waitTimer, &QTimer::timeout, this, [this] {
        process->kill();
        finish(QStringLiteral("listing took too long"));
    });
    waitTimer->start(kListWaitMs);
    process->start();
    // An encrypted listing would ask for a password: it reads the end instead.
    process->closeWriteChannel();
}

void ArchiveLister::finish(const QString& refusal)
{
    // A null process means the verdict has already been given.
    if (!process)
        return;
    waitTimer->stop();
    process->disconnect(this);
    // Deleted later because finish runs inside the process's own signals. The pointer is cleared
    // before emitting, so a receiver may call list again at once.
    process->deleteLater();
    process = nullptr;
    emit listed(refusal);
}

} // namespace packagecheck
