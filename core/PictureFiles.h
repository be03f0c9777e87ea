#pragma once

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QSize>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class QObject;

namespace qob {

// Bounds on a downloaded picture, for every road that fetches one.
constexpr qint64 kMaxPictureBytes = qint64{10} * 1024 * 1024;
constexpr int kMaxPictureSide = 4096;
// What one decoded picture may take: 4096 a side at 8 bits a channel, not
// the 128 MB of the same at 16.
constexpr qint64 kMaxDecodedPictureBytes = qint64(kMaxPictureSide) * kMaxPictureSide * 4;
// What a stored picture keeps on each side: the client's largest window,
// 1280 x 830, at a screen scale of 1.25. The GUI thread decodes the stored
// file whenever it draws it; at this size and 8 bits a channel that takes a
// few tens of milliseconds, and its 10 MB of pixels fit QPixmapCache's
// default limit, so repeated paints do not decode it again.
constexpr int kMaxStoredPictureSide = 1600;

// The size the picture's header announces, read without decoding anything
// (for a GIF the logical screen, which is what its decoder allocates);
// invalid when the bytes announce none.
QSize announcedPictureSize(const QByteArray& bytes);

// True for bytes beyond maxBytes, announcing more than maxSide pixels on a
// side, or a picture whose decoded pixels would pass kMaxDecodedPictureBytes:
// refuse them before decoding. Bytes that are no picture pass here;
// decoding refuses them.
bool pictureTooLarge(const QByteArray& bytes, qint64 maxBytes = kMaxPictureBytes,
                     int maxSide = kMaxPictureSide);

// The form a decoded picture is stored in: what the client can draw of it,
// cheap to decode again on the GUI thread.
QImage storedForm(QImage image);

// A 20-character name of letters and digits from the process-wide generator,
// which is seeded once by the system and never again: names drawn in one
// instant still differ.
QString randomPictureName();

// Creates a new file "<temp folder>/<random name><suffix>" that did not exist
// before (a collision or a planted file is never overwritten: a new name is
// drawn). Returns null when no file could be created.
std::unique_ptr<QFile> createNewTempPictureFile(const QString& suffix);

// Stores downloaded picture bytes: as PNG (".png", Qt's default compression)
// when they read as PNG, else as JPG (".JPG", quality 100) when they read as
// JPG. A picture of more than 8 bits a channel is stored at 8, and a side
// above kMaxStoredPictureSide is scaled down to it. Returns the file path, or
// an empty text when the bytes are neither or nothing could be written.
// Decoding a large picture takes seconds: the GUI thread goes through
// storeDownloadedPictureLater.
QString storeDownloadedPicture(const QByteArray& bytes);

// The same on a worker of the thread pool. `done` then runs on the GUI thread
// with the path (empty when nothing was stored), unless `requester` has been
// destroyed by then (or is null): nothing of it is touched. Call from the GUI
// thread.
void storeDownloadedPictureLater(const QByteArray& bytes, QObject* requester,
                                 std::function<void(const QString& path)> done);

// Pictures given to storeDownloadedPictureLater whose result has not been
// handed back (or dropped) yet.
int picturesBeingStored();

// Called on the thread that is about to decode a picture; tests watch it (and
// may hold the decoding there). Nothing else sets it.
extern std::atomic<void (*)()> pictureDecodeWatcher;

} // namespace qob
