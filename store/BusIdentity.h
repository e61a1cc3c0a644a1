#pragma once

// The store hands the system's own bus address to the link through this interface,
// so that the store does not depend on the link library. The link's BroadcastSocket
// implements it and registers itself with setBusIdentity() when it is created.
class BusIdentity
{
public:
    virtual ~BusIdentity() = default;
    virtual void setId(unsigned char subnet, unsigned char device) = 0;
};

void setBusIdentity(BusIdentity* identity);
BusIdentity* busIdentity();
