#pragma once
#include <QObject>
namespace standin {
class StandIn : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
};
}
