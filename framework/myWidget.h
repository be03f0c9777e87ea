#pragma once

#include <QString>
#include <QWidget>

// A background panel: its picture stretched over it and the connection
// backdrop centred at its natural size.
class myWidget : public QWidget
{
    Q_OBJECT
public:
    explicit myWidget(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool showCentred = true;
    QString backgroundImage = QStringLiteral(":/ui/connect_bg.png");
};

// A panel that paints ":/ui/btn_bg.png" at its natural size in the corner.
class myWidget2 : public QWidget
{
    Q_OBJECT
public:
    explicit myWidget2(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
