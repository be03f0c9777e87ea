/*
 * Builds archives for tests with the packing program the client lists them with, and strips Unix
 * modes from a finished ZIP in memory. packArchive reports only success or failure.
 * withoutUnixModes changes a copy, and in it only the central headers, so the local headers and
 * packed data stay as they were.
 */
#include "Archives.h"

#include "update/PackageCheck.h"

#include <QProcess>
#include <QtEndian>

namespace testsupport {

bool packArchive(const QString& folder, const QString& archive, const QStringList& entries,
                 const QStringList& options)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(packagecheck::ArchiveLister::listingProgram(),
                  QStringList{"a", "-bd"} + options + QStringList{"--", archive} + entries);
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit
           && process.exitCode() == 0;
}

QByteArray withoutUnixModes(const QByteArray& zip)
{
    // The end record, then each central header from the offset it gives.
    const int end = zip.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (end < 0 || end + 22 > zip.size())
        return QByteArray();
    QByteArray out = zip;
    auto* bytes = reinterpret_cast<uchar*>(out.data());
    const int count = qFromLittleEndian<quint16>(bytes + end + 10);
    qint64 at = qFromLittleEndian<quint32>(bytes + end + 16);
    for (int i = 0; i < count; ++i) {
        // 46 bytes is the fixed part of a central header; checked before any read, so the fields
        // below lie ahead of the end record.
        if (at + 46 > end || out.mid(int(at), 4) != QByteArray("PK\x01\x02", 4))
            return QByteArray();
        uchar* header = bytes + at;
        header[5] = 0; // made by: MS-DOS
        const quint32 external = qFromLittleEndian<quint32>(header + 38);
        // All 32 bits are replaced, which drops the Unix mode in the upper 16: 0x81A40020 becomes
        // 0x20.
        qToLittleEndian<quint32>((external & 0x10) ? 0x10 : 0x20, header + 38);
        at += 46 + qFromLittleEndian<quint16>(header + 28) + qFromLittleEndian<quint16>(header + 30)
              + qFromLittleEndian<quint16>(header + 32);
    }
    return out;
}

} // namespace testsupport
