// Settings file, property list, start-up defaults and the lock password.

#include "ProjectTestSupport.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>

#include <QSettings>

#include <sys/stat.h>

// Each test gets its own Sandbox and compares up to three views of the same settings: the gl_
// globals, what getConfig() and getRegKey() return, and the files on disk. Tests about existing
// settings write them into the sandbox first and only then run box.start(), because start-up is
// what reads them. The bus recorder and the globals outlive a single test function, so each test
// sets up the state it depends on itself.
class TestProjectSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void firstStartWritesDefaults()
    {
        Sandbox box;
        RecordingBusIdentity bus;
        setBusIdentity(&bus);
        box.start();
        // The recorder is a local object and a failed QCOMPARE returns from the test at once, so
        // the pointer is taken back before the first comparison. Otherwise it could outlive the
        // recorder.
        setBusIdentity(nullptr);

        QCOMPARE(gl_curPath, box.app());
        QCOMPARE(gl_subId, QString("1"));
        QCOMPARE(gl_devId, QString("254"));
        QCOMPARE(gl_retainDays, QString("30"));
        QCOMPARE(bus.subnet, 1);
        QCOMPARE(bus.device, 254);

        QCOMPARE(settingsFilePath(), box.home() + "/OVU/RUR.ini");
        // A separate QSettings object reads the file itself, so a default that reached only the
        // globals would be noticed here.
        QSettings ini(settingsFilePath(), QSettings::IniFormat);
        QCOMPARE(ini.value("address/subId").toString(), QString("1"));
        QCOMPARE(ini.value("address/devId").toString(), QString("254"));
        QCOMPARE(ini.value("address/retain_days").toString(), QString("30"));
        // No password set yet: the default applies, nothing about it is stored.
        QVERIFY(!ini.contains("address/lock_password_hash"));
        QVERIFY(!ini.contains("address/lock_password"));
        QVERIFY(checkLockPassword("kub304"));
        // Start-up may write no group besides "address", so an extra group fails here even when
        // its keys are not known to this test.
        QCOMPARE(ini.childGroups(), QStringList{"address"});

        // Searching the raw bytes finds the default password under whatever key it might have been
        // written.
        const QByteArray text = readAll(settingsFilePath());
        QVERIFY(!text.contains("kub304"));
        QVERIFY(!gl_lockPassword.contains("kub304"));

        QVERIFY(QFileInfo(box.app() + "/skin").isDir());
        QString path;
        getRegKey("applicationFilePath", path);
        QCOMPARE(path, QCoreApplication::applicationFilePath());
        QVERIFY(QFileInfo::exists(box.home() + "/OVU/RUR/com.ovucontrol.plist"));
        QString machine;
        getRegKey("machineUniqueId", machine);
        // Left to the relay login, which stores its own form of the machine id.
        QVERIFY(machine.isEmpty());
    }

    // A usual start reads its settings and writes neither file (each write is a synced
    // rewrite of the whole file); a moved program is recorded again.
    void laterStartWritesNoSettings()
    {
        Sandbox box;
        box.start();
        const QString list = box.home() + "/OVU/RUR/com.ovucontrol.plist";
        // A write replaces the file, which gives it a new inode, so an equal inode means no write
        // took place. Comparing contents would miss a rewrite with the same text. A file that
        // can't be examined gives -1, which the check for values above 0 catches.
        const auto inode = [](const QString& path) {
            struct stat st;
            return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? qint64(st.st_ino) : qint64(-1);
        };
        const qint64 listBefore = inode(list), iniBefore = inode(settingsFilePath());
        QVERIFY(listBefore > 0 && iniBefore > 0);
        initConfig();
        QCOMPARE(inode(list), listBefore);
        QCOMPARE(inode(settingsFilePath()), iniBefore);

        QVERIFY(setRegKey("applicationFilePath", "/elsewhere/rur"));
        // setRegKey() rewrites the list too, so the inode is taken after it. With the earlier
        // value, the comparison below would pass even if initConfig() wrote nothing.
        const qint64 moved = inode(list);
        initConfig();
        QVERIFY(inode(list) != moved);
        QString path;
        getRegKey("applicationFilePath", path);
        QCOMPARE(path, QCoreApplication::applicationFilePath());
    }

    void addressKeys_data()
    {
        QTest::addColumn<QString>("subId");
        QTest::addColumn<QString>("devId");
        QTest::addColumn<QString>("wantSubText");
        QTest::addColumn<int>("wantSubnet");
        QTest::addColumn<int>("wantDevice");
        QTest::newRow("kept") << "12" << "254" << "12" << 12 << 254;
        // An empty subId is replaced by the default "1", both in the global and in the file.
        QTest::newRow("empty subId gets default") << "" << "254" << "1" << 1 << 254;
        // Only the low byte reaches the bus: 300 - 256 = 44.
        QTest::newRow("devId modulo 256") << "1" << "300" << "1" << 1 << 44;
        // Text that is no number is not replaced by the default 254; the bus gets device 0.
        QTest::newRow("letters give 0") << "1" << "abc" << "1" << 1 << 0;
    }
    void addressKeys()
    {
        QFETCH(QString, subId);
        QFETCH(QString, devId);
        QFETCH(QString, wantSubText);
        QFETCH(int, wantSubnet);
        QFETCH(int, wantDevice);
        Sandbox box;
        // The settings home has to be set before setConfig(), so that the keys land in the file
        // which box.start() reads afterwards.
        setSettingsHome(box.home());
        QVERIFY(setConfig("address", "subId", subId));
        QVERIFY(setConfig("address", "devId", devId));
        RecordingBusIdentity bus;
        setBusIdentity(&bus);
        box.start();
        setBusIdentity(nullptr);
        QCOMPARE(gl_subId, wantSubText);
        QString stored;
        getConfig("address", "subId", stored);
        QCOMPARE(stored, wantSubText);
        QCOMPARE(bus.subnet, wantSubnet);
        QCOMPARE(bus.device, wantDevice);
    }

    void getConfigOfMissingKeyEmptiesValue()
    {
        Sandbox box;
        box.start();
        // The value is filled beforehand to show that a missing key clears it, so a caller can't
        // mistake old text for a setting.
        QString value = "left over";
        getConfig("about", "about_name", value);
        QVERIFY(value.isEmpty());
        QVERIFY(setConfig("getOpenFileName", "exprotExcel", "/x/y"));
        getConfig("getOpenFileName", "exprotExcel", value);
        QCOMPARE(value, QString("/x/y"));
        QString id = "x";
        getRegKey("never", id);
        QVERIFY(id.isEmpty());
        QVERIFY(setRegKey("machineUniqueId", "abc"));
        getRegKey("machineUniqueId", id);
        QCOMPARE(id, QString("abc"));
    }

    void secondStartKeepsValues()
    {
        Sandbox box;
        box.start();
        QVERIFY(setConfig("address", "retain_days", "45"));
        // No password is stored at this point, yet the record in gl_lockPassword must be the same
        // after the next start. A newly salted record at each start would fail the comparison.
        const QString hash = gl_lockPassword;
        box.start();
        QCOMPARE(gl_retainDays, QString("45"));
        QCOMPARE(gl_lockPassword, hash);
        QVERIFY(!checkOnly());
    }

    void lockPasswordDefaultAndChange()
    {
        Sandbox box;
        box.start();
        QVERIFY(checkLockPassword("kub304"));
        QVERIFY(!checkLockPassword("kub305"));
        QVERIFY(!checkLockPassword(""));

        QVERIFY(setLockPassword("n3w-Secret"));
        QVERIFY(checkLockPassword("n3w-Secret"));
        QVERIFY(!checkLockPassword("kub304"));
        // Empty means unchanged.
        QVERIFY(setLockPassword(""));
        QVERIFY(checkLockPassword("n3w-Secret"));

        const QByteArray text = readAll(settingsFilePath());
        QVERIFY(!text.contains("n3w-Secret"));
        QVERIFY(!text.contains("kub304"));
        // The equals sign matters: "lock_password_hash=" doesn't contain "lock_password=", so only
        // the plain key is caught.
        QVERIFY(!text.contains("lock_password="));
        // Salted: the same password gives another record.
        const QString first = gl_lockPassword;
        QVERIFY(setLockPassword("n3w-Secret"));
        QVERIFY(gl_lockPassword != first);
    }

    void lockPasswordHashRounds()
    {
        Sandbox box;
        box.start();
        QVERIFY(setLockPassword("n3w-Secret"));
        QSettings ini(settingsFilePath(), QSettings::IniFormat);
        // The record has four fields split by '$': scheme, rounds, salt and key, the last two in
        // hex. Field 1, counted from 0, is the round count.
        QCOMPARE(ini.value("address/lock_password_hash").toString().section('$', 1, 1), QString("600000"));

        // A hash of the old, smaller round count is still accepted, and stored again with today's.
        const QByteArray salt = QByteArray::fromHex("00112233445566778899aabbccddeeff");
        const QByteArray key =
            QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, "old-Secret", salt, 20000, 32);
        const QString old = QString("pbkdf2-sha256$20000$%1$%2").arg(QString(salt.toHex()), QString(key.toHex()));
        QVERIFY(setConfig("address", "lock_password_hash", old));
        // The new record was written straight to the settings, so refusing the previous password
        // shows that the check goes by the stored record. A failed check must also leave that
        // record alone, as the next comparison shows; only a matching password allows a new hash
        // to be made.
        QVERIFY(!checkLockPassword("n3w-Secret"));
        QCOMPARE(QSettings(settingsFilePath(), QSettings::IniFormat).value("address/lock_password_hash").toString(),
                 old);
        QVERIFY(checkLockPassword("old-Secret"));
        const QString restored =
            QSettings(settingsFilePath(), QSettings::IniFormat).value("address/lock_password_hash").toString();
        QCOMPARE(restored.section('$', 1, 1), QString("600000"));
        QVERIFY(checkLockPassword("old-Secret"));
        QVERIFY(!checkLockPassword("kub304"));
    }

    void settingsFilesForOwnerOnly()
    {
        Sandbox box;
        box.start();
        QVERIFY(setLockPassword("n3w-Secret"));
        for (const QString& path : {settingsFilePath(), propertyListPath()}) {
            QVERIFY2(QFileInfo(path).isFile(), qPrintable(path));
            // The mask is hexadecimal, as Qt's permission flags are: 0x0070 covers the group and
            // 0x0007 everyone else. The owner and user bits lie higher and don't affect the
            // result.
            QCOMPARE(QFileInfo(path).permissions() & 0x0077, QFileDevice::Permissions());
        }
    }

    void lockPasswordMigratesPlainKey()
    {
        Sandbox box;
        QDir().mkpath(box.home() + "/OVU");
        // The file is written by hand before box.start(), so start-up meets a plain password and
        // has to turn it into a hash while keeping the other keys, such as subId=3.
        QVERIFY(writeAll(box.home() + "/OVU/RUR.ini",
                         "[address]\nsubId=3\ndevId=200\nlock_password=old-plain-7\nretain_days=30\n"));
        box.start();
        const QByteArray text = readAll(settingsFilePath());
        QVERIFY(!text.contains("old-plain-7"));
        QVERIFY(!text.contains("lock_password="));
        QVERIFY(text.contains("lock_password_hash="));
        QVERIFY(checkLockPassword("old-plain-7"));
        QVERIFY(!checkLockPassword("kub304"));
        QCOMPARE(gl_subId, QString("3"));
    }

    void lockPasswordMigratesOnFirstCheck()
    {
        // An old plain key found by a check before any start-up is migrated too.
        Sandbox box;
        // There is no box.start() here, so checkLockPassword() has to find and convert the plain
        // key by itself.
        setSettingsHome(box.home());
        QVERIFY(setConfig("address", "lock_password", "abc123"));
        QVERIFY(checkLockPassword("abc123"));
        QSettings ini(settingsFilePath(), QSettings::IniFormat);
        QVERIFY(!ini.contains("address/lock_password"));
    }

    // Whole numbers from 1 to 3650 are taken as they are, and the rows "1" and "3650" pin both
    // ends. Everything else gives 30 rather than the nearest limit: "3651" becomes 30, not 3650,
    // and "2.5" is not cut to 2.
    void retention_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<int>("days");
        QTest::newRow("30") << "30" << 30;
        QTest::newRow("1") << "1" << 1;
        QTest::newRow("3650") << "3650" << 3650;
        QTest::newRow("0") << "0" << 30;
        QTest::newRow("negative") << "-5" << 30;
        QTest::newRow("too big") << "3651" << 30;
        QTest::newRow("not a number") << "abc" << 30;
        QTest::newRow("fraction") << "2.5" << 30;
        QTest::newRow("empty") << "" << 30;
    }
    void retention()
    {
        QFETCH(QString, setting);
        QFETCH(int, days);
        QCOMPARE(retentionDays(setting), days);
    }
};

QTEST_GUILESS_MAIN(TestProjectSettings)
#include "tst_project_settings.moc"
