#include "link/HttpClient.h"

#include <QDebug>
#include <QEventLoop>
#include <QFile>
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

bool HttpClient::post(const QString& url, const QByteArray& contentType,
                      const QByteArray& deviceType, const QByteArray& body, bool isUpload)
{
    QScopedValueRollback<bool> busy(m_busy, true);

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

    m_tooLarge = false;
    QNetworkReply* reply = manager.post(request, body);
    connect(reply, &QNetworkReply::downloadProgress, this, [this, reply](qint64 received, qint64 total) {
        if (!m_tooLarge && (received > m_maxReplySize || total > m_maxReplySize)) {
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
    return true;
}

void HttpClient::replyFinished(QNetworkReply* reply)
{
    if (m_tooLarge)
        emit signalsReplyErrorString(tr("Data too large."));
    else if (reply->error() == QNetworkReply::OperationCanceledError)   // else only the time-out cancels
        emit signalsReplyErrorString(tr("Transfer timed out."));
    else if (reply->error() != QNetworkReply::NoError)
        emit signalsReplyErrorString(reply->errorString());
    else
        emit signalsReplyFinished(reply->readAll());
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
