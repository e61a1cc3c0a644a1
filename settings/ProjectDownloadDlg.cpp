/*
 * Fetches a zip archive of projects from the project server or from another device and imports it.
 * For the server, the HTTP client writes the archive itself. For a device, the dialog runs its own
 * HTTP server, announces code, address and port every second, and appends the chunks it is sent.
 * Both ways end in slotsReplyFinished, which compares the file size with the counted bytes before
 * the import. They share the archive path, the byte count and the downloading flag, so newArchive
 * has to run before either transfer delivers data.
 */
#include "settings/ProjectDownloadDlg.h"

#include "link/HttpClient.h"
#include "link/HttpServer.h"
#include "link/ProjectTransferCommands.h"
#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialLineEdit.h"
#include "store/ProjectArchive.h"
#include "store/StoreGlobals.h"

#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QTime>
#include <QTimer>

namespace {

// Every character a decimal digit (any script), and at least one.
bool isDigits(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (!c.isDigit())
            return false;
    }
    return true;
}

// The value of a digit text; -1 when it is no digit text, or too long to matter.
qint64 digitsValue(const QString& text)
{
    if (!isDigits(text))
        return -1;
    // Leading zeros do not matter: "0042" gives 42. The early return keeps a long text from
    // overflowing: "9999999999" passes the limit at its tenth digit and gives 4294967296, which
    // callers can treat as too large.
    qint64 value = 0;
    for (const QChar c : text) {
        value = value * 10 + c.digitValue();
        if (value > 0xFFFFFFFFLL)
            return 0xFFFFFFFFLL + 1;
    }
    return value;
}

} // namespace

ProjectDownloadDlg::ProjectDownloadDlg(QWidget* parent)
    : ProjectTransferDlg(parent)
    , announceTimer(new QTimer(this))
    , httpClient(new HttpClient(this))
{
    addHeader(":/myImages/png/icon-projectsettings-download.png", tr("Enter the code from sending device"));
    lineEditCode = new QtMaterialLineEdit(this);
    lineEditCode->setAlignment(Qt::AlignCenter);

    addButtons(tr("Download Server"), pushButtonDownloadServer, tr("Download Device"),
               pushButtonDownloadDevice);
    connect(pushButtonDownloadServer, &QtMaterialFlatButton::clicked, this,
            &ProjectDownloadDlg::pushButtonDownloadServer_clicked);
    connect(pushButtonDownloadDevice, &QtMaterialFlatButton::clicked, this,
            &ProjectDownloadDlg::pushButtonDownloadDevice_clicked);

    layOut(lineEditCode);

    announceTimer->setInterval(1000);
    connect(httpClient, &HttpClient::signalsReplyPercent, this, &ProjectDownloadDlg::slotsReplyPercent);
    connect(httpClient, &HttpClient::signalsReplyFinished, this, &ProjectDownloadDlg::slotsDownloadServer);
    connect(httpClient, &HttpClient::signalsReplyErrorString, this, &ProjectDownloadDlg::slotsReplyErrorString);
    connect(announceTimer, &QTimer::timeout, this, &ProjectDownloadDlg::slotsDownloadDB);
}

ProjectDownloadDlg::~ProjectDownloadDlg()
{
    // Announcements stop first, so no device is invited to a server that is about to go.
    announceTimer->stop();
    discardServer();
}

void ProjectDownloadDlg::cancelTransfer()
{
    announceTimer->stop();
    // The server goes before the archive is removed, so no late chunk can create the file again.
    discardServer();
    // A server download returns from its call with no signal: nothing is imported.
    httpClient->cancel();
    downloading = false;
    if (!archivePath.isEmpty())
        QFile::remove(archivePath);
    m_received = 0;
}

void ProjectDownloadDlg::getDownloadProjectList(QString path, QStringList& list)
{
    // Appends to the caller's list; names already in it stay.
    list += projectFolderNames(path);
}

// Checks the form only. The limit of 10000 applies just to device codes and is tested in
// pushButtonDownloadDevice_clicked; the server gets the text as typed.
bool ProjectDownloadDlg::checkCode()
{
    const QString text = lineEditCode->text();
    if (text.isEmpty()) {
        emit signalsInformation(tr("Please input the complete content!"));
        return false;
    }
    if (!isDigits(text)) {
        emit signalsInformation(tr("Invalid code,please input new value!"));
        return false;
    }
    return true;
}

void ProjectDownloadDlg::discardServer()
{
    if (!httpServer)
        return;
    // Disconnected before closing, so that signals sent while it closes do not reach the slots
    // here. The object is deleted later because this can run inside a slot called by the server's
    // own signal, as in slotsReplyFinished. The null pointer makes a second call harmless and
    // tells slotsDownloadDB that no server is running.
    httpServer->disconnect(this);
    httpServer->close();
    httpServer->deleteLater();
    httpServer = nullptr;
}

void ProjectDownloadDlg::newArchive()
{
    // A new transfer starts from an empty archive; a partial one is gone.
    if (!archivePath.isEmpty())
        QFile::remove(archivePath);
    // The name is the time of day, such as 143005.zip, so two transfers within one second share
    // it; hence the second removal below. Without a usable staging folder the path stays empty,
    // and code that writes to it tests for that.
    archivePath = m_staging.isValid()
                      ? m_staging.path() + "/" + QTime::currentTime().toString("hhmmss") + ".zip"
                      : QString();
    if (!archivePath.isEmpty())
        QFile::remove(archivePath);
    m_received = 0;
    m_writeFailed = false;
}

void ProjectDownloadDlg::pushButtonDownloadServer_clicked()
{
    if (!checkCode())
        return;
    // The flag is also set while waiting for a device, so a server download cannot start during
    // that wait.
    if (downloading) {
        emit signalsInformation(tr("Downloading...,please wait a moment"));
        return;
    }
    announceTimer->stop();
    discardServer();
    labelPercent->setText("");
    downloading = true;
    newArchive();
    if (archivePath.isEmpty()) {
        downloading = false;
        emit signalsInformation(tr("Failed to open file!"));
        return;
    }
    // Written to the staging file as it arrives; the client's cap counts the bytes as they come.
    const bool busy = httpClient->isBusy();
    // busy was read before this call, so that after a false result it still tells a client already
    // at work from another failure.
    if (!httpClient->download(HttpClient::projectServerUrl("/v1/dbDownload"), lineEditCode->text(), archivePath)) {
        downloading = false;
        // A file that cannot be written has been reported by the client.
        if (busy)
            emit signalsInformation(tr("Downloading...,please wait a moment"));
    }
}

void ProjectDownloadDlg::pushButtonDownloadDevice_clicked()
{
    if (!checkCode())
        return;
    const qint64 value = digitsValue(lineEditCode->text());
    // Codes from 0 to 9999 pass, which also fits the unsigned short sent in the announcement;
    // 10000 is refused.
    if (value < 0 || value >= 10000) {
        emit signalsInformation(tr("Invalid code,please input new value!"));
        return;
    }
    // A server download runs in this call's caller; it finishes first.
    if (httpClient->isBusy()) {
        emit signalsInformation(tr("Downloading...,please wait a moment"));
        return;
    }
    // A device wait that is already running is not refused: its timer and server are dropped, and
    // a new wait starts with the code now in the field.
    announceTimer->stop();
    discardServer();
    labelPercent->setText("");

    const QHostAddress host(gl_host_ip);
    httpServer = new HttpServer(this);
    // A text that is no address has no IPv4 protocol and fails here, as an IPv6 address does. The
    // server listens on this one address only, the same one that is announced.
    if (host.protocol() != QAbstractSocket::IPv4Protocol || !httpServer->listen(host, HttpServer::listenPort())) {
        discardServer();
        // The wait that ran before has ended with its server: nothing is running now.
        downloading = false;
        if (!archivePath.isEmpty())
            QFile::remove(archivePath);
        emit signalsInformation(
            QString::asprintf("Failed to start server(%s:%d)!", gl_host_ip.toUtf8().constData(),
                              int(HttpServer::listenPort())));
        return;
    }
    connect(httpServer, &HttpServer::signalsDownloadData, this, &ProjectDownloadDlg::slotsDownloadData);
    connect(httpServer, &HttpServer::signalsReplyPercent, this, &ProjectDownloadDlg::slotsReplyPercent);
    connect(httpServer, &HttpServer::signalsReplyFinished, this, &ProjectDownloadDlg::slotsReplyFinished);
    connect(httpServer, &HttpServer::signalsReplyErrorString, this,
            &ProjectDownloadDlg::slotsReceiverErrorString);
    // A transfer lost halfway starts again from an empty archive.
    connect(httpServer, &HttpServer::signalsTransferRestarted, this, &ProjectDownloadDlg::newArchive);
    downloading = true;
    // The archive is reset before the first announcement, so it is ready when a device answers.
    // That announcement goes out at once; the timer repeats it each second until the transfer
    // ends.
    newArchive();
    slotsDownloadDB();
    announceTimer->start(1000);
}

void ProjectDownloadDlg::slotsDownloadDB()
{
    // The code is read anew for each announcement, so it follows an edit made during the wait. A
    // text that is no number is then sent as 0, and a larger number is cut to 16 bits: 70000
    // becomes 4464.
    const qint64 value = digitsValue(lineEditCode->text());
    const unsigned short code = static_cast<unsigned short>(value < 0 ? 0 : (value & 0xFFFF));
    const quint16 port = httpServer ? httpServer->serverPort() : HttpServer::listenPort();
    fn_download_db_broadcastAddress(code, gl_host_ip, port);
}

void ProjectDownloadDlg::slotsDownloadServer(QByteArray data)
{
    // The client has written the whole body into the archive already.
    Q_UNUSED(data)
    m_received = QFileInfo(archivePath).size();
    // With the count taken from the file itself, the size comparison there holds, and an empty
    // body is still refused as no data.
    slotsReplyFinished();
}

void ProjectDownloadDlg::slotsDownloadData(QByteArray postData)
{
    // Counted before the write, so a chunk that does not reach the file leaves the count above the
    // file size.
    m_received += postData.size();
    QFile file(archivePath);
    if (archivePath.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        // The flag stays set until newArchive, because later chunks may be written again and leave
        // a gap in the middle of the archive.
        m_writeFailed = true;
        emit signalsInformation(tr("Failed to open file!"));
        return;
    }
    if (file.write(postData) != postData.size())
        m_writeFailed = true;
    file.close();
}

void ProjectDownloadDlg::slotsReplyFinished()
{
    // The device wait ends before the import starts, so no further chunk or announcement can come
    // in between. After a server download both calls find nothing to stop.
    announceTimer->stop();
    discardServer();
    downloading = false;

    // The archive must hold every byte that arrived before it is looked at.
    if (m_writeFailed || m_received <= 0 || QFileInfo(archivePath).size() != m_received) {
        // If three chunks of 1000 bytes arrive and the last is not written, 3000 are counted
        // against a file of 2000, and the archive is dropped without an import.
        QFile::remove(archivePath);
        emit signalsInformation(m_received <= 0 ? tr("No data received!") : tr("The received data is incomplete!"));
        return;
    }
    QStringList added;
    QString error;
    const bool imported = importProjects(archivePath, added, error);
    // The archive is removed whether or not the import worked; error already holds the text for
    // the message.
    QFile::remove(archivePath);
    if (!imported) {
        emit signalsInformation(error);
        return;
    }
    downloaded = true;
    emit signalsInformation(tr("success."));
}

void ProjectDownloadDlg::slotsReceiverErrorString(QString errorString)
{
    // A stray or bad connection is not the sender: the receiver keeps waiting for it.
    emit signalsInformation(errorString);
}

void ProjectDownloadDlg::slotsReplyErrorString(QString errorString)
{
    // An error of the server download ends the transfer, unlike one in slotsReceiverErrorString:
    // the flag is cleared, so a new download can start, and the partial archive is removed.
    announceTimer->stop();
    discardServer();
    downloading = false;
    if (!archivePath.isEmpty())
        QFile::remove(archivePath);
    emit signalsInformation(errorString);
}
