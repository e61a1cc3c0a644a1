#pragma once

#include <QList>
#include <QString>
#include <QTimer>
#include <QWidget>

class QtMaterialIconButton;
class QtMaterialLabel;

// One entry of the page history.
struct PageHistoryEntry
{
    QString id;
    QString name;
    QString prm1;
    QString prm2;
};

// The strip across the top of the main window: project or page title, shortcuts, network icon,
// settings behind the lock, Exit; keeps the page history that Back walks through.
class MenuBar : public QWidget
{
    Q_OBJECT

public:
    explicit MenuBar(QWidget* parent = nullptr);

    void setHomePage(bool home);

    bool isUnlocked() const { return unlocked; }
    PageHistoryEntry currentPage() const { return current; }
    QList<PageHistoryEntry> history() const { return pageHistory; }

    // Test seam: how long the settings stay open after the lock dialog was passed.
    void setUnlockInterval(int msec) { unlockInterval = msec; }
    const QTimer& getUnlockTimer() const { return unlockTimer; }

    QtMaterialLabel* projectNameLabel() const { return labelProjectName; }
    QtMaterialLabel* pageTitleLabel() const { return labelPageTitle; }
    QtMaterialLabel* networkLabel() const { return labelNetwork; }
    QString networkPicture() const { return networkPicturePath; }

signals:
    void signalsProjectSetting(QString projectName);
    void signalsNetworkSetting();

public slots:
    void slotsPageCurrent(QString id, QString name, QString prm1, QString prm2);
    void slotsProjectStateChanged(QString projectName);
    void slotsNetworkStateChanged(bool loginSuccess);
    void slotsUnlock();

    void labelProject_pressed();
    void labelMessage_pressed();
    void labelLog_pressed();
    void labelHome_pressed();
    void labelRooms_pressed();
    void labelNetwork_pressed();
    void labelSetting_pressed();
    void labelBack_pressed();
    void pushButtonExit_clicked();

private:
    QtMaterialLabel* pictureLabel(const QString& picture, const QString& toolTip);

    bool unlocked;
    QTimer unlockTimer;
    PageHistoryEntry current;
    QList<PageHistoryEntry> pageHistory;
    int unlockInterval;
    QString networkPicturePath;

    QtMaterialLabel* labelProjectIcon;
    QtMaterialLabel* labelProjectName;
    QtMaterialLabel* labelLogo;
    QtMaterialLabel* labelMessage;
    QtMaterialLabel* labelLog;
    QtMaterialLabel* labelBack;
    QtMaterialLabel* labelPageTitle;
    QtMaterialLabel* labelHome;
    QtMaterialLabel* labelRooms;
    QtMaterialLabel* labelNetwork;
    QtMaterialLabel* labelSetting;
    QtMaterialIconButton* pushButtonExit;
};
