#pragma once

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

class DetailsDialog;
class QCloseEvent;
class QMouseEvent;
class QPaintEvent;
class QTimer;
class Ui_flostwindow;

// The small always-on-top button of a running session: shows the latency,
// opens and hides the in-session panel on a click, can be dragged and docks
// as a strip at the left or right screen edge.
class Floatingwindow : public QWidget
{
    Q_OBJECT
public:
    enum DockState
    {
        Free = 1,
        DockedRight = 2,
        DockedLeft = 3
    };

    explicit Floatingwindow(QWidget* parent = nullptr);
    ~Floatingwindow() override;

    void ensureDetails();
    void closeWindow();

    DetailsDialog* details() const { return m_details; }
    int dockState() const { return m_dockState; }
    bool isPanelHidden() const { return m_panelHidden; }

signals:
    void restart();

public slots:
    void updateMs();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The panel deletes itself when closed; the pointer then clears.
    QPointer<DetailsDialog> m_details;
    int m_availableWidth = 0;
    int m_availableHeight = 0;
    QString m_freeImage = QStringLiteral(":/ui/icon_window.png");
    QString m_rightStrip = QStringLiteral(":/ui/m_left.png");
    QString m_leftStrip = QStringLiteral(":/ui/m_right.jpg");
    int m_dockState = Free;
    QPoint m_pressPos;
    QPoint m_releasePos;
    bool m_panelHidden = true;
    QTimer* m_latencyTimer = nullptr;
    QPoint m_anchor;
    Ui_flostwindow* ui;
};
