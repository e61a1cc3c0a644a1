/*
 * Builds short notification sounds in memory. The entry point matches the name, mixes tones into a
 * zeroed float buffer with addTone, then hands the buffer to pcmWav, which puts a 44-byte header
 * in front and converts the samples. Nothing is kept between calls, so the same name gives the
 * same bytes each time.
 */
#include "Sounds.h"

#include <QVector>
#include <QtEndian>

#include <cmath>

namespace {

void putLE32(QByteArray &b, quint32 v)
{
    char c[4];
    qToLittleEndian(v, c);
    b.append(c, 4);
}

void putLE16(QByteArray &b, quint16 v)
{
    char c[2];
    qToLittleEndian(v, c);
    b.append(c, 2);
}

QByteArray pcmWav(const QVector<float> &samples)
{
    // Two bytes per sample: the 1.8 s alarm has 39690 samples, so 79380 data bytes.
    const quint32 dataBytes = quint32(samples.size()) * 2;
    QByteArray b;
    b.reserve(int(44 + dataBytes));
    b.append("RIFF", 4);
    // The RIFF size leaves out the first 8 bytes of the file, hence 36 and not 44.
    putLE32(b, 36 + dataBytes);
    b.append("WAVE", 4);
    b.append("fmt ", 4);
    putLE32(b, 16);                          // chunk size
    putLE16(b, 1);                           // PCM
    putLE16(b, 1);                           // mono
    putLE32(b, Sounds::sampleRate);
    putLE32(b, Sounds::sampleRate * 2);      // bytes per second
    putLE16(b, 2);                           // block align
    putLE16(b, 16);                          // bits per sample
    b.append("data", 4);
    putLE32(b, dataBytes);
    for (float s : samples) {
        // Overlapping tones are summed, so clamp before scaling; a value past 32767 would wrap to
        // the opposite sign.
        const float c = std::max(-1.0f, std::min(1.0f, s));
        putLE16(b, quint16(qint16(std::lround(c * 32767.0f))));
    }
    return b;
}

// A tone with a short attack and an exponential fade, added into out from start seconds.
void addTone(QVector<float> &out, double start, double length, double freq, double level, double decay)
{
    const double pi = 3.14159265358979323846;
    const int first = int(start * Sounds::sampleRate);
    const int count = int(length * Sounds::sampleRate);
    for (int i = 0; i < count && first + i < out.size(); ++i) {
        const double t = double(i) / Sounds::sampleRate;
        const double attack = std::min(1.0, t / 0.008);
        // Ramps of 8 ms at the start and 20 ms at the end avoid clicks.
        const double release = std::min(1.0, (length - t) / 0.02);
        const double env = attack * release * std::exp(-decay * t);
        // The overtone can raise the sum to at most 1.3; dividing by that below keeps level the
        // upper bound.
        const double v = std::sin(2 * pi * freq * t) + 0.3 * std::sin(4 * pi * freq * t);
        out[first + i] += float(level * env * v / 1.3);
    }
}

} // namespace

QByteArray Sounds::wav(const QString &name)
{
    if (name == QLatin1String("alarm")) {
        // Two-tone siren: three high-low pairs, 1.8 s.
        QVector<float> s(int(1.8 * sampleRate), 0.0f);
        for (int i = 0; i < 3; ++i) {
            addTone(s, i * 0.6, 0.28, 988.0, 0.75, 0.0);
            addTone(s, i * 0.6 + 0.3, 0.28, 740.0, 0.75, 0.0);
        }
        return pcmWav(s);
    }
    if (name == QLatin1String("service")) {
        // Soft two-note chime, 1.0 s.
        QVector<float> s(int(1.0 * sampleRate), 0.0f);
        addTone(s, 0.0, 0.9, 784.0, 0.6, 4.0);
        addTone(s, 0.18, 0.82, 1047.0, 0.5, 4.5);
        return pcmWav(s);
    }
    return {};
}
