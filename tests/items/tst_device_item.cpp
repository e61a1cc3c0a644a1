// The shared refresh cycle against the simulated bus on loopback.

#include <QApplication>
#include <QSignalSpy>
#include <QtTest>

#include "items/DeviceItem.h"
#include "link/BroadcastSocket.h"
#include "link/DeviceCommands.h"
#include "link/Opcodes.h"
#include "support/TestProject.h"

namespace
{
// Polls the firmware version of one device; the reply ends the cycle.
class ProbeItem : public DeviceItem
{
public:
    ProbeItem(int subnet, int device, bool alwaysActive) : DeviceItem(nullptr, alwaysActive), s(subnet), d(device) {}
    int replies = 0;
    int setsSent = 0;

protected:
    void sendQuery() override { fn_getFirmwareVersion(s, d); }
    void sendSetCommand() override
    {
        ++setsSent;
        fn_getFirmwareVersion(s, d);
    }
    void handleReply(const ReplyFrame& reply) override
    {
        if (reply.opcode == Opcode::reply(Opcode::readFirmwareVersion) && reply.isFrom(s, d)) {
            ++replies;
            finished = true;
        }
    }
    QString deviceName() const override { return "Probe"; }

private:
    int s, d;
};
} // namespace

class TestDeviceItem : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void answeredPollFinishes();
    void silentDeviceGivesTenTriesAndOneNotice();
    void delayedStartWaits();
    void stopRefreshStopsSending();
    void hiddenItemIgnoresRepliesUnlessAlwaysActive();
    void shortFramesAreCutToWhatArrived();

private:
    TestProject* project = nullptr;
    const int subnet = TestProject::kSubnet;
    const int device = TestProject::kLightBase;
};

void TestDeviceItem::initTestCase()
{
    project = new TestProject;
    project->bus().addDevice(quint8(subnet), quint8(device));
    DeviceItem::setTickInterval(20);
}

void TestDeviceItem::init() { project->bus().device(quint8(subnet), quint8(device))->setSilent(false); }

void TestDeviceItem::cleanup() { project->bus().clearReceived(); }

void TestDeviceItem::answeredPollFinishes()
{
    ProbeItem item(subnet, device, false);
    item.show();
    item.getStatus(0);
    QTRY_VERIFY(item.status());
    QVERIFY(item.isFinished());
    QCOMPARE(item.replies, 1);
    QTest::qWait(100);
    QCOMPARE(project->bus().receivedCount(), 1);
}

void TestDeviceItem::silentDeviceGivesTenTriesAndOneNotice()
{
    project->bus().device(quint8(subnet), quint8(device))->setSilent(true);
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    ProbeItem item(subnet, device, false);
    item.show();
    item.getStatus(0);
    QTRY_VERIFY(item.status());
    QTest::qWait(150);
    QCOMPARE(project->bus().receivedCount(), 10);
    QCOMPARE(notices.count(), 1);
    QCOMPARE(notices.first().first().toString(), QString("Probe lost connection"));
    QVERIFY(!item.isFinished());

    // The set path gives up the same way.
    project->bus().clearReceived();
    item.setStatus();
    QTRY_COMPARE(notices.count(), 2);
    QCOMPARE(item.setsSent, 10);
}

void TestDeviceItem::delayedStartWaits()
{
    ProbeItem item(subnet, device, false);
    item.show();
    item.getStatus(300);
    QTest::qWait(100);
    QCOMPARE(project->bus().receivedCount(), 0);
    QVERIFY(!item.status());
    QTRY_VERIFY(item.isFinished());
}

void TestDeviceItem::stopRefreshStopsSending()
{
    project->bus().device(quint8(subnet), quint8(device))->setSilent(true);
    ProbeItem item(subnet, device, false);
    item.show();
    item.getStatus(0);
    QTRY_VERIFY(project->bus().receivedCount() >= 2);
    emit gl_socket.signalsStopRefresh(false);
    const int sent = project->bus().receivedCount();
    QTest::qWait(120);
    QVERIFY(project->bus().receivedCount() <= sent + 1); // one may be in flight
    QVERIFY(!item.status());
}

void TestDeviceItem::hiddenItemIgnoresRepliesUnlessAlwaysActive()
{
    ProbeItem hidden(subnet, device, false);
    ProbeItem active(subnet, device, true);
    ProbeItem shown(subnet, device, false);
    shown.show();
    shown.getStatus(0);
    QTRY_COMPARE(shown.replies, 1);
    QCOMPARE(hidden.replies, 0);
    QCOMPARE(active.replies, 1);
}

void TestDeviceItem::shortFramesAreCutToWhatArrived()
{
    // Length byte claims 20 content bytes, but only 3 arrived before the CRC.
    QByteArray frame(Frame::kCommandHeader + 3 + 2, '\0');
    frame[16] = char(11 + 20);
    ReplyFrame reply;
    QVERIFY(ReplyFrame::parse(reinterpret_cast<const quint8*>(frame.constData()), frame.size(), reply));
    QCOMPARE(reply.contentLength, 3);
    QVERIFY(reply.has(3));
    QVERIFY(!reply.has(4));
    QCOMPARE(int(reply.at(10)), 0);
    QVERIFY(!ReplyFrame::parse(reinterpret_cast<const quint8*>(frame.constData()), 20, reply));
}

QTEST_MAIN(TestDeviceItem)
#include "tst_device_item.moc"
