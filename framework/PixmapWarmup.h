#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

// Pictures decoded on workers and handed to Qt's pixmap cache under the key
// QPixmap::load looks up first, so that a style sheet's QPixmap(path) on the
// GUI thread finds them decoded.
namespace pixmapwarmup {

// The picture in the form a QPixmap made from it keeps (opaque pictures
// without their alpha channel, the others premultiplied), so that taking it
// on the GUI thread converts nothing; null for a palette picture, which is
// left to QPixmap.
QImage decode(const QString& path);

// The key QPixmap::load files a picture under in QPixmapCache.
QString cacheKey(const QString& path);

// Decodes the pictures not cached yet on the global pool, waits for them
// and caches them as QPixmap::load would.
void warm(const QStringList& paths);

// The resource pictures a style sheet names.
QStringList picturesOf(const QString& styleSheet);

} // namespace pixmapwarmup
