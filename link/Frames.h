#pragma once

// Frame layout constants and the free helpers shared by every frame kind:
// CRC-16/XMODEM (table driven) and the text-field copier of reply parsers.

#include <cstdint>

namespace Frame
{
constexpr int kBufferSize = 8192;                  // send buffer and largest datagram
constexpr int kPrefixSize = 16;                    // host IPv4 + "DADUVORAVA" + marker
constexpr int kCommandHeader = 25;                 // content starts here in a command frame
constexpr int kCommandMin = 27;                    // command frame without content
constexpr unsigned kMaxContent = 244;              // largest content of a command frame
constexpr int kLongMin = 36;                       // smallest long frame accepted
constexpr int kRelayMin = 9;                       // smallest relay frame accepted
constexpr int kCommandMax = 16 + 255;              // largest command frame (length byte 255)
// Largest relay frame: the relay header, one wrapped command frame and the CRC.
constexpr int kRelayMax = 19 + kCommandMax + 2;
constexpr unsigned short kSystemType = 0xCCC3;     // own device type, command frames
constexpr unsigned short kSystemLongType = 0xFDFB; // own device type, long frames
constexpr unsigned short kUdpPort = 6000;
constexpr unsigned short kRelayPort = 6010;
// Relay commands and their answers.
constexpr unsigned short kRelayCommand = 0x00B2;
constexpr unsigned short kRelayCommandReply = 0x00B3;
constexpr unsigned short kRouterLogin = 0x00A5;
constexpr unsigned short kRouterLoginReply = 0x00A4;
constexpr unsigned short kCloudLogin = 0x00A2;
constexpr unsigned short kCloudLoginReply = 0x00A3;
} // namespace Frame

// CRC-16/XMODEM of p[0..n-1].
unsigned short crc16(const unsigned char* p, unsigned short n);

// Writes the CRC of p[0..n-1] to p[n] (high byte) and p[n+1] (low byte).
void packCrc(unsigned char* p, unsigned short n);

// True when p[n], p[n+1] hold the CRC of p[0..n-1], high byte first.
bool checkCrc(const unsigned char* p, unsigned short n);

// Copies a text field of a reply; see the receive parsers. Returns the index
// where it stopped at a non-printable byte (stop set), else 0.
int letterFilter(unsigned char* dst, const unsigned char* src, int len, bool stop);
