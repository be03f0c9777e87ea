#pragma once

#include "ui_Floating_activity.h"

#include <QPoint>
#include <QWidget>

class QNetworkReply;

// A 104 x 103 picture floating over the main window. The user drags it
// anywhere in the window; a click (the icon left where it was) hides it and
// emits show_fuchuang().
class Floating_activity : public QWidget
{
    Q_OBJECT
public:
    explicit Floating_activity(QWidget* parent = nullptr);

    // Downloads the picture and shows it once stored; a failed download
    // leaves the icon as it was.
    void setImageUrl(const QString& url);

signals:
    void show_fuchuang();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private slots:
    void replyFinished(QNetworkReply* reply);

private:
    int m_screenWidth = 0;
    int m_dragState = 1; // 1: a click so far, 2: a drag
    QPoint m_pressPos;
    QPoint m_releasePos;
    QPoint m_lastGlobalPos;
    Ui_Floating_activity ui;
};
