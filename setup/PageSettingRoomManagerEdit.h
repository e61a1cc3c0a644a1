#pragma once

#include "shell/MyDialog.h"

#include <QList>
#include <QStringList>

#include <functional>

class ManagerItem;
class QtMaterialLabel;
class QtMaterialLineEdit;
class QtMaterialTabs;
class SetupPageForm;

// "Edit Room": the room's name and picture above eleven device tabs. Nothing is saved by a
// button: the name and picture are written when the page is left, as are the form tabs.
class PageSettingRoomManagerEdit : public MyDialog
{
    Q_OBJECT

public:
    PageSettingRoomManagerEdit(QString id, QString name, QWidget* parent);
    ~PageSettingRoomManagerEdit() override;

    // The tab captions in tab order (untranslated, as the tab factories are keyed).
    static QStringList tabCaptions();

    // How a tab page built by another library is made and how a room is loaded into it.
    using TabCreator = std::function<QWidget*()>;
    using TabLoader = std::function<void(QWidget* page, int roomId)>;
    // Sets the page of the tab with this caption for editors built afterwards; false when no
    // tab has that caption. Without one the tab shows an empty page.
    static bool setTabFactory(const QString& caption, TabCreator create, TabLoader load);
    static void clearTabFactory(const QString& caption);
    // A list tab, loaded with updatelist(room id).
    template <class Tab>
    static bool setListTab(const QString& caption)
    {
        return setTabFactory(
            caption, [] { return new Tab(nullptr); },
            [](QWidget* page, int roomId) { static_cast<Tab*>(page)->updatelist(roomId); });
    }

    int roomId() const { return m_roomId; }
    QtMaterialLineEdit* roomNameEdit() const { return lineEditRoomName; }
    ManagerItem* pictureTile() const { return itemRoomIcon; }
    QtMaterialLabel* editIcon() const { return labelModifyRoomIcon; }
    QtMaterialTabs* tabBar() const { return tabs; }
    QWidget* tabPage(int index) const { return m_pages.value(index); }
    // The page shown under the tab bar; nullptr before the first tab change.
    QWidget* visibleTabPage() const;

public slots:
    void slotsPageEnter(QString roomId, QString resetTabs);
    void slotsPageLeave(QString id);
    void slotsIconEdit(QString iconName);
    void currentChanged(int index);
    void labelModifyRoomIcon_pressed();

private:
    int m_roomId = 0;
    QtMaterialLineEdit* lineEditRoomName;
    ManagerItem* itemRoomIcon;
    QtMaterialLabel* labelModifyRoomIcon;
    QtMaterialTabs* tabs;
    QList<QWidget*> m_pages;
    QList<TabLoader> m_loaders;
    SetupPageForm* ui;
};
