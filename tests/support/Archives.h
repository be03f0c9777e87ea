#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Test archives, made by the 7-Zip console program the client lists them with.
namespace testsupport {

// Runs "7zz a <options> <archive> <entries>" in folder: true when it packed.
// "-tzip" or "-ttar" picks the type (7z without), "-snl" keeps links as
// links, "-spf" keeps paths as given (absolute ones, "..").
bool packArchive(const QString& folder, const QString& archive, const QStringList& entries,
                 const QStringList& options = {});

// The ZIP as a Windows packer would have made it: every entry's host is
// MS-DOS and its attributes are the Windows ones (archive or folder), with
// no Unix mode. Empty when zip is no ZIP this can read.
QByteArray withoutUnixModes(const QByteArray& zip);

} // namespace testsupport
