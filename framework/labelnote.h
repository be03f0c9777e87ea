#pragma once

#include <QLabel>
#include <QString>
#include <QStringList>

class QTimer;

// A notice line that rotates through its texts every 2000 ms; a press opens
// the service's notice page. The rotation position is shared by every
// labelnote of the process.
class labelnote : public QLabel
{
    Q_OBJECT
public:
    explicit labelnote(QWidget* parent = nullptr);

    void addText(const QString& text);
    void restart();
    void setStoredText(QString text);

    static int rotationPosition();
    QTimer* timer() const { return noteTimer; }
    static QString noticePage();

public slots:
    void myrun();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QTimer* noteTimer;
    QStringList texts;
    QString storedText;
};
