#pragma once

#include <QByteArray>
#include <QString>

// Short notification sounds as 16-bit mono PCM WAV files.
namespace Sounds {
constexpr int sampleRate = 22050;
// "alarm" or "service"; empty when the name is unknown.
QByteArray wav(const QString &name);
}
