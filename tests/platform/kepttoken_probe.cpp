// A later start of the client, as far as the kept token goes:
//   kepttoken_probe read          prints "found <token>" or "none"
//   kepttoken_probe store <token> prints how the store ended ("kept", "not kept: ...")
//   kepttoken_probe remove        prints "ok" or "failed"
#include "platform/KeptToken.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QTextStream out(stdout);
    auto finish = [&](const QString& line) {
        out << line << Qt::endl;
        app.quit();
    };
    if (args.value(0) == QLatin1String("read"))
        platform::keptToken::read(&app, [&](bool found, const QString& token) {
            finish(found ? QStringLiteral("found ") + token : QStringLiteral("none"));
        });
    else if (args.value(0) == QLatin1String("store"))
        platform::keptToken::store(args.value(1), &app, [&](platform::keptToken::Stored result) {
            finish(platform::keptToken::describe(result));
        });
    else if (args.value(0) == QLatin1String("remove"))
        platform::keptToken::remove(
            &app, [&](bool ok) { finish(ok ? QStringLiteral("ok") : QStringLiteral("failed")); });
    else
        return 2;
    return app.exec();
}
