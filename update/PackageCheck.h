#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QProcess;
class QTimer;

// What the client checks before it starts anything it downloaded.
namespace packagecheck {

// The decoded last segment of the address's path, "index.html" when empty.
QString packageFileName(const QString& url);
// A name that stays inside its folder: not empty, no separator, not "." or "..".
bool isPlainFileName(const QString& name);
// True when the file is not empty, holds exactly expectedSize bytes (negative:
// none announced) and either has the SHA-256 sha256Hex or, with no digest
// given, came in a transfer whose end was marked (a length or the chunked
// end): a body ended only by the connection's close may be cut short.
// counted is the SHA-256 of the bytes as they were written: the file is not
// read again, which for an installer of hundreds of megabytes would hold the
// caller for seconds.
bool fileIsWhole(const QString& path, qint64 expectedSize, bool endMarked, const QString& sha256Hex,
                 const QByteArray& counted);

// The verdict on an archive from its technical listing ("7zz l -slt -ba"):
// empty when every entry unpacks inside the target folder as a plain file or
// folder, else why not.
// A listing without entries, or with a line that is no "key = value", is
// refused too: nothing in it can be vouched for.
QString refusalOfListing(const QByteArray& listing);

// Lists an archive with the 7-Zip console program, without unpacking it, and
// tells the verdict: empty reason when the archive may be unpacked.
class ArchiveLister : public QObject
{
    Q_OBJECT
public:
    explicit ArchiveLister(QObject* parent = nullptr);
    ~ArchiveLister() override;

    void list(const QString& archivePath);
    // The listing program ("7zz" on the search path unless set).
    static QString listingProgram();
    static void setListingProgram(const QString& program);
    // A listing that runs longer ends as a refusal.
    static constexpr int kListWaitMs = 30000;

signals:
    void listed(const QString& refusal);

private:
    void finish(const QString& refusal);

    QProcess* process = nullptr;
    QTimer* waitTimer = nullptr;
};

} // namespace packagecheck
