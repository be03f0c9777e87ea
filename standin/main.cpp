// Runs the stand-in service on its own, for the demo, and for tests whose
// measure must not count the service's own memory and work.
#include "MachineService.h"
#include "StandIn.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

// Turns the command line into a running service: each file or length given becomes a scripted
// reply, the machine service starts and hands over its port, and only then does the main service
// start listening. Standard output carries one ready line with the origin and CA file, then one
// line per request. Bad input or a failed start ends the program with status 1 before that ready
// line.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"port", "Port on 127.0.0.1 (0: any free port).", "port", "0"});
    parser.addOption({"cert-dir", "Folder for the generated CA (ca.pem) and server certificate.", "dir"});
    parser.addOption({"answer", "Answers PATH with the bytes of FILE (a picture by its \".png\", else JSON).",
                      "PATH=FILE"});
    parser.addOption({"generated",
                      "Answers PATH with a body of BYTES bytes made as it goes out, never held whole, that "
                      "begins with the bytes of FILE where one is named.",
                      "PATH=BYTES[=FILE]"});
    parser.addOption({"close-after-answer", "Closes each link after one answer instead of keeping it open."});
    // Ends the program itself on --help or an unknown option, so nothing below runs then.
    parser.process(app);

    standin::StandIn service;
    if (parser.isSet("close-after-answer"))
        service.setCloseAfterAnswer(true);
    QTextStream out(stdout);
    for (const QString& answer : parser.values("answer")) {
        // Takes all that follows the first equals sign, so a file name may hold more of them:
        // "/a=x=y.png" answers /a with the file x=y.png.
        QFile file(answer.section('=', 1));
        if (!file.open(QIODevice::ReadOnly)) {
            QTextStream(stderr) << "cannot read " << file.fileName() << '\n';
            return 1;
        }
        // The suffix test minds case: "a.PNG" goes out as JSON.
        const QByteArray type = file.fileName().endsWith(".png") ? "image/png" : "application/json";
        service.script(answer.section('=', 0, 0).toUtf8(), standin::Reply::raw(file.readAll(), type));
    }
    // The assigned machine's TCP service, so that a session's heartbeat is
    // answered.
    standin::MachineService machine;
    if (!machine.start()) {
        QTextStream(stderr) << "stand-in machine service failed to start\n";
        return 1;
    }
    service.setMachineServicePort(machine.port());
    for (const QString& generated : parser.values("generated")) {
        bool number = false;
        standin::Reply reply = standin::Reply::raw(QByteArray(), "application/octet-stream");
        // With "/v=1000=head.bin" the path is /v, the length 1000 and the opening bytes come from
        // head.bin. A missing, non-numeric or overflowing length clears the flag; zero passes.
        reply.generatedLength = generated.section('=', 1, 1).toLongLong(&number);
        if (!number || reply.generatedLength < 0) {
            QTextStream(stderr) << "not a length: " << generated << '\n';
            return 1;
        }
        const QString prefix = generated.section('=', 2);
        if (!prefix.isEmpty()) {
            QFile file(prefix);
            if (!file.open(QIODevice::ReadOnly)) {
                QTextStream(stderr) << "cannot read " << prefix << '\n';
                return 1;
            }
            reply.body = file.readAll();
        }
        service.script(generated.section('=', 0, 0).toUtf8(), reply);
    }
    if (!service.start(quint16(parser.value("port").toUInt()), parser.value("cert-dir"))) {
        QTextStream(stderr) << "stand-in failed to start: " << service.errorString() << '\n';
        return 1;
    }
    QObject::connect(&service, &standin::StandIn::requestReceived, [&out](const standin::Request& r) {
        out << r.verb << ' ' << r.path << '\n';
        out.flush();
    });
    out << "ready " << service.origin() << " ca " << service.caFile() << '\n';
    // Output to a pipe is buffered, so without the flush a process waiting for the ready line
    // could wait forever.
    out.flush();
    return app.exec();
}
