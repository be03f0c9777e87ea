#pragma once

#include <QObject>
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
    void init(CPictureUpdata* receiver, int tag);
    void invoke(QString filePath);

    CPictureUpdata* receiver = nullptr;
    int tag = 0;
};
