#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <vector>

namespace qob {

// The first four whitespace-separated tokens of one agent-file line, as
// read (local 8-bit bytes); missing tokens are empty.
struct AgentRecord
{
    QByteArray fields[4];
};

// Shared store for the agent data, the streaming latency with the automatic
// picture-quality level, and the game last pressed in the library.
class DataMgr : public QObject
{
    Q_OBJECT
public:
    static DataMgr* instance();
    static void destroyInstance();

    explicit DataMgr(int unused);
    ~DataMgr() override;

    void loadAgentData();
    QByteArray agentField0() const;
    QByteArray agentProxyCode() const;
    QByteArray agentCustomizeId() const;
    QByteArray agentField3() const;

    void setLatency(int ms);
    int latency() const;
    void addLatencySample(int ms);
    void setQualityLevel(int level);
    int qualityLevel() const;
    void setModeFlag(int value);
    int modeFlag() const;

    void setSelectedGame(QString picture, QString name);
    QString selectedGamePicture() const;
    QString selectedGameName() const;

    // Writes the patch launcher "up.exe" into folder; false when it does not
    // end up equal to its resource. It unpacks with the system's 7-Zip
    // console program, so the 7-Zip resources are not written out here.
    bool setUpdateTools(const QString& folder);

    QString writeLauncherExe(const QString& folder, const QString& name);
    bool replaceExeIcon(const char* exePath, const char* icoPath);
    QString makeIconFile(const QString& imagePath);
    QString makeThumbnailFile(const QString& imagePath);

private:
    DataMgr();
    QByteArray agentField(int index) const;

    int sampleCount = 0;
    int lastLatency = 0;
    int sampleSum = 0;
    int currentLevel = 1;
    int modeValue = 1;
    QString pressedGamePicture;
    QString pressedGameName;
    std::vector<AgentRecord> agentRecords;
};

} // namespace qob
