#pragma once

#include "settings/ProjectTransferDlg.h"

#include <QHash>
#include <QList>
#include <QNetworkAddressEntry>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <ctime>
#include <functional>

class HttpClient;
class QtMaterialFlatButton;
class QtMaterialLabel;

// One receiving computer whose announcement was accepted.
struct download_project_app {
    int64_t request_time; // seconds since 1970
    uint16_t port;
    char ip[134];         // dotted IPv4 text
};

// Sends the chosen projects, packed into one zip archive, to the project server (which
// answers with a code) or to another computer that announces itself with the transfer code
// this dialog shows.
class ProjectUploadDlg : public ProjectTransferDlg
{
    Q_OBJECT

public:
    explicit ProjectUploadDlg(QWidget* parent = nullptr);
    ~ProjectUploadDlg() override;

    void initDlgCtrl();

    // A new four-digit transfer code from a secure random source.
    QString newRandomCode();
    // The repeat filter: a receiver is served at most once per 10 seconds.
    bool isValidRequest(download_project_app request);

    QStringList projectNames;

    bool isUploading() const { return uploading; }
    // Test seam: the clock of the repeat filter and of the wrong-code wait (seconds since 1970).
    void setClock(std::function<time_t()> clock) { m_clock = std::move(clock); }
    // Test seam: the networks a receiver must lie in (default: those of the interfaces that are up).
    void setLocalNetworks(const QList<QNetworkAddressEntry>& entries)
    {
        m_localNetworks = entries;
        m_localNetworksSet = true;
    }
    HttpClient* client() const { return httpClient; }

    QtMaterialFlatButton* serverButton() const { return pushButtonSendToServer; }
    QtMaterialFlatButton* deviceButton() const { return pushButtonSendToOtherDevice; }
    QtMaterialLabel* tipLabel() const { return labelTip; }
    QtMaterialLabel* captionLabel() const { return labelCaption; }
    QtMaterialLabel* codeLabel() const { return labelCode; }
    QtMaterialLabel* timeLabel() const { return labelTime; }

public slots:
    void pushButtonSendToServer_clicked();
    void pushButtonSendToOtherDevice_clicked();
    void slotsReplyFinished(QByteArray data);
    void slotsReplyErrorString(QString errorString);
    void dataIsComming(quint8* recvBuff, qlonglong recvLength);

protected:
    void cancelTransfer() override;

private:
    bool pack(QString& archive);
    void send(const QString& url);
    bool askUser(const QString& address, quint16 port);

    bool uploading = false;
    bool toServer = false;
    QList<download_project_app> requestList;
    HttpClient* httpClient;

    QTemporaryDir m_staging;
    QSet<QString> m_refused;   // receivers the user declined ("ip:port")
    // Distinct wrong codes announced, by any receiver, while this code is shown.
    QSet<unsigned short> m_wrongCodes;
    // Wrong codes counted while the dialog shows codes; after each, no announcement is looked
    // at until m_refusedUntil (seconds since 1970), a wait ten times longer each time.
    int m_wrongCount = 0;
    time_t m_refusedUntil = 0;
    bool m_asking = false;
    std::function<time_t()> m_clock;
    QList<QNetworkAddressEntry> m_localNetworks;
    bool m_localNetworksSet = false;

    QtMaterialLabel* labelCaption;
    QtMaterialLabel* labelCode;
    QtMaterialLabel* labelTime;
    QtMaterialFlatButton* pushButtonSendToServer;
    QtMaterialFlatButton* pushButtonSendToOtherDevice;
};
