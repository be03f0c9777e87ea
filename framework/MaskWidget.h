#pragma once

#include <QColor>
#include <QPointer>
#include <QStringList>
#include <QWidget>

// Application-wide dimming layer: whenever a window whose object name is on
// its list shows, it covers the main widget and puts that window on top;
// when such a window hides, it hides too.
class MaskWidget : public QWidget
{
    Q_OBJECT
public:
    static MaskWidget* instance();
    explicit MaskWidget(QWidget* parent = nullptr);
    ~MaskWidget() override;

    QWidget* mainWidgetPointer() const { return mainWidget; }
    QStringList names() const { return dialogNames; }

public slots:
    void setMainWidget(QWidget* mainWidget);
    void setDialogNames(QStringList dialogNames);
    void setBgColor(QColor bgColor);
    void setOpacity(double opacity);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Guarded: the main widget may be destroyed while the mask still filters.
    QPointer<QWidget> mainWidget;
    QStringList dialogNames;
};
