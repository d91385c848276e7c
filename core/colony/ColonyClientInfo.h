// How the program reaches the colony server: kept in config/configs.xml.
#pragma once

#include <QString>

class ColonyClientInfo
{
public:
    QString Ip;
    int Port = 0;
    // In the clear in memory; protected where it is stored.
    QString Password;
    // Seconds the colony server exchanges wait; not stored.
    int Timeout = 6;
};
