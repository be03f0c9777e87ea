#pragma once

#include <QString>

// Plain value records the main window fills from the replies about games,
// configurations, nodes and the selected product. Fields are in the service's
// order; texts start empty, numbers at 0.

// One game of the game library.
struct GameButtonInfo
{
    int kind = 0;
    QString gameId;
    QString productId;
    QString extra;
    QString iconImg;
    QString imageUrl;
    QString videoUrl;
    QString iconCopy1;
    QString iconCopy2;
    QString iconCopy3;
    QString gameName;
    QString tag;
};

// One machine configuration of a product.
struct DeployInfo
{
    QString id;
    QString productId;
    QString cpu;
    QString graphics;
    QString ram;
    QString status;
};

// One server node.
struct NodeInfo
{
    int nodeId = 0;
    QString publicIp;
    QString ydPublicIp;
    QString ltPublicIp;
    int queueNumber = 0;
    QString name;
    QString province;
    bool isQueue = false;
};

// The deployment detail of the selected product.
struct ProductInfo
{
    QString id;
    QString productName;
    QString price;
    QString discountPrice;
    QString discountBeginTime;
    QString discountEndTime;
    QString discountDuration;
    QString balance;
    QString originalPrice;
    int cardType = 0;
    QString cycleDuration;
    QString useEndTime;
};
