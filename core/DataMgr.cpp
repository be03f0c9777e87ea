#include "core/DataMgr.h"
#include "core/LazyInstance.h"
#include "core/ResourceWriter.h"
#include "platform/AgentFile.h"
#include "platform/Logging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <limits>

namespace qob {

namespace {
LazyInstance<DataMgr> g_dataMgr;

// On the client's own category, so that logging rules can quiet it: a
// missing agent file is the usual case on a user's machine.
void printLine(const char* utf8)
{
    qCDebug(lcState).noquote() << QString::fromUtf8(utf8);
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

AgentRecord recordOf(const QByteArray& line)
{
    AgentRecord record;
    int field = 0;
    int i = 0;
    while (field < 4) {
        while (i < line.size() && isSpace(line[i]))
            ++i;
        if (i >= line.size())
            break;
        const int start = i;
        while (i < line.size() && !isSpace(line[i]))
            ++i;
        record.fields[field++] = line.mid(start, i - start);
    }
    return record;
}
} // namespace

DataMgr* DataMgr::instance()
{
    return g_dataMgr.get([] { return new DataMgr; });
}

void DataMgr::destroyInstance()
{
    delete g_dataMgr.take();
}

DataMgr::DataMgr() = default;

DataMgr::DataMgr(int) {}

DataMgr::~DataMgr() = default;

void DataMgr::loadAgentData()
{
    // The file lies in a folder every user may write: only a small plain
    // file is read, never a pipe that would hold the start or a file that
    // would fill the memory.
    constexpr qint64 kMaxAgentFileBytes = qint64{64} * 1024;
    const QFileInfo info(platform::agentFilePath());
    QFile file(info.filePath());
    if (!info.isFile() || info.size() > kMaxAgentFileBytes || !file.open(QIODevice::ReadOnly)) {
        printLine("加载代理商数据失败 !");
        return;
    }
    printLine("正在加载代理商数据... !");
    // One record per line, an empty line included; the bytes after the
    // last line end do not make a line of their own unless there are any.
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        if (line.endsWith('\n'))
            line.chop(1);
        if (line.endsWith('\r'))
            line.chop(1);
        agentRecords.push_back(recordOf(line));
    }
    printLine("加载代理商数据成功 !");
}

QByteArray DataMgr::agentField(int index) const
{
    if (agentRecords.size() != 2)
        return QByteArray();
    const QByteArray& value = agentRecords[1].fields[index];
    if (value == "NULL" || value == "null")
        return QByteArray();
    return value;
}

QByteArray DataMgr::agentField0() const
{
    return agentField(0);
}
QByteArray DataMgr::agentProxyCode() const
{
    return agentField(1);
}
QByteArray DataMgr::agentCustomizeId() const
{
    return agentField(2);
}
QByteArray DataMgr::agentField3() const
{
    return agentField(3);
}

void DataMgr::setLatency(int ms)
{
    lastLatency = ms;
}
int DataMgr::latency() const
{
    return lastLatency;
}

void DataMgr::addLatencySample(int ms)
{
    ++sampleCount;
    // The value comes from the streaming client; saturate rather than
    // overflow on absurd reports.
    if (ms > 0 && sampleSum > std::numeric_limits<int>::max() - ms)
        sampleSum = std::numeric_limits<int>::max();
    else if (ms < 0 && sampleSum < std::numeric_limits<int>::min() - ms)
        sampleSum = std::numeric_limits<int>::min();
    else
        sampleSum += ms;
    if (sampleCount < 10)
        return;
    const int average = sampleSum / 10;
    sampleCount = 0;
    sampleSum = 0;
    if (average >= 0 && average <= 20)
        --currentLevel;
    else if (average > 20)
        ++currentLevel;
    if (currentLevel > 3)
        currentLevel = 3;
    else if (currentLevel <= 0)
        currentLevel = 1;
}

void DataMgr::setQualityLevel(int level)
{
    if (level >= 1 && level <= 3)
        currentLevel = level;
}

int DataMgr::qualityLevel() const
{
    return currentLevel;
}
void DataMgr::setModeFlag(int value)
{
    modeValue = value;
}
int DataMgr::modeFlag() const
{
    return modeValue;
}

void DataMgr::setSelectedGame(QString picture, QString name)
{
    pressedGamePicture = std::move(picture);
    pressedGameName = std::move(name);
}

QString DataMgr::selectedGamePicture() const
{
    return pressedGamePicture;
}
QString DataMgr::selectedGameName() const
{
    return pressedGameName;
}

bool DataMgr::setUpdateTools(const QString& folder)
{
    ResourceWriter writer;
    return writer.writeResourceExe107(QFile::encodeName(folder + QStringLiteral("/up.exe")).toStdString());
}

QString DataMgr::writeLauncherExe(const QString& folder, const QString& name)
{
    QDir().mkpath(folder);
    QString path = folder + QLatin1Char('/') + name + QStringLiteral(".exe");
    ResourceWriter writer;
    if (!writer.writeResourceExe106(QFile::encodeName(path).toStdString()))
        return QString();
    return path;
}

bool DataMgr::replaceExeIcon(const char*, const char* icoPath)
{
    QFile icon(QFile::decodeName(icoPath ? icoPath : ""));
    if (!icon.open(QIODevice::ReadOnly)) {
        qCWarning(lcPicture, "Failed open Icon File!");
        return false;
    }
    // Executables here carry no resource section to put an icon into.
    return false;
}

namespace {
QString derivedImage(const QString& imagePath, int side, const char* format, const QString& suffix)
{
    QImage image(imagePath);
    if (image.isNull())
        return QString();
    const QFileInfo info(imagePath);
    const QString fileName = info.fileName();
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot < 0 ? fileName : fileName.left(dot);
    const QString target = info.path() + QLatin1Char('/') + stem + suffix;
    const QImage scaled = image.scaled(side, side, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return scaled.save(target, format) ? target : QString();
}
} // namespace

QString DataMgr::makeIconFile(const QString& imagePath)
{
    return derivedImage(imagePath, 48, "ico", QStringLiteral(".ico"));
}

QString DataMgr::makeThumbnailFile(const QString& imagePath)
{
    return derivedImage(imagePath, 80, "jpg", QStringLiteral("2.jpg"));
}

} // namespace qob
