#pragma once

// A device-family model that a SimDevice asks before its own built-in answers.

#include <QByteArray>

#include "sim/SimFrame.h"

class SimModel
{
public:
    virtual ~SimModel() = default;
    // Returns true and fills the reply when the model answers the request.
    virtual bool answer(const SimFrame& request, quint16& replyOpcode, QByteArray& content) = 0;
};
