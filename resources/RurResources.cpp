/*
 * Guards the resource registration with a static flag so repeated calls do nothing.
 */
#include "RurResources.h"

#include <QtGlobal>

void initRurResources()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    Q_INIT_RESOURCE(rur_resources);
}
