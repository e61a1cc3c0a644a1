// Project transfer over HTTP: HttpClient against the project server stand-in and a raw
// capture server, HttpServer fed by curl and by raw sockets. Loopback and free ports only.

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <JlCompress.h>

#include "link/HttpClient.h"
#include "link/HttpServer.h"
#include "sim/ProjectServerStandIn.h"
#include "support/ResidentMemory.h"

#include <arpa/inet.h>
#include <malloc.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <thread>

namespace {

// The exact bytes that answerOnlyAfterWholeBody() expects: 17 for the status line, 26 for the type
// header, 2 for the blank line and 19 for the text, 64 in all. There is no Content-Length, so the
// close of the connection marks the end of the answer.
const QByteArray kAnswerOk =
    "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\nPOST data received!";

// Random content makes lost, repeated or swapped pieces show up when a received body is compared
// with the sent one, and a zip can not shrink it. The bytes differ from run to run.
QByteArray randomBytes(int n)
{
    // Leaving the array unset is fine because the loop writes each of the n bytes before anyone
    // reads them.
    QByteArray data(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        data[i] = char(QRandomGenerator::global()->bounded(256));
    return data;
}

// The name may contain a subdirectory, but that directory has to exist already. An earlier file of
// the same name is truncated, which matters because m_dir is shared by the tests of a run.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& data)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(data);
    // The file is closed, and so flushed, when f goes out of scope on return, so the caller can
    // hand the path to curl or to the client at once.
    return path;
}

// A port on loopback that nothing listens on.
quint16 closedPort()
{
    QTcpServer s;
    // Port 0 lets the system pick a free port. Once the listener is closed, a connect to that
    // number is refused at once instead of waiting for a timeout.
    s.listen(QHostAddress::LocalHost, 0);
    const quint16 port = s.serverPort();
    s.close();
    return port;
}

// Joins the first argument of the recorded emissions in order, so a test can compare a body
// without depending on how the network cut it into pieces.
QByteArray joined(const QSignalSpy& spy)
{
    QByteArray all;
    for (const QList<QVariant>& args : spy)
        all += args.at(0).toByteArray();
    return all;
}

// The first argument of the recorded emissions as numbers, in the order they were emitted; with no
// emission the list is empty, so check that before calling last().
QList<int> percents(const QSignalSpy& spy)
{
    QList<int> list;
    for (const QList<QVariant>& args : spy)
        list << args.at(0).toInt();
    return list;
}

// A server on a thread of its own, with blocking sockets and a small send buffer, so that it
// counts the bytes the kernel took from it while the client runs its event loop: after the
// request it writes `head`, then filler, until the client goes away or `limit` bytes went out.
class HostileServer
{
public:
    // Only stores the arguments; the socket and the thread come with start(), which can report
    // failure.
    HostileServer(const QByteArray& head, qint64 limit)
        : m_head(head)
        , m_limit(limit)
    {
    }
    // The order matters: shut down, join, then close. Closing the listener while the thread may
    // still use it would let its number be reused under the thread. If sent() has joined already,
    // the join is skipped, and after a failed start() there is no thread but perhaps a socket to
    // close.
    ~HostileServer()
    {
        if (m_listener >= 0)
            ::shutdown(m_listener, SHUT_RDWR);   // wakes an accept that never got a client
        if (m_thread.joinable())
            m_thread.join();
        if (m_listener >= 0)
            ::close(m_listener);
    }
    bool start()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        // The zeroed address leaves the port at 0, so bind() picks a free one and getsockname()
        // reads it back into the same structure.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof(address);
        // The chain stops at the first call that fails. A socket opened before the failure stays
        // in m_listener, and the destructor closes it.
        if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), size) != 0
            || ::listen(m_listener, 1) != 0
            || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            return false;
        m_port = ntohs(address.sin_port);
        // The thread starts last, when m_listener and m_port are set, so serve() needs no lock to
        // read the listener.
        m_thread = std::thread([this] { serve(); });
        return true;
    }
    // Stays 0 until start() has returned true.
    quint16 port() const { return m_port; }
    // Bytes of the reply the kernel accepted; read after the client is done.
    qint64 sent()
    {
        // The serving thread writes m_sent without a lock, so the join is what makes the value
        // final and readable here. It blocks until serve() returns, which takes a client that has
        // gone away or the limit being reached; calling it during the transfer, from the client's
        // own thread, would hang.
        if (m_thread.joinable())
            m_thread.join();
        return m_sent;
    }

private:
    void serve()
    {
        // One client is served in the life of the object. A negative result is also how the
        // destructor's shutdown() ends a thread that no client ever reached.
        const int client = ::accept(m_listener, nullptr, nullptr);
        if (client < 0)
            return;
        // Set before the first send: bytes waiting in a large send buffer would count as sent
        // although the client never took them, and the limit checked in
        // hostileReplyReadOnlyToTheCap() would mean little.
        const int small = 64 * 1024;
        ::setsockopt(client, SOL_SOCKET, SO_SNDBUF, &small, sizeof(small));
        QByteArray request;
        char buffer[4096];
        // The end of the request head may arrive split over two reads, so the search runs over
        // everything collected so far and not just over the newest piece.
        while (!request.contains("\r\n\r\n")) {
            const ssize_t n = ::recv(client, buffer, sizeof(buffer), 0);
            if (n <= 0)
                break;
            request.append(buffer, int(n));
        }
        const QByteArray filler(64 * 1024, 'z');
        QByteArray out = m_head;
        // The limit is checked before a send, so the total can pass it by less than one buffer.
        while (m_sent < m_limit) {
            // Without MSG_NOSIGNAL, sending to a client that has closed would raise SIGPIPE and
            // end the whole test process. With it, send() returns -1 and the loop ends, which is
            // the expected way out here.
            const ssize_t n = ::send(client, out.constData(), size_t(out.size()), MSG_NOSIGNAL);
            if (n <= 0)
                break;
            m_sent += n;
            // After a partial send the rest goes out first: if 40 bytes of a 100 byte head were
            // taken, the next round sends the other 60. Filler starts only when the head is
            // complete, or the client would see a broken head.
            out = n < out.size() ? out.mid(int(n)) : filler;
        }
        ::close(client);
    }

    QByteArray m_head;
    qint64 m_limit;
    // The value -1 means there is no socket; the destructor tests for it.
    int m_listener = -1;
    quint16 m_port = 0;
    // Belongs to the serving thread until it is joined.
    qint64 m_sent = 0;
    std::thread m_thread;
};

} // namespace

// Qt Test runs the private slots in the order they are declared; a slot ending in _data fills a
// table, and its partner then runs once for each row. The client's upload() and download() return
// when the transfer is over, so client tests check their spies right after the call. The receiver
// needs the event loop of this thread, so server tests wait with the QTRY macros or curlPost(),
// which keep it running.
class TestHttp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    // HttpClient
    void uploadAndDownloadRoundTrip();
    void clientErrors_data();
    void clientErrors();
    void emptyArgumentsSendNothing();
    void secondTransferRefused();
    void silentServerTimesOut();
    void slowTransferEnds_data();
    void slowTransferEnds();
    void uploadRequestHeaders();
    void progressPercent_data();
    void progressPercent();
    void standInChecksUpload_data();
    void standInChecksUpload();
    void clientToReceiver();
    void oversizedReplyRefused();

    // HttpServer
    void curlPostInPieces();
    void answerOnlyAfterWholeBody();
    void headerSplitAcrossReads();
    void secondConcurrentTransferRefused();
    void bodyOverCapRefused();
    void invalidRequests_data();
    void invalidRequests();
    void interruptedTransfer();
    void silentConnectionDoesNotHoldTheTransfer();
    void idleConnectionTimesOut();
    void slowSenderLosesTheTransfer_data();
    void slowSenderLosesTheTransfer();
    void receiverKeepsWaitingAfterBadRequests();
    void downloadCappedAndStreamed();
    void replyShapes_data();
    void replyShapes();
    void hostileReplyReadOnlyToTheCap_data();
    void hostileReplyReadOnlyToTheCap();

private:
    bool startReceiver(HttpServer& server);
    // One directory for the whole run, removed with the test object. Files written by one test are
    // still there for the next, so a test that expects a missing file needs a name nobody else
    // writes.
    QTemporaryDir m_dir;
};

void TestHttp::initTestCase()
{
    // Production defaults of the two address seams.
    QCOMPARE(HttpServer::listenPort(), quint16(8080));
    QCOMPARE(HttpClient::projectServerPort(), quint16(6001));
}

// Runs before each test function and each row of a table. With port 0 the system chooses a free
// port, so the tests do not need 8080 to be unused.
void TestHttp::init()
{
    QVERIFY(m_dir.isValid());
    HttpServer::setListenPort(0);
}

// The result of listen() goes back to the caller, which has to check it. The port asked for is 0
// after init(), so tests take the real one from server.serverPort().
bool TestHttp::startReceiver(HttpServer& server)
{
    return server.listen(QHostAddress::LocalHost, HttpServer::listenPort());
}

// Packs a project, uploads it, and uses the token from the reply to download it again. It compares
// the archive at the server, the downloaded archive and finally the unpacked database with the
// originals.
void TestHttp::uploadAndDownloadRoundTrip()
{
    ProjectServerStandIn standIn;
    QVERIFY2(standIn.start(), qPrintable(standIn.errorString()));
    HttpClient::setProjectServer(QStringLiteral("127.0.0.1"), standIn.port());
    QCOMPARE(HttpClient::projectServerUrl("/v1/dbUpload"),
             QStringLiteral("http://127.0.0.1:%1/v1/dbUpload").arg(standIn.port()));

    // A real project archive: one folder with a (random, incompressible) database file.
    const QByteArray db = randomBytes(3 * 1024 * 1024 + 17);
    // writeFile() does not create directories, so the path has to exist first.
    QVERIFY(QDir(m_dir.path()).mkpath("staging/Home"));
    writeFile(m_dir, "staging/Home/Home.db3", db);
    const QString path = m_dir.filePath("up.zip");
    // The names in the archive are relative to the staging folder, which is why unzip is asked for
    // Home/Home.db3 below.
    QVERIFY(JlCompress::compressDir(path, m_dir.filePath("staging")));
    QFile packed(path);
    QVERIFY(packed.open(QIODevice::ReadOnly));
    const QByteArray archive = packed.readAll();

    HttpClient client;
    QSignalSpy percent(&client, &HttpClient::signalsReplyPercent);
    QSignalSpy finished(&client, &HttpClient::signalsReplyFinished);
    QSignalSpy error(&client, &HttpClient::signalsReplyErrorString);

    QVERIFY(client.upload(HttpClient::projectServerUrl("/v1/dbUpload"), path, 0));
    QCOMPARE(error.count(), 0);
    QCOMPARE(finished.count(), 1);
    const QJsonObject reply = QJsonDocument::fromJson(finished.at(0).at(0).toByteArray()).object();
    // The default of -1 keeps a reply that is not JSON, or has no code, from passing as 0, the
    // code for success.
    QCOMPARE(reply.value("code").toInt(-1), 0);
    const QString token = reply.value("data").toObject().value("token").toString();
    QVERIFY(!token.isEmpty());
    QCOMPARE(standIn.archive(token), archive);
    QVERIFY(!percent.isEmpty());
    QCOMPARE(percents(percent).last(), 100);

    // Cleared so that the counts below speak of the download alone. The error spy is kept, because
    // it has to stay at 0 over both transfers.
    percent.clear();
    finished.clear();
    QVERIFY(client.download(HttpClient::projectServerUrl("/v1/dbDownload"), token));
    QCOMPARE(error.count(), 0);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toByteArray(), archive);
    const QString back = writeFile(m_dir, "back.zip", finished.at(0).at(0).toByteArray());
    QProcess unzip;
    // With -p unzip writes the entry to its standard output, so the content can be compared
    // without unpacking to disk, and by a tool other than the library that packed it.
    unzip.start("unzip", {"-p", back, "Home/Home.db3"});
    QVERIFY(unzip.waitForFinished(20000));
    QCOMPARE(unzip.exitCode(), 0);
    QVERIFY(unzip.readAllStandardOutput() == db);
    const QList<int> p = percents(percent);
    QVERIFY2(!p.isEmpty(), qPrintable(QString::number(p.size())));
    QCOMPARE(p.last(), 100);
    // Equal neighbours are allowed: the percentage may repeat, but it may not go back.
    QVERIFY(std::is_sorted(p.begin(), p.end()));
    QVERIFY(!client.isBusy());
}

void TestHttp::clientErrors_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("unknown token") << "unknownToken";
    QTest::newRow("refused connection") << "refused";
    QTest::newRow("empty file") << "emptyFile";
    QTest::newRow("missing file") << "missingFile";
}

// The return value says whether a transfer was started, not whether it succeeded. An unknown token
// and a refused connection fail on the way and return true; an empty or missing file fails before
// anything is sent and returns false. In all four cases there is exactly one error signal, no
// finished signal, and the client is free again.
void TestHttp::clientErrors()
{
    QFETCH(QString, kind);
    ProjectServerStandIn standIn;
    QVERIFY(standIn.start());
    standIn.addArchive("123456", "PK..");

    HttpClient client;
    QSignalSpy finished(&client, &HttpClient::signalsReplyFinished);
    QSignalSpy error(&client, &HttpClient::signalsReplyErrorString);
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(standIn.port());

    if (kind == "unknownToken") {
        QVERIFY(client.download(base + "/v1/dbDownload", "654321"));
    } else if (kind == "refused") {
        const QString path = writeFile(m_dir, "r.zip", "abc");
        QVERIFY(client.upload(QStringLiteral("http://127.0.0.1:%1/v1/dbUpload").arg(closedPort()),
                              path, 0));
    } else if (kind == "emptyFile") {
        const QString path = writeFile(m_dir, "empty.zip", QByteArray());
        QVERIFY(!client.upload(base + "/v1/dbUpload", path, 0));
        QCOMPARE(standIn.tokens().size(), 1);
    } else {
        QVERIFY(!client.upload(base + "/v1/dbUpload", m_dir.filePath("none.zip"), 0));
    }
    QCOMPARE(finished.count(), 0);
    QCOMPARE(error.count(), 1);
    QVERIFY(!error.at(0).at(0).toString().isEmpty());
    QVERIFY(!client.isBusy());
}

// An empty URL, token source or path is turned down with false and without a signal. That differs
// from a missing or empty file, which also returns false but does report an error.
void TestHttp::emptyArgumentsSendNothing()
{
    HttpClient client;
    QSignalSpy any(&client, &HttpClient::signalsReplyErrorString);
    QSignalSpy finished(&client, &HttpClient::signalsReplyFinished);
    QVERIFY(!client.download(QString(), "1234"));
    QVERIFY(!client.upload(QString(), "x.zip", 0));
    QVERIFY(!client.upload("http://127.0.0.1:1/", QString(), 0));
    QCOMPARE(any.count(), 0);
    QCOMPARE(finished.count(), 0);
}

// Starts an upload from inside a progress signal of a running download. The second call has to
// return false without a signal, and the first transfer has to finish as if nothing had happened.
void TestHttp::secondTransferRefused()
{
    ProjectServerStandIn standIn;
    QVERIFY(standIn.start());
    standIn.addArchive("111111", randomBytes(2 * 1024 * 1024));
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(standIn.port());
    const QString path = writeFile(m_dir, "second.zip", "abc");

    HttpClient client;
    QSignalSpy finished(&client, &HttpClient::signalsReplyFinished);
    QSignalSpy error(&client, &HttpClient::signalsReplyErrorString);
    int tries = 0;
    // Starts as true, so the check below can not pass when the slot never ran.
    bool secondResult = true;
    connect(&client, &HttpClient::signalsReplyPercent, this, [&]() {
        // The counter goes up before the nested call, so later progress signals do not try again.
        if (tries++ == 0) {
            // A failing QVERIFY in a lambda leaves only the lambda. The failure is still recorded,
            // but the download and the test body carry on.
            QVERIFY(client.isBusy());
            secondResult = client.upload(base + "/v1/dbUpload", path, 0);
        }
    });
    QVERIFY(client.download(base + "/v1/dbDownload", "111111"));
    QVERIFY(tries > 0);
    QVERIFY(!secondResult);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(error.count(), 0);
    QCOMPARE(standIn.tokens().size(), 1);   // the refused upload never arrived
}

void TestHttp::silentServerTimesOut()
{
    QTcpServer silent;   // accepts, reads, never answers
    QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
    const QString path = writeFile(m_dir, "silent.zip", "abc");
    HttpClient client;
    // The default is 30000 ms; 200 ms keeps the test short.
    client.setTransferTimeout(200);
    QSignalSpy finished(&client, &HttpClient::signalsReplyFinished);
    QSignalSpy error(&client, &HttpClient::signalsReplyErrorString);
    QVERIFY(client.upload(QStringLiteral("http://127.0.0.1:%1/").arg(silent.serverPort()), path, 0));
    QCOMPARE(finished.count(), 0);
    QCOMPARE(error.count(), 1);
    // This text stands for a window in which nothing arrived. When some bytes come but too few,
    // the message is another one, see slowTransferEnds().
    QCOMPARE(error.at(0).at(0).toString(), QStringLiteral("Transfer timed out."));
}

void TestHttp::slowTransferEnds_data()
{
    QTest::addColumn<QString>("method");       // "download", "file" (download into a file), "upload"
    QTest::addColumn<QByteArray>("atOnce");    // sent as soon as the whole request is in
    QTest::addColumn<QByteArray>("trickled");  // then one byte per tick of the test
    const QByteArray body(300, 'z');
    const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Length: 300\r\n\r\n";
    // The rows put the slow part in different places: in a body of known length, in a chunk, in
    // the head before any length is known, and in the answer to an upload. Each reply would be
    // valid if it were allowed to finish, so the pace is the only reason to fail.
    QTest::newRow("body trickles") << "download" << head << body;
    QTest::newRow("body trickles into a file") << "file" << head << body;
    // The chunk size 12c is hexadecimal for 300, the size of the body. The trickled part adds the
    // end of the chunk and the closing zero chunk, 307 bytes together.
    QTest::newRow("chunked body trickles")
        << "download" << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n12c\r\n")
        << body + "\r\n0\r\n\r\n";
    QTest::newRow("head trickles") << "download" << QByteArray("H")
                                   << "TTP/1.1 200 OK\r\nX-Pad: " + QByteArray(300, 'p')
                                          + "\r\nContent-Length: 2\r\n\r\nok";
    // The JSON around the padding takes 40 characters, 38 before and 2 after, so 260 of padding
    // bring the body to the 300 bytes announced. Changing the text means changing the 40.
    QTest::newRow("answer to an upload trickles")
        << "upload" << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 300\r\n\r\n")
        << R"({"code":0,"data":{"token":"1"},"pad":")" + QByteArray(300 - 40, 'p') + R"("})";
}

// A server that sends a byte now and then keeps no transfer open: under the minimum bytes in
// a window ends it, however steadily the bytes come.
void TestHttp::slowTransferEnds()
{
    QFETCH(QString, method);
    QFETCH(QByteArray, atOnce);
    QFETCH(QByteArray, trickled);
    QTcpServer raw;
    QVERIFY(raw.listen(QHostAddress::LocalHost, 0));
    // Turns null by itself when the socket is deleted after a disconnect, so a late tick does not
    // write to a dead object.
    QPointer<QTcpSocket> peer;
    int sent = 0;
    QTimer tick;
    tick.setInterval(10);
    connect(&tick, &QTimer::timeout, this, [&] {
        if (peer && sent < trickled.size())
            peer->write(trickled.mid(sent++, 1));
    });
    connect(&raw, &QTcpServer::newConnection, this, [&] {
        QTcpSocket* s = raw.nextPendingConnection();
        // Shared, because the slot runs many times and the bytes must survive from one read to the
        // next; the buffer goes away with the connection that holds it.
        auto request = std::make_shared<QByteArray>();
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        connect(s, &QTcpSocket::readyRead, s, [&, s, request] {
            *request += s->readAll();
            const int end = request->indexOf("\r\n\r\n");
            // Header names are case-insensitive, hence the (?i).
            const QRegularExpressionMatch length =
                QRegularExpression("(?i)\r\ncontent-length: *(\\d+)").match(*request);
            // Waits for the whole request. With the blank line found at 100 and a length of 12,
            // that is 100 + 4 + 12 = 116 bytes. Once peer is set the answer has begun, and further
            // reads must not start it again.
            if (peer || end < 0 || !length.hasMatch() || request->size() < end + 4 + length.captured(1).toInt())
                return;
            // The first part goes out before the timer starts, so no trickled byte can overtake
            // it.
            peer = s;
            s->write(atOnce);
            tick.start();
        });
    });

    HttpClient client;
    // The production window and minimum; the test's window is short.
    QCOMPARE(client.transferTimeout(), 30000);
    QCOMPARE(client.minimumTransfer(), qint64(1024));
    // One byte per 10 ms gives about 50 bytes in a window of 500 ms, far below the minimum of
    // 1024. The shortest trickle, 300 bytes, would need about 3 s, so the window closes well
    // before the reply is complete.
    client.setTransferTimeout(500);
    QSignalSpy finished(&client, &HttpClient::signalsReplyFinished);
    QSignalSpy error(&client, &HttpClient::signalsReplyErrorString);
    const QString url = QStringLiteral("http://127.0.0.1:%1/").arg(raw.serverPort());
    const QString staging = m_dir.filePath("slow.zip");
    if (method == "upload")
        QVERIFY(client.upload(url, writeFile(m_dir, "slow-up.zip", "PK\x03\x04"), 0));
    else if (method == "file")
        QVERIFY(client.download(url, "1", staging));
    else
        QVERIFY(client.download(url, "1"));
    tick.stop();
    QCOMPARE(finished.count(), 0);
    QCOMPARE(error.count(), 1);
    QCOMPARE(error.at(0).at(0).toString(), QStringLiteral("Transfer too slow."));
    // Proves that the client gave up while bytes were still to come, and not because the reply had
    // ended.
    QVERIFY2(sent < trickled.size(), qPrintable(QString::number(sent)));
    // QFileInfo gives size 0 both for an empty file and for one that does not exist, so either way
    // of leaving nothing behind is accepted.
    if (method == "file")
        QCOMPARE(QFileInfo(staging).size(), qint64(0));
    QVERIFY(!client.isBusy());
}

// A raw server that records one request and answers fixed bytes.
void TestHttp::uploadRequestHeaders()
{
    QTcpServer raw;
    QVERIFY(raw.listen(QHostAddress::LocalHost, 0));
    QByteArray request;
    connect(&raw, &QTcpServer::newConnection, this, [&]() {
        QTcpSocket* s = raw.nextPendingConnection();
        connect(s, &QTcpSocket::readyRead, s, [&, s]() {
            request += s->readAll();
            const int end = request.indexOf("\r\n\r\n");
            // The 4 is the length of the blank line sequence and the 3 the size of the uploaded
            // file. Answering and closing earlier could cut off the body that is checked below.
            if (end >= 0 && request.size() >= end + 4 + 3) {
                s->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
                s->disconnectFromHost();
            }
        });
    });

    const QString path = writeFile(m_dir, "three.zip", "PK\x03");
    HttpClient client;
    QSignalSpy finished(&client, &HttpClient::signalsReplyFinished);
    QVERIFY(client.upload(QStringLiteral("http://127.0.0.1:%1/").arg(raw.serverPort()), path, 0));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toByteArray(), QByteArray("ok"));

    const int end = request.indexOf("\r\n\r\n");
    // Lower case makes the checks independent of how header names are spelled, and the expected
    // strings are in lower case for the same reason.
    const QByteArray header = request.left(end).toLower();
    QVERIFY(header.startsWith("post / http/1.1"));
    // The line break on both sides makes sure that a whole header line matches, not a part of a
    // longer name or value. As left(end) drops the last line break, a header at the very end of
    // the head would not match.
    QVERIFY(header.contains("\r\ncontent-type: application/zip\r\n"));
    QVERIFY(header.contains("\r\ndevicetype: 0\r\n"));
    QVERIFY(header.contains("\r\ncontent-length: 3\r\n"));
    QCOMPARE(request.mid(end + 4), QByteArray("PK\x03"));
}

// An unknown total, given as -1, and a start at 0 bytes both count as 100. Otherwise the result is
// rounded down: 2 of 3 is 66.6 and gives 66. The last row has values above 2147483647, so a
// calculation in 32 bits would give a wrong percentage.
void TestHttp::progressPercent_data()
{
    QTest::addColumn<qlonglong>("done");
    QTest::addColumn<qlonglong>("total");
    QTest::addColumn<int>("percent");
    QTest::newRow("no size") << 10LL << -1LL << 100;
    QTest::newRow("nothing yet") << 0LL << 2048LL << 100;
    QTest::newRow("quarter") << 512LL << 2048LL << 25;
    QTest::newRow("truncated") << 2LL << 3LL << 66;
    QTest::newRow("beyond 32 bits") << 3000000000LL << 4000000000LL << 75;
}

void TestHttp::progressPercent()
{
    QFETCH(qlonglong, done);
    QFETCH(qlonglong, total);
    QFETCH(int, percent);
    HttpClient client;
    QSignalSpy spy(&client, &HttpClient::signalsReplyPercent);
    // Calling by name reaches the slots whatever their access is. invokeMethod() returns false
    // when no slot has this name with two qlonglong arguments, so a changed signature fails the
    // test here.
    QVERIFY(QMetaObject::invokeMethod(&client, "loadProgress", Q_ARG(qlonglong, done),
                                      Q_ARG(qlonglong, total)));
    QVERIFY(QMetaObject::invokeMethod(&client, "downloadProgress", Q_ARG(qlonglong, done),
                                      Q_ARG(qlonglong, total)));
    // One signal from each slot, in the order of the calls, with the same percentage for upload
    // and download.
    QCOMPARE(percents(spy), QList<int>({percent, percent}));
}

void TestHttp::standInChecksUpload_data()
{
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("deviceType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("code");
    // The first row is accepted, and each of the others changes one thing in it, so a refusal has
    // a single cause. The null deviceType leaves the header out altogether.
    QTest::newRow("good") << QByteArray("application/zip") << QByteArray("0") << QByteArray("PK") << 0;
    QTest::newRow("wrong type") << QByteArray("text/plain") << QByteArray("0") << QByteArray("PK") << 1;
    QTest::newRow("no deviceType") << QByteArray("application/zip") << QByteArray() << QByteArray("PK") << 1;
    QTest::newRow("empty body") << QByteArray("application/zip") << QByteArray("0") << QByteArray() << 1;
}

void TestHttp::standInChecksUpload()
{
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, deviceType);
    QFETCH(QByteArray, body);
    QFETCH(int, code);
    ProjectServerStandIn standIn;
    QVERIFY(standIn.start());

    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, standIn.port());
    QVERIFY(s.waitForConnected(5000));
    QByteArray req = "POST /v1/dbUpload HTTP/1.1\r\nHost: x\r\nContent-Type: " + contentType + "\r\n";
    // Tests for null and not for empty: a value that is empty but not null would send the header
    // with nothing after the colon.
    if (!deviceType.isNull())
        req += "deviceType: " + deviceType + "\r\n";
    req += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    s.write(req);
    QByteArray answer;
    QTRY_VERIFY_WITH_TIMEOUT((answer += s.readAll(), s.state() == QAbstractSocket::UnconnectedState), 5000);
    // Picks up bytes that arrived between the last read and the moment the close was seen.
    answer += s.readAll();
    // A refused upload also gets status 200. The refusal is in the code of the JSON body, so the
    // status line alone says nothing.
    QVERIFY(answer.startsWith("HTTP/1.1 200"));
    const QJsonObject obj =
        QJsonDocument::fromJson(answer.mid(answer.indexOf("\r\n\r\n") + 4)).object();
    QCOMPARE(obj.value("code").toInt(-1), code);
    QCOMPARE(standIn.tokens().size(), code == 0 ? 1 : 0);
}

// The computer-to-computer path: HttpClient posts to an HttpServer.
// A reply body above the client's cap ends the transfer with an error, not with the data.
void TestHttp::oversizedReplyRefused()
{
    ProjectServerStandIn standIn;
    QVERIFY(standIn.start());
    // With the cap at 1000 bytes below, one archive is far over it and the other, of 500, is under
    // it.
    standIn.addArchive("big", randomBytes(200000));
    standIn.addArchive("small", randomBytes(500));
    HttpClient client;
    client.setMaxReplySize(1000);
    QSignalSpy finished(&client, &HttpClient::signalsReplyFinished);
    QSignalSpy error(&client, &HttpClient::signalsReplyErrorString);
    const QString url = QStringLiteral("http://127.0.0.1:%1/v1/dbDownload").arg(standIn.port());
    QVERIFY(client.download(url, "big"));
    QCOMPARE(finished.count(), 0);
    QCOMPARE(error.count(), 1);
    QCOMPARE(error.at(0).at(0).toString(), QString("Data too large."));
    // The same client is used again, which shows that a refused reply does not block the next
    // transfer.
    QVERIFY(client.download(url, "small"));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toByteArray().size(), 500);
}

void TestHttp::clientToReceiver()
{
    HttpServer server;
    QVERIFY(startReceiver(server));
    QSignalSpy data(&server, &HttpServer::signalsDownloadData);
    QSignalSpy done(&server, &HttpServer::signalsReplyFinished);
    QSignalSpy serverError(&server, &HttpServer::signalsReplyErrorString);

    const QByteArray archive = randomBytes(700 * 1024);
    const QString path = writeFile(m_dir, "peer.zip", archive);
    HttpClient client;
    QSignalSpy finished(&client, &HttpClient::signalsReplyFinished);
    QSignalSpy error(&client, &HttpClient::signalsReplyErrorString);
    // Sender and receiver share this thread, so upload() has to keep the event loop going while it
    // waits; otherwise the receiver would never read the body.
    QVERIFY(client.upload(QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()), path, 0));
    QCOMPARE(error.count(), 0);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toByteArray(), QByteArray("POST data received!"));
    QCOMPARE(done.count(), 1);
    QCOMPARE(serverError.count(), 0);
    QCOMPARE(joined(data), archive);
    // A complete transfer ends the listening. After a failed one the receiver goes on waiting, as
    // the tests for refused and interrupted senders show.
    QVERIFY(!server.isListening());
}

void TestHttp::curlPostInPieces()
{
    HttpServer server;
    QVERIFY(startReceiver(server));
    QSignalSpy data(&server, &HttpServer::signalsDownloadData);
    QSignalSpy percent(&server, &HttpServer::signalsReplyPercent);
    QSignalSpy done(&server, &HttpServer::signalsReplyFinished);
    QSignalSpy error(&server, &HttpServer::signalsReplyErrorString);

    const QByteArray archive = randomBytes(4 * 1024 * 1024 + 3);
    const QString path = writeFile(m_dir, "curl.zip", archive);
    QProcess curl;
    // The --noproxy option keeps proxy settings of the environment away from loopback, and
    // --data-binary sends the file unchanged, where plain --data would strip line breaks.
    curl.start("curl", {"--noproxy", "*", "-sS", "--data-binary", "@" + path, "-H", "Content-Type: application/zip",
                        "-H", "deviceType: 0",
                        QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort())});
    QVERIFY(curl.waitForStarted(5000));
    // Polls instead of calling waitForFinished(), which would block the event loop and leave curl
    // without an answer.
    QTRY_VERIFY_WITH_TIMEOUT(curl.state() == QProcess::NotRunning, 20000);
    QCOMPARE(curl.exitCode(), 0);
    QCOMPARE(curl.readAllStandardOutput(), QByteArray("POST data received!"));

    QCOMPARE(error.count(), 0);
    QCOMPARE(done.count(), 1);
    // Guards the purpose of the test: if 4 MiB came in one piece, the joining of pieces would not
    // have been tried.
    QVERIFY2(data.count() > 1, "the body arrived in one piece");
    QCOMPARE(joined(data), archive);
    const QList<int> p = percents(percent);
    QVERIFY(std::is_sorted(p.begin(), p.end()));
    QCOMPARE(p.last(), 100);
    QVERIFY(!server.isListening());
}

void TestHttp::answerOnlyAfterWholeBody()
{
    HttpServer server;
    QVERIFY(startReceiver(server));
    QSignalSpy data(&server, &HttpServer::signalsDownloadData);
    QSignalSpy percent(&server, &HttpServer::signalsReplyPercent);
    QSignalSpy done(&server, &HttpServer::signalsReplyFinished);

    const QByteArray body = randomBytes(1000);
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, server.serverPort());
    QVERIFY(s.waitForConnected(5000));
    // Sends 100 of 1000 body bytes together with the head, so the first progress value has to be
    // 10.
    s.write("POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 1000\r\n\r\n" + body.left(100));
    QTRY_COMPARE(percent.count(), 1);
    QCOMPARE(joined(data), body.left(100));
    QCOMPARE(percent.at(0).at(0).toInt(), 10);
    QCOMPARE(done.count(), 0);
    // Leaves time for an early answer to arrive, without which the check for no bytes would prove
    // little.
    QTest::qWait(50);
    QCOMPARE(s.bytesAvailable(), 0);   // no answer before the whole body

    s.write(body.mid(100));
    QTRY_COMPARE(done.count(), 1);
    QCOMPARE(percents(percent).last(), 100);
    QCOMPARE(joined(data), body);
    QByteArray answer;
    QTRY_VERIFY((answer += s.readAll(), s.state() == QAbstractSocket::UnconnectedState));
    answer += s.readAll();
    QCOMPARE(answer, kAnswerOk);
    QCOMPARE(kAnswerOk.size(), 64);
}

void TestHttp::headerSplitAcrossReads()
{
    HttpServer server;
    QVERIFY(startReceiver(server));
    QSignalSpy data(&server, &HttpServer::signalsDownloadData);
    QSignalSpy done(&server, &HttpServer::signalsReplyFinished);
    QSignalSpy error(&server, &HttpServer::signalsReplyErrorString);

    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, server.serverPort());
    QVERIFY(s.waitForConnected(5000));
    // The cuts fall inside the method, between a header name and its value, inside the final line
    // break sequence and inside the body. The length has mixed case and spaces around it, and the
    // X-Other line contains the text of another length that must not be taken for a header. The
    // piece that completes the head already brings "hel".
    const QList<QByteArray> pieces = {"PO", "ST / HTTP/1.1\r\nHost: x\r\nconTent-LENGTH:", "  5 \r\n",
                                      "X-Other: Content-Length: 99\r\n\r", "\nhel", "lo"};
    for (const QByteArray& piece : pieces) {
        s.write(piece);
        QVERIFY(s.waitForBytesWritten(1000));
        // Gives the receiver time to read one piece before the next is sent. Without the pause the
        // pieces could be merged, and the head would arrive whole.
        QTest::qWait(30);
    }
    QTRY_COMPARE(done.count(), 1);
    QCOMPARE(error.count(), 0);
    QCOMPARE(joined(data), QByteArray("hello"));
}

void TestHttp::secondConcurrentTransferRefused()
{
    HttpServer server;
    QVERIFY(startReceiver(server));
    QSignalSpy data(&server, &HttpServer::signalsDownloadData);
    QSignalSpy done(&server, &HttpServer::signalsReplyFinished);
    QSignalSpy error(&server, &HttpServer::signalsReplyErrorString);

    QTcpSocket first;
    first.connectToHost(QHostAddress::LocalHost, server.serverPort());
    QVERIFY(first.waitForConnected(5000));
    first.write("POST / HTTP/1.1\r\nContent-Length: 20\r\n\r\n0123456789");
    // Waits until the first sender's bytes have been delivered, so it surely holds the transfer
    // before curl connects.
    QTRY_COMPARE(data.count(), 1);

    const QString path = writeFile(m_dir, "intruder.zip", "intruder");
    QProcess curl;
    curl.start("curl", {"--noproxy", "*", "-s", "-o", "/dev/null", "-w", "%{http_code}", "--data-binary", "@" + path,
                        QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort())});
    QTRY_VERIFY_WITH_TIMEOUT(curl.state() == QProcess::NotRunning, 10000);
    QCOMPARE(curl.readAllStandardOutput(), QByteArray("503"));

    // The other 10 of the 20 announced bytes. The refused sender must neither end this transfer,
    // nor cause an error signal, nor mix its bytes into the data.
    first.write("abcdefghij");
    QTRY_COMPARE(done.count(), 1);
    QCOMPARE(error.count(), 0);
    QCOMPARE(joined(data), QByteArray("0123456789abcdefghij"));
}

void TestHttp::bodyOverCapRefused()
{
    HttpServer server;
    QCOMPARE(server.maxBodySize(), qint64(256) * 1024 * 1024);
    server.setMaxBodySize(1000);
    QVERIFY(startReceiver(server));
    QSignalSpy data(&server, &HttpServer::signalsDownloadData);
    QSignalSpy done(&server, &HttpServer::signalsReplyFinished);
    QSignalSpy error(&server, &HttpServer::signalsReplyErrorString);

    // One byte over the cap of 1000, the smallest body that has to be refused.
    const QString path = writeFile(m_dir, "big.zip", randomBytes(1001));
    QProcess curl;
    curl.start("curl", {"--noproxy", "*", "-s", "-o", "/dev/null", "-w", "%{http_code}", "--data-binary", "@" + path,
                        QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort())});
    QTRY_VERIFY_WITH_TIMEOUT(curl.state() == QProcess::NotRunning, 10000);
    QCOMPARE(curl.readAllStandardOutput(), QByteArray("413"));
    QCOMPARE(error.count(), 1);
    QCOMPARE(error.at(0).at(0).toString(), QStringLiteral("Data too large."));
    // The refusal comes from the announced length, before any part of the body is passed on.
    QCOMPARE(data.count(), 0);
    QCOMPARE(done.count(), 0);
    // The receiver goes on waiting for the real sender.
    QVERIFY(server.isListening());
}

void TestHttp::invalidRequests_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::newRow("no content length") << QByteArray("POST / HTTP/1.1\r\nHost: x\r\n\r\nabc");
    QTest::newRow("zero length") << QByteArray("POST / HTTP/1.1\r\nContent-Length: 0\r\n\r\n");
    QTest::newRow("not a number") << QByteArray("POST / HTTP/1.1\r\nContent-Length: ten\r\n\r\nabc");
    // The two names differ in case and the values disagree, so the receiver has to compare names
    // without case and refuse to choose between 3 and 4.
    QTest::newRow("two lengths") << QByteArray("POST / HTTP/1.1\r\nContent-Length: 3\r\ncontent-length: 4\r\n\r\nabc");
    // A transfer coding is refused even next to a usable length.
    QTest::newRow("chunked") << QByteArray("POST / HTTP/1.1\r\nContent-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\nabc");
    // The length is valid here, so the method alone is the reason for the refusal.
    QTest::newRow("not a post") << QByteArray("GET / HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc");
}

void TestHttp::invalidRequests()
{
    QFETCH(QByteArray, request);
    HttpServer server;
    QVERIFY(startReceiver(server));
    QSignalSpy done(&server, &HttpServer::signalsReplyFinished);
    QSignalSpy error(&server, &HttpServer::signalsReplyErrorString);

    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, server.serverPort());
    QVERIFY(s.waitForConnected(5000));
    s.write(request);
    QTRY_COMPARE(error.count(), 1);
    QCOMPARE(error.at(0).at(0).toString(), QStringLiteral("Invalid data."));
    QCOMPARE(done.count(), 0);
    // Waits for the close first; what was received stays readable afterwards, so the status line
    // can be checked in one go.
    QTRY_COMPARE(s.state(), QAbstractSocket::UnconnectedState);
    QVERIFY(s.readAll().startsWith("HTTP/1.1 400"));
}

void TestHttp::interruptedTransfer()
{
    HttpServer server;
    QVERIFY(startReceiver(server));
    QSignalSpy done(&server, &HttpServer::signalsReplyFinished);
    QSignalSpy error(&server, &HttpServer::signalsReplyErrorString);
    {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, server.serverPort());
        QVERIFY(s.waitForConnected(5000));
        s.write("POST / HTTP/1.1\r\nContent-Length: 100\r\n\r\nabc");
        QVERIFY(s.waitForBytesWritten(1000));
        // Lets the receiver read the head and the first 3 bytes before the close, so that it loses
        // a transfer in progress and not an idle connection.
        QTest::qWait(30);
        s.disconnectFromHost();
    }
    QTRY_COMPARE(error.count(), 1);
    QCOMPARE(done.count(), 0);
}

namespace {

// Posts a file with curl and returns the HTTP status it got.
QByteArray curlPost(const QString& path, quint16 port)
{
    QProcess curl;
    curl.start("curl", {"--noproxy", "*", "-s", "-o", "/dev/null", "-w", "%{http_code}", "--data-binary", "@" + path,
                        QStringLiteral("http://127.0.0.1:%1/").arg(port)});
    // An empty result matches no status code, so a curl that does not start fails the caller's
    // comparison.
    if (!curl.waitForStarted(5000))
        return QByteArray();
    // The receiver lives in this thread: keep its events going while curl runs.
    QDeadlineTimer deadline(20000);
    // Each round handles pending events for up to 10 ms, including the one that tells QProcess
    // that curl has ended. After 20 s the loop gives up, and the destructor of QProcess ends a
    // curl that is still running.
    while (curl.state() != QProcess::NotRunning && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return curl.readAllStandardOutput();
}

} // namespace

void TestHttp::silentConnectionDoesNotHoldTheTransfer()
{
    HttpServer server;
    QVERIFY(startReceiver(server));
    QSignalSpy data(&server, &HttpServer::signalsDownloadData);
    QSignalSpy done(&server, &HttpServer::signalsReplyFinished);

    // Someone connects first and says nothing: the real sender still gets through.
    QTcpSocket silent;
    silent.connectToHost(QHostAddress::LocalHost, server.serverPort());
    QVERIFY(silent.waitForConnected(5000));
    // Lets the receiver accept the silent connection first, so the real sender is truly the second
    // one.
    QTest::qWait(50);
    const QByteArray archive = randomBytes(5000);
    QCOMPARE(curlPost(writeFile(m_dir, "real.zip", archive), server.serverPort()), QByteArray("200"));
    QCOMPARE(done.count(), 1);
    QCOMPARE(joined(data), archive);
    QVERIFY(!server.isListening());
}

void TestHttp::idleConnectionTimesOut()
{
    HttpServer server;
    QCOMPARE(server.idleTimeout(), 10000);
    // Shortened from 10 s. The limit covers both a connection that never sends a request and one
    // that stops in the middle of a body.
    server.setIdleTimeout(100);
    QVERIFY(startReceiver(server));
    QSignalSpy error(&server, &HttpServer::signalsReplyErrorString);
    QSignalSpy restarted(&server, &HttpServer::signalsTransferRestarted);

    QTcpSocket silent;
    silent.connectToHost(QHostAddress::LocalHost, server.serverPort());
    QVERIFY(silent.waitForConnected(5000));
    QTRY_COMPARE(silent.state(), QAbstractSocket::UnconnectedState);
    QVERIFY(silent.readAll().startsWith("HTTP/1.1 408"));

    // A sender that stops in the middle of the body loses the transfer; what came is void.
    QTcpSocket stalled;
    stalled.connectToHost(QHostAddress::LocalHost, server.serverPort());
    QVERIFY(stalled.waitForConnected(5000));
    stalled.write("POST / HTTP/1.1\r\nContent-Length: 100\r\n\r\nabc");
    QTRY_COMPARE(stalled.state(), QAbstractSocket::UnconnectedState);
    // The 3 body bytes may have been passed on already, so this signal tells the user of the
    // receiver to drop what came so far.
    QCOMPARE(restarted.count(), 1);
    // One error for two timeouts: the silent connection never held the transfer and ended without
    // a signal, and only the stalled sender is reported.
    QCOMPARE(error.count(), 1);
    QVERIFY(server.isListening());
}

void TestHttp::slowSenderLosesTheTransfer_data()
{
    QTest::addColumn<int>("atOnce");   // body bytes sent with the head, before the trickle
    QTest::newRow("trickle from the start") << 0;
    // 4096 bytes are more than the minimum of 1024, so a good start must not protect a sender
    // whose later windows fall short.
    QTest::newRow("a quick part, then a trickle") << 4096;
}

// A sender that brings a byte now and then loses the transfer at the end of a window with
// fewer than the minimum bytes; the receiver waits on, and the real sender gets through.
void TestHttp::slowSenderLosesTheTransfer()
{
    QFETCH(int, atOnce);
    HttpServer server;
    QCOMPARE(server.transferWindow(), 30000);
    QCOMPARE(server.minimumTransfer(), qint64(1024));
    server.setTransferWindow(500);
    QVERIFY(startReceiver(server));
    QSignalSpy data(&server, &HttpServer::signalsDownloadData);
    QSignalSpy done(&server, &HttpServer::signalsReplyFinished);
    QSignalSpy error(&server, &HttpServer::signalsReplyErrorString);
    QSignalSpy restarted(&server, &HttpServer::signalsTransferRestarted);

    // The 1000 trickled bytes would take about 10 s at one per 10 ms. A window of 500 ms sees
    // about 50 of them, so the transfer has to end long before the body is complete.
    const int length = atOnce + 1000;
    QTcpSocket slow;
    slow.connectToHost(QHostAddress::LocalHost, server.serverPort());
    QVERIFY(slow.waitForConnected(5000));
    slow.write("POST / HTTP/1.1\r\nContent-Length: " + QByteArray::number(length) + "\r\n\r\n"
               + QByteArray(atOnce, 'q'));
    int sent = atOnce;
    QTimer tick;
    connect(&tick, &QTimer::timeout, this, [&] {
        if (slow.state() == QAbstractSocket::ConnectedState && sent < length) {
            slow.write("t");
            ++sent;
        }
    });
    // Nothing more is written once the receiver gave up: a write after its close would reset
    // the connection before its answer is read.
    connect(&server, &HttpServer::signalsReplyErrorString, &tick, &QTimer::stop);
    tick.start(10);
    QTRY_COMPARE(error.count(), 1);
    QCOMPARE(error.at(0).at(0).toString(), QStringLiteral("Transfer too slow."));
    QCOMPARE(restarted.count(), 1);
    QCOMPARE(done.count(), 0);
    QVERIFY(sent < length);
    QTRY_COMPARE(slow.state(), QAbstractSocket::UnconnectedState);
    QVERIFY(slow.readAll().startsWith("HTTP/1.1 408"));
    QVERIFY(server.isListening());

    // The bytes of the slow sender were recorded too; without this the comparison at the end would
    // include them.
    data.clear();
    const QByteArray archive = randomBytes(5000);
    QCOMPARE(curlPost(writeFile(m_dir, "after-slow.zip", archive), server.serverPort()), QByteArray("200"));
    QCOMPARE(done.count(), 1);
    QCOMPARE(joined(data), archive);
}

void TestHttp::receiverKeepsWaitingAfterBadRequests()
{
    HttpServer server;
    server.setMaxBodySize(10000);
    QVERIFY(startReceiver(server));
    QSignalSpy data(&server, &HttpServer::signalsDownloadData);
    QSignalSpy done(&server, &HttpServer::signalsReplyFinished);
    QSignalSpy error(&server, &HttpServer::signalsReplyErrorString);

    QTcpSocket bad;
    bad.connectToHost(QHostAddress::LocalHost, server.serverPort());
    QVERIFY(bad.waitForConnected(5000));
    bad.write("GET / HTTP/1.1\r\n\r\n");
    QTRY_COMPARE(bad.state(), QAbstractSocket::UnconnectedState);
    QVERIFY(bad.readAll().startsWith("HTTP/1.1 400"));
    // The cap is 10000: this body is one byte over it and gets 413, while the one of exactly 10000
    // bytes below is accepted.
    QCOMPARE(curlPost(writeFile(m_dir, "big.zip", randomBytes(10001)), server.serverPort()), QByteArray("413"));
    // One error for the GET and one for the large body, and neither of them ends the listening.
    QCOMPARE(error.count(), 2);
    QVERIFY(server.isListening());
    QCOMPARE(done.count(), 0);

    const QByteArray archive = randomBytes(10000);
    QCOMPARE(curlPost(writeFile(m_dir, "good.zip", archive), server.serverPort()), QByteArray("200"));
    QCOMPARE(done.count(), 1);
    QCOMPARE(joined(data), archive);
}

void TestHttp::downloadCappedAndStreamed()
{
    ProjectServerStandIn standIn;
    QVERIFY2(standIn.start(), qPrintable(standIn.errorString()));
    HttpClient::setProjectServer(QStringLiteral("127.0.0.1"), standIn.port());
    const QByteArray archive = randomBytes(2 * 1024 * 1024 + 5);
    standIn.addArchive("123456", archive);
    const QString url = HttpClient::projectServerUrl("/v1/dbDownload");

    // Written to the staging file as it arrives.
    HttpClient client;
    QCOMPARE(client.maxReplySize(), qint64(256) * 1024 * 1024);
    QSignalSpy finished(&client, &HttpClient::signalsReplyFinished);
    QSignalSpy error(&client, &HttpClient::signalsReplyErrorString);
    const QString staging = m_dir.filePath("staged.zip");
    QVERIFY(client.download(url, "123456", staging));
    QCOMPARE(error.count(), 0);
    QCOMPARE(finished.count(), 1);
    // With a staging file the data is on disk, so the finished signal carries an empty array. Code
    // that handles the signal has to know which kind of download it started.
    QVERIFY(finished.at(0).at(0).toByteArray().isEmpty());
    QFile file(staging);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll() == archive);
    file.close();

    // A reply over the cap is refused, in memory and into a file, and leaves nothing.
    client.setMaxReplySize(1024 * 1024);
    finished.clear();
    QVERIFY(client.download(url, "123456", staging));
    QCOMPARE(finished.count(), 0);
    QCOMPARE(error.count(), 1);
    QCOMPARE(error.at(0).at(0).toString(), QString("Data too large."));
    // The staging file held the complete archive from the first download, so this also shows that
    // old content does not survive a refused reply.
    QCOMPARE(QFileInfo(staging).size(), qint64(0));
    QVERIFY(client.download(url, "123456"));
    QCOMPARE(finished.count(), 0);
    QCOMPARE(error.count(), 2);
    QVERIFY(!client.isBusy());
}

void TestHttp::replyShapes_data()
{
    QTest::addColumn<QByteArray>("reply");   // sent whole, then the server closes
    QTest::addColumn<QByteArray>("body");    // what signalsReplyFinished carries
    QTest::addColumn<QString>("error");      // or the error, from its start
    QByteArray chunks;
    // Twenty chunks of 65536 bytes make 1310720, over the cap of 1048576 set in replyShapes(),
    // though each single chunk is far below it. The client therefore has to count the sum.
    for (int i = 0; i < 20; ++i)
        chunks += "10000\r\n" + QByteArray(0x10000, 'c') + "\r\n";
    QTest::newRow("length, more bytes after")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhelloEXTRA") << QByteArray("hello") << "";
    // The extension after the chunk size and the trailer after the zero chunk must not reach the
    // body: the chunks of 5 and 6 bytes give the 11 bytes of "hello world".
    QTest::newRow("chunked, extension and trailer")
        << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5;x=y\r\nhello\r\n6\r\n world\r\n"
                      "0\r\nX-Sum: 1\r\n\r\n")
        << QByteArray("hello world") << "";
    QTest::newRow("interim answer first")
        << QByteArray("HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\ncontent-length: 2\r\n\r\nok")
        << QByteArray("ok") << "";
    // Without a length or chunks, the close is the regular end of the body. In the row "cut short"
    // the same close is an error, because 10 bytes were announced and 3 came.
    QTest::newRow("no length, to the close") << QByteArray("HTTP/1.0 200 OK\r\n\r\nuntil close")
                                             << QByteArray("until close") << "";
    // The length is the cap plus one. Only 3 bytes follow, so the refusal has to rest on the
    // announced length and not on bytes received.
    QTest::newRow("honest length over the cap")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 1048577\r\n\r\nabc") << QByteArray() << "Data too large.";
    QTest::newRow("small chunks over the cap")
        << "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + chunks << QByteArray() << "Data too large.";
    QTest::newRow("error status") << QByteArray("HTTP/1.1 404 Not Found\r\nContent-Length: 3\r\n\r\nnop")
                                  << QByteArray() << "Error transferring";
    QTest::newRow("cut short") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc") << QByteArray()
                               << "Connection closed";
    QTest::newRow("bad chunk size")
        << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nxyz\r\nabc\r\n0\r\n\r\n")
        << QByteArray() << "Invalid reply.";
    QTest::newRow("not http") << QByteArray("hello\r\n\r\n") << QByteArray() << "Invalid reply.";
    QTest::newRow("a coding other than chunked")
        << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n")
        << QByteArray() << "Invalid reply.";
}

void TestHttp::replyShapes()
{
    QFETCH(QByteArray, reply);
    QFETCH(QByteArray, body);
    QFETCH(QString, error);
    QTcpServer raw;
    QVERIFY(raw.listen(QHostAddress::LocalHost, 0));
    connect(&raw, &QTcpServer::newConnection, this, [&]() {
        QTcpSocket* s = raw.nextPendingConnection();
        auto request = std::make_shared<QByteArray>();
        connect(s, &QTcpSocket::readyRead, s, [&reply, s, request]() {
            *request += s->readAll();
            // The request body is a JSON object, so an opening brace after the blank line shows
            // that the head is complete and the body has begun.
            if (request->contains("\r\n\r\n{")) {
                s->write(reply);
                s->disconnectFromHost();
            }
        });
    });
    HttpClient client;
    client.setMaxReplySize(1024 * 1024);
    QSignalSpy finished(&client, &HttpClient::signalsReplyFinished);
    QSignalSpy errors(&client, &HttpClient::signalsReplyErrorString);
    QVERIFY(client.download(QStringLiteral("http://127.0.0.1:%1/v1/dbDownload").arg(raw.serverPort()), "1"));
    if (error.isEmpty()) {
        QCOMPARE(errors.count(), 0);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toByteArray(), body);
    } else {
        QCOMPARE(finished.count(), 0);
        QCOMPARE(errors.count(), 1);
        // Compares only the start, because the table gives some messages without their variable
        // ending.
        QVERIFY2(errors.at(0).at(0).toString().startsWith(error), qPrintable(errors.at(0).at(0).toString()));
    }
}

void TestHttp::hostileReplyReadOnlyToTheCap_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<bool>("toFile");
    QTest::addColumn<QString>("error");
    const QByteArray ok = "HTTP/1.1 200 OK\r\nContent-Type: application/zip\r\n";
    const struct {
        const char* name;
        QByteArray head;
        const char* error;
    } shapes[] = {
        {"no length, endless", ok + "Connection: close\r\n\r\n", "Data too large."},
        {"length -1", ok + "Content-Length: -1\r\n\r\n", "Invalid reply."},
        {"20-digit length", ok + "Content-Length: 99999999999999999999\r\n\r\n", "Data too large."},
        {"chunk of 2^63-1", ok + "Transfer-Encoding: chunked\r\n\r\n7fffffffffffffff\r\n", "Data too large."},
    };
    for (const auto& shape : shapes) {
        // Each shape gives two rows, because a download into a file and one into memory have
        // different memory limits.
        QTest::addRow("%s, to a file", shape.name) << shape.head << true << shape.error;
        QTest::addRow("%s, in memory", shape.name) << shape.head << false << shape.error;
    }
}

// Whatever the server says, the client takes at most the cap and a few MiB from the socket,
// and a download into a file holds no more than a few MiB in memory.
void TestHttp::hostileReplyReadOnlyToTheCap()
{
    QFETCH(QByteArray, head);
    QFETCH(bool, toFile);
    QFETCH(QString, error);
    const qint64 MiB = 1024 * 1024;
    const qint64 cap = 8 * MiB;
    // The server would send up to 256 MiB against a cap of 8 MiB, so a count near the cap can only
    // mean that the client stopped reading.
    HostileServer server(head, 256 * MiB);
    QVERIFY(server.start());

    HttpClient client;
    client.setMaxReplySize(cap);
    QSignalSpy finished(&client, &HttpClient::signalsReplyFinished);
    QSignalSpy errors(&client, &HttpClient::signalsReplyErrorString);
    const QString url = QStringLiteral("http://127.0.0.1:%1/v1/dbDownload").arg(server.port());
    const QString staging = m_dir.filePath("hostile.zip");

    // The peak is measured from here: free heap memory goes back to the system, so that a
    // reply can not hide in it, and writing 5 resets VmHWM.
    malloc_trim(0);
    QFile clear("/proc/self/clear_refs");
    QVERIFY(clear.open(QIODevice::WriteOnly) && clear.write("5") == 1);
    clear.close();
    const qint64 before = qint64(statusKb("VmRSS")) * 1024;
    // Only the download stands between the two measurements; work added here would count as memory
    // held by the client.
    QVERIFY(toFile ? client.download(url, "1", staging) : client.download(url, "1"));
    const qint64 grown = qint64(statusKb("VmHWM")) * 1024 - before;
    // Read after the download has returned, since sent() waits for the serving thread, which ends
    // when the client closes.
    const qint64 sent = server.sent();
    qInfo("read from the network %.1f MiB, memory grew %.1f MiB", double(sent) / MiB, double(grown) / MiB);

    QCOMPARE(finished.count(), 0);
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.at(0).at(0).toString(), error);
    // The extra 8 MiB cover what the socket buffers on both sides took before the client closed,
    // so the limit is 16 MiB.
    QVERIFY2(sent <= cap + 8 * MiB, qPrintable(QString::number(sent)));
    // In memory, the body's array doubles as it grows: for a moment it holds the old and the
    // new copy, up to twice the cap.
    if (residentMemoryTellsWhatIsHeld())
        QVERIFY2(grown <= (toFile ? 4 * MiB : 2 * cap + 4 * MiB), qPrintable(QString::number(grown)));
    if (toFile)
        QCOMPARE(QFileInfo(staging).size(), qint64(0));
}

// Starts the tests with a QCoreApplication: sockets, timers and processes need its event loop, but
// no display is needed. The moc include below is required because the class with Q_OBJECT is
// defined in a source file.
QTEST_GUILESS_MAIN(TestHttp)
#include "tst_http.moc"
