#include "settings/ProjectUploadDlg.h"

#include "link/BroadcastSocket.h"
#include "link/HttpClient.h"
#include "link/LocalAddress.h"
#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialLabel.h"
#include "shell/OVUMessageBox.h"
#include "store/ProjectArchive.h"
#include "store/ProjectList.h"
#include "store/SettingsStore.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <cstring>

namespace {

const unsigned short kAnnouncement = 0x2025;
const unsigned char kTransferMark = 0x38;
const int kRepeatSeconds = 10;
const int kWrongCodesAllowed = 5;
// The wait after the first wrong code; each further one waits ten times longer, so a host
// sweeping the 10000 codes gets four of them looked at in the first hour, nine in a year.
const time_t kFirstWrongCodeWait = 5;

time_t wrongCodeWait(int count)
{
    time_t wait = kFirstWrongCodeWait;
    for (int i = 1; i < qMin(count, 9); ++i)
        wait *= 10;
    return wait;
}

} // namespace

ProjectUploadDlg::ProjectUploadDlg(QWidget* parent)
    : ProjectTransferDlg(parent)
    , httpClient(new HttpClient(this))
    , m_clock([] { return time(nullptr); })
{
    addHeader(":/myImages/png/icon-projectsettings-upload.png", tr("Please select upload method"));
    labelCaption = new QtMaterialLabel(tr("Code:"), Material::FontOverline, this);
    labelCode = new QtMaterialLabel("", Material::FontH1, this);
    labelCode->setColor(QColor(0, 255, 0));
    labelCode->hide();
    labelTime = new QtMaterialLabel("", Material::FontOverline, this);

    addButtons(tr("Send To Server"), pushButtonSendToServer, tr("Send To Other Device"),
               pushButtonSendToOtherDevice);
    connect(pushButtonSendToServer, &QtMaterialFlatButton::clicked, this,
            &ProjectUploadDlg::pushButtonSendToServer_clicked);
    connect(pushButtonSendToOtherDevice, &QtMaterialFlatButton::clicked, this,
            &ProjectUploadDlg::pushButtonSendToOtherDevice_clicked);

    QGridLayout* codeBlock = new QGridLayout();
    codeBlock->setSpacing(20);
    codeBlock->addWidget(labelCaption, 0, 0, Qt::AlignLeft);
    codeBlock->addWidget(labelCode, 0, 0, Qt::AlignCenter);
    codeBlock->addWidget(labelTime, 1, 0, Qt::AlignLeft);
    layOut(codeBlock);

    connect(httpClient, &HttpClient::signalsReplyPercent, this, &ProjectUploadDlg::slotsReplyPercent);
    connect(httpClient, &HttpClient::signalsReplyFinished, this, &ProjectUploadDlg::slotsReplyFinished);
    connect(httpClient, &HttpClient::signalsReplyErrorString, this, &ProjectUploadDlg::slotsReplyErrorString);
    connect(&gl_socket, &BroadcastSocket::dataIsComming, this, &ProjectUploadDlg::dataIsComming);
}

ProjectUploadDlg::~ProjectUploadDlg() = default;

void ProjectUploadDlg::initDlgCtrl()
{
    QString code;
    QString when;
    getConfig("project", "upload_code", code);
    getConfig("project", "upload_time", when);
    if (!code.isEmpty() && !when.isEmpty()) {
        labelCaption->setText(tr("Code:%1").arg(code));
        labelTime->setText(when);
    }
}

QString ProjectUploadDlg::newRandomCode()
{
    return QString("%1").arg(QRandomGenerator::system()->bounded(10000), 4, 10, QLatin1Char('0'));
}

bool ProjectUploadDlg::isValidRequest(download_project_app request)
{
    for (download_project_app& known : requestList) {
        if (std::strcmp(known.ip, request.ip) != 0 || known.port != request.port)
            continue;
        if (request.request_time - known.request_time < kRepeatSeconds)
            return false;
        known = request;
        return true;
    }
    requestList.append(request);
    return true;
}

bool ProjectUploadDlg::pack(QString& archive)
{
    if (!m_staging.isValid()) {
        emit signalsInformation(tr("Failed to create a temporary folder!"));
        return false;
    }
    // Only projects that have a folder travel; with none there is nothing to send.
    bool any = false;
    for (const QString& name : qAsConst(projectNames)) {
        const QString folder = projectFolderPath(name);
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            any = true;
    }
    if (!any) {
        emit signalsInformation(tr("No project to send!"));
        return false;
    }
    archive = m_staging.path() + "/" + QTime::currentTime().toString("hhmmss") + ".zip";
    QFile::remove(archive);
    QString error;
    if (!compressFolder(projectNames, archive, &error) || QFileInfo(archive).size() <= 0) {
        QFile::remove(archive);
        emit signalsInformation(error.isEmpty() ? tr("Failed to pack the projects!") : error);
        return false;
    }
    return true;
}

void ProjectUploadDlg::send(const QString& url)
{
    QString archive;
    if (!pack(archive))
        return;
    uploading = true;
    httpClient->upload(url, archive, 0);
    // The call returns once the reply has ended, or at once when nothing was sent.
    uploading = false;
    QFile::remove(archive);
}

void ProjectUploadDlg::pushButtonSendToServer_clicked()
{
    if (uploading) {
        emit signalsInformation(tr("Uploading...,please wait a moment"));
        return;
    }
    toServer = true;
    labelPercent->setText("");
    send(HttpClient::projectServerUrl("/v1/dbUpload"));
}

void ProjectUploadDlg::pushButtonSendToOtherDevice_clicked()
{
    if (uploading) {
        emit signalsInformation(tr("Uploading...,please wait a moment"));
        return;
    }
    toServer = false;
    labelTip->setText(tr("Enter this code in receiving device"));
    labelPercent->setText("");
    labelCode->setText(newRandomCode());
    labelCode->show();
    labelCaption->hide();
    labelTime->hide();
    pushButtonSendToServer->hide();
    pushButtonSendToOtherDevice->hide();
    requestList.clear();
    m_refused.clear();
    m_wrongCodes.clear();
}

void ProjectUploadDlg::slotsReplyErrorString(QString errorString)
{
    uploading = false;
    emit signalsInformation(errorString);
}

void ProjectUploadDlg::slotsReplyFinished(QByteArray data)
{
    uploading = false;
    if (!toServer) {
        emit signalsInformation(tr("success."));
        return;
    }

    // Anything but a code 0 with a token leaves the stored code as it was, and is said.
    const QString noAnswer = tr("Server gave no usable answer!");
    const QJsonDocument doc = QJsonDocument::fromJson(data);
    if (!doc.isObject()) {
        emit signalsInformation(noAnswer);
        return;
    }
    const QJsonObject obj = doc.object();
    if (!obj.contains("code")) {
        emit signalsInformation(noAnswer);
        return;
    }
    const int status = obj.value("code").toInt();
    if (status != 0) {
        // The server's own words, on one short line.
        const QString msg = obj.value("msg").toString().simplified().left(100);
        emit signalsInformation(msg.isEmpty() ? tr("Server refused(%1)!").arg(status)
                                              : tr("Server refused(%1):%2").arg(status).arg(msg));
        return;
    }
    const QJsonObject body = obj.value("data").toObject();
    if (!obj.contains("data") || !body.contains("token")) {
        emit signalsInformation(noAnswer);
        return;
    }
    const QString code = body.value("token").toString();
    const QString when = QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss");
    const bool stored = setConfig("project", "upload_code", code) && setConfig("project", "upload_time", when);
    labelCaption->setText(tr("Code:%1").arg(code));
    labelTime->setText(when);
    emit signalsInformation(stored ? tr("success.") : tr("Failed to save the code!"));
}

void ProjectUploadDlg::cancelTransfer()
{
    // The running upload returns from its call with no signal; send() removes the archive.
    httpClient->cancel();
    uploading = false;
}

bool ProjectUploadDlg::askUser(const QString& address, quint16 port)
{
    m_asking = true;
    OVUMessageBox box(tr("Send the projects to %1:%2?").arg(address).arg(port), 400, 200, ovuMessageBoxOkCancel,
                      nullptr);
    const bool yes = box.exec() == QDialog::Accepted;
    m_asking = false;
    return yes;
}

void ProjectUploadDlg::dataIsComming(quint8* recvBuff, qlonglong recvLength)
{
    if (!recvBuff || recvLength <= 0 || !isVisible())
        return;
    quint8 buffer[8192];
    std::memset(buffer, 0, sizeof(buffer));
    const qlonglong n = qMin<qlonglong>(recvLength, sizeof(buffer));
    std::memcpy(buffer, recvBuff, static_cast<size_t>(n));

    if (!gl_socket.checkRecvBuff_0xAAAA(buffer, n))
        return;
    const unsigned short opcode = static_cast<unsigned short>((buffer[21] << 8) | buffer[22]);
    if (opcode != kAnnouncement || buffer[25] != kTransferMark)
        return;
    // Nine content bytes: mark, code, address, port.
    if (buffer[16] < 11 + 9)
        return;

    const unsigned short code = static_cast<unsigned short>((buffer[26] << 8) | buffer[27]);
    const QString ip = QString::asprintf("%d.%d.%d.%d", buffer[28], buffer[29], buffer[30], buffer[31]);
    const unsigned short port = static_cast<unsigned short>((buffer[32] << 8) | buffer[33]);

    if (labelCode->isHidden() || uploading || m_asking)
        return;
    // Only an announcement that could be served counts, right code or wrong: from the
    // receiver it names, on one of our own networks, not one the user declined.
    const QHostAddress announced(ip);
    if (port == 0 || !announced.isEqual(gl_socket.lastSender(), QHostAddress::ConvertV4MappedToIPv4))
        return;
    const QString peer = QString("%1:%2").arg(ip).arg(port);
    if (m_refused.contains(peer))
        return;
    // Wrong codes from all receivers together: after each, nothing is looked at for a wait
    // that grows tenfold, so a sweep from one or many addresses never gets far; after a few,
    // a new code is shown as well. The same wrong code announced again counts once.
    const time_t now = m_clock();
    if (now < m_refusedUntil)
        return;
    // The interfaces are read last: only for what could otherwise be served.
    if (m_localNetworksSet ? !isInLocalSubnet(announced, m_localNetworks) : !isInLocalSubnet(announced))
        return;
    bool ok = false;
    const uint shown = labelCode->text().toUInt(&ok);
    if (!ok || shown != code) {
        if (m_wrongCodes.contains(code))
            return;
        m_wrongCodes.insert(code);
        const time_t wait = wrongCodeWait(++m_wrongCount);
        m_refusedUntil = now + wait;
        emit signalsInformation(tr("Wrong code from %1,codes are refused for %2 s!").arg(ip).arg(wait));
        if (m_wrongCodes.size() >= kWrongCodesAllowed) {
            QString next;
            do
                next = newRandomCode();
            while (next == labelCode->text());
            labelCode->setText(next);
            m_wrongCodes.clear();
        }
        return;
    }
    download_project_app request;
    std::memset(&request, 0, sizeof(request));
    request.request_time = static_cast<int64_t>(now);
    request.port = port;
    const QByteArray ipText = ip.toLatin1();
    std::strncpy(request.ip, ipText.constData(), sizeof(request.ip) - 1);
    if (!isValidRequest(request))
        return;

    if (!askUser(ip, port)) {
        m_refused.insert(peer);
        return;
    }
    // Closed while the question was open: nothing is sent.
    if (uploading || labelCode->isHidden() || !isVisible())
        return;

    labelPercent->setText("");
    send(QString("http://%1:%2").arg(ip).arg(port));
}
