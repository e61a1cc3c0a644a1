#pragma once

#include "settings/ProjectTransferDlg.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class HttpClient;
#include "link/HttpServer.h"
class QTimer;
class QtMaterialFlatButton;
class QtMaterialLineEdit;

// Fetches projects as a zip archive, from the project server by the code it gave, or from
// another computer: the dialog then listens for one transfer and announces its address with
// the typed code every second. Every project received is added to the project list, under a
// new name when its name is taken.
class ProjectDownloadDlg : public ProjectTransferDlg
{
    Q_OBJECT

public:
    explicit ProjectDownloadDlg(QWidget* parent = nullptr);
    ~ProjectDownloadDlg() override;

    // Appends the names of the sub-folders of path, by name ignoring case.
    static void getDownloadProjectList(QString path, QStringList& list);

    bool downloaded = false;

    bool isDownloading() const { return downloading; }
    QString currentArchive() const { return archivePath; }
    HttpServer* receiver() const { return httpServer; }
    HttpClient* client() const { return httpClient; }
    QTimer* timer() const { return announceTimer; }

    QtMaterialLineEdit* codeEdit() const { return lineEditCode; }
    QtMaterialFlatButton* serverButton() const { return pushButtonDownloadServer; }
    QtMaterialFlatButton* deviceButton() const { return pushButtonDownloadDevice; }

public slots:
    void pushButtonDownloadServer_clicked();
    void pushButtonDownloadDevice_clicked();
    void slotsDownloadDB();
    void slotsDownloadServer(QByteArray data);
    void slotsDownloadData(QByteArray postData);
    void slotsReplyFinished();
    void slotsReplyErrorString(QString errorString);
    // A request the receiver refused, or a transfer it lost: said, and the wait goes on.
    void slotsReceiverErrorString(QString errorString);

protected:
    void cancelTransfer() override;

private:
    bool checkCode();
    void discardServer();
    void newArchive();

    bool downloading = false;
    QString archivePath;
    QTimer* announceTimer;
    QPointer<HttpServer> httpServer;
    HttpClient* httpClient;

    QTemporaryDir m_staging;
    qint64 m_received = 0;     // bytes handed over for the current archive
    bool m_writeFailed = false;

    QtMaterialLineEdit* lineEditCode;
    QtMaterialFlatButton* pushButtonDownloadServer;
    QtMaterialFlatButton* pushButtonDownloadDevice;
};
