/*
 * Holds one unowned pointer, null until something registers; the latest registration wins.
 */
#include "BusIdentity.h"

namespace {
BusIdentity* g_identity = nullptr;
}

void setBusIdentity(BusIdentity* identity)
{
    g_identity = identity;
}

BusIdentity* busIdentity()
{
    return g_identity;
}
