// Prints the per-user setting named by its argument.
#include "platform/UserSettings.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    QTextStream(stdout) << platform::openUserSettings()->value(QString::fromLocal8Bit(argv[1])).toString();
    return 0;
}
