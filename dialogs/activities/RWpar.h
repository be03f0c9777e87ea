#pragma once

#include <QProgressBar>

// Task progress: the track stretched over the bar, then the left part of the
// fill picture at one-to-one scale. No text.
class RWpar : public QProgressBar
{
    Q_OBJECT
public:
    explicit RWpar(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
