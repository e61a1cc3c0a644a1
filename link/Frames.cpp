/*
 * Computes, appends and checks the two-byte CRC of a frame, and copies text bytes through a
 * filter. packCrc and checkCrc both rely on crc16, which takes one table step per byte.
 */
#include "link/Frames.h"

namespace
{

// Entry i is the CRC of the single byte i: for 1, seven shifts reach 0x8000 and the eighth gives
// 0x1021.
struct CrcTable {
    unsigned short v[256];
    constexpr CrcTable() : v()
    {
        for (int i = 0; i < 256; ++i) {
            unsigned short crc = static_cast<unsigned short>(i << 8);
            for (int b = 0; b < 8; ++b)
                crc = (crc & 0x8000) ? static_cast<unsigned short>((crc << 1) ^ 0x1021)
                                     : static_cast<unsigned short>(crc << 1);
            v[i] = crc;
        }
    }
};

constexpr CrcTable kTable;

} // namespace

unsigned short crc16(const unsigned char* p, unsigned short n)
{
    unsigned short crc = 0;
    for (unsigned short i = 0; i < n; ++i)
        crc = static_cast<unsigned short>((crc << 8) ^ kTable.v[((crc >> 8) ^ p[i]) & 0xFF]);
    return crc;
}

// Stores the high byte first, behind the n bytes covered, so p needs room for n + 2.
void packCrc(unsigned char* p, unsigned short n)
{
    const unsigned short crc = crc16(p, n);
    p[n] = static_cast<unsigned char>(crc >> 8);
    p[n + 1] = static_cast<unsigned char>(crc & 0xFF);
}

bool checkCrc(const unsigned char* p, unsigned short n)
{
    const unsigned short crc = crc16(p, n);
    return p[n] == static_cast<unsigned char>(crc >> 8) && p[n + 1] == static_cast<unsigned char>(crc & 0xFF);
}

// Input that is all 0xFF leaves dst untouched. With stop set, copying ends at the first byte
// outside 0x20 to 0x7E and its index is returned; a full copy returns 0.
int letterFilter(unsigned char* dst, const unsigned char* src, int len, bool stop)
{
    if (len <= 0)
        return 0;
    bool allEmpty = true;
    for (int i = 0; i < len; ++i) {
        if (src[i] != 0xFF) {
            allEmpty = false;
            break;
        }
    }
    if (allEmpty)
        return 0;
    for (int i = 0; i < len; ++i) {
        if (stop && (src[i] < 0x20 || src[i] > 0x7E))
            return i;
        dst[i] = src[i];
    }
    return 0;
}
