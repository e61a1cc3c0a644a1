// rur-sim --demo beside the user's work: every project of the list stays, and what rur stored in
// an earlier demonstration house stays in that house's own file, also while rur holds it open.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

#include "sim/demo/DemoProject.h"
#include "store/CppSQLite3DB.h"
#include "store/ProjectList.h"
#include "store/StoreGlobals.h"

namespace
{
// Runs rur-sim --demo on the rur folder until the house is written (or refused); its output.
QByteArray runDemo(const QString& folder)
{
    QProcess sim;
    sim.setProcessChannelMode(QProcess::MergedChannels);
    // No device, relay or project server; the gateway on a free loopback port.
    sim.start(RUR_SIM_PROGRAM, {"--demo", "--rur-folder", folder, "--bare", "--gateway-port", "0", "--relay-port",
                                "0", "--no-project-server"});
    if (!sim.waitForStarted(10000))
        return "not started";
    QByteArray out;
    QElapsedTimer waited;
    waited.start();
    while (!out.contains("written into") && sim.state() == QProcess::Running && waited.elapsed() < 60000) {
        sim.waitForReadyRead(200);
        out += sim.readAll();
    }
    sim.kill();
    sim.waitForFinished(10000);
    return out + sim.readAll();
}

// A project of the user's, made in rur: its folder and database file.
void makeProjectFolder(const QString& name)
{
    QDir().mkpath(projectFolderPath(name));
    QFile file(projectDatabasePath(name));
    file.open(QIODevice::WriteOnly);
}

QString node(const QString& project, const QString& name)
{
    QString value;
    getProjectNode(project, name, value);
    return value;
}

ino_t inodeOf(const QString& path)
{
    struct stat info = {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

int count(CppSQLite3DB& db, const QString& sql, const QVariantList& values = {})
{
    int n = -1;
    db.execRows(sql, values, [&n](StoreRows& rows) {
        if (rows.next())
            n = rows.value(0).toInt();
    });
    return n;
}
} // namespace

class TestDemoHouseRewrite : public QObject
{
    Q_OBJECT

private slots:
    void listKeepsEveryProject_data();
    void listKeepsEveryProject();
    void rowsRurStoredStay_data();
    void rowsRurStoredStay();
    void unreadableListIsLeftAlone();
};

void TestDemoHouseRewrite::listKeepsEveryProject_data()
{
    QTest::addColumn<bool>("earlierHouse");
    QTest::addColumn<bool>("damaged");
    QTest::addColumn<QStringList>("expected");
    const QStringList all = {"Home", "Flat", "Flat2", DemoProject::kName};
    QTest::newRow("rur's projects, then the house") << false << false << all;
    QTest::newRow("the house, rur's projects, the house again") << true << false << all;
    // Made again from the folders, as rur's start does: no folder, no entry.
    QTest::newRow("a list that cannot be parsed")
        << true << true << QStringList{"Flat", "Flat2", DemoProject::kName};
}

void TestDemoHouseRewrite::listKeepsEveryProject()
{
    QFETCH(bool, earlierHouse);
    QFETCH(bool, damaged);
    QFETCH(QStringList, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    gl_curPath = dir.path();
    QDir().mkpath(databaseFolderPath());
    if (earlierHouse) {
        const QByteArray out = runDemo(dir.path());
        QVERIFY2(out.contains("written into"), out.constData());
    } else {
        QVERIFY(init_projectConfig());
    }
    // The user's projects, made in rur, one of them current.
    makeProjectFolder("Flat");
    makeProjectFolder("Flat2");
    QVERIFY(addProjects({"Flat", "Flat2"}, {ProjectNodes{{"network_type", "1"}},
                                            ProjectNodes{{"electricity_price", "0.31"}}}));
    QVERIFY(setCurrentProject("Flat2"));
    QByteArray damagedList;
    if (damaged) {
        QFile list(projectListPath());
        QVERIFY(list.open(QIODevice::ReadOnly));
        damagedList = list.readAll().left(80);
        list.close();
        QVERIFY(list.open(QIODevice::WriteOnly | QIODevice::Truncate));
        list.write(damagedList);
    }

    const QByteArray out = runDemo(dir.path());
    QVERIFY2(out.contains("written into"), out.constData());

    QStringList listed;
    QVERIFY(getProjectList(listed));
    QStringList sorted = listed;
    sorted.sort();
    expected.sort();
    QCOMPARE(sorted, expected);
    QString current;
    QVERIFY(getCurrentProject(current));
    QCOMPARE(current, QString(DemoProject::kName));
    // The house's folder is its owner's alone, as rur makes a project's.
    const QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
        | QFile::WriteOther | QFile::ExeOther;
    QCOMPARE(QFileInfo(projectFolderPath(DemoProject::kName)).permissions() & (owner | others), owner);
    QCOMPARE(node(DemoProject::kName, "electricity_price"), QString("0.25"));
    if (damaged) {
        // The damaged list is kept aside.
        const QStringList aside = QDir(databaseFolderPath()).entryList({"project.xml.invalid-*"}, QDir::Files);
        QCOMPARE(aside.size(), 1);
        QFile kept(databaseFolderPath() + aside.first());
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), damagedList);
    } else {
        QCOMPARE(node("Flat", "network_type"), QString("1"));
        QCOMPARE(node("Flat2", "electricity_price"), QString("0.31"));
    }
    gl_curPath.clear();
}

void TestDemoHouseRewrite::rowsRurStoredStay_data()
{
    QTest::addColumn<bool>("heldOpen");
    QTest::newRow("rur ended before the house is written again") << false;
    QTest::newRow("rur running while the house is written again") << true;
}

void TestDemoHouseRewrite::rowsRurStoredStay()
{
    QFETCH(bool, heldOpen);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QByteArray out = runDemo(dir.path());
    QVERIFY2(out.contains("written into"), out.constData());
    gl_curPath = dir.path();
    const QString database = projectDatabasePath(DemoProject::kName);
    gl_curPath.clear();
    const ino_t inode = inodeOf(database);
    QVERIFY(inode != 0);

    // rur's connection, as it holds the file: an alarm received and an event logged, and the
    // user's renamed room.
    const QString now = QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss");
    CppSQLite3DB rur;
    rur.setDbName(database);
    rur.open();
    QVERIFY(rur.isWriteAheadLog());
    const QString logSql = "insert into tbl_log(log_type,log_address,log_device,log_event,log_time) values(1,?,?,?,?)";
    const QString messageSql = "insert into tbl_message_log(message_id,message_type,message_status,panel_id,room_id,"
                               "message_log_remark,recv_time,deal_time) values(0,1,0,0,1,?,?,'')";
    QVERIFY(rur.execDML(logSql, {QString("House-Ground Floor-Kitchen"), QString("Fire"), QString("stored before"),
                                 now}));
    QVERIFY(rur.execDML(messageSql, {QString("before"), now}));
    QVERIFY(rur.execDML("update tbl_room set room_name='Cookery' where room_id=?", {DemoProject::kKitchen}));
    if (!heldOpen)
        rur.close();

    out = runDemo(dir.path());
    QVERIFY2(out.contains("written into"), out.constData());
    if (heldOpen) {
        QVERIFY(rur.execDML(logSql, {QString("House-Ground Floor-Kitchen"), QString("Fire"), QString("stored after"),
                                     now}));
        QVERIFY(rur.execDML(messageSql, {QString("after"), now}));
    }

    // What a fresh start of rur reads from the house's file, the same file as before.
    CppSQLite3DB fresh;
    fresh.setDbName(database);
    fresh.open();
    QCOMPARE(count(fresh, "select count(*) from tbl_log where log_event='stored before'"), 1);
    QCOMPARE(count(fresh, "select count(*) from tbl_message_log where message_log_remark='before'"), 1);
    const int after = heldOpen ? 1 : 0;
    QCOMPARE(count(fresh, "select count(*) from tbl_log where log_event='stored after'"), after);
    QCOMPARE(count(fresh, "select count(*) from tbl_message_log where message_log_remark='after'"), after);
    // The house itself is written again, once: the room's own name, the rooms, the catalogue rows
    // and the sample history not doubled.
    QCOMPARE(count(fresh, "select count(*) from tbl_room where room_id=? and room_name='Kitchen'",
                   {DemoProject::kKitchen}),
             1);
    QCOMPARE(count(fresh, "select count(*) from tbl_room"), 4);
    QCOMPARE(count(fresh, "select count(*) from tbl_light"), 11);
    QCOMPARE(count(fresh, "select count(*) from tbl_schedule_version where model='SIM'"), 3);
    QCOMPARE(count(fresh, "select count(*) from tbl_energy_version where model='SIM'"), 2);
    QCOMPARE(count(fresh, "select count(*) from tbl_log where log_device='Ceiling' and log_event='status is on'"), 1);
    fresh.close();
    rur.close();
    QCOMPARE(inodeOf(database), inode);
}

// A list that cannot be read is never overwritten: the house is not written, and the reason is
// said once.
void TestDemoHouseRewrite::unreadableListIsLeftAlone()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    gl_curPath = dir.path();
    QVERIFY(QDir().mkpath(projectListPath()));
    const QByteArray out = runDemo(dir.path());
    QVERIFY2(!out.contains("written into"), out.constData());
    QVERIFY2(out.contains("demo house not written: The project list"), out.constData());
    QCOMPARE(out.count("cannot be read"), 1);
    QVERIFY(QFileInfo(projectListPath()).isDir());
    QVERIFY(!QFileInfo::exists(projectFolderPath(DemoProject::kName)));
    gl_curPath.clear();
}

QTEST_GUILESS_MAIN(TestDemoHouseRewrite)
#include "tst_demo_house_rewrite.moc"
