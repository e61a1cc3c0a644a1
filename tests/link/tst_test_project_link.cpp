// The shared test project's link binds a port of its own: no other socket, not even one that
// asks to share, can bind it beside the link and take the replies meant for it.

#include <QUdpSocket>
#include <QtTest>

#include "link/BroadcastSocket.h"
#include "support/TestProject.h"

class TestTestProjectLink : public QObject
{
    Q_OBJECT

private slots:
    void portIsTheLinksOwn_data();
    void portIsTheLinksOwn();
};

void TestTestProjectLink::portIsTheLinksOwn_data()
{
    QTest::addColumn<QString>("address");
    QTest::newRow("any address") << QString("0.0.0.0");
    QTest::newRow("loopback") << QString("127.0.0.1");
}

void TestTestProjectLink::portIsTheLinksOwn()
{
    QFETCH(QString, address);
    TestProject project;
    project.bus();
    const quint16 port = gl_socket.udpLocalPort();
    QVERIFY(port != 0);

    // A socket that shares every port it binds, as a second test link did.
    QUdpSocket other;
    QVERIFY2(!other.bind(QHostAddress(address), port, QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint),
             qPrintable(QString("port %1 was shared").arg(port)));
}

QTEST_MAIN(TestTestProjectLink)
#include "tst_test_project_link.moc"
