// Project upload and download: through the project server stand-in, and from one computer to
// another with both dialogs in this process (the link sends its announcements to itself).
// Loopback and free ports only.

#include "SettingsTestSupport.h"

#include "link/HttpClient.h"
#include "link/HttpServer.h"
#include "link/Frames.h"
#include "link/LocalAddress.h"
#include "link/ProjectTransferCommands.h"
#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialIconButton.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialLineEdit.h"
#include "material/QtMaterialSnackbar.h"
#include "settings/ProjectDownloadDlg.h"
#include "settings/ProjectTransferDlg.h"
#include "settings/ProjectUploadDlg.h"
#include "shell/OVUMessageBox.h"
#include "sim/ProjectServerStandIn.h"
#include "store/ProjectList.h"
#include "store/StoreGlobals.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QDeadlineTimer>
#include <QNetworkAddressEntry>
#include <QPointer>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>
#include <QtTest>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

// getProjectList fills a list passed in. Returning it by value lets a test take a snapshot before
// a transfer and compare it afterwards. Projects received by earlier tests stay in the list, so
// tests compare against such a snapshot and not against fixed contents.
QStringList projectList()
{
    QStringList list;
    getProjectList(list);
    return list;
}

// Hidden entries and folders count too, so a leftover staging file or a half-made project folder
// shows up when two snapshots are compared.
QStringList databaseFolderEntries()
{
    return QDir(databaseFolderPath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

QStringList dialogNotices(const QSignalSpy& spy)
{
    return noticeTexts(spy);
}

// Builds a real archive at path, replacing a file already there, and returns its bytes. Entry
// names go in just as given, so a test can make one such as "../Evil.db3". An empty result means
// that the archive or one of its entries could not be opened for writing.
QByteArray zipOf(const QList<QPair<QString, QByteArray>>& entries, const QString& path)
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate))
        return QByteArray();
    for (const auto& e : entries) {
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::WriteOnly, QuaZipNewInfo(e.first)))
            return QByteArray();
        file.write(e.second);
        file.close();
    }
    // The zip directory is written on close, so the file can be read back as a complete archive
    // only after this.
    zip.close();
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Shows the dialog and starts waiting for a computer sending with code 42.
bool waitForSender(ProjectDownloadDlg& download)
{
    // The code has to be in the input before the click: with an empty one the dialog gives a
    // notice and makes no receiver, as codeChecks shows. The result is then false.
    download.show();
    download.codeEdit()->setText("42");
    download.deviceButton()->click();
    return download.receiver() != nullptr;
}

// Listening on port 0 lets the system pick a free port. Once the server is closed, a connection to
// that number is refused at once, without a timeout. Nothing holds the port after the return, so
// callers use it straight away.
quint16 closedPort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    const quint16 port = s.serverPort();
    s.close();
    return port;
}

// Answers every question box that comes up, and keeps its text.
class BoxAnswerer : public QObject
{
public:
    // A modal box blocks the code that opened it inside its own event loop. A timer still fires in
    // that loop, so the box can be answered from here while the test itself is waiting. The
    // polling ends when the object goes out of scope, so its scope decides which boxes it answers.
    explicit BoxAnswerer(bool ok)
    {
        connect(&timer, &QTimer::timeout, this, [this, ok]() {
            // With no modal widget up, activeModalWidget gives null and qobject_cast passes it on,
            // so such a tick does nothing. Other modal widgets are left alone in the same way.
            if (auto* box = qobject_cast<OVUMessageBox*>(QApplication::activeModalWidget())) {
                // The text is taken before the click, because the click can end the box and with
                // it the label.
                questions << box->textLabel()->text();
                if (ok)
                    box->okButton()->click();
                else
                    box->cancelButton()->click();
            }
        });
        timer.start(5);
    }
    QStringList questions;
    QTimer timer;
};

// A project server for one reply without a length: after the request it streams `total`
// bytes as fast as the client takes them, then closes.
class UnsizedReply : public QObject
{
public:
    // The body carries no Content-Length, so the client learns its size only from the end of the
    // connection. That makes this the server for testing a limit that has to be counted on
    // arriving bytes. One object serves one reply, since m_started and m_sent are not set back.
    explicit UnsizedReply(qint64 total)
        : m_total(total)
    {
        connect(&server, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* socket = server.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                m_request += socket->readAll();
                // The request may come in several pieces. The reply starts once the blank line
                // after the head is followed by the opening brace of the JSON body, and m_started
                // keeps a later piece from starting it again.
                if (m_started || !m_request.contains("\r\n\r\n{"))
                    return;
                m_started = true;
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/zip\r\nConnection: close\r\n\r\n");
                pump(socket);
            });
            // Sending continues from here: when the socket has passed some bytes on, pump tops its
            // queue up again.
            connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] { pump(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        });
    }
    bool start() { return server.listen(QHostAddress::LocalHost, 0); }
    quint16 port() const { return server.serverPort(); }
    // Counts bytes handed to the socket, which may be ahead of what the client has read.
    qint64 sent() const { return m_sent; }

private:
    // Tops up the socket's queue while it holds less than 256 KiB (4 x 64 KiB), so a slow client
    // holds the sending back instead of the whole reply piling up in memory. The total is rounded
    // up to whole chunks: 100 KiB would go out as two chunks, 128 KiB.
    void pump(QTcpSocket* socket)
    {
        const QByteArray chunk(64 * 1024, 'z');
        while (m_sent < m_total && socket->bytesToWrite() < 4 * chunk.size()) {
            socket->write(chunk);
            m_sent += chunk.size();
        }
        // Closing waits until the queue is empty. The end of the connection is what marks the end
        // of this body.
        if (m_sent >= m_total && socket->bytesToWrite() == 0)
            socket->disconnectFromHost();
    }

    QTcpServer server;
    qint64 m_total;
    qint64 m_sent = 0;
    bool m_started = false;
    QByteArray m_request;
};

// A project server of the test's own: each whole request (head, and body by its
// Content-Length) goes to onRequest with the socket to answer on. Counts the connections
// that have ended.
class RawServer : public QObject
{
public:
    // Several connections can be pending behind one newConnection signal, so the loop takes them
    // all. Each socket gets a buffer of its own, shared with its readyRead handler and freed when
    // the handler goes.
    RawServer()
    {
        connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                auto request = std::make_shared<QByteArray>();
                connect(socket, &QTcpSocket::readyRead, this, [this, socket, request] {
                    *request += socket->readAll();
                    // A request is whole when the head, its four-byte end mark and the announced
                    // body are there. With the end mark at offset 200 and a Content-Length of 50,
                    // the handler waits for 254 bytes. Without that header the body counts as 0
                    // bytes long.
                    const int end = request->indexOf("\r\n\r\n");
                    const QRegularExpressionMatch length =
                        QRegularExpression("(?i)\r\ncontent-length: *(\\d+)").match(*request);
                    if (end < 0 || request->size() < end + 4 + (length.hasMatch() ? length.captured(1).toInt() : 0))
                        return;
                    // The buffer is emptied before the callback runs. A callback may close a
                    // dialog or write an answer, and the next request on this connection has to
                    // start from an empty buffer.
                    const QByteArray whole = *request;
                    request->clear();
                    if (onRequest)
                        onRequest(socket, whole);
                });
                // Tests compare ended with the number of connections they expect, which shows that
                // the client really let go of the connection and did not just stop listening to
                // it.
                connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                    ++ended;
                    socket->deleteLater();
                });
            }
        });
    }
    bool start() { return server.listen(QHostAddress::LocalHost, 0); }
    quint16 port() const { return server.serverPort(); }
    // The project server from now on: every request is answered 200 OK with `answer`.
    void answerAll(const QByteArray& answer)
    {
        onRequest = [answer](QTcpSocket* socket, const QByteArray&) {
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(answer.size()) + "\r\n\r\n"
                          + answer);
        };
        HttpClient::setProjectServer("127.0.0.1", port());
    }

    // While this is empty, requests are read and dropped without an answer, which leaves the
    // client waiting.
    std::function<void(QTcpSocket*, const QByteArray&)> onRequest;
    int ended = 0;

private:
    QTcpServer server;
};

// Closes a transfer dialog as the user does (its close icon), or hides it.
void closeDialog(ProjectTransferDlg& dialog, const QString& how)
{
    // The close icon goes through the dialog's own button, while any other value of how hides the
    // window directly. Both have to end a running transfer.
    if (how == "close icon")
        dialog.closeButton()->click();
    else
        dialog.hide();
}

} // namespace

// The tests share process-wide state: the link gl_socket, the project server address, the
// listening port, the stored settings and the project list. init() sets the address and the port
// back before each test. Settings and received projects carry over, so a test sets the settings it
// relies on and compares lists with its own snapshot.
class TestProjectTransfer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void serverRoundTrip();
    void serverReplies_data();
    void serverReplies();
    void storedCodeShown();
    void nothingToSend();
    void uploadErrorEndsTransfer();
    void serverDownloadRefusesNonArchive();
    void serverDownloadStreamedAndCapped();
    void closingEndsTransfer_data();
    void closingEndsTransfer();
    void statusOtherThan2xxSaid_data();
    void statusOtherThan2xxSaid();
    void serverRefusalSaid_data();
    void serverRefusalSaid();
    void serverRefusalReadWhole_data();
    void serverRefusalReadWhole();

    void computerToComputer();
    void announcementsFiltered_data();
    void announcementsFiltered();
    void declinedReceiverNotAskedAgain();
    void repeatFilter();
    void codeSweepRefused();
    void wrongCodesThrottled();
    void randomCodes();
    void localSubnets();
    void foreignAnnouncementsNotCounted_data();
    void foreignAnnouncementsNotCounted();

    void codeChecks_data();
    void codeChecks();
    void announcedCode();
    void receiverCannotListen_data();
    void receiverCannotListen();
    void restartRemovesPartialArchive();
    void receiverRefusesHostileArchive();
    void receiverRefusesOversizedBody();
    void receiverWaitsOnAfterBadRequest_data();
    void receiverWaitsOnAfterBadRequest();

private:
    // Sends one announcement through the link and waits until the link has handed it out
    // (a marker frame after it has arrived).
    void announce(unsigned short code, const QString& host, quint16 port);
    QByteArray projectArchive(const QStringList& names);
    QByteArray sweepFrame(quint16 port);
    // Shown sending "Villa" to another computer: the code on screen.
    static unsigned short waitForReceiver(ProjectUploadDlg& sender);
    static QByteArray withCode(const QByteArray& frame, unsigned short code);
    void sweepOverLink(QUdpSocket& sweeper, const QList<QByteArray>& frames, qint64& heard);

    SettingsTestProject* project = nullptr;
    ProjectServerStandIn* standIn = nullptr;
    // The bytes of the Home database. They serve as the content of each .db3 file in the archives
    // made here, so an import meets a real database.
    QByteArray homeDb;
    // Holds the archives the tests make, apart from the database folder, so they do not turn up in
    // the databaseFolderEntries snapshots. It is removed together with the test object.
    QTemporaryDir scratch;
};

void TestProjectTransfer::initTestCase()
{
    project = new SettingsTestProject();
    project->bus();
    // Announcements come back to this process's own link.
    gl_socket.setUdpTargetPort(gl_socket.udpLocalPort());
    // Port 0 lets each receiver take a free port. Tests therefore ask the receiver for its
    // serverPort() and do not assume a number.
    HttpServer::setListenPort(0);

    standIn = new ProjectServerStandIn();
    QVERIFY2(standIn->start(), qPrintable(standIn->errorString()));
    HttpClient::setProjectServer("127.0.0.1", standIn->port());

    // Closed first: the file then holds everything (the connection reopens on demand).
    gl_sqlite3db.close();
    QFile db(project->databasePath());
    QVERIFY(db.open(QIODevice::ReadOnly));
    homeDb = db.readAll();
    QVERIFY(!homeDb.isEmpty());
    // A second project to send.
    QVERIFY(addProject("Villa"));
    // addProject puts the name on the list but makes no folder, as nothingToSend relies on, so the
    // folder and its database are made by hand here.
    QVERIFY(QDir().mkpath(projectFolderPath("Villa")));
    QFile villa(projectDatabasePath("Villa"));
    QVERIFY(villa.open(QIODevice::WriteOnly));
    villa.write(homeDb);
    villa.close();
    // A file besides the database. serverRoundTrip reads it back from the received project to show
    // that the whole folder travels.
    QFile picture(projectFolderPath("Villa") + "/photo_Room_1.png");
    QVERIFY(picture.open(QIODevice::WriteOnly));
    picture.write("picture");
}

void TestProjectTransfer::cleanupTestCase()
{
    delete standIn;
    delete project;
}

// Tests redirect the project server and, in receiverCannotListen, the listening port, and do not
// set them back themselves. It is done here, ahead of each test and each data row, so that a test
// that failed halfway is covered too.
void TestProjectTransfer::init()
{
    OVUMessageBox::clearAnswers();
    HttpServer::setListenPort(0);
    HttpClient::setProjectServer("127.0.0.1", standIn->port());
}

void TestProjectTransfer::cleanup()
{
    OVUMessageBox::clearAnswers();
}

// Sends the announcement and then the upload broadcast, whose frame serves as the marker. Once the
// marker is back, the announcement in front of it has been handed out as well. A test can then
// check at once that nothing happened, without waiting for a fixed time.
void TestProjectTransfer::announce(unsigned short code, const QString& host, quint16 port)
{
    int frames = 0;
    bool marker = false;
    auto count = connect(&gl_socket, &BroadcastSocket::dataIsComming, this, [&](quint8* buffer, qlonglong n) {
        ++frames;
        // Bytes 21 and 22 tell the frames apart: 0x20 0x24 is the marker, 0x20 0x25 the
        // announcement that sweepFrame and announcedCode look for. The length is tested first so
        // that a short frame is not read past its end.
        if (n > 25 && buffer[21] == 0x20 && buffer[22] == 0x24)
            marker = true;
    });
    fn_download_db_broadcastAddress(code, host, port);
    fn_upload_db_broadcast();
    QTRY_VERIFY(marker);
    QVERIFY(frames >= 2);
    // The handler writes to local variables of this method, so it must be gone before the method
    // returns.
    disconnect(count);
}

// Lays the entries out as a project is laid out on disk, for example Late/Late.db3. Names are not
// checked: "../Evil" gives the entry "../Evil/../Evil.db3", which serverDownloadRefusesNonArchive
// uses. The same file in scratch is overwritten on each call.
QByteArray TestProjectTransfer::projectArchive(const QStringList& names)
{
    QList<QPair<QString, QByteArray>> entries;
    for (const QString& name : names)
        entries.append({name + "/" + name + ".db3", homeDb});
    return zipOf(entries, scratch.filePath("made.zip"));
}

void TestProjectTransfer::serverRoundTrip()
{
    ProjectUploadDlg upload;
    upload.projectNames = QStringList{"Villa"};
    upload.initDlgCtrl();
    upload.show();
    QSignalSpy upNotices(&upload, &MyDialog::signalsInformation);
    QSignalSpy uploaded(standIn, &ProjectServerStandIn::archiveUploaded);
    upload.serverButton()->click();
    QCOMPARE(dialogNotices(upNotices), QStringList({"success."}));
    QCOMPARE(uploaded.size(), 1);
    const QString token = uploaded.at(0).at(0).toString();
    QCOMPARE(upload.captionLabel()->text(), "Code:" + token);
    QVERIFY(QDateTime::fromString(upload.timeLabel()->text(), "yyyy-MM-dd hh:mm:ss").isValid());
    // The code and its time have to be in the settings too, since a dialog opened later shows them
    // from there.
    QCOMPARE(SettingsTestProject::iniValue("project/upload_code").toString(), token);
    QCOMPARE(SettingsTestProject::iniValue("project/upload_time").toString(), upload.timeLabel()->text());
    QCOMPARE(upload.percentLabel()->text(), QString("100%"));
    QVERIFY(!upload.isUploading());
    // The buttons stay: the method can run again.
    QVERIFY(!upload.serverButton()->isHidden());

    const QStringList before = projectList();
    ProjectDownloadDlg download;
    download.show();
    QSignalSpy downNotices(&download, &MyDialog::signalsInformation);
    download.codeEdit()->setText(token);
    download.serverButton()->click();
    QCOMPARE(dialogNotices(downNotices), QStringList({"success."}));
    QVERIFY(download.downloaded);
    QVERIFY(!download.isDownloading());
    // The staging archive is gone after a successful import as well, not just after a failure.
    QVERIFY(!QFileInfo::exists(download.currentArchive()));
    // Villa exists here already: the received one is Villa_1, its database renamed with it.
    QCOMPARE(projectList(), before + QStringList({"Villa_1"}));
    QVERIFY(QFileInfo(projectDatabasePath("Villa_1")).isFile());
    // Renaming the folder alone would leave the database under its old name, where
    // projectDatabasePath("Villa_1") would not find it.
    QVERIFY(!QFileInfo::exists(projectFolderPath("Villa_1") + "/Villa.db3"));
    QFile picture(projectFolderPath("Villa_1") + "/photo_Room_1.png");
    QVERIFY(picture.open(QIODevice::ReadOnly));
    QCOMPARE(picture.readAll(), QByteArray("picture"));
    QVERIFY(databaseFolderEntries().filter(QRegularExpression("\\.zip$")).isEmpty());
}

// For each reply body: whether it counts as a success, and the code then shown and stored. In the
// rows that are no success the code column is not looked at, because the old values have to stay.
void TestProjectTransfer::serverReplies_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("code");
    QTest::newRow("good") << QByteArray(R"({"code":0,"data":{"token":"777"}})") << true << "777";
    QTest::newRow("error code") << QByteArray(R"({"code":1})") << false << "";
    QTest::newRow("no data") << QByteArray(R"({"code":0})") << false << "";
    QTest::newRow("no token") << QByteArray(R"({"code":0,"data":{}})") << false << "";
    // The token is present but is a number and not a string. This counts as a success with an
    // empty code, while a missing token does not count as one.
    QTest::newRow("number token") << QByteArray(R"({"code":0,"data":{"token":42}})") << true << "";
    QTest::newRow("not json") << QByteArray("<html>") << false << "";
    QTest::newRow("array") << QByteArray("[0]") << false << "";
}

void TestProjectTransfer::serverReplies()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, shown);
    QFETCH(QString, code);
    // Known old values, so that a refused reply can be seen to leave them alone. They have to be
    // set before initDlgCtrl, which reads them into the labels.
    setConfig("project", "upload_code", "old");
    setConfig("project", "upload_time", "2020-01-01 00:00:00");

    ProjectUploadDlg upload;
    upload.projectNames = QStringList{"Villa"};
    upload.initDlgCtrl();
    upload.show();
    // A failed try to a closed port leaves the dialog set for the server's reply.
    HttpClient::setProjectServer("127.0.0.1", closedPort());
    upload.serverButton()->click();
    // The spy is made after the failed try, so the notice about the refused connection is not
    // counted with those for the reply.
    QSignalSpy notices(&upload, &MyDialog::signalsInformation);
    // The body goes straight to the slot, without a server, so the reading of the reply is tested
    // apart from the transfer.
    upload.slotsReplyFinished(reply);
    if (shown) {
        QCOMPARE(noticeTexts(notices), QStringList({"success."}));
        QCOMPARE(upload.captionLabel()->text(), "Code:" + code);
        QCOMPARE(SettingsTestProject::iniValue("project/upload_code").toString(), code);
    } else {
        // Said, never as a success.
        QCOMPARE(notices.size(), 1);
        QVERIFY(noticeTexts(notices).at(0) != "success.");
        QCOMPARE(upload.captionLabel()->text(), QString("Code:old"));
        QCOMPARE(SettingsTestProject::iniValue("project/upload_code").toString(), QString("old"));
        QCOMPARE(upload.timeLabel()->text(), QString("2020-01-01 00:00:00"));
    }
}

void TestProjectTransfer::storedCodeShown()
{
    // Only the code is emptied. A time stored by an earlier test may still be there, so the empty
    // time label below shows that a time without a code is not displayed.
    setConfig("project", "upload_code", "");
    ProjectUploadDlg first;
    first.initDlgCtrl();
    QCOMPARE(first.captionLabel()->text(), QString("Code:"));
    QCOMPARE(first.timeLabel()->text(), QString());
    QVERIFY(first.codeLabel()->isHidden());

    setConfig("project", "upload_code", "123456");
    setConfig("project", "upload_time", "2026-01-02 03:04:05");
    ProjectUploadDlg second;
    second.initDlgCtrl();
    QCOMPARE(second.captionLabel()->text(), QString("Code:123456"));
    QCOMPARE(second.timeLabel()->text(), QString("2026-01-02 03:04:05"));
    QCOMPARE(second.tipLabel()->text(), QString("Please select upload method"));
}

// A listed project without a folder gives nothing to pack. The dialog has to say so and stay
// ready, and no archive may reach the server.
void TestProjectTransfer::nothingToSend()
{
    QVERIFY(addProject("Ghost")); // listed, but without a folder
    ProjectUploadDlg upload;
    upload.projectNames = QStringList{"Ghost"};
    upload.show();
    QSignalSpy notices(&upload, &MyDialog::signalsInformation);
    QSignalSpy uploaded(standIn, &ProjectServerStandIn::archiveUploaded);
    upload.serverButton()->click();
    QCOMPARE(noticeTexts(notices), QStringList({"No project to send!"}));
    QVERIFY(!upload.isUploading());
    QVERIFY(uploaded.isEmpty());
    // The project list is shared, so the entry is taken out again before later tests use the list.
    QVERIFY(deleteProject("Ghost"));
}

void TestProjectTransfer::uploadErrorEndsTransfer()
{
    HttpClient::setProjectServer("127.0.0.1", closedPort());
    ProjectUploadDlg upload;
    upload.projectNames = QStringList{"Villa"};
    upload.show();
    QSignalSpy notices(&upload, &MyDialog::signalsInformation);
    upload.serverButton()->click();
    QCOMPARE(notices.size(), 1);
    // The wording comes from the network layer, so just the word is looked for, whatever its case.
    QVERIFY(notices.at(0).at(0).toString().contains("refused", Qt::CaseInsensitive));
    QVERIFY(!upload.isUploading());
    // Ready again: a second try is not "Uploading...".
    upload.serverButton()->click();
    // If the first failure had left the dialog marked as busy, this click would give the notice
    // that starts with "Uploading" instead of trying again.
    QCOMPARE(notices.size(), 2);
    QVERIFY(!notices.at(1).at(0).toString().startsWith("Uploading"));
}

void TestProjectTransfer::serverDownloadRefusesNonArchive()
{
    standIn->addArchive("4711", "this is no zip archive");
    standIn->addArchive("4712", projectArchive({"../Evil"}));
    const QStringList before = projectList();
    const QStringList entries = databaseFolderEntries();
    for (const char* token : {"4711", "4712", "4713"}) {
        ProjectDownloadDlg download;
        download.show();
        QSignalSpy notices(&download, &MyDialog::signalsInformation);
        download.codeEdit()->setText(token);
        download.serverButton()->click();
        QCOMPARE(notices.size(), 1);
        QVERIFY2(notices.at(0).at(0).toString() != "success.", token);
        QVERIFY(!download.downloaded);
        QVERIFY(!download.isDownloading());
        QVERIFY(!QFileInfo::exists(download.currentArchive()));
    }
    // Compared after the loop, so one check covers all three tokens: no project was added, and no
    // file or folder was left in the database folder.
    QCOMPARE(projectList(), before);
    QCOMPARE(databaseFolderEntries(), entries);
}

// The server's reply goes into the staging archive as it arrives, and a reply without a
// length stops at the cap, counted on the bytes as they come.
void TestProjectTransfer::serverDownloadStreamedAndCapped()
{
    // The cap is 2 MiB and the server offers 16 times that, 32 MiB. The gap is wide enough to tell
    // a download stopped at the cap from one that was read to the end and refused afterwards.
    const qint64 cap = 2 * 1024 * 1024;
    UnsizedReply reply(16 * cap);
    QVERIFY(reply.start());
    HttpClient::setProjectServer("127.0.0.1", reply.port());
    const QStringList before = projectList();

    ProjectDownloadDlg download;
    download.show();
    // The limit has to be in place before the click, since the whole download runs inside it.
    download.client()->setMaxReplySize(cap);
    QSignalSpy notices(&download, &MyDialog::signalsInformation);
    // The size on disk is sampled at each progress signal. After the click the file is already
    // removed, so its growth can only be seen while the transfer runs.
    qint64 largest = 0;
    connect(download.client(), &HttpClient::signalsReplyPercent, this,
            [&] { largest = qMax(largest, QFileInfo(download.currentArchive()).size()); });
    download.codeEdit()->setText("5150");
    download.serverButton()->click();

    QCOMPARE(noticeTexts(notices), QStringList({"Data too large."}));
    // On disk while it came, never more than the cap.
    QVERIFY2(largest > 0, "the reply was not written to the archive as it arrived");
    QVERIFY2(largest <= cap, qPrintable(QString::number(largest)));
    // The server could not hand over everything, so the client broke off the connection and did
    // not read the rest just to drop it.
    QVERIFY(reply.sent() < 16 * cap);
    QVERIFY(!download.downloaded);
    QVERIFY(!download.isDownloading());
    QVERIFY(!QFileInfo::exists(download.currentArchive()));
    QCOMPARE(projectList(), before);
}

// Three transfers times two ways of closing give six rows, named for example "upload to the
// server, hidden".
void TestProjectTransfer::closingEndsTransfer_data()
{
    QTest::addColumn<QString>("transfer");
    QTest::addColumn<QString>("how");
    for (const char* transfer : {"download from the server", "upload to the server", "receive from a computer"}) {
        for (const char* how : {"close icon", "hidden"})
            QTest::addRow("%s, %s", transfer, how) << transfer << how;
    }
}

// The dialog runs modally, as the project page opens it. Once the transfer is under way the
// user closes the dialog; then the other side sends the rest. Nothing of that transfer is
// imported, stored or kept, and the connection ends.
void TestProjectTransfer::closingEndsTransfer()
{
    QFETCH(QString, transfer);
    QFETCH(QString, how);
    setConfig("project", "upload_code", "old");
    const QStringList before = projectList();
    const QStringList entries = databaseFolderEntries();
    const QByteArray archive = projectArchive({"Late"});
    // The archive is cut in two so that the transfer is surely unfinished when the dialog closes:
    // 1001 bytes would give parts of 500 and 501. Put together the parts are a valid archive, so a
    // late import would succeed and be noticed.
    const QByteArray firstPart = archive.left(archive.size() / 2);
    const QByteArray rest = archive.mid(firstPart.size());
    RawServer server;
    QVERIFY(server.start());
    HttpClient::setProjectServer("127.0.0.1", server.port());
    bool closed = false;

    if (transfer == "upload to the server") {
        ProjectUploadDlg upload;
        upload.projectNames = QStringList{"Villa"};
        upload.initDlgCtrl();
        QSignalSpy notices(&upload, &MyDialog::signalsInformation);
        // The dialog is closed while its request is still unanswered. The answer that follows is a
        // good one, so a dialog still listening would store 9999 and report success.
        server.onRequest = [&](QTcpSocket* socket, const QByteArray&) {
            closed = true;
            closeDialog(upload, how);
            const QByteArray answer = R"({"code":0,"data":{"token":"9999"}})";
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(answer.size()) + "\r\n\r\n"
                          + answer);
        };
        // exec() blocks, so the click is queued first and runs once the dialog's own event loop
        // has started.
        QTimer::singleShot(0, &upload, [&] { upload.serverButton()->click(); });
        upload.exec();
        QVERIFY(closed);
        // The end of the connection reaches the server through the event loop, hence the waiting
        // comparison.
        QTRY_COMPARE(server.ended, 1);
        QVERIFY(!noticeTexts(notices).contains("success."));
        QCOMPARE(SettingsTestProject::iniValue("project/upload_code").toString(), QString("old"));
        QVERIFY(!upload.isUploading());
        QVERIFY(!upload.client()->isBusy());
        // The checks at the end of the test concern the download dialog, so the upload case leaves
        // here.
        return;
    }

    ProjectDownloadDlg download;
    QSignalSpy notices(&download, &MyDialog::signalsInformation);
    download.codeEdit()->setText("42");
    QPointer<QTcpSocket> sender;
    if (transfer == "download from the server") {
        QPointer<QTcpSocket> held;
        server.onRequest = [&](QTcpSocket* socket, const QByteArray&) {
            held = socket;
            // The head announces the full length but only the first half follows, which keeps the
            // download open until the dialog is closed.
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(archive.size()) + "\r\n\r\n"
                          + firstPart);
        };
        // Closed as soon as a part has come; then the server sends the rest.
        connect(download.client(), &HttpClient::signalsReplyPercent, &download, [&] {
            // Progress can be signalled more than once. The dialog is closed on the first signal,
            // and the rest is sent just once.
            if (closed)
                return;
            closed = true;
            closeDialog(download, how);
            if (held)
                held->write(rest);
        });
        QTimer::singleShot(0, &download, [&] { download.serverButton()->click(); });
        download.exec();
        QVERIFY(closed);
        QTRY_COMPARE(server.ended, 1);
    } else {
        QTimer::singleShot(0, &download, [&] {
            download.deviceButton()->click();
            QVERIFY(download.receiver());
            // This signal means that body data has reached the receiver, so closing happens in the
            // middle of a real transfer and not before its start.
            connect(download.receiver(), &HttpServer::signalsDownloadData, &download, [&] {
                if (closed)
                    return;
                closed = true;
                closeDialog(download, how);
                if (sender)
                    sender->write(rest);
            });
            // The socket takes the sender's part. QTcpSocket buffers what is written before the
            // connection stands, so the request can be written straight after connectToHost.
            sender = new QTcpSocket(this);
            sender->connectToHost(QHostAddress::LocalHost, download.receiver()->serverPort());
            sender->write("POST / HTTP/1.1\r\nContent-Type: application/zip\r\ndeviceType: 0\r\nContent-Length: "
                          + QByteArray::number(archive.size()) + "\r\n\r\n" + firstPart);
        });
        download.exec();
        QTRY_VERIFY(closed);
        // The test does not close its own end, so this state shows that the receiver dropped the
        // connection.
        QTRY_COMPARE(sender->state(), QAbstractSocket::UnconnectedState);
        delete sender;
    }
    // Shared by both download cases. Besides the missing success notice, the announcing timer, the
    // receiver and the client have to be at rest, and neither the project list nor the database
    // folder may have changed.
    QVERIFY(!noticeTexts(notices).contains("success."));
    QVERIFY(!download.downloaded);
    QVERIFY(!download.isDownloading());
    QVERIFY(!download.receiver());
    QVERIFY(!download.timer()->isActive());
    QVERIFY(!download.client()->isBusy());
    QVERIFY(!QFileInfo::exists(download.currentArchive()));
    QCOMPARE(projectList(), before);
    QCOMPARE(databaseFolderEntries(), entries);
}

void TestProjectTransfer::statusOtherThan2xxSaid_data()
{
    QTest::addColumn<QString>("path");        // the project server's request
    QTest::addColumn<QByteArray>("status");   // of the reply, after "HTTP/1.1 "
    QTest::addColumn<QString>("shown");       // in the notice
    // Download rows carry a project archive, upload rows a good answer.
    QTest::newRow("download, 302") << "/v1/dbDownload" << QByteArray("302 Found") << "302 Found";
    QTest::newRow("download, 301") << "/v1/dbDownload" << QByteArray("301 Moved Permanently")
                                   << "301 Moved Permanently";
    QTest::newRow("download, 300") << "/v1/dbDownload" << QByteArray("300 Multiple Choices")
                                   << "300 Multiple Choices";
    // Without a reason phrase the notice ends with the bare number. The rows with status 303
    // (which ends in a blank) and 500 ask for the same from the upload.
    QTest::newRow("download, 302 without a reason") << "/v1/dbDownload" << QByteArray("302") << "302";
    QTest::newRow("upload, 302") << "/v1/dbUpload" << QByteArray("302 Found") << "302 Found";
    QTest::newRow("upload, 307 without a body") << "/v1/dbUpload" << QByteArray("307 Temporary Redirect")
                                               << "307 Temporary Redirect";
    QTest::newRow("upload, 303 without a reason") << "/v1/dbUpload" << QByteArray("303 ") << "303";
    QTest::newRow("upload, 500 without a reason") << "/v1/dbUpload" << QByteArray("500") << "500";
}

// Only a 2xx answer is the reply: any other status is said with its code, and nothing of its
// body is installed or stored.
void TestProjectTransfer::statusOtherThan2xxSaid()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, status);
    QFETCH(QString, shown);
    // Stored values the upload rows must find unchanged, although the body of most of them holds a
    // valid token.
    setConfig("project", "upload_code", "old");
    setConfig("project", "upload_time", "2020-01-01 00:00:00");
    const bool isDownload = path == "/v1/dbDownload";
    // The body is usable wherever there is one, a real archive or a good JSON answer, so the
    // status alone can be the reason for the refusal. The 307 row has an empty body, to show that
    // the notice does not depend on one.
    const QByteArray body = isDownload ? projectArchive({"Redirected"})
                            : status.startsWith("307")
                                ? QByteArray()
                                : QByteArray(R"({"code":0,"data":{"token":"9999"}})");
    RawServer server;
    QVERIFY(server.start());
    server.onRequest = [&](QTcpSocket* socket, const QByteArray&) {
        // The Location header offers somewhere to go. A client that followed it would end with
        // another notice than the expected one, which names the original address.
        socket->write("HTTP/1.1 " + status + "\r\nLocation: http://127.0.0.1:1/elsewhere\r\nContent-Length: "
                      + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        // disconnectFromHost sends what is still queued before it closes, so the reply written
        // just above goes out whole.
        socket->disconnectFromHost();
    };
    HttpClient::setProjectServer("127.0.0.1", server.port());
    // Both values go in with a single arg call, so a percent sign in the address is not taken for
    // a place marker.
    const QString expected =
        QString("Error transferring %1 - server replied: %2").arg(HttpClient::projectServerUrl(path), shown);
    const QStringList before = projectList();
    const QStringList entries = databaseFolderEntries();

    if (isDownload) {
        ProjectDownloadDlg download;
        download.show();
        QSignalSpy notices(&download, &MyDialog::signalsInformation);
        download.codeEdit()->setText("4242");
        download.serverButton()->click();
        QCOMPARE(noticeTexts(notices), QStringList({expected}));
        QVERIFY(!download.downloaded);
        QVERIFY(!download.isDownloading());
        QVERIFY(!QFileInfo::exists(download.currentArchive()));
        QCOMPARE(projectList(), before);
        QCOMPARE(databaseFolderEntries(), entries);
    } else {
        ProjectUploadDlg upload;
        upload.projectNames = QStringList{"Villa"};
        upload.initDlgCtrl();
        upload.show();
        QSignalSpy notices(&upload, &MyDialog::signalsInformation);
        upload.serverButton()->click();
        QCOMPARE(noticeTexts(notices), QStringList({expected}));
        QVERIFY(!upload.isUploading());
        QCOMPARE(upload.captionLabel()->text(), QString("Code:old"));
        QCOMPARE(SettingsTestProject::iniValue("project/upload_code").toString(), QString("old"));
    }
}

// Two kinds of answer under status 200: a JSON refusal is quoted with its code, and anything that
// cannot be read as a result gets one common notice.
void TestProjectTransfer::serverRefusalSaid_data()
{
    QTest::addColumn<QByteArray>("answer");   // the body of a 200 answer
    QTest::addColumn<QString>("notice");
    const QString noAnswer = "Server gave no usable answer!";
    QTest::newRow("refused, with a message") << QByteArray(R"({"code":500,"msg":"storage full"})")
                                             << "Server refused(500):storage full";
    // The message holds a line break and blanks at its ends. The notice shows it as one line with
    // single blanks: "try later".
    QTest::newRow("refused, message on lines") << QByteArray(R"({"code":3,"msg":" try
later "})")
                                               << "Server refused(3):try later";
    // Without a message the notice ends in an exclamation mark, not in a colon with nothing after
    // it.
    QTest::newRow("refused, no message") << QByteArray(R"({"code":1})") << "Server refused(1)!";
    QTest::newRow("maintenance page") << QByteArray("<html><body><h1>Maintenance</h1></body></html>") << noAnswer;
    QTest::newRow("no token") << QByteArray(R"({"code":0,"data":{}})") << noAnswer;
    QTest::newRow("no data") << QByteArray(R"({"code":0})") << noAnswer;
    // A token alone is not enough: without a code in the answer it is neither shown nor stored.
    QTest::newRow("no code") << QByteArray(R"({"data":{"token":"5"}})") << noAnswer;
    QTest::newRow("empty") << QByteArray() << noAnswer;
}

// A server that refuses, or answers with nothing usable, is said; the stored code stays.
void TestProjectTransfer::serverRefusalSaid()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, notice);
    setConfig("project", "upload_code", "old");
    setConfig("project", "upload_time", "2020-01-01 00:00:00");
    RawServer server;
    QVERIFY(server.start());
    server.answerAll(answer);

    ProjectUploadDlg upload;
    upload.projectNames = QStringList{"Villa"};
    upload.initDlgCtrl();
    upload.show();
    QSignalSpy notices(&upload, &MyDialog::signalsInformation);
    upload.serverButton()->click();
    QCOMPARE(noticeTexts(notices), QStringList({notice}));
    QVERIFY(!upload.isUploading());
    QCOMPARE(upload.captionLabel()->text(), QString("Code:old"));
    QCOMPARE(upload.timeLabel()->text(), QString("2020-01-01 00:00:00"));
    QCOMPARE(SettingsTestProject::iniValue("project/upload_code").toString(), QString("old"));
    QCOMPARE(SettingsTestProject::iniValue("project/upload_time").toString(), QString("2020-01-01 00:00:00"));
}

void TestProjectTransfer::serverRefusalReadWhole_data()
{
    QTest::addColumn<QString>("message");   // the server's, 100 characters
    // The phrase is 32 characters long; four times gives 128, cut to 100. It has no blank, so the
    // notice can only fit it by breaking inside the word.
    QTest::newRow("one word") << QString("quota_exceeded_for_this_account_").repeated(4).left(100);
    // The words take 34 characters and the reference is cut to 66, which makes 100. The line
    // breaks at blanks and inside a long word are tested together.
    QTest::newRow("words and a long one")
        << "Storage full, quote the reference " + QString("9f86d081884c7d659a2feaa0c55ad015").repeated(3).left(66);
}

// The server's whole refusal, status code first, can be read in the dialog's notice: every
// line of it lies within the dialog, none is cut.
void TestProjectTransfer::serverRefusalReadWhole()
{
    QFETCH(QString, message);
    QCOMPARE(message.size(), 100);
    RawServer server;
    QVERIFY(server.start());
    const QByteArray answer = QJsonDocument(QJsonObject{{"code", 500}, {"msg", message}}).toJson(QJsonDocument::Compact);
    server.answerAll(answer);

    ProjectUploadDlg upload;
    upload.projectNames = QStringList{"Villa"};
    upload.initDlgCtrl();
    upload.show();
    // The layout is measured below, so the window has to be on screen with its final size first.
    QVERIFY(QTest::qWaitForWindowExposed(&upload));
    upload.serverButton()->click();
    QtMaterialSnackbar* notice = upload.notices();
    // The prefix has 20 characters, so the whole notice is 120 long.
    const QString text = "Server refused(500):" + message;
    QCOMPARE(notice->messages(), QStringList{text});
    // The snackbar covers the whole dialog, so its message rectangle can be compared with the
    // dialog's own rectangle further down.
    QCOMPARE(notice->geometry(), upload.rect());

    const QStringList lines = notice->messageLines();
    // Joined without a separator, the lines give back the exact text. No character is lost at a
    // break, and the blank at a break stays on one of the lines.
    QCOMPARE(lines.join(QString()), text);
    const QRect shown = notice->messageRect();
    QVERIFY2(upload.rect().contains(shown), qPrintable(QString("%1 x %2 px at (%3, %4) in a %5 x %6 px dialog").arg(shown.width()).arg(shown.height()).arg(shown.x()).arg(shown.y()).arg(upload.width()).arg(upload.height())));
    // Each line is measured in the notice's own font. It is trimmed first, because a blank kept at
    // a break takes up width but shows nothing.
    const QFontMetricsF metrics(notice->font());
    for (const QString& line : lines)
        QVERIFY2(metrics.horizontalAdvance(line.trimmed()) <= shown.width(), qPrintable(line));
}

void TestProjectTransfer::computerToComputer()
{
    const QStringList before = projectList();
    ProjectUploadDlg sender;
    // Both projects exist here already, so this also covers an archive with several projects and a
    // name clash for each of them.
    sender.projectNames = QStringList{"Home", "Villa"};
    sender.initDlgCtrl();
    sender.show();
    QSignalSpy sent(&sender, &MyDialog::signalsInformation);
    sender.deviceButton()->click();
    QCOMPARE(sender.tipLabel()->text(), QString("Enter this code in receiving device"));
    QVERIFY(!sender.codeLabel()->isHidden());
    QVERIFY(QRegularExpression("^\\d{4}$").match(sender.codeLabel()->text()).hasMatch());
    QVERIFY(sender.serverButton()->isHidden());
    QVERIFY(sender.deviceButton()->isHidden());
    QVERIFY(sender.captionLabel()->isHidden());

    ProjectDownloadDlg receiver;
    receiver.show();
    QSignalSpy received(&receiver, &MyDialog::signalsInformation);
    // The sender asks its user, showing the receiver's address.
    BoxAnswerer answerer(true);
    // The code is read from the sender's label, as a user would copy it. With any other code the
    // sender would not ask its question.
    receiver.codeEdit()->setText(sender.codeLabel()->text());
    receiver.deviceButton()->click();
    QVERIFY(receiver.receiver());
    // The port is noted now, because the receiver is gone once the transfer has succeeded, and the
    // sender's question is checked against it.
    const quint16 port = receiver.receiver()->serverPort();
    QVERIFY(receiver.isDownloading());
    QVERIFY(receiver.timer()->isActive());
    // The receiver repeats its announcement once a second until a sender answers.
    QCOMPARE(receiver.timer()->interval(), 1000);
    QTRY_VERIFY(receiver.downloaded);
    // The receiver can be done before the sender has read the answer, so the sender's notice is
    // waited for separately.
    QTRY_COMPARE(noticeTexts(sent), QStringList({"success."}));
    // One question, even if the receiver has announced itself several times in the meantime.
    QCOMPARE(answerer.questions.size(), 1);
    QVERIFY2(answerer.questions.at(0).contains(QString("127.0.0.1:%1").arg(port)),
             qPrintable(answerer.questions.at(0)));
    QCOMPARE(noticeTexts(received), QStringList({"success."}));
    QVERIFY(!receiver.isDownloading());
    QVERIFY(!receiver.timer()->isActive());
    QVERIFY(!receiver.receiver());
    QVERIFY(!QFileInfo::exists(receiver.currentArchive()));
    // Both names were taken: the received projects come in renamed.
    const QStringList added = projectList().mid(before.size());
    QCOMPARE(added.size(), 2);
    // Only the start of the name is compared, since the number after it depends on the projects
    // that earlier tests have left.
    QVERIFY(added.at(0).startsWith("Home_"));
    QVERIFY(added.at(1).startsWith("Villa_"));
    for (const QString& name : added)
        QVERIFY(QFileInfo(projectDatabasePath(name)).isFile());
    QVERIFY(!sender.isUploading());
}

// Each row breaks one condition for being served. The address rows use the right code, so there
// the refusal can only come from the address.
void TestProjectTransfer::announcementsFiltered_data()
{
    QTest::addColumn<bool>("codeShown");
    QTest::addColumn<int>("codeShift");
    QTest::addColumn<QString>("host");
    QTest::newRow("before the code is shown") << false << 0 << "127.0.0.1";
    QTest::newRow("another code") << true << 1 << "127.0.0.1";
    QTest::newRow("address not the sender's") << true << 0 << "127.0.0.2";
    QTest::newRow("address far away") << true << 0 << "203.0.113.9";
}

void TestProjectTransfer::announcementsFiltered()
{
    QFETCH(bool, codeShown);
    QFETCH(int, codeShift);
    QFETCH(QString, host);

    // A real receiver listens at the announced port, so a wrongly started transfer would show up
    // as data.
    HttpServer target;
    QVERIFY(target.listen(QHostAddress::LocalHost, 0));
    QSignalSpy data(&target, &HttpServer::signalsDownloadData);

    ProjectUploadDlg sender;
    sender.projectNames = QStringList{"Villa"};
    sender.show();
    if (codeShown)
        sender.deviceButton()->click();
    // The shift does not wrap: with 9999 on screen it gives 10000, which is still another code
    // than the one shown.
    const unsigned short code = static_cast<unsigned short>(sender.codeLabel()->text().toUInt() + codeShift);
    BoxAnswerer answerer(false);
    // announce returns after the link has handed the frame out, so the checks for "nothing
    // happened" below do not run too early.
    announce(code, host, target.serverPort());
    QVERIFY(answerer.questions.isEmpty());
    QVERIFY(data.isEmpty());
    QVERIFY(!sender.isUploading());
}

void TestProjectTransfer::declinedReceiverNotAskedAgain()
{
    HttpServer target;
    QVERIFY(target.listen(QHostAddress::LocalHost, 0));
    QSignalSpy data(&target, &HttpServer::signalsDownloadData);
    time_t now = 1000;
    ProjectUploadDlg sender;
    // The dialog reads the time through this function. The test moves now by hand and does not
    // have to wait.
    sender.setClock([&now]() { return now; });
    const unsigned short code = waitForReceiver(sender);

    {
        BoxAnswerer no(false);
        announce(code, "127.0.0.1", target.serverPort());
        QCOMPARE(no.questions.size(), 1);
    }
    // Thirty seconds is past the ten for which repeatFilter refuses a repeat. The silence that
    // follows must therefore come from the remembered refusal and not from that filter.
    now += 30;
    // Were it asked again, this answer would send.
    BoxAnswerer yes(true);
    announce(code, "127.0.0.1", target.serverPort());
    QVERIFY(yes.questions.isEmpty());
    QVERIFY(data.isEmpty());
    QVERIFY(!sender.isUploading());
}

// The filter goes by address and port and holds for ten seconds: accepted at 100, the same
// receiver is refused at 101 and 109 and accepted at 110. Another address or another port counts
// as another receiver.
void TestProjectTransfer::repeatFilter()
{
    ProjectUploadDlg dlg;
    auto request = [](int64_t when, const char* ip, uint16_t port) {
        download_project_app r;
        // Clears the whole record first, so that fields not set here do not hold random bytes.
        std::memset(&r, 0, sizeof(r));
        r.request_time = when;
        r.port = port;
        std::strcpy(r.ip, ip);
        return r;
    };
    QVERIFY(dlg.isValidRequest(request(100, "10.0.0.5", 8080)));
    QVERIFY(!dlg.isValidRequest(request(101, "10.0.0.5", 8080)));
    QVERIFY(!dlg.isValidRequest(request(109, "10.0.0.5", 8080)));
    QVERIFY(dlg.isValidRequest(request(102, "10.0.0.6", 8080)));
    QVERIFY(dlg.isValidRequest(request(102, "10.0.0.5", 8081)));
    // Accepted although the same receiver asked at 109: a refused repeat does not renew the entry,
    // otherwise a receiver that keeps announcing would be locked out for good.
    QVERIFY(dlg.isValidRequest(request(110, "10.0.0.5", 8080)));
    // The entry was renewed at 110.
    QVERIFY(!dlg.isValidRequest(request(115, "10.0.0.5", 8080)));
}

// An announcement frame as the link sends it, from the sweeping host 127.0.0.2, and the same
// frame with another code.
unsigned short TestProjectTransfer::waitForReceiver(ProjectUploadDlg& sender)
{
    // Returns the code as a number, so leading zeros are gone: "0042" on screen gives 42. Callers
    // that need a later code read the label again, because it can change.
    sender.projectNames = QStringList{"Villa"};
    sender.show();
    sender.deviceButton()->click();
    return static_cast<unsigned short>(sender.codeLabel()->text().toUInt());
}

QByteArray TestProjectTransfer::sweepFrame(quint16 port)
{
    QByteArray frame;
    auto capture = connect(&gl_socket, &BroadcastSocket::dataIsComming, this, [&](quint8* buffer, qlonglong n) {
        // The frame is read up to byte 33, where the port ends. Only the first match is kept, as a
        // dialog may announce at the same time.
        if (frame.isEmpty() && n > 33 && buffer[21] == 0x20 && buffer[22] == 0x25)
            frame = QByteArray(reinterpret_cast<const char*>(buffer), int(n));
    });
    announce(0, "127.0.0.2", port);
    disconnect(capture);
    return frame;
}

// Writes the code into bytes 26 and 27, high byte first: 1234 is 0x04D2 and becomes 04 D2. The
// frame must not be empty, which callers check right after sweepFrame.
QByteArray TestProjectTransfer::withCode(const QByteArray& frame, unsigned short code)
{
    std::vector<unsigned char> bytes(frame.begin(), frame.end());
    bytes[26] = static_cast<unsigned char>(code >> 8);
    bytes[27] = static_cast<unsigned char>(code & 0xFF);
    // The checksum has to be made anew after the code is changed, or the link would get a frame
    // that does not match it. Byte 16 holds 20, so 18 bytes are covered, from 16 through 33, up to
    // the end of the port.
    packCrc(bytes.data() + 16, static_cast<unsigned short>(bytes[16] - 2));
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
}

// Sent from 127.0.0.2 over the link, a hundred at a time so that none is dropped; returns once
// the link has handed them all out. heard counts them as they come.
void TestProjectTransfer::sweepOverLink(QUdpSocket& sweeper, const QList<QByteArray>& frames, qint64& heard)
{
    const qint64 first = heard;
    auto count = connect(&gl_socket, &BroadcastSocket::dataIsComming, this, [&](quint8* buffer, qlonglong n) {
        if (n > 33 && buffer[21] == 0x20 && buffer[22] == 0x25 && buffer[28] == 127 && buffer[31] == 2)
            ++heard;
    });
    for (int i = 0; i < frames.size(); ++i) {
        sweeper.writeDatagram(frames.at(i), QHostAddress::LocalHost, gl_socket.udpLocalPort());
        // Waits after each full hundred and after the last frame: 250 frames are sent with stops
        // at 100, 200 and 250. The socket's receive buffer thus has time to empty.
        if ((i + 1) % 100 == 0 || i + 1 == frames.size()) {
            // A frame that got lost would otherwise keep the loop going without end. After 20
            // seconds it goes on, and the comparison at the end reports the shortfall.
            const QDeadlineTimer guard(20000);
            while (heard < first + i + 1 && !guard.hasExpired())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    }
    disconnect(count);
    // A failed comparison leaves this helper only. A caller that must not go on has to ask
    // currentTestFailed() itself.
    QCOMPARE(heard, first + frames.size());
}

// A host that tries many codes does not get served, also when it then reaches the code first
// shown: after a few wrong codes a new one is shown. The user's own receiver, which typed a
// wrong code first, is served with the code now on screen once the wait is over.
void TestProjectTransfer::codeSweepRefused()
{
    HttpServer target;
    QVERIFY(target.listen(QHostAddress::LocalHost, 0));
    // The clock rises by a thousand million seconds eight times in this test, to 8000001000, which
    // needs a 64-bit time_t.
    time_t now = 1000;
    ProjectUploadDlg sender;
    sender.setClock([&now]() { return now; });
    const unsigned short first = waitForReceiver(sender);
    const QByteArray frame = sweepFrame(target.serverPort());
    QVERIFY(!frame.isEmpty());
    QUdpSocket sweeper;
    QVERIFY(sweeper.bind(QHostAddress("127.0.0.2"), 0));
    QSignalSpy notices(&sender, &MyDialog::signalsInformation);

    BoxAnswerer answerer(true);
    // Five wrong codes (none the code on screen), each after the wait of the one before, then
    // the code first shown.
    const int tries = 6;
    unsigned short next = first;
    qint64 heard = 0;
    for (int i = 1; i <= tries; ++i) {
        // Steps to the next number, with 9999 followed by 0, and passes over the code now on
        // screen. The label is read again each time because a new code may have been shown in
        // between.
        do
            next = static_cast<unsigned short>((next + 1) % 10000);
        while (next == sender.codeLabel()->text().toUInt());
        // Far longer than any wait the dialog sets in this test, so each try is really looked at
        // and counted.
        now += 1000000000;
        sweepOverLink(sweeper, {withCode(frame, i == tries ? first : next)}, heard);
        if (QTest::currentTestFailed())
            return;
    }
    QVERIFY2(answerer.questions.isEmpty(), qPrintable(answerer.questions.join(" | ")));
    QVERIFY(!sender.isUploading());
    const unsigned short shown = static_cast<unsigned short>(sender.codeLabel()->text().toUInt());
    QVERIFY(shown != first);
    const auto wrongCodeNotices = [&notices] {
        return noticeTexts(notices).filter(QRegularExpression("^Wrong code from 127\\.0\\.0\\.[12],"));
    };
    // The sixth try, with the code first shown, counts as wrong like the five before it, because
    // another code is on screen by then.
    QCOMPARE(wrongCodeNotices().size(), tries);

    // The user's receiver: first a wrong code (announced twice), then the right one.
    QSignalSpy data(&target, &HttpServer::signalsDownloadData);
    // One more than the code shown, with 9999 followed by 0 so that it stays a four-digit code.
    const unsigned short wrong = static_cast<unsigned short>(shown == 9999 ? 0 : shown + 1);
    now += 1000000000;
    announce(wrong, "127.0.0.1", target.serverPort());
    // Sent at the same moment as the one before, so it falls into the wait that one started. This
    // is why a single notice is added below, making seven.
    announce(wrong, "127.0.0.1", target.serverPort());
    // Moves past the wait from the receiver's own mistake. Without this step the right code would
    // not be looked at.
    now += 1000000000;
    announce(shown, "127.0.0.1", target.serverPort());
    QTRY_COMPARE(answerer.questions.size(), 1);
    QTRY_VERIFY(!data.isEmpty());
    QCOMPARE(wrongCodeNotices().size(), tries + 1);
    QVERIFY(wrongCodeNotices().last().startsWith("Wrong code from 127.0.0.1,"));
}

// A host sweeping the codes, as fast as it can and then for an hour, never reaches the
// question, even when it sends the right code right after each wrong one: after each wrong
// code nothing is looked at for a wait that grows tenfold. The user hears of every wrong code
// looked at, with the address it came from; the own receiver gets through once the wait is over.
void TestProjectTransfer::wrongCodesThrottled()
{
    const time_t start = 1000000;
    time_t now = start;
    // In the hour, each pair of sweep frames comes one second after the one before.
    qint64 heard = 0;
    // While this is negative the clock follows now. Set to the count of frames heard at the start
    // of the hour, it lets the clock run with the frames instead.
    qint64 hourStart = -1;
    ProjectUploadDlg sender;
    // Two frames make one second: when heard has grown by 4 since hourStart, the clock stands at
    // start + 3. An hour passes as fast as the link can deliver 7200 frames.
    sender.setClock([&] { return hourStart < 0 ? now : start + 1 + time_t((heard - hourStart) / 2); });
    const unsigned short shown = waitForReceiver(sender);
    // The port is just a value inside the frames here, because no sweep frame may lead to a
    // transfer.
    const QByteArray frame = sweepFrame(40000);
    QVERIFY(!frame.isEmpty());
    QUdpSocket sweeper;
    QVERIFY(sweeper.bind(QHostAddress("127.0.0.2"), 0));
    QSignalSpy notices(&sender, &MyDialog::signalsInformation);
    BoxAnswerer answerer(true);

    // All 10000 codes in the same second, the one on screen last.
    QList<QByteArray> frames;
    // Starts one above the code shown and wraps after 9999: with 42 on screen the codes run 43 to
    // 9999, then 0 to 42. The right one is therefore the last of the ten thousand.
    for (int i = 1; i <= 10000; ++i)
        frames << withCode(frame, static_cast<unsigned short>((shown + i) % 10000));
    sweepOverLink(sweeper, frames, heard);
    QVERIFY2(answerer.questions.isEmpty(), qPrintable(answerer.questions.join(" | ")));
    // A single notice for 10000 frames: the first wrong code starts the wait, and the rest, the
    // right one included, are not looked at.
    QCOMPARE(noticeTexts(notices), QStringList({"Wrong code from 127.0.0.2,codes are refused for 5 s!"}));

    // Then an hour, one second at a time: a new wrong code, and the right one after it.
    frames.clear();
    unsigned short next = shown;
    for (int second = 1; second <= 3600; ++second) {
        do
            next = static_cast<unsigned short>((next + 1) % 10000);
        while (next == shown);
        // The wrong code goes first in each pair. In the second in which a wait ends, it is looked
        // at and starts the next wait, so the right code behind it comes too late again.
        frames << withCode(frame, next) << withCode(frame, shown);
    }
    // Taken just before the sweep, so that its first frames arrive at start + 1. Setting it back
    // to -1 afterwards returns the clock to now.
    hourStart = heard;
    sweepOverLink(sweeper, frames, heard);
    hourStart = -1;
    // The four wrong codes looked at in this test are not yet enough for a new code to be shown.
    QCOMPARE(sender.codeLabel()->text().toUInt(), uint(shown));
    QVERIFY2(answerer.questions.isEmpty(), qPrintable(answerer.questions.join(" | ")));
    // Looked at: at 0, 5, 55 and 555 seconds; the next at 5555.
    QCOMPARE(noticeTexts(notices),
             QStringList({"Wrong code from 127.0.0.2,codes are refused for 5 s!",
                          "Wrong code from 127.0.0.2,codes are refused for 50 s!",
                          "Wrong code from 127.0.0.2,codes are refused for 500 s!",
                          "Wrong code from 127.0.0.2,codes are refused for 5000 s!"}));

    // The own receiver, with the code on screen, while the wait runs and after it.
    HttpServer target;
    QVERIFY(target.listen(QHostAddress::LocalHost, 0));
    // One second before the wait ends. The right code is passed over here without a question.
    now = start + 5554;
    announce(shown, "127.0.0.1", target.serverPort());
    QVERIFY(answerer.questions.isEmpty());
    // The wait is over at this very second. The same receiver is served although it announced
    // itself one second earlier, so an announcement passed over during a wait is not held against
    // it as a repeat.
    now = start + 5555;
    announce(shown, "127.0.0.1", target.serverPort());
    QTRY_COMPARE(answerer.questions.size(), 1);
}

// Two hundred draws from 10000 codes are expected to repeat about twice, leaving some 198
// different ones. The bound of 100 is far below that, so chance does not fail the test, but a
// constant or barely changing code does.
void TestProjectTransfer::randomCodes()
{
    ProjectUploadDlg dlg;
    QSet<QString> seen;
    for (int i = 0; i < 200; ++i) {
        const QString code = dlg.newRandomCode();
        // Four digits means that small numbers keep their leading zeros.
        QVERIFY2(QRegularExpression("^\\d{4}$").match(code).hasMatch(), qPrintable(code));
        seen.insert(code);
    }
    QVERIFY(seen.size() > 100);
}

void TestProjectTransfer::localSubnets()
{
    QVERIFY(isInLocalSubnet(QHostAddress("127.0.0.1")));
    QVERIFY(isInLocalSubnet(QHostAddress("127.1.2.3")));
    // This address is from a block reserved for documentation, so no real network of the test
    // machine should hold it.
    QVERIFY(!isInLocalSubnet(QHostAddress("203.0.113.9")));
    QVERIFY(!isInLocalSubnet(QHostAddress()));
}

void TestProjectTransfer::foreignAnnouncementsNotCounted_data()
{
    QTest::addColumn<QList<int>>("shifts");   // codes from the far host: the shown one plus these
    // Six wrong codes, as many tries as codeSweepRefused makes. If they were counted, they would
    // start a wait and bring a new code on screen.
    QTest::newRow("wrong codes") << QList<int>({1, 2, 3, 4, 5, 6});
    QTest::newRow("a wrong code, then the right one") << QList<int>({1, 0});
    QTest::newRow("the right code") << QList<int>({0});
}

// A host that announces itself truly but lies outside our networks could never be served:
// its codes, wrong or right, start no wait and change no code, and the own receiver that
// follows at the same moment is served at once.
void TestProjectTransfer::foreignAnnouncementsNotCounted()
{
    QFETCH(QList<int>, shifts);
    HttpServer target;
    QVERIFY(target.listen(QHostAddress::LocalHost, 0));
    QSignalSpy data(&target, &HttpServer::signalsDownloadData);
    // The clock stands still. A wait started by the far host would thus still be running when the
    // own receiver announces itself, and would keep it from being served.
    const time_t now = 1000;
    ProjectUploadDlg sender;
    sender.setClock([now]() { return now; });
    // Our one network holds 127.0.0.1 only; 127.0.0.2 is far away.
    QNetworkAddressEntry own;
    own.setIp(QHostAddress("127.0.0.1"));
    own.setPrefixLength(32);
    sender.setLocalNetworks({own});
    const unsigned short shown = waitForReceiver(sender);
    const QByteArray frame = sweepFrame(target.serverPort());
    QVERIFY(!frame.isEmpty());
    QUdpSocket far;
    // The real source and the announced address agree here, so the network is the one thing that
    // rules this host out.
    QVERIFY(far.bind(QHostAddress("127.0.0.2"), 0));
    QSignalSpy notices(&sender, &MyDialog::signalsInformation);
    BoxAnswerer answerer(true);

    QList<QByteArray> frames;
    for (const int shift : shifts)
        frames << withCode(frame, static_cast<unsigned short>((shown + shift) % 10000));
    qint64 heard = 0;
    sweepOverLink(far, frames, heard);
    QVERIFY2(noticeTexts(notices).isEmpty(), qPrintable(noticeTexts(notices).join(" | ")));
    QVERIFY2(answerer.questions.isEmpty(), qPrintable(answerer.questions.join(" | ")));
    QCOMPARE(sender.codeLabel()->text().toUInt(), uint(shown));

    // Same second, same code on screen: the question comes only if the announcements before it
    // have left no trace.
    announce(shown, "127.0.0.1", target.serverPort());
    QTRY_COMPARE(answerer.questions.size(), 1);
    QTRY_VERIFY(!data.isEmpty());
}

// An empty serverNotice means that the server download has no objection to the form of the code.
// Such codes are tokens of the server and may be longer than the four digits used between
// computers.
void TestProjectTransfer::codeChecks_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("serverNotice");
    QTest::addColumn<QString>("deviceNotice");
    const QString empty = "Please input the complete content!";
    const QString invalid = "Invalid code,please input new value!";
    QTest::newRow("empty") << "" << empty << empty;
    QTest::newRow("space") << "12 3" << invalid << invalid;
    QTest::newRow("sign") << "-12" << invalid << invalid;
    QTest::newRow("plus") << "+12" << invalid << invalid;
    QTest::newRow("letter") << "12a" << invalid << invalid;
    QTest::newRow("too large for a device") << "10000" << "" << invalid;
}

void TestProjectTransfer::codeChecks()
{
    QFETCH(QString, code);
    QFETCH(QString, serverNotice);
    QFETCH(QString, deviceNotice);
    ProjectDownloadDlg download;
    download.show();
    download.codeEdit()->setText(code);
    QSignalSpy notices(&download, &MyDialog::signalsInformation);
    download.deviceButton()->click();
    QCOMPARE(noticeTexts(notices), QStringList({deviceNotice}));
    QVERIFY(!download.receiver());
    QVERIFY(!download.isDownloading());
    notices.clear();
    download.serverButton()->click();
    // The request does go out here and may fail for another reason, so just the complaint about
    // the form is ruled out.
    if (serverNotice.isEmpty())
        QVERIFY(!noticeTexts(notices).contains("Invalid code,please input new value!"));   // sent unchanged
    else
        QCOMPARE(noticeTexts(notices), QStringList({serverNotice}));
}

void TestProjectTransfer::announcedCode()
{
    ProjectDownloadDlg download;
    download.show();
    // The leading zero must not change the number: it is announced as 123 and not read as octal.
    download.codeEdit()->setText("0123");
    QList<QByteArray> frames;
    auto take = connect(&gl_socket, &BroadcastSocket::dataIsComming, this,
                        [&frames](quint8* buffer, qlonglong n) {
                            if (n > 33 && buffer[21] == 0x20 && buffer[22] == 0x25)
                                frames.append(QByteArray(reinterpret_cast<const char*>(buffer), int(n)));
                        });
    download.deviceButton()->click();
    QVERIFY(download.receiver());
    QTRY_VERIFY(!frames.isEmpty());
    const QByteArray f = frames.at(0);
    // These checks pin down the frame that other devices read, byte by byte. sweepFrame and
    // withCode rely on the same positions.
    QCOMPARE(quint8(f.at(16)), quint8(20));
    QCOMPARE(quint8(f.at(23)), quint8(0xFF));
    QCOMPARE(quint8(f.at(24)), quint8(0xFF));
    QCOMPARE(quint8(f.at(25)), quint8(0x38));
    // High byte first: 123 is 0x007B, so byte 26 holds 00 and byte 27 holds 7B.
    QCOMPARE((quint8(f.at(26)) << 8) | quint8(f.at(27)), 123);
    // The length is given because the address contains zero bytes, at which a plain string literal
    // would end.
    QCOMPARE(QByteArray(f.mid(28, 4)), QByteArray("\x7f\x00\x00\x01", 4));
    QCOMPARE((quint8(f.at(32)) << 8) | quint8(f.at(33)), int(download.receiver()->serverPort()));

    // Editing the input changes the following announcements; a non-number is announced as 0.
    download.codeEdit()->setText("x");
    // Called directly, so that the test does not have to wait for the next tick of the timer.
    download.slotsDownloadDB();
    QTRY_VERIFY(frames.size() >= 2);
    QCOMPARE((quint8(frames.last().at(26)) << 8) | quint8(frames.last().at(27)), 0);
    // The handler writes to the local list of frames, so it is taken off before the test ends.
    disconnect(take);

    // Closing stops listening and announcing.
    QPointer<HttpServer> server = download.receiver();
    download.close();
    QVERIFY(!download.timer()->isActive());
    QVERIFY(!download.receiver());
    QVERIFY(!download.isDownloading());
    QTRY_VERIFY(!server);
}

void TestProjectTransfer::receiverCannotListen_data()
{
    QTest::addColumn<bool>("waiting");
    QTest::newRow("idle") << false;
    QTest::newRow("while waiting for a sender") << true;
}

void TestProjectTransfer::receiverCannotListen()
{
    QFETCH(bool, waiting);
    ProjectDownloadDlg download;
    download.show();
    download.codeEdit()->setText("42");
    QString partial;
    // The second row begins with a receiver running and part of an archive on disk, so the failing
    // restart has something to clean up.
    if (waiting) {
        download.deviceButton()->click();
        QVERIFY(download.isDownloading());
        partial = download.currentArchive();
        download.slotsDownloadData("partial");
        QVERIFY(QFileInfo(partial).isFile());
    }
    QTcpServer busy;
    QVERIFY(busy.listen(QHostAddress::LocalHost, 0));
    // The next receiver is told to use a port that busy already holds, so its listening fails.
    // init() sets the port back to 0 for the next row.
    HttpServer::setListenPort(busy.serverPort());
    QSignalSpy notices(&download, &MyDialog::signalsInformation);
    download.deviceButton()->click();
    QCOMPARE(noticeTexts(notices),
             QStringList({QString("Failed to start server(127.0.0.1:%1)!").arg(busy.serverPort())}));
    // A failed restart does not fall back to the old receiver: the dialog ends up idle, with no
    // timer and no partial file.
    QVERIFY(!download.receiver());
    QVERIFY(!download.isDownloading());
    QVERIFY(!download.timer()->isActive());
    if (waiting)
        QVERIFY(!QFileInfo::exists(partial));
}

void TestProjectTransfer::restartRemovesPartialArchive()
{
    ProjectDownloadDlg download;
    download.show();
    download.codeEdit()->setText("42");
    download.deviceButton()->click();
    const QString first = download.currentArchive();
    QVERIFY(!first.isEmpty());
    // Archives in progress are staged outside the database folder, where a leftover could be
    // mistaken for part of the projects.
    QVERIFY(!first.startsWith(databaseFolderPath()));
    download.slotsDownloadData("partial");
    QVERIFY(QFileInfo(first).isFile());
    download.deviceButton()->click();
    QVERIFY(download.receiver());
    QVERIFY(download.isDownloading());
    // The new staging file is not created until data arrives, so neither the old nor the new path
    // exists at this point.
    QVERIFY(!QFileInfo::exists(download.currentArchive()));
    QVERIFY(!QFileInfo::exists(first));
}

void TestProjectTransfer::receiverRefusesHostileArchive()
{
    const QStringList before = projectList();
    const QStringList entries = databaseFolderEntries();
    ProjectDownloadDlg download;
    QVERIFY(waitForSender(download));
    const quint16 port = download.receiver()->serverPort();

    const QString path = scratch.filePath("hostile.zip");
    // The first entry is a proper project and the second leads out of the folder. The archive has
    // to be refused as a whole, without the proper project being imported first.
    zipOf({{"Evil/Evil.db3", homeDb}, {"../Evil.db3", homeDb}}, path);
    QSignalSpy notices(&download, &MyDialog::signalsInformation);
    HttpClient client;
    QSignalSpy done(&client, &HttpClient::signalsReplyFinished);
    QVERIFY(client.upload(QString("http://127.0.0.1:%1").arg(port), path, 0));
    // Client and receiver both run in this thread, so the transfer makes progress only while the
    // event loop is being turned.
    QTRY_COMPARE(notices.size(), 1);
    QVERIFY2(notices.at(0).at(0).toString().contains("illegal entry name"),
             qPrintable(notices.at(0).at(0).toString()));
    QVERIFY(!download.downloaded);
    QVERIFY(!download.isDownloading());
    // The body arrived complete, so this transfer is over and the receiver is closed. A request
    // that breaks off or is malformed leaves it waiting instead.
    QVERIFY(!download.receiver());
    QCOMPARE(projectList(), before);
    QCOMPARE(databaseFolderEntries(), entries);
    QVERIFY(!QFileInfo::exists(download.currentArchive()));
}

void TestProjectTransfer::receiverRefusesOversizedBody()
{
    const QStringList before = projectList();
    ProjectDownloadDlg download;
    QVERIFY(waitForSender(download));
    // Set on the running receiver, before any sender connects. The 5000 bytes sent below are five
    // times the limit.
    download.receiver()->setMaxBodySize(1000);
    const quint16 port = download.receiver()->serverPort();

    QFile big(scratch.filePath("big.zip"));
    QVERIFY(big.open(QIODevice::WriteOnly));
    big.write(QByteArray(5000, 'z'));
    big.close();
    QSignalSpy notices(&download, &MyDialog::signalsInformation);
    HttpClient client;
    client.upload(QString("http://127.0.0.1:%1").arg(port), big.fileName(), 0);
    QTRY_COMPARE(noticeTexts(notices), QStringList({"Data too large."}));
    QVERIFY(!download.downloaded);
    QCOMPARE(projectList(), before);
    // Refused, not ended: the receiver still waits for a sender.
    QVERIFY(download.isDownloading());
    QVERIFY(download.timer()->isActive());
    // The unchanged port shows that the receiver still listens where it was announced, so a sender
    // that already knows the address can still reach it.
    QCOMPARE(download.receiver()->serverPort(), port);
}

void TestProjectTransfer::receiverWaitsOnAfterBadRequest_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QString>("notice");
    QTest::newRow("not a post") << QByteArray("GET / HTTP/1.1\r\nHost: x\r\n\r\n") << "Invalid data.";
    QTest::newRow("no length") << QByteArray("POST / HTTP/1.1\r\nHost: x\r\n\r\nabc") << "Invalid data.";
    // A sender that goes away halfway: what it sent is not kept.
    QTest::newRow("cut body") << QByteArray("POST / HTTP/1.1\r\nContent-Length: 100000\r\n\r\nPK-partial")
                              << "Transfer interrupted.";
}

// A stray or bad connection gets its answer and its notice; the real sender that follows
// is still received.
void TestProjectTransfer::receiverWaitsOnAfterBadRequest()
{
    QFETCH(QByteArray, request);
    QFETCH(QString, notice);
    const QStringList before = projectList();
    ProjectDownloadDlg download;
    QVERIFY(waitForSender(download));
    const quint16 port = download.receiver()->serverPort();
    QSignalSpy notices(&download, &MyDialog::signalsInformation);

    QTcpSocket stray;
    stray.connectToHost(QHostAddress::LocalHost, port);
    // This waits without turning the event loop. It works with the receiver in the same thread
    // because the system completes the connection before the receiver accepts it.
    QVERIFY(stray.waitForConnected(3000));
    stray.write(request);
    QVERIFY(stray.waitForBytesWritten(3000));
    // The head promised 100000 bytes and ten have come. The test waits until they are on disk
    // before it cuts the connection, so that there is really something to clear away.
    if (notice == "Transfer interrupted.") {
        QTRY_VERIFY(QFileInfo(download.currentArchive()).size() > 0);
        stray.abort();
    }
    QTRY_COMPARE(noticeTexts(notices), QStringList({notice}));
    QVERIFY(download.isDownloading());
    QVERIFY(download.receiver());
    // The size is 0 both for a missing file and for an empty one, and either is fine: nothing of
    // the stray's data may end up in front of the next archive.
    QVERIFY(!QFileInfo(download.currentArchive()).size());

    const QString path = scratch.filePath("garden.zip");
    QVERIFY(!zipOf({{"Garden/Garden.db3", homeDb}}, path).isEmpty());
    HttpClient client;
    // Uses the port noted at the start, so the real sender reaches the same receiver that turned
    // the stray connection away.
    QVERIFY(client.upload(QString("http://127.0.0.1:%1").arg(port), path, 0));
    QTRY_VERIFY(download.downloaded);
    QCOMPARE(noticeTexts(notices), QStringList({notice, "success."}));
    QVERIFY(!download.isDownloading());
    // New projects come at the end of the list, so whatever follows the old entries is what this
    // transfer added.
    const QStringList added = projectList().mid(before.size());
    QCOMPARE(added.size(), 1);
    QVERIFY(added.at(0).startsWith("Garden"));
    QVERIFY(QFileInfo(projectDatabasePath(added.at(0))).isFile());
}

// Makes a QApplication, which the dialogs need, and runs the private slots in the order they are
// declared. The .moc file has to be included below because the class with Q_OBJECT is defined in
// this source file and not in a header.
QTEST_MAIN(TestProjectTransfer)
#include "tst_project_transfer.moc"
