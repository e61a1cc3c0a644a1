// The mood pages reached through the main window: the room editor's Moods tab, the mood page,
// the free-command editor and back, and Back without saving.

#include <QSignalSpy>
#include <QtTest>

#include <memory>

#include "link/BroadcastSocket.h"
#include "material/QtMaterialCheckBox.h"
#include "material/QtMaterialComboBox.h"
#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialLineEdit.h"
#include "moods/MoodsPages.h"
#include "moods/PageSettingRoomManagerMoods.h"
#include "moods/PageSettingRoomManagerMoodsDiyCommand.h"
#include "moods/PageSettingRoomManagerMoodsInformation.h"
#include "setup/PageSettingRoomManagerEdit.h"
#include "setup/SetupPages.h"
#include "shell/MainWindow.h"
#include "shell/ManagerItem.h"
#include "shell/MenuBar.h"
#include "store/CppSQLite3DB.h"
#include "store/QueryHelpers.h"
#include "store/StoreGlobals.h"
#include "support/TestProject.h"
#include "support/TestProjectLights.h"

namespace {

// A table name cannot be a bound parameter, so it goes into the SQL text and only the mood id is
// bound. The room is fixed at 1, the room both tests open.
int rows(const QString& table, int moodId)
{
    return getValueFromDb(QString("select count(*) as n from %1 where mood_id=? and room_id=1").arg(table),
                          {moodId}, "n");
}

} // namespace

// The two tests share one project and one window, and Qt Test runs them in declaration order.
// backWithoutSaving depends on mood 1 as addMoodWithCommand left it: it expects 2 as the next mood
// id and finds mood 1's tile and command still there at the end.
class TestMoodNavigation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        screen_cx = 1920;
        addTestLights(m_project);
        registerSetupPages();
        registerMoodsPages();
        m_window.reset(new MainWindow(nullptr));
    }
    // Drops the window while the project whose database its pages use is still alive.
    void cleanupTestCase() { m_window.reset(); }

    void addMoodWithCommand();
    void backWithoutSaving();

private:
    // Looks the tab up by its caption, so the order of the editor's tabs may change without
    // breaking the tests. Gives null when the page or the tab is of another class, which the
    // caller has to check.
    PageSettingRoomManagerMoods* moodsTab()
    {
        auto* editor = qobject_cast<PageSettingRoomManagerEdit*>(m_window->findPage("Edit Room"));
        if (!editor)
            return nullptr;
        const int tab = PageSettingRoomManagerEdit::tabCaptions().indexOf("Moods");
        return qobject_cast<PageSettingRoomManagerMoods*>(editor->tabPage(tab));
    }
    PageSettingRoomManagerMoodsInformation* information()
    {
        return qobject_cast<PageSettingRoomManagerMoodsInformation*>(m_window->findPage("Moods Information"));
    }
    PageSettingRoomManagerMoodsDiyCommand* commands()
    {
        return qobject_cast<PageSettingRoomManagerMoodsDiyCommand*>(m_window->findPage("Diy Command"));
    }

    // Declared before the window, so that even without cleanupTestCase the window would be
    // destroyed first.
    TestProject m_project;
    std::unique_ptr<MainWindow> m_window;
};

void TestMoodNavigation::addMoodWithCommand()
{
    // Opens the editor through the socket's page signal instead of a call on the window, so the
    // window's own page switching is part of the test.
    emit gl_socket.signalsPageIdChanged("Edit Room", "Edit Room", "1", "1");
    PageSettingRoomManagerMoods* tab = moodsTab();
    QVERIFY(tab);
    QCOMPARE(tab->tiles().size(), 1); // the add tile
    emit tab->tiles().last()->signalsPressed();

    PageSettingRoomManagerMoodsInformation* info = information();
    QVERIFY(info);
    QVERIFY(info->isVisible());
    // No mood has been saved yet, so the add tile hands out id 1.
    QCOMPARE(info->moodId(), 1);
    QCOMPARE(info->roomId(), 1);
    info->nameEdit()->setText("Evening");
    info->checkBox(PageSettingRoomManagerMoodsInformation::Light)->setChecked(true);

    info->selectButton()->click();
    PageSettingRoomManagerMoodsDiyCommand* editor = commands();
    QVERIFY(editor);
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->moodId(), 1);
    QCOMPARE(editor->roomId(), 1);
    editor->subnetEdit()->setText("1");
    editor->deviceEdit()->setText("40");
    editor->typeSelector()->setCurrentIndex(editor->typeSelector()->findText("Scene Switch"));
    editor->prmEdit(0)->setText("2");
    editor->prmEdit(1)->setText("5");
    editor->saveButton()->click();
    // The command is stored as soon as its editor saves, before the mood itself has a row. That is
    // why leaving without saving has something to remove.
    QCOMPARE(rows("tbl_mood_command", 1), 1);

    // back on the mood page with the form as it was and the new command listed
    QVERIFY(info->isVisible());
    // The name and the tick are not in the database yet, so they can only be right if the form was
    // not cleared or reloaded on the way back.
    QCOMPARE(info->nameEdit()->text(), QString("Evening"));
    QVERIFY(info->checkBox(PageSettingRoomManagerMoodsInformation::Light)->isChecked());
    QCOMPARE(info->commands().size(), 1);

    info->saveButton()->click();
    QVERIFY(m_window->findPage("Edit Room")->isVisible());
    QCOMPARE(rows("tbl_mood", 1), 1);
    // The test ticked only Light, yet diy_bool is expected to be 1 for a mood that has a command.
    QCOMPARE(getValueFromDb("select diy_bool from tbl_mood where mood_id=1", "diy_bool"), 1);
    // No light was set by hand: the rows come from ticking Light in a project filled by
    // addTestLights.
    QCOMPARE(rows("tbl_mood_light_status", 1), 9);
    QCOMPARE(rows("tbl_mood_command", 1), 1); // the history hook keeps a saved mood's commands
    // The saved mood and the add tile, which stays last.
    QCOMPARE(tab->tiles().size(), 2);
    QCOMPARE(tab->tiles().first()->getCaption(), QString("Evening"));

    // the mood's tile opens it again, loaded from the database
    emit tab->tiles().first()->signalsPressed();
    QVERIFY(info->isVisible());
    QVERIFY(info->moodExists());
    QCOMPARE(info->nameEdit()->text(), QString("Evening"));
}

void TestMoodNavigation::backWithoutSaving()
{
    emit gl_socket.signalsPageIdChanged("Edit Room", "Edit Room", "1", "1");
    PageSettingRoomManagerMoods* tab = moodsTab();
    emit tab->tiles().last()->signalsPressed();
    PageSettingRoomManagerMoodsInformation* info = information();
    // Id 1 is taken by the mood saved in the test before.
    QCOMPARE(info->moodId(), 2);
    info->selectButton()->click();
    PageSettingRoomManagerMoodsDiyCommand* editor = commands();
    editor->subnetEdit()->setText("1");
    editor->deviceEdit()->setText("41");
    editor->saveButton()->click();
    QCOMPARE(rows("tbl_mood_command", 2), 1);
    QVERIFY(info->isVisible());

    // Back to the room editor: the mood was never saved, so its commands go
    m_window->getMenuBar()->labelBack_pressed();
    QVERIFY(m_window->findPage("Edit Room")->isVisible());
    QCOMPARE(rows("tbl_mood_command", 2), 0);
    QCOMPARE(rows("tbl_mood", 2), 0);
    // The clean-up must stop at the unsaved mood: the saved mood's command stays.
    QCOMPARE(rows("tbl_mood_command", 1), 1);
    QCOMPARE(tab->tiles().size(), 2);
}

QTEST_MAIN(TestMoodNavigation)
#include "tst_mood_navigation.moc"
