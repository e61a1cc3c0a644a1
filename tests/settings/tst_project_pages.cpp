// The project list page and the project information page, against a real project list.

#include "SettingsTestSupport.h"

#include "material/QtMaterialFlatButton.h"

#include "material/QtMaterialCheckBox.h"
#include "material/QtMaterialIconButton.h"
#include "material/QtMaterialLineEdit.h"
#include "settings/PageSettingProject.h"
#include "settings/PageSettingProjectInformation.h"
#include "settings/ProjectAddDlg.h"
#include "settings/ProjectDownloadDlg.h"
#include "settings/ProjectUploadDlg.h"
#include "shell/OVUMessageBox.h"
#include "shell/ProjectSettingItem.h"
#include "store/DatabaseOpening.h"
#include "support/DatabaseChecks.h"
#include "store/ProjectList.h"
#include "store/StoreGlobals.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTimer>
#include <QtTest>

namespace {

// A file that cannot be opened reads as an empty string, the same as an empty file.
// appendBareProject relies on this: with no text there is no marker to find, so it returns false.
QString readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// Replaces the whole content. A short write counts as failure, since write returns the number of
// bytes taken, or -1 on an error.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Adds a list entry as a hand-edited project list could hold it: any name, only the name node.
bool appendBareProject(const QString& name)
{
    // The entry goes in just before the first <current> tag, and without that tag nothing is
    // written. The name is escaped, so a character such as & or < cannot break the XML. As the
    // entry has no price or temperature nodes, informationMissingNodes can use it too.
    QString xml = readFile(projectListPath());
    const int at = xml.indexOf("<current>");
    if (at < 0)
        return false;
    xml.insert(at, "<project><name>" + name.toHtmlEscaped() + "</name></project>\n");
    return writeFile(projectListPath(), xml.toUtf8());
}

// A project with its list entry and a folder holding one file.
void makeProject(const QString& name)
{
    // QVERIFY records a failure and returns from this helper only, so the calling test carries on.
    // The .db3 file holds one byte and is no real database: the tests look only at whether it is
    // still there.
    QVERIFY(addProject(name));
    QVERIFY(QDir().mkpath(projectFolderPath(name)));
    QVERIFY(writeFile(projectFolderPath(name) + "/" + name + ".db3", "x"));
}

// Names come in the order of page.rows(), so comparing the list checks the order as well as the
// content.
QStringList rowNames(const PageSettingProject& page)
{
    QStringList names;
    for (ProjectSettingItem* row : page.rows())
        names << row->getProjectName();
    return names;
}

// Gives nullptr when no row has the name. Look the row up again after a page entry instead of
// keeping the pointer, because an entry rebuilds the rows.
ProjectSettingItem* rowOf(const PageSettingProject& page, const QString& name)
{
    for (ProjectSettingItem* row : page.rows()) {
        if (row->getProjectName() == name)
            return row;
    }
    return nullptr;
}

QString node(const QString& project, const QString& name)
{
    // Starts empty, so a node that getProjectNode does not fill in compares as an empty string.
    QString value;
    getProjectNode(project, name, value);
    return value;
}

} // namespace

// Qt Test runs the slots in the order declared here, and they share one project list, one database
// and two page objects, so the order matters. For example, the last row of deleteAsksFirst removes
// Alpha, which the list tests before it expect, and informationEntry expects Beta's first values,
// which informationRoundTrip then overwrites. Tests drive a page by showing it and emitting
// signalsPageEnter on gl_socket, then read its rows or fields, the notices and the list file.
class TestProjectPages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void listRows();
    void listHiddenEntryLeavesRows();
    void uploadNeedsTicks();
    void downloadOpensDialog();
    void rowOpensInformation();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void deleteHostile_data();
    void deleteHostile();
    void addKeepsUnlistedFolder_data();
    void addKeepsUnlistedFolder();
    void addByKeyboard();

    void informationEntry();
    void informationRoundTrip();
    void informationRefused_data();
    void informationRefused();
    void informationMissingNodes();

private:
    SettingsTestProject* project = nullptr;
    // Both pages live through the whole run and hear the same signalsPageEnter broadcast. A hidden
    // page ignores it, so a test shows the page it wants filled before emitting.
    PageSettingProject* list = nullptr;
    PageSettingProjectInformation* information = nullptr;
};

void TestProjectPages::initTestCase()
{
    // Comes first: the projects are added to its list, and the tests take their paths from it.
    project = new SettingsTestProject();
    makeProject("Alpha");
    makeProject("Beta");
    list = new PageSettingProject("Project Setting", "Project Setting", nullptr);
    information = new PageSettingProjectInformation("Project Information", "Project Information", nullptr);
    QCOMPARE(list->addButton()->text(), QString("Add Project"));
    QCOMPARE(list->uploadButton()->text(), QString("Upload"));
    QCOMPARE(list->downloadButton()->text(), QString("Download"));
}

void TestProjectPages::cleanupTestCase()
{
    // The pages go before the project they work on, the reverse of the order in initTestCase.
    delete list;
    delete information;
    delete project;
}

void TestProjectPages::listRows()
{
    list->show();
    emit gl_socket.signalsPageEnter("", "");
    QCOMPARE(rowNames(*list), QStringList({"Home", "Alpha", "Beta"}));
    // Home gets a null delete button, so it cannot be removed from this page, while the added
    // projects can.
    QVERIFY(!rowOf(*list, "Home")->deleteButton());
    QVERIFY(rowOf(*list, "Alpha")->deleteButton());
    QVERIFY(rowOf(*list, "Beta")->deleteButton());
    QVERIFY(list->checkedProjects().isEmpty());
}

void TestProjectPages::listHiddenEntryLeavesRows()
{
    list->show();
    emit gl_socket.signalsPageEnter("", "");
    // The tick shows whether the hidden entry touches the rows at all: a rebuild would drop it
    // even if the names came out the same.
    rowOf(*list, "Alpha")->checkBox()->setChecked(true);
    list->hide();
    // The list on disk now differs from the rows on the page, which must not follow until the page
    // is entered while visible.
    QVERIFY(addProject("Gamma"));
    emit gl_socket.signalsPageEnter("", "");
    QCOMPARE(rowNames(*list), QStringList({"Home", "Alpha", "Beta"}));
    QCOMPARE(list->checkedProjects(), QStringList({"Alpha"}));
    // Entering again rebuilds from the list, without ticks.
    list->show();
    emit gl_socket.signalsPageEnter("", "");
    QCOMPARE(rowNames(*list), QStringList({"Home", "Alpha", "Beta", "Gamma"}));
    QVERIFY(list->checkedProjects().isEmpty());
    // Gamma is taken out again and the page refreshed, because later tests expect exactly Home,
    // Alpha and Beta.
    QVERIFY(deleteProject("Gamma"));
    list->updatelist();
}

void TestProjectPages::uploadNeedsTicks()
{
    list->show();
    emit gl_socket.signalsPageEnter("", "");
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    list->uploadButton()->click();
    // With nothing ticked the click only gives a notice.
    QCOMPARE(noticeTexts(notices), QStringList({"Please select database!"}));
    // Beta is ticked before Home on purpose. The expected result is still Home, Beta, so the names
    // follow the rows and not the order of ticking.
    rowOf(*list, "Beta")->checkBox()->setChecked(true);
    rowOf(*list, "Home")->checkBox()->setChecked(true);
    QCOMPARE(list->checkedProjects(), QStringList({"Home", "Beta"}));
    // The upload dialog opens with the ticked names, in row order.
    QStringList opened;
    // The click below does not return while the modal dialog runs, so the check is queued first
    // and fires inside the dialog's own event loop. It has to close the dialog, or the test would
    // hang in the click.
    QTimer::singleShot(0, this, [&opened]() {
        if (auto* dlg = qobject_cast<ProjectUploadDlg*>(QApplication::activeModalWidget())) {
            opened = dlg->projectNames;
            dlg->close();
        }
    });
    list->uploadButton()->click();
    QCOMPARE(opened, QStringList({"Home", "Beta"}));
    // Still the one notice from the click without ticks: the second click added none.
    QCOMPARE(notices.size(), 1);
}

void TestProjectPages::downloadOpensDialog()
{
    list->show();
    emit gl_socket.signalsPageEnter("", "");
    bool opened = false;
    // Queued before the click for the same reason as in uploadNeedsTicks: the modal dialog blocks
    // until this closes it.
    QTimer::singleShot(0, this, [&opened]() {
        if (auto* dlg = qobject_cast<ProjectDownloadDlg*>(QApplication::activeModalWidget())) {
            opened = true;
            dlg->close();
        }
    });
    list->downloadButton()->click();
    QVERIFY(opened);
    // Nothing was imported: the rows stay.
    QCOMPARE(rowNames(*list), QStringList({"Home", "Alpha", "Beta"}));
}

void TestProjectPages::rowOpensInformation()
{
    // There is no page entry here, so the row is one already on the page from the tests before.
    QSignalSpy requests(&gl_socket, &BroadcastSocket::signalsPageIdChanged);
    // The canvas's kinetic scroller holds presses back; the row's press signal stands for it.
    emit rowOf(*list, "Beta")->signalsPressed();
    // pageRequests joins the page and its parameter with a bar, so this reads as the information
    // page opened for Beta.
    QCOMPARE(pageRequests(requests), QStringList({"Project Information|Beta"}));
}

void TestProjectPages::deleteAsksFirst_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("Cancel keeps the project and its folder") << int(OVUMessageBox::AnswerCancel) << false;
    QTest::newRow("closing the question keeps them") << int(OVUMessageBox::AnswerClose) << false;
    // Must stay the last row, since it really deletes Alpha and the test starts by requiring
    // Alpha's file to exist.
    QTest::newRow("Ok deletes both") << int(OVUMessageBox::AnswerOk) << true;
}

void TestProjectPages::deleteAsksFirst()
{
    QFETCH(int, answer);
    QFETCH(bool, deleted);
    list->show();
    emit gl_socket.signalsPageEnter("", "");
    const QString folder = projectFolderPath("Alpha");
    QVERIFY(QFileInfo::exists(folder + "/Alpha.db3"));
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    OVUMessageBox::clearAnswers();
    // The answer is set before the click because the question is asked during it. Clearing before
    // and after keeps an unused answer from reaching another question.
    OVUMessageBox::answerNext(OVUMessageBox::Answer(answer));
    rowOf(*list, "Alpha")->deleteButton()->click();
    OVUMessageBox::clearAnswers();
    // Entry, folder and row must agree: all gone after Ok, all present after Cancel or closing.
    QCOMPARE(!isProjectExist("Alpha"), deleted);
    QCOMPARE(!QFileInfo::exists(folder), deleted);
    QCOMPARE(rowNames(*list), deleted ? QStringList({"Home", "Beta"}) : QStringList({"Home", "Alpha", "Beta"}));
    QVERIFY(notices.isEmpty());
    // The other projects and the open database stay.
    QVERIFY(QFileInfo::exists(projectFolderPath("Beta") + "/Beta.db3"));
    QVERIFY(QFileInfo::exists(project->databasePath()));
}

void TestProjectPages::deleteHostile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("victim");     // folder outside the database folder, relative to the app folder
    QTest::addColumn<bool>("symlink");       // the project folder is a link to the victim

    // The database folder lies directly in the app folder, so database/../outside is the app
    // folder's outside. In the next row x and the first .. cancel out, and the second .. leads to
    // the same place.
    QTest::newRow("parent path") << "../outside" << "outside" << false;
    QTest::newRow("nested parent path") << "x/../../outside" << "outside" << false;
    // The name database marks a folder that already exists, so no file is planted in it. The
    // checks on the list, the open database and Beta cover this row.
    QTest::newRow("dot dot") << ".." << "database" << false;
    // An empty victim means that nothing is planted and no victim file is checked.
    QTest::newRow("absolute") << "/tmp" << "" << false;
    QTest::newRow("link out of the folder") << "Linked" << "linked-target" << true;
}

// Deleting an entry whose name leads out of the database folder must take the entry off the list
// and leave what the name points to alone.
void TestProjectPages::deleteHostile()
{
    QFETCH(QString, name);
    QFETCH(QString, victim);
    QFETCH(bool, symlink);

    const QString victimFolder = project->appFolder() + "/" + victim;
    const QString victimFile = victimFolder + "/keep.txt";
    if (!victim.isEmpty() && victim != "database") {
        QVERIFY(QDir().mkpath(victimFolder));
        QVERIFY(writeFile(victimFile, "keep"));
    }
    // The link sits in the database folder under the project's name and points to the victim
    // folder, so a delete that followed it would remove keep.txt.
    if (symlink)
        QVERIFY(QFile::link(victimFolder, databaseFolderPath() + name));
    // The list file is edited directly, so the name gets onto the list without passing through
    // addProject or the add dialog.
    QVERIFY(appendBareProject(name));

    list->show();
    emit gl_socket.signalsPageEnter("", "");
    ProjectSettingItem* row = rowOf(*list, name);
    QVERIFY(row);
    QVERIFY(row->deleteButton());
    OVUMessageBox::answerNext(OVUMessageBox::AnswerOk);
    row->deleteButton()->click();
    OVUMessageBox::clearAnswers();

    // The entry itself must go even though its folder is out of reach, or the user could never get
    // rid of it.
    QVERIFY(!isProjectExist(name));
    QVERIFY(!rowNames(*list).contains(name));
    if (!victim.isEmpty() && victim != "database")
        QVERIFY(QFileInfo::exists(victimFile));
    QVERIFY(QFileInfo::exists(projectListPath()));
    QVERIFY(QFileInfo::exists(project->databasePath()));
    QVERIFY(QFileInfo::exists(projectFolderPath("Beta") + "/Beta.db3"));
    // Removes the link only, not its target. The result is not checked, as the link may already be
    // gone.
    if (symlink)
        QFile::remove(databaseFolderPath() + name);
}

void TestProjectPages::addKeepsUnlistedFolder_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("withDatabase");
    QTest::addColumn<bool>("listed");
    // The columns are the answer to the question, whether the folder already holds a database, and
    // whether the project must be on the list afterwards.
    QTest::newRow("Cancel: another name is asked for") << int(OVUMessageBox::AnswerCancel) << true << false;
    QTest::newRow("Ok: back on the list as it is") << int(OVUMessageBox::AnswerOk) << true << true;
    QTest::newRow("Ok without database: a new one beside its files") << int(OVUMessageBox::AnswerOk) << false
                                                                      << true;
}

// A folder of the new name that the list does not hold may be a project whose entry was
// lost: the add dialog never deletes it.
void TestProjectPages::addKeepsUnlistedFolder()
{
    QFETCH(int, answer);
    QFETCH(bool, withDatabase);
    QFETCH(bool, listed);
    // Gives each data row its own name, Lost1, Lost2 and Lost3, so a folder left by one row cannot
    // affect the next.
    static int count = 0;
    const QString name = QString("Lost%1").arg(++count);
    const QString folder = databaseFolderPath() + name;
    const QString database = folder + "/" + name + ".db3";
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(writeFile(folder + "/photo_Room_1.png", "picture"));
    QByteArray kept;
    if (withDatabase) {
        // The extra room makes the copy differ from the current database, so a file replaced by a
        // fresh one or by another copy would show up in the comparison below.
        QVERIFY(gl_sqlite3db.execDML("insert into tbl_room(room_name,room_id,floor_id) values(?,?,?)",
                                     QVariantList{"Attic", 77, 1}));
        // Closed before the file is read, so that the bytes on disk include the new room.
        gl_sqlite3db.close();
        QFile home(project->databasePath());
        QVERIFY(home.open(QIODevice::ReadOnly));
        kept = home.readAll();
        QVERIFY(writeFile(database, kept));
        // Deleted only after the copy was taken: Attic stays in the copy and leaves the current
        // database as it was.
        QVERIFY(gl_sqlite3db.execDML("delete from tbl_room where room_id=77"));
    }

    ProjectAddDlg dlg(nullptr);
    // Shown with show and not exec, so the click on the add button returns here and the result can
    // be read.
    dlg.show();
    QSignalSpy notices(&dlg, &MyDialog::signalsInformation);
    dlg.nameEdit()->setText(name);
    OVUMessageBox::clearAnswers();
    OVUMessageBox::answerNext(OVUMessageBox::Answer(answer));
    dlg.addButton()->click();
    OVUMessageBox::clearAnswers();

    QCOMPARE(isProjectExist(name), listed);
    // A dialog that has not finished also has the result Rejected, so the refused case is told
    // apart by the notice checked below.
    QCOMPARE(dlg.result(), listed ? int(QDialog::Accepted) : int(QDialog::Rejected));
    QCOMPARE(readFile(folder + "/photo_Room_1.png"), QString("picture"));
    if (withDatabase) {
        QFile file(database);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll() == kept);
    } else {
        // There was no database file in this case, so a valid one must have been created, while
        // the picture beside it was kept.
        QVERIFY(isLegalFormat(database));
    }
    QCOMPARE(noticeTexts(notices), listed ? QStringList() : QStringList({"Please choose another name"}));
    // Still on the current project.
    gl_sqlite3db.close();
    // The shared connection is closed and then pointed at the current project's file, so later
    // tests work on that file whatever the steps above left open.
    gl_sqlite3db.setDbName(project->databasePath());
    QCOMPARE(currentProjectName(), QString("Home"));
}

// The name is typed into the add dialog as it opens, and Return adds the project under the
// name typed; a name Return cannot add stays in the field, to be typed on.
void TestProjectPages::addByKeyboard()
{
    list->show();
    emit gl_socket.signalsPageEnter("", "");
    // Starts as a failure and is emptied only when steps runs to its end, so a dialog that never
    // opens fails the test with this text.
    QString failure = "no dialog ran";
    QStringList notices;
    QString typed;
    QTimer::singleShot(0, this, [&] {
        // A guarded pointer, since Return may close and destroy the dialog while the steps still
        // run. It then turns null instead of dangling.
        QPointer<ProjectAddDlg> dialog = qobject_cast<ProjectAddDlg*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        QSignalSpy spy(dialog, &MyDialog::signalsInformation);
        // Gives the focused widget only if it belongs to the dialog, otherwise nullptr. It is
        // asked again before each key step because focus can move or the dialog can go away.
        const auto keys = [&dialog] {
            QWidget* focused = QApplication::focusWidget();
            return focused && focused->window() == dialog ? focused : nullptr;
        };
        // Returns the reason for stopping early, or an empty string when all keys were sent.
        const auto steps = [&]() -> QString {
            // A window gets the keyboard some time after it is shown, so this waits up to 30
            // seconds with events running.
            if (!QTest::qWaitFor([&keys] { return keys() != nullptr; }, 30000))
                return "the dialog never took the keyboard";
            // Beta is already on the list, so this Return must be refused with a notice and leave
            // both the dialog and the text in place.
            QTest::keyClicks(keys(), "Beta");
            QTest::keyClick(keys(), Qt::Key_Return);
            if (!keys())
                return "Return closed the dialog";
            // Typed without touching the field first: kept text gives Beta2, while a cleared or
            // selected text would give just 2.
            QTest::keyClicks(keys(), "2");
            // Read before the second Return, which is expected to accept the name and end the
            // dialog.
            typed = dialog->nameEdit()->text();
            QTest::keyClick(keys(), Qt::Key_Return);
            return QString();
        };
        failure = steps();
        notices = noticeTexts(spy);
        // After an early stop the dialog is still open, and the click that opened it would not
        // return until it is closed.
        if (dialog && dialog->isVisible())
            dialog->close();
    });
    list->addButton()->click();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(typed, QString("Beta2"));
    QCOMPARE(notices, QStringList({"The project name has existed"}));
    QVERIFY(isProjectExist("Beta2"));
    QVERIFY(rowNames(*list).contains("Beta2"));
    // Adding a project does not switch to it.
    QCOMPARE(currentProjectName(), QString("Home"));
}

void TestProjectPages::informationEntry()
{
    QVERIFY(!information->projectNameEdit()->isEnabled());
    // The entry while hidden must leave the name empty. This works because no earlier test shows
    // this page.
    information->hide();
    emit gl_socket.signalsPageEnter("Beta", "");
    QCOMPARE(information->projectNameEdit()->text(), QString());
    information->show();
    emit gl_socket.signalsPageEnter("Beta", "");
    QCOMPARE(information->projectNameEdit()->text(), QString("Beta"));
    // The values a project has right after addProject. They hold only until informationRoundTrip
    // saves others for Beta.
    QCOMPARE(information->electricityPriceEdit()->text(), QString("0.0"));
    QCOMPARE(information->temperatureLowEdit()->text(), QString("20"));
    QCOMPARE(information->temperatureHighEdit()->text(), QString("35"));
    QVERIFY(!information->projectNameEdit()->isEnabled());
}

void TestProjectPages::informationRoundTrip()
{
    information->show();
    emit gl_socket.signalsPageEnter("Beta", "");
    information->electricityPriceEdit()->setText("0.25");
    information->temperatureLowEdit()->setText("20");
    // Low and high are both 20 on purpose: equal limits are a valid range, and only low above high
    // is refused.
    information->temperatureHighEdit()->setText("20");
    QSignalSpy requests(&gl_socket, &BroadcastSocket::signalsPageIdChanged);
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    information->saveButton()->click();
    QVERIFY(notices.isEmpty());
    // A successful save asks for the list page, with no parameter after the bar.
    QCOMPARE(pageRequests(requests), QStringList({"Project Setting|"}));
    QCOMPARE(node("Beta", "electricity_price"), QString("0.25"));
    QCOMPARE(node("Beta", "indoor_temperature_low"), QString("20"));
    QCOMPARE(node("Beta", "indoor_temperature_high"), QString("20"));
    // Home keeps its own price, so the save changed only the project that was entered.
    QCOMPARE(node("Home", "electricity_price"), QString("0.0"));

    // Read back on the next entry.
    information->electricityPriceEdit()->clear();
    // The price field was emptied first, so the 0.25 below can only come from the stored list.
    emit gl_socket.signalsPageEnter("Beta", "");
    QCOMPARE(information->electricityPriceEdit()->text(), QString("0.25"));
    QCOMPARE(information->temperatureHighEdit()->text(), QString("20"));
}

void TestProjectPages::informationRefused_data()
{
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("low");
    QTest::addColumn<QString>("high");
    QTest::addColumn<QString>("notice");

    // 25 is above 18. Each row here has a single fault, so the expected notice does not depend on
    // the order of the checks.
    QTest::newRow("low above high") << "0.3" << "25" << "18" << "Invalid indoor temperature range!";
    QTest::newRow("empty price") << "" << "20" << "30" << "Please input the complete content!";
    QTest::newRow("empty low") << "0.3" << "" << "30" << "Please input the complete content!";
    QTest::newRow("empty high") << "0.3" << "20" << "" << "Please input the complete content!";
    // The field is not empty, so it gets past the check for complete content, but a minus alone is
    // no number and is reported as a bad range.
    QTest::newRow("lone minus") << "0.3" << "-" << "30" << "Invalid indoor temperature range!";
    // Set past the field's check, as a paste would be.
    QTest::newRow("price abc") << "abc" << "20" << "30" << "Invalid electricity price!";
    QTest::newRow("negative price") << "-1" << "20" << "30" << "Invalid electricity price!";
    // Refused although a plain conversion to double would read it as 1000.
    QTest::newRow("price with exponent") << "1e3" << "20" << "30" << "Invalid electricity price!";
}

void TestProjectPages::informationRefused()
{
    QFETCH(QString, price);
    QFETCH(QString, low);
    QFETCH(QString, high);
    QFETCH(QString, notice);

    information->show();
    emit gl_socket.signalsPageEnter("Beta", "");
    // Taken after the entry and before the save, so the comparison below shows that a refused save
    // leaves the list file unchanged to the character.
    const QString before = readFile(projectListPath());
    information->electricityPriceEdit()->setText(price);
    information->temperatureLowEdit()->setText(low);
    information->temperatureHighEdit()->setText(high);
    QSignalSpy requests(&gl_socket, &BroadcastSocket::signalsPageIdChanged);
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    information->saveButton()->click();
    QCOMPARE(noticeTexts(notices), QStringList({notice}));
    QVERIFY(requests.isEmpty());
    QCOMPARE(readFile(projectListPath()), before);
    // The refused text stays in the field for the user to correct.
    QCOMPARE(information->electricityPriceEdit()->text(), price);
}

void TestProjectPages::informationMissingNodes()
{
    // Bare has only a name node, so the page must show the other three fields empty instead of
    // keeping Beta's values from the entry before.
    QVERIFY(appendBareProject("Bare"));
    information->show();
    emit gl_socket.signalsPageEnter("Bare", "");
    QCOMPARE(information->projectNameEdit()->text(), QString("Bare"));
    QCOMPARE(information->electricityPriceEdit()->text(), QString());
    QCOMPARE(information->temperatureLowEdit()->text(), QString());
    QCOMPARE(information->temperatureHighEdit()->text(), QString());

    QSignalSpy requests(&gl_socket, &BroadcastSocket::signalsPageIdChanged);
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    information->saveButton()->click();
    QCOMPARE(noticeTexts(notices), QStringList({"Please input the complete content!"}));

    // Now all fields hold valid values, so what stops the second save is the entry itself, which
    // lacks the nodes for them.
    const QString before = readFile(projectListPath());
    information->electricityPriceEdit()->setText("0.5");
    information->temperatureLowEdit()->setText("18");
    information->temperatureHighEdit()->setText("28");
    information->saveButton()->click();
    // The spy still holds the notice from the first save, so only the last one is compared.
    QCOMPARE(noticeTexts(notices).last(), QString("The project information cannot be saved!"));
    QVERIFY(requests.isEmpty());
    QCOMPARE(readFile(projectListPath()), before);
}

// Supplies main with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestProjectPages)
#include "tst_project_pages.moc"
