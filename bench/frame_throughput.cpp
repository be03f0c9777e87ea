// Frame throughput of the session's links: writes frames of the sizes a
// session exchanges, reads them back in socket-sized pieces and parses each
// body, against parsing the same JSON bodies alone. Prints both rates and
// their ratio (aim: at least 0.8). Not a test: run a release build.
#include "net/HttpMgr.h"
#include "session/TesselFrame.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace {

struct Message
{
    TesselFrameType type;
    QByteArray body;
};

// One session's worth of traffic, in proportion: mostly latency reports,
// picture settings, status, heartbeats and the machine's messages.
std::vector<Message> sessionMix()
{
    const QByteArray token = "8d0f6c1e-3b7a-4c59-9e21-5a0c7f3d2b64";
    std::vector<Message> mix;
    mix.reserve(20);

    for (int i = 0; i < 20; ++i)
        mix.push_back({TesselFrameType::Latency, "{\"Delay\":" + QByteArray::number(12 + i) + '}'});
    for (int i = 0; i < 4; ++i)
        mix.push_back({TesselFrameType::PictureSettings,
                       TesselFrame::pictureSettingsBody(i % 2 ? 15 : 10, "5", i == 3)});
    mix.push_back({TesselFrameType::Status, "{\"Status\":1}"});
    mix.push_back(
        {TesselFrameType::Status, "{\"Status\":0,\"Retry\":30,\"MSG\":\"connect failed\",\"VideoWnd\":0}"});
    mix.push_back({TesselFrameType::Report, "{\"decoder\":\"h264\",\"fps\":60,\"lost\":0}"});
    mix.push_back({TesselFrameType::Heartbeat, "{\"data\":{\"isOutGame\":\"Running\"},\"status\":true}"});
    mix.push_back({TesselFrameType::UserToken,
                   "{\"data\":{\"portType\":\"1\",\"userToken\":\"" + token + "\"},\"status\":true}"});
    mix.push_back({TesselFrameType::StartMessage, "{\"data\":{\"gamePath\":\"D:\\\\Games\\\\"
                                                      + QByteArray(180, 'g')
                                                      + "\\\\launcher.exe\",\"portType\":\"1\","
                                                        "\"userId\":\"1024\",\"userToken\":\""
                                                      + token + "\"},\"status\":true}"});
    return mix;
}

int consume(const QJsonObject& object)
{
    return object.size();
}

double jsonOnlyRate(const std::vector<Message>& mix, int rounds, int* sink)
{
    QElapsedTimer clock;
    clock.start();
    for (int r = 0; r < rounds; ++r)
        for (const Message& m : mix)
            *sink += consume(qob::HttpMgr::toJsonObject(m.body));
    return double(rounds) * mix.size() / (clock.nsecsElapsed() / 1e9);
}

double framedRate(const std::vector<Message>& mix, int rounds, int* sink)
{
    QByteArray wire;
    QBuffer device(&wire);
    QElapsedTimer clock;
    clock.start();
    for (int r = 0; r < rounds; ++r) {
        wire.clear();
        device.open(QIODevice::WriteOnly);
        for (const Message& m : mix)
            TesselFrame::write(&device, m.type, m.body);
        device.close();
        // Read back in pieces as a socket hands them over.
        TesselFrameReader reader;
        for (int at = 0; at < wire.size(); at += 1460)
            for (const TesselFrameReader::Frame& f :
                 reader.feed(wire.constData() + at, qMin(1460, wire.size() - at)))
                *sink += consume(qob::HttpMgr::toJsonObject(f.body));
    }
    return double(rounds) * mix.size() / (clock.nsecsElapsed() / 1e9);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const std::vector<Message> mix = sessionMix();
    const int rounds = 4000;
    int sink = 0;
    jsonOnlyRate(mix, rounds / 4, &sink); // warm-up
    framedRate(mix, rounds / 4, &sink);
    std::vector<double> json, framed;
    for (int i = 0; i < 9; ++i) { // alternating, so drift hits both alike
        json.push_back(jsonOnlyRate(mix, rounds, &sink));
        framed.push_back(framedRate(mix, rounds, &sink));
    }
    const double j = median(json), f = median(framed);
    QTextStream out(stdout);
    out << "messages per round: " << int(mix.size()) << ", rounds per run: " << rounds << ", runs: 9\n";
    out << "JSON bodies alone:        " << qRound64(j) << " messages/s (median)\n";
    out << "frames written, read, parsed: " << qRound64(f) << " messages/s (median)\n";
    out << "ratio: " << QString::number(f / j, 'f', 3)
        << (f / j >= 0.8 ? " (aim 0.8: met)" : " (aim 0.8: missed)") << "\n";
    return sink == 0 ? 1 : 0;
}
