#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

// An object that can show a picture once it is stored as a file.
class CPictureUpdata
{
public:
    virtual void updatePicture(QString filePath, int tag) = 0;
};

// Travels with a picture request: who receives the picture, and a tag that is
// handed back unchanged. Owned by the picture reply once the request is sent.
class CDatabind : public QObjectUserData
{
public:
    CDatabind() = default;
    // Another binding naming the same receiver and tag, for a picture that is
    // stored after its reply (and the binding on it) has gone.
    CDatabind(const CDatabind& other);
    CDatabind& operator=(const CDatabind&) = delete;
    void init(CPictureUpdata* receiver, int tag);
    // Does nothing once a receiver that is an object has been destroyed.
    void invoke(const QString& filePath);

    CPictureUpdata* receiver = nullptr;
    int tag = 0;

private:
    // Every receiver is an object as well; a picture stored late must not
    // reach one that is gone.
    QPointer<QObject> receiverObject;
    bool watched = false;
};
