// The simulator's question whether a socket would take a datagram sent now to a local port,
// asked of the kernel's socket diagnostics and, where the kernel has none (every lookup answered
// "no such socket"), of its socket tables.

#include <QUdpSocket>
#include <QtTest>

#include <memory>

#include "sim/PortHolder.h"

class TestPortHolder : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void heldOnlyWhereASocketTakesIt_data();
    void heldOnlyWhereASocketTakesIt();
};

void TestPortHolder::cleanup()
{
    setUdpDiagnosticsMissing(false);
}

void TestPortHolder::heldOnlyWhereASocketTakesIt_data()
{
    QTest::addColumn<bool>("missing"); // the kernel has no socket diagnostics
    // The address a socket is bound to, on the port asked about: "any" every address of both
    // families; "none": the port of a socket that has closed.
    QTest::addColumn<QString>("bound");
    QTest::addColumn<bool>("held");

    for (bool missing : {false, true}) {
        const QString kernel = missing ? "without diagnostics" : "with diagnostics";
        QTest::newRow(qPrintable("127.0.0.1, " + kernel)) << missing << "127.0.0.1" << true;
        QTest::newRow(qPrintable("any IPv4 address, " + kernel)) << missing << "0.0.0.0" << true;
        QTest::newRow(qPrintable("any address, both families, " + kernel)) << missing << "any" << true;
        QTest::newRow(qPrintable("another loopback address, " + kernel)) << missing << "127.0.0.2" << false;
        QTest::newRow(qPrintable("nobody, " + kernel)) << missing << "none" << false;
    }
}

void TestPortHolder::heldOnlyWhereASocketTakesIt()
{
    QFETCH(bool, missing);
    QFETCH(QString, bound);
    QFETCH(bool, held);
    const QHostAddress loopback(QHostAddress::LocalHost);
    QUdpSocket sender;
    QVERIFY(sender.bind(loopback, 0));

    // The port asked about: bound on 127.0.0.1 first, so that it is one the loopback address
    // could have; then held by the row's socket, or by none.
    auto first = std::make_unique<QUdpSocket>();
    QVERIFY(first->bind(loopback, 0));
    const quint16 port = first->localPort();
    QUdpSocket holder;
    if (bound != "127.0.0.1") {
        first.reset();
        if (bound != "none") {
            const QHostAddress address = bound == "any" ? QHostAddress(QHostAddress::Any) : QHostAddress(bound);
            QVERIFY(!address.isNull());
            QVERIFY2(holder.bind(address, port), qPrintable(holder.errorString()));
        }
    }

    setUdpDiagnosticsMissing(missing);
    QCOMPARE(udpPortHeld(loopback, sender.localPort(), loopback, port), held);
    // Asked again, with what the first lookup found out about the kernel.
    QCOMPARE(udpPortHeld(loopback, sender.localPort(), loopback, port), held);
}

QTEST_GUILESS_MAIN(TestPortHolder)
#include "tst_port_holder.moc"
