#include "store/SettingsStore.h"

#include "store/BusIdentity.h"
#include "store/FileHelpers.h"
#include "store/StoreGlobals.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QSettings>
#include <QStringList>

#include <memory>

namespace {

const char* const kOrganisation = "OVU";
const char* const kApplication = "RUR";
const char* const kDefaultLockPassword = "kub304";
const int kDefaultRetainDays = 30;
const int kPbkdf2Iterations = 20000;

QString g_settingsHome;
QString g_applicationFolder;

std::unique_ptr<QSettings> openSettings()
{
    if (g_settingsHome.isEmpty())
        return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, kOrganisation, kApplication);
    return std::make_unique<QSettings>(settingsFilePath(), QSettings::IniFormat);
}

bool finish(QSettings& settings)
{
    settings.sync();
    return settings.status() == QSettings::NoError;
}

QByteArray derive(const QString& password, const QByteArray& salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, iterations, 32);
}

// "pbkdf2-sha256$<iterations>$<salt hex>$<key hex>"
QString makeHashRecord(const QString& password)
{
    QByteArray salt(16, '\0');
    for (int i = 0; i < salt.size(); ++i)
        salt[i] = static_cast<char>(QRandomGenerator::system()->bounded(256));
    const QByteArray key = derive(password, salt, kPbkdf2Iterations);
    return QString("pbkdf2-sha256$%1$%2$%3")
        .arg(kPbkdf2Iterations)
        .arg(QString::fromLatin1(salt.toHex()), QString::fromLatin1(key.toHex()));
}

bool matchesHashRecord(const QString& record, const QString& password)
{
    const QStringList parts = record.split('$');
    if (parts.size() != 4 || parts.at(0) != "pbkdf2-sha256")
        return false;
    bool ok = false;
    const int iterations = parts.at(1).toInt(&ok);
    if (!ok || iterations < 1)
        return false;
    const QByteArray salt = QByteArray::fromHex(parts.at(2).toLatin1());
    const QByteArray expected = QByteArray::fromHex(parts.at(3).toLatin1());
    if (salt.isEmpty() || expected.isEmpty())
        return false;
    const QByteArray key = derive(password, salt, iterations);
    if (key.size() != expected.size())
        return false;
    unsigned char diff = 0;
    for (int i = 0; i < key.size(); ++i)
        diff |= static_cast<unsigned char>(key.at(i) ^ expected.at(i));
    return diff == 0;
}

// Makes sure a hash exists: migrates a plain "lock_password" (and removes it), or stores
// the default password's hash. Returns the hash record.
QString ensureLockPasswordHash()
{
    auto settings = openSettings();
    settings->beginGroup("address");
    QString record = settings->value("lock_password_hash").toString();
    const bool hasPlain = settings->contains("lock_password");
    const QString plain = settings->value("lock_password").toString();
    bool changed = false;
    if (record.isEmpty()) {
        record = makeHashRecord(plain.isEmpty() ? QString::fromLatin1(kDefaultLockPassword) : plain);
        settings->setValue("lock_password_hash", record);
        changed = true;
    }
    if (hasPlain) {
        settings->remove("lock_password");
        changed = true;
    }
    settings->endGroup();
    if (changed)
        finish(*settings);
    return record;
}

// Reads an "address" key into value; an empty or missing key gets the default written.
void loadAddressKey(const QString& key, const QString& fallback, QString& value)
{
    getConfig("address", key, value);
    if (value.isEmpty()) {
        value = fallback;
        setConfig("address", key, value);
    }
}

unsigned char busByte(const QString& text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok, 10);
    return ok ? static_cast<unsigned char>(v & 0xFF) : 0;
}

} // namespace

void setSettingsHome(const QString& folder)
{
    g_settingsHome = folder;
}

void setApplicationFolder(const QString& folder)
{
    g_applicationFolder = folder;
}

QString settingsFilePath()
{
    if (g_settingsHome.isEmpty())
        return QSettings(QSettings::IniFormat, QSettings::UserScope, kOrganisation, kApplication).fileName();
    return g_settingsHome + "/" + kOrganisation + "/" + kApplication + ".ini";
}

QString propertyListPath()
{
    const QString home = g_settingsHome.isEmpty() ? QDir::homePath() : g_settingsHome;
    return home + "/" + kOrganisation + "/" + kApplication + "/com.ovucontrol.plist";
}

void getConfig(const QString& group, const QString& key, QString& value)
{
    auto settings = openSettings();
    settings->beginGroup(group);
    value = settings->value(key).toString();
    settings->endGroup();
}

bool setConfig(const QString& group, const QString& key, const QString& value)
{
    auto settings = openSettings();
    settings->beginGroup(group);
    settings->setValue(key, value);
    settings->endGroup();
    return finish(*settings);
}

void getRegKey(const QString& key, QString& value)
{
    QSettings settings(propertyListPath(), QSettings::NativeFormat);
    value = settings.value(key).toString();
}

bool setRegKey(const QString& key, const QString& value)
{
    QSettings settings(propertyListPath(), QSettings::NativeFormat);
    settings.setValue(key, value);
    return finish(settings);
}

void initConfig()
{
    gl_curPath = g_applicationFolder.isEmpty() ? QCoreApplication::applicationDirPath() : g_applicationFolder;
    while (gl_curPath.length() > 1 && gl_curPath.endsWith('/'))
        gl_curPath.chop(1);

    setRegKey("applicationFilePath", QCoreApplication::applicationFilePath());

    const QString skin = gl_curPath + "/skin/";
    if (!QFileInfo::exists(skin))
        QDir().mkdir(skin);
    if (!QFileInfo::exists(skin + "logo.ico"))
        copyFileToPath(":/myImages/icons/logo.ico", skin + "logo.ico", true);

    loadAddressKey("subId", "1", gl_subId);
    loadAddressKey("devId", "254", gl_devId);
    if (BusIdentity* identity = busIdentity())
        identity->setId(busByte(gl_subId), busByte(gl_devId));

    // The lock password is held only as its hash.
    gl_lockPassword = ensureLockPasswordHash();

    loadAddressKey("retain_days", QString::number(kDefaultRetainDays), gl_retainDays);
}

bool checkOnly()
{
    return false;
}

int retentionDays(const QString& setting)
{
    bool ok = false;
    const int days = setting.trimmed().toInt(&ok, 10);
    if (!ok || days < 1 || days > 3650)
        return kDefaultRetainDays;
    return days;
}

bool checkLockPassword(const QString& password)
{
    const QString record = ensureLockPasswordHash();
    return matchesHashRecord(record, password);
}

bool setLockPassword(const QString& password)
{
    if (password.isEmpty())
        return true;
    const QString record = makeHashRecord(password);
    auto settings = openSettings();
    settings->beginGroup("address");
    settings->setValue("lock_password_hash", record);
    settings->remove("lock_password");
    settings->endGroup();
    if (!finish(*settings))
        return false;
    gl_lockPassword = record;
    return true;
}
