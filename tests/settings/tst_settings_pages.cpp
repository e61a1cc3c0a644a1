// The settings menu, its reach from the menu bar, and the about page.

#include "SettingsTestSupport.h"

#include "material/QtMaterialLabel.h"
#include "material/QtMaterialLineEdit.h"
#include "settings/PageSetting.h"
#include "settings/PageSettingAbout.h"
#include "settings/PageSettingNetwork.h"
#include "shell/PageFactory.h"
#include "settings/PageSettingChangeDeviceAddress.h"
#include "settings/PageSettingProject.h"
#include "settings/PageSettingProjectInformation.h"
#include "settings/SettingPages.h"
#include "shell/MainWindow.h"
#include "shell/MenuBar.h"
#include "shell/ProjectSettingItem.h"
#include "shell/SettingItem.h"
#include "shell/UnlockDlg.h"
#include "store/DatabaseOpening.h"
#include "store/StoreGlobals.h"

#include <QDir>
#include <QGridLayout>
#include <QtTest>

namespace {

// The search is recursive and takes in labels that were never shown, so a page can be checked
// straight after construction.
QStringList labelTexts(const QWidget& page)
{
    QStringList texts;
    for (const QLabel* label : page.findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

// Returns the first visible page in the window's own order, or null when none is visible. In Qt a
// widget counts as visible only while its ancestors are visible too, so callers check the result
// before using it.
MyDialog* visiblePage(const MainWindow& window)
{
    for (MyDialog* page : window.getPages()) {
        if (page->isVisible())
            return page;
    }
    return nullptr;
}

} // namespace

// Qt Test runs these slots in declaration order against one shared project, with its database and
// ini file, and one global screen width. A test that changes any of these puts it back before its
// assertions, because a failed check returns from the slot at once and would leave the change to
// the tests that follow.
class TestSettingsPages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void menuTiles();
    // Qt Test pairs this with menuGrid by the _data suffix and runs menuGrid once for each row
    // added here.
    void menuGrid_data();
    void menuGrid();
    void menuTileOpensItsCaption();
    void reachableFromMenuBar();
    void aboutVersions();
    void aboutWithoutVersionRow();
    void aboutVendorRoundTrip();
    void aboutVendorSaveFails();

private:
    // Created in initTestCase and deleted in cleanupTestCase. It has no QObject parent to free it.
    SettingsTestProject* project = nullptr;
};

void TestSettingsPages::initTestCase()
{
    project = new SettingsTestProject();
    screen_cx = 1920;
}

void TestSettingsPages::cleanupTestCase()
{
    delete project;
}

void TestSettingsPages::menuTiles()
{
    PageSetting page("Setting", "Setting", nullptr);
    const QList<SettingItem*> tiles = page.tiles();
    QStringList captions;
    for (SettingItem* tile : tiles)
        captions << tile->caption();
    QCOMPARE(captions, QStringList({"Project Setting", "Rooms Manager", "Message Manager", "Change Device Address",
                                    "Network Setting", "3D View Manager", "About"}));
    // Counting the children as well shows that the page holds no tile that tiles() leaves out.
    QCOMPARE(page.findChildren<SettingItem*>().size(), 7);
    for (SettingItem* tile : tiles) {
        QCOMPARE(tile->size(), QSize(256, 256));
        const QSize picture = tile->caption() == "3D View Manager" ? QSize(160, 160) : QSize(128, 128);
        QCOMPARE(tile->pictureSize(), picture);
        // A pixmap is null when its path cannot be loaded, so this catches a picture missing from
        // the resources.
        QVERIFY2(!QPixmap(tile->picture()).isNull(), qPrintable(tile->picture()));
    }
    QCOMPARE(tiles.at(5)->picture(), QString(":/myImages/png/settings/icon-settings-3dview.png"));
}

void TestSettingsPages::menuGrid_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("spacing");
    QTest::addColumn<int>("stretchColumn");
    QTest::addColumn<int>("stretchRow");

    // The spacing is the width left over by the 256 pixel tiles, shared among one more gap than
    // there are columns: (1920 - 7 * 256) / 8 = 16. The stretch goes to the first column and row
    // after the tiles.
    QTest::newRow("1920: one row") << 1920 << 7 << 16 << 7 << 1;
    // Five tiles would fill 1280 exactly and leave no gaps, so four are expected: (1280 - 1024) /
    // 5 = 51, rounded down. Seven tiles then take rows 0 and 1, which puts the stretch in row 2.
    QTest::newRow("1280: four and three") << 1280 << 4 << 51 << 4 << 2;
    // Nine columns fit but only seven tiles exist, so the stretch column is 7, right after the
    // last tile, and not 9.
    QTest::newRow("2560: nine columns") << 2560 << 9 << 25 << 7 << 1;
    // There is still one column when not even one tile fits, and the spacing stops at 0 instead of
    // going negative.
    QTest::newRow("narrower than a tile") << 200 << 1 << 0 << 1 << 7;
}

void TestSettingsPages::menuGrid()
{
    QFETCH(int, width);
    QFETCH(int, columns);
    QFETCH(int, spacing);
    QFETCH(int, stretchColumn);
    QFETCH(int, stretchRow);

    screen_cx = width;
    PageSetting page("Setting", "Setting", nullptr);
    // The page takes the width while it is being constructed, so the global can be reset before
    // the first check.
    screen_cx = 1920;
    QGridLayout* grid = page.grid();
    QCOMPARE(grid->horizontalSpacing(), spacing);
    QCOMPARE(grid->verticalSpacing(), 20);
    const QList<SettingItem*> tiles = page.tiles();
    for (int i = 0; i < tiles.size(); ++i) {
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(grid->indexOf(tiles.at(i)), &row, &column, &rowSpan, &columnSpan);
        // Tiles fill the grid row by row. With four columns, tile 5 belongs in row 1, column 1.
        QCOMPARE(row, i / columns);
        QCOMPARE(column, i % columns);
    }
    for (int c = 0; c < grid->columnCount(); ++c)
        QCOMPARE(grid->columnStretch(c), c == stretchColumn ? 1 : 0);
    for (int r = 0; r < grid->rowCount(); ++r)
        QCOMPARE(grid->rowStretch(r), r == stretchRow ? 1 : 0);
}

void TestSettingsPages::menuTileOpensItsCaption()
{
    PageSetting page("Setting", "Setting", nullptr);
    page.resize(1920, 800);
    page.show();
    // The spy has to be connected before the click, since it records only signals emitted during
    // its lifetime.
    QSignalSpy requests(&gl_socket, &BroadcastSocket::signalsPageIdChanged);
    for (SettingItem* tile : page.tiles()) {
        if (tile->caption() == "Rooms Manager")
            clickWidget(tile);
    }
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.at(0), QList<QVariant>({"Rooms Manager", "Rooms Manager", "", ""}));
}

void TestSettingsPages::reachableFromMenuBar()
{
    registerSettingPages();
    project->bus();
    MainWindow window(nullptr);
    UnlockDlg::clearAnswers();
    // One answer is queued for the whole test, so the later returns to the menu have to work
    // without another.
    UnlockDlg::answerNext("kub304");
    window.getMenuBar()->labelSetting_pressed();
    auto* menu = qobject_cast<PageSetting*>(visiblePage(window));
    QVERIFY(menu);
    QCOMPARE(menu->getId(), QString("Setting"));

    const QStringList own = {"Project Setting", "Change Device Address", "About"};
    for (const QString& caption : PageSetting::tileCaptions()) {
        SettingItem* tile = nullptr;
        for (SettingItem* t : menu->tiles()) {
            if (t->caption() == caption)
                tile = t;
        }
        QVERIFY(tile);
        // The canvas's kinetic scroller holds presses back for a while; the tile's own
        // press signal stands for the click.
        emit tile->signalsPressed();
        MyDialog* shown = visiblePage(window);
        QVERIFY(shown);
        QCOMPARE(shown->getId(), caption);
        if (caption == "Project Setting")
            QVERIFY(qobject_cast<PageSettingProject*>(shown));
        else if (caption == "Change Device Address")
            QVERIFY(qobject_cast<PageSettingChangeDeviceAddress*>(shown));
        else if (caption == "About")
            QVERIFY(qobject_cast<PageSettingAbout*>(shown));
        else if (caption == "Network Setting")
            QVERIFY(qobject_cast<PageSettingNetwork*>(shown));
        else
            QVERIFY(PageFactory::isRegistered(caption));
        window.getMenuBar()->labelSetting_pressed();
        // Comparing pointers shows that the window reuses the same menu page, which keeps menu and
        // its tiles valid for the next round.
        QCOMPARE(visiblePage(window), menu);
    }

    // The project list's row opens that project's information page.
    emit menu->tiles().at(0)->signalsPressed();
    auto* list = qobject_cast<PageSettingProject*>(visiblePage(window));
    QVERIFY(list);
    QCOMPARE(list->rows().size(), 1);
    emit list->rows().at(0)->signalsPressed();
    auto* information = qobject_cast<PageSettingProjectInformation*>(visiblePage(window));
    QVERIFY(information);
    QCOMPARE(information->projectNameEdit()->text(), QString("Home"));
    QCOMPARE(information->temperatureHighEdit()->text(), QString("35"));
    UnlockDlg::clearAnswers();
}

void TestSettingsPages::aboutVersions()
{
    PageSettingAbout page("About", "About", nullptr);
    QCOMPARE(page.objectName(), QString("PageSettingAbout"));
    const QStringList texts = labelTexts(page);
    QVERIFY(texts.contains("V3.07"));
    QVERIFY(texts.contains("V" + currentSchemaVersion()));
    for (const char* text : {"Vendor/Agent Information", "Name", "Phone", "Software Information",
                             "Software Version", "Database Version"})
        QVERIFY2(texts.contains(QString::fromLatin1(text)), text);
    page.resize(1600, 900);
    page.show();
    // Grabbing renders the page into a pixmap, so its painting code runs as well.
    QVERIFY(!page.grab().isNull());
}

void TestSettingsPages::aboutWithoutVersionRow()
{
    QVERIFY(gl_sqlite3db.execDML("delete from tbl_version"));
    PageSettingAbout page("About", "About", nullptr);
    // The row goes back before any check. The page was built while the table was empty, so its
    // labels still show that case.
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_version(name,version,date) values('bms',?,'2024-01-01')",
                                 {currentSchemaVersion()}));
    const QStringList texts = labelTexts(page);
    // With no stored version only the prefix remains, while the software version does not depend
    // on the table.
    QVERIFY(texts.contains("V"));
    QVERIFY(texts.contains("V3.07"));
}

void TestSettingsPages::aboutVendorRoundTrip()
{
    {
        PageSettingAbout page("About", "About", nullptr);
        QCOMPARE(page.nameEdit()->text(), QString());
        page.show();
        page.nameEdit()->setFocus();
        page.nameEdit()->setText("Acme Installers");
        // In Qt, setText alone does not emit editingFinished; the Return key does, and that
        // triggers the save.
        QTest::keyClick(page.nameEdit(), Qt::Key_Return);
    }
    // Ending the edit stores both fields, the untouched one as it was.
    QCOMPARE(SettingsTestProject::iniValue("about/about_name").toString(), QString("Acme Installers"));
    // A missing key gives an invalid variant, whereas a stored empty string is valid, so this
    // shows that the phone was really written.
    QVERIFY(SettingsTestProject::iniValue("about/about_phone").isValid());
    QCOMPARE(SettingsTestProject::iniValue("about/about_phone").toString(), QString());
    {
        PageSettingAbout page("About", "About", nullptr);
        page.phoneEdit()->setText("+1 555 0100");
        emit page.phoneEdit()->editingFinished();
    }
    // A fresh page has to read both values back, which also shows that saving the phone kept the
    // name stored earlier.
    PageSettingAbout page("About", "About", nullptr);
    QCOMPARE(page.nameEdit()->text(), QString("Acme Installers"));
    QCOMPARE(page.phoneEdit()->text(), QString("+1 555 0100"));
}

void TestSettingsPages::aboutVendorSaveFails()
{
    PageSettingAbout page("About", "About", nullptr);
    const QString ini = settingsFilePath();
    const QString aside = ini + ".aside";
    QVERIFY(QFile::rename(ini, aside));
    // A directory now occupies the path of the ini file, so the settings cannot be written there.
    // The real file had to be moved aside first to free the name.
    QVERIFY(QDir().mkpath(ini));
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    page.nameEdit()->setText("Other");
    emit page.nameEdit()->editingFinished();
    // The directory is removed and the real file restored before the notice is compared, so a
    // wrong notice does not cost the shared project its settings.
    QVERIFY(QDir(ini).removeRecursively());
    QVERIFY(QFile::rename(aside, ini));
    QCOMPARE(noticeTexts(notices), QStringList({"Failed to save the settings!"}));
}

// Supplies main() with the application object that widgets need. The moc output is included below
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestSettingsPages)
#include "tst_settings_pages.moc"
