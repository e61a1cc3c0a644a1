#include "link/HttpClient.h"

#include <QDebug>
#include <QEventLoop>
#include <QFile>
#include <QFileDevice>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QScopedValueRollback>
#include <QUrl>

namespace {
QString g_serverHost = QStringLiteral("127.0.0.1");
quint16 g_serverPort = 6001;
}

HttpClient::HttpClient(QObject* parent)
    : QObject(parent)
{
}

void HttpClient::setProjectServer(const QString& host, quint16 port)
{
    g_serverHost = host;
    g_serverPort = port;
}

QString HttpClient::projectServerHost()
{
    return g_serverHost;
}

quint16 HttpClient::projectServerPort()
{
    return g_serverPort;
}

QString HttpClient::projectServerUrl(const QString& path)
{
    return QStringLiteral("http://%1:%2%3").arg(g_serverHost).arg(g_serverPort).arg(path);
}

bool HttpClient::upload(QString url, QString filePath, int deviceType)
{
    if (url.isEmpty() || filePath.isEmpty())
        return false;
    if (m_busy) {
        qDebug() << "transfer refused: another one is running";
        return false;
    }

    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0) {
        qDebug("file open failed");
        emit signalsReplyErrorString(tr("file open failed"));
        return false;
    }
    const QByteArray data = file.readAll();
    file.close();
    if (data.isEmpty()) {
        qDebug("file is empty");
        emit signalsReplyErrorString(tr("file is empty"));
        return false;
    }

    return post(url, "application/zip", QByteArray::number(deviceType), data, true);
}

bool HttpClient::download(QString url, QString token)
{
    if (url.isEmpty())
        return false;
    if (m_busy) {
        qDebug() << "transfer refused: another one is running";
        return false;
    }

    QJsonObject obj;
    obj.insert(QStringLiteral("token"), token);
    return post(url, "application/json", QByteArray(), QJsonDocument(obj).toJson(), false);
}

bool HttpClient::download(QString url, QString token, QString filePath)
{
    if (url.isEmpty() || filePath.isEmpty())
        return false;
    if (m_busy) {
        qDebug() << "transfer refused: another one is running";
        return false;
    }
    QFile file(filePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        emit signalsReplyErrorString(tr("file open failed"));
        return false;
    }
    QJsonObject obj;
    obj.insert(QStringLiteral("token"), token);
    const bool sent = post(url, "application/json", QByteArray(), QJsonDocument(obj).toJson(), false, &file);
    file.close();
    return sent;
}

void HttpClient::takeReplyBytes(QNetworkReply* reply)
{
    if (m_tooLarge || m_sinkFailed)
        return;
    const QByteArray bytes = reply->readAll();
    m_received += bytes.size();
    if (m_received > m_maxReplySize) {
        m_tooLarge = true;
        m_body.clear();
        reply->abort();
        return;
    }
    if (!m_sink) {
        m_body.append(bytes);
    } else if (m_sink->write(bytes) != bytes.size()) {
        m_sinkFailed = true;
        reply->abort();
    }
}

bool HttpClient::post(const QString& url, const QByteArray& contentType,
                      const QByteArray& deviceType, const QByteArray& body, bool isUpload, QIODevice* sink)
{
    QScopedValueRollback<bool> busy(m_busy, true);
    m_sink = sink;
    m_body.clear();
    m_received = 0;
    m_tooLarge = false;
    m_sinkFailed = false;

    QNetworkRequest request{QUrl(url)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    if (!deviceType.isNull())
        request.setRawHeader("deviceType", deviceType);
    if (m_transferTimeout > 0)
        request.setTransferTimeout(m_transferTimeout);

    QNetworkAccessManager manager;
    QEventLoop loop;
    connect(&manager, &QNetworkAccessManager::finished, this, &HttpClient::replyFinished);
    connect(&manager, &QNetworkAccessManager::finished, &loop, &QEventLoop::quit);

    QNetworkReply* reply = manager.post(request, body);
    // The body is taken as it arrives, never held whole when it goes to a file, and a
    // declared or actual size above the cap ends the transfer.
    reply->setReadBufferSize(64 * 1024);
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] { takeReplyBytes(reply); });
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > m_maxReplySize && !m_tooLarge) {
            m_tooLarge = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::errorOccurred, this, &HttpClient::upLoadError);
    if (isUpload)
        connect(reply, &QNetworkReply::uploadProgress, this, &HttpClient::loadProgress);
    else
        connect(reply, &QNetworkReply::downloadProgress, this, &HttpClient::downloadProgress);

    if (!reply->isFinished())
        loop.exec();
    m_sink = nullptr;
    m_body.clear();
    return true;
}

void HttpClient::replyFinished(QNetworkReply* reply)
{
    if (!m_tooLarge && !m_sinkFailed)
        takeReplyBytes(reply);
    // The file holds every byte before anyone hears that the reply has ended.
    if (auto* file = qobject_cast<QFileDevice*>(m_sink); file && !m_tooLarge && !m_sinkFailed && !file->flush())
        m_sinkFailed = true;
    const bool failed = m_tooLarge || m_sinkFailed || reply->error() != QNetworkReply::NoError;
    if (failed) {
        // Nothing of a failed download stays behind.
        if (auto* file = qobject_cast<QFileDevice*>(m_sink))
            file->resize(0);
        m_body.clear();
    }
    if (m_tooLarge)
        emit signalsReplyErrorString(tr("Data too large."));
    else if (m_sinkFailed)
        emit signalsReplyErrorString(tr("file write failed"));
    else if (reply->error() == QNetworkReply::OperationCanceledError)   // only the transfer time-out cancels
        emit signalsReplyErrorString(tr("Transfer timed out."));
    else if (reply->error() != QNetworkReply::NoError)
        emit signalsReplyErrorString(reply->errorString());
    else if (m_sink)
        emit signalsReplyFinished(QByteArray());
    else
        emit signalsReplyFinished(m_body);
    reply->deleteLater();
}

void HttpClient::upLoadError(QNetworkReply::NetworkError errorcode)
{
    qDebug("QNetworkReply::NetworkError::%d", int(errorcode));
}

int HttpClient::percentOf(qlonglong done, qlonglong total)
{
    if (done <= 0 || total <= 0)
        return 100;
    return int(float(done * 100) / float(total));
}

void HttpClient::loadProgress(qlonglong bytesSent, qlonglong bytesTotal)
{
    emit signalsReplyPercent(percentOf(bytesSent, bytesTotal));
}

void HttpClient::downloadProgress(qlonglong bytesReceived, qlonglong bytesTotal)
{
    emit signalsReplyPercent(percentOf(bytesReceived, bytesTotal));
}
