// Gives the picture store a large picture and ends at once, as a client does
// that is closed while a banner is being stored:
//   picture_exit_child <picture file>
// The application goes while the worker decodes.
#include "core/PictureFiles.h"

#include <QCoreApplication>
#include <QFile>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QFile picture(QString::fromLocal8Bit(argc > 1 ? argv[1] : ""));
    if (!picture.open(QIODevice::ReadOnly))
        return 2;
    qob::storeDownloadedPictureLater(picture.readAll(), &app, [](const QString&) {});
    return 0;
}
