#pragma once

// The devices rur-sim starts with when no device is named on its command line: a small
// installation at the bus addresses the test project uses (subnet 1, one range per family).
// A device family adds itself with one line in the table of SimDefaultDevices.cpp; the
// function it names lives in the family's own simulator file.

#include <QList>
#include <QString>

class BusSimulator;

struct SimDefaultFamily {
    const char* name;          // as rur-sim lists it
    const char* devices;       // what it adds, e.g. "1/10 (4 channels), 1/11 (8 channels)"
    void (*add)(BusSimulator& bus);
};

// Every family of the default set, in table order.
QList<SimDefaultFamily> simDefaultFamilies();
// Adds the devices of every family of the default set.
void addDefaultDevices(BusSimulator& bus);
