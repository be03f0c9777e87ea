#pragma once
#include <QAbstractNativeEventFilter>
#include <QHash>
#include <QKeySequence>
#include <QObject>
#include <QPair>

class QWidget;
class MyGlobalShortCut;

// Recognises the hot-key messages of one MyGlobalShortCut and lets every
// other native event pass.
class MyWinEventFilter : public QAbstractNativeEventFilter
{
public:
    explicit MyWinEventFilter(MyGlobalShortCut* owner);
    ~MyWinEventFilter() override;
    bool nativeEventFilter(const QByteArray& eventType, void* message, long* result) override;

private:
    MyGlobalShortCut* owner;
};

// One system-wide hot key, registered for the object's lifetime; emits
// activated() whenever it is pressed, whichever program has the focus.
class MyGlobalShortCut : public QObject
{
    Q_OBJECT
public:
    MyGlobalShortCut(const QString& keyText, QWidget* window);
    ~MyGlobalShortCut() override;

    bool registerHotKey();
    bool unregisterHotKey();
    void activateShortcut();

    static quint32 nativeKeycode(int qtKey);
    static quint32 nativeModifiers(int qtModifiers);
    static int hotKeyId(quint32 nativeKey, quint32 nativeMods) { return int(nativeMods ^ nativeKey); }

    bool owns(quint32 nativeKey, quint32 nativeMods) const;
    Qt::Key registeredKey() const { return key; }
    Qt::KeyboardModifiers registeredModifiers() const { return mods; }

signals:
    void activated();

private:
    QHash<QPair<quint32, quint32>, MyGlobalShortCut*> hotKeys;
    MyWinEventFilter* nativeFilter = nullptr;
    QKeySequence keySeq;
    Qt::Key key = Qt::Key(0);
    Qt::KeyboardModifiers mods;
};
