#pragma once

#include <QColor>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class zhemuwidget;

// Application-wide dimming layer: whenever a window whose object name is on
// its list shows, it covers the main widget and puts that window on top;
// when such a window hides, it hides too. Its window opacity needs a
// compositing manager: where none runs, a child layer of the main widget
// dims it instead, and with no main widget nothing is dimmed (a window of its
// own would paint the whole desktop black).
class MaskWidget : public QWidget
{
    Q_OBJECT
public:
    static MaskWidget* instance();
    explicit MaskWidget(QWidget* parent = nullptr);
    ~MaskWidget() override;

    QWidget* mainWidgetPointer() const { return mainWidget; }
    QStringList names() const { return dialogNames; }
    // Whether it dims now, as a window of its own or as the child layer.
    bool isCovering() const;

public slots:
    void setMainWidget(QWidget* mainWidget);
    void setDialogNames(const QStringList& dialogNames);
    void setBgColor(const QColor& bgColor);
    void setOpacity(double opacity);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void cover();
    void uncover();

    // Guarded: the main widget may be destroyed while the mask still filters.
    QPointer<QWidget> mainWidget;
    QStringList dialogNames;
    // Owned by the main widget, which may delete it first.
    QPointer<zhemuwidget> childLayer;
};
