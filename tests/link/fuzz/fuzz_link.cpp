// libFuzzer target for everything that reads received bytes: the three receive
// checks, the sender filter, the TCP frame reassembly, letterFilter and the
// simulator's frame parser. Invariants that must hold are trapped.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "link/BroadcastSocket.h"
#include "link/FrameAssembler.h"
#include "link/Frames.h"
#include "sim/SimFrame.h"

namespace
{

void require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

BroadcastSocket& fuzzLink()
{
    static BroadcastSocket* link = [] {
        auto* l = new BroadcastSocket;
        l->setId(1, 254);
        return l;
    }();
    return *link;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    BroadcastSocket& link = fuzzLink();
    // An exact-size copy, so that reading past the datagram is caught.
    const std::vector<uint8_t> bytes(data, data + size);
    const quint8* p = bytes.empty() ? nullptr : bytes.data();
    const qlonglong n = static_cast<qlonglong>(size);

    if (link.checkRecvBuff_0xAAAA(p, n)) {
        require(n >= 27 && n <= 8192 && p[14] == 0xAA && p[15] == 0xAA);
        require(p[16] >= 11 && 16 + p[16] <= n);
        require((p[23] == 1 && p[24] == 254) || (p[23] == 0xFF && p[24] == 0xFF));
    }
    if (link.checkRecvBuff_0xBBBB(p, n)) {
        require(n >= 36 && n <= 8192 && p[14] == 0xBB && p[15] == 0xBB);
        require(16 + ((p[16] << 8) | p[17]) <= n);
    }
    if (link.checkRecvBuff_0xCCCC(p, n))
        require(n >= 9 && n <= 8192 && p[0] == 0xCC && p[1] == 0xCC);
    link.isValid(QHostAddress(QHostAddress::LocalHost), p, n);

    // Reassembly: cut the input where its first byte says; every frame that
    // comes out is whole by itself.
    FrameAssembler assembler;
    const QByteArray all(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const int cut = size ? data[0] % (static_cast<int>(size) + 1) : 0;
    QList<QByteArray> frames = assembler.feed(all.left(cut));
    frames += assembler.feed(all.mid(cut));
    int total = assembler.pendingSize();
    for (const QByteArray& f : frames) {
        const auto* fp = reinterpret_cast<const unsigned char*>(f.constData());
        require(FrameAssembler::frameSize(fp, f.size()) == f.size());
        total += f.size();
    }
    require(total <= static_cast<int>(size));

    if (size > 0) {
        unsigned char dst[256] = {};
        const int len = static_cast<int>(size > 256 ? 256 : size) - 1;
        const int stop = letterFilter(dst, p + 1, len, (data[0] & 1) != 0);
        require(stop >= 0 && stop <= (len > 0 ? len : 0));
    }

    const SimFrame parsed = SimFrame::parse(all);
    require(parsed.content.size() <= static_cast<int>(size));
    SimFrame::streamFrameSize(all);
    return 0;
}
