#pragma once

#include <QString>
#include <QWidget>

class QEvent;
class QMouseEvent;
class QNetworkReply;
class QPaintEvent;
class Ui_mailbtui;

// One row of the mail box: a system notice (envelope, title, date, content)
// or an activity (picture and summary). The row under the mouse hands its
// identifiers to the main window through the selection globals.
class mailbtui : public QWidget
{
    Q_OBJECT
public:
    explicit mailbtui(QWidget* parent = nullptr);
    ~mailbtui() override;

    void setNotice(QString noticeId, const QString& title, const QString& createTime, const QString& content,
                   int readFlag);
    void setActivity(QString uniqueCode, const QString& pictureUrl, const QString& summary,
                     QString activityUrl);

    QString noticeId() const { return m_noticeId; }
    QString activityUrl() const { return m_activityUrl; }
    QString uniqueCode() const { return m_uniqueCode; }

    Ui_mailbtui* ui;

public slots:
    void on_ok_clicked();
    void replyFinished(QNetworkReply* reply);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void publishSelection();

    QString m_picturePath;
    QString m_noticeId;
    QString m_activityUrl;
    QString m_uniqueCode;
    bool m_pictureShown = false;
};
