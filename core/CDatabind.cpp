/*
 * Passes a stored picture's path to its receiver, with a QPointer to notice when that receiver is
 * gone.
 */
#include "core/CDatabind.h"

CDatabind::CDatabind(const CDatabind& other)
    : QObjectUserData()
    , receiver(other.receiver)
    , tag(other.tag)
    , receiverObject(other.receiverObject)
    , watched(other.watched)
{
}

void CDatabind::init(CPictureUpdata* r, int t)
{
    receiver = r;
    tag = t;
    receiverObject = dynamic_cast<QObject*>(r);
    // Remembers that the cast succeeded, so a null pointer later means destroyed.
    watched = !receiverObject.isNull();
}

void CDatabind::invoke(const QString& filePath)
{
    if (!receiver || (watched && !receiverObject))
        return;
    receiver->updatePicture(filePath, tag);
}
