#pragma once

#include <QString>
#include <QWidget>

class QNetworkReply;
class QPaintEvent;
class Ui_RW_Dialog;

// One cloud-bean task: picture, name, reward, progress and a state button
// whose "领取" claims the reward. The claim's reply goes to the main window.
class RW_Dialog : public QWidget
{
    Q_OBJECT
public:
    explicit RW_Dialog(QWidget* parent = nullptr);
    ~RW_Dialog() override;

    void setTask(const QString& name, int reward, int done, int target, int taskType, int taskStatus,
                 const QString& pictureUrl);

    // One claim at a time over all rows: the session store holds one reward,
    // so a second claim before the first reply would show the wrong amount.
    // The main window calls claimAnswered() when the claim's reply (success,
    // "fail" or a transport error) arrives; after claimHoldMs() a press is
    // taken again in any case.
    static bool claimInFlight();
    static void claimAnswered();
    static int claimHoldMs();
    // Tests shorten the hold; 10 s otherwise.
    static void setClaimHoldMs(int ms);

    Ui_RW_Dialog* ui;

public slots:
    void replyFinished(QNetworkReply* reply);
    void RW_lingqu();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_taskType = 0;
    int m_reward = 0;
};
