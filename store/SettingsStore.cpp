/*
 * Reads and writes the program's settings, fills the global values from them at start, and keeps
 * the lock password as a salted PBKDF2 record. Each access opens its own QSettings object, and
 * every write ends in finish, which restricts the file's permissions and reports whether the write
 * succeeded. The two folder setters must run before initConfig if it is to use their folders. A
 * password check goes through ensureLockPasswordHash, which first migrates a plain entry, then
 * matchesHashRecord and derive.
 */
#include "store/SettingsStore.h"

#include "store/BusIdentity.h"
#include "store/FileHelpers.h"
#include "store/StoreGlobals.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSettings>
#include <QStringList>

#include <cstring>
#include <memory>

// The SHA-256 compression function alone, to run PBKDF2 without an allocation per round.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/sha.h>

namespace {

const char* const kOrganisation = "OVU";
const char* const kApplication = "RUR";
const char* const kDefaultLockPassword = "kub304";
const int kDefaultRetainDays = 30;
// Rounds of every hash stored from now on; a hash of fewer rounds is still accepted and
// stored again with these.
const int kPbkdf2Iterations = 600000;
// The round count is read from the settings file, so this cap bounds how long one password check
// can run.
const int kMaxPbkdf2Iterations = 10000000;

// Empty means the platform's usual place: the user-scope settings path here, the program's own
// directory for the folder below.
QString g_settingsHome;
QString g_applicationFolder;

std::unique_ptr<QSettings> openSettings()
{
    if (g_settingsHome.isEmpty())
        return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, kOrganisation, kApplication);
    return std::make_unique<QSettings>(settingsFilePath(), QSettings::IniFormat);
}

// The settings files hold the lock password's hash and the machine's identifier: they are
// made readable by their owner only, before anything is written into them.
void protectFile(const QString& path)
{
    if (path.isEmpty())
        return;
    // Creating the file empty lets the permissions be narrowed before QSettings puts any value in
    // it. NewOnly makes the open fail, not truncate, if the file has appeared since the test.
    if (!QFileInfo::exists(path)) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            file.close();
    }
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

bool finish(QSettings& settings)
{
    // Protection is applied on both sides of the sync because QSettings may write by replacing the
    // file, which can bring back default permissions. The status is read last, as sync is what
    // reveals a write error.
    protectFile(settings.fileName());
    settings.sync();
    protectFile(settings.fileName());
    return settings.status() == QSettings::NoError;
}

// PBKDF2-HMAC-SHA256 with a 32-byte key (one block). The keyed inner and outer hash states are
// made once and copied for every round.
QByteArray derive(const QString& password, const QByteArray& salt, int iterations)
{
    QByteArray key = password.toUtf8();
    // HMAC takes a key of at most one 64-byte block. A 70-byte password is first reduced to its
    // 32-byte digest, while one of 64 bytes is used as it is.
    if (key.size() > SHA256_CBLOCK)
        key = QCryptographicHash::hash(key, QCryptographicHash::Sha256);
    unsigned char ipad[SHA256_CBLOCK];
    unsigned char opad[SHA256_CBLOCK];
    std::memset(ipad, 0x36, sizeof(ipad));
    std::memset(opad, 0x5c, sizeof(opad));
    // Bytes past the end of the key keep the plain pad value, which equals XOR with the zero
    // padding HMAC prescribes.
    for (int i = 0; i < key.size(); ++i) {
        ipad[i] ^= static_cast<unsigned char>(key.at(i));
        opad[i] ^= static_cast<unsigned char>(key.at(i));
    }
    SHA256_CTX inner;
    SHA256_CTX outer;
    SHA256_Init(&inner);
    SHA256_Update(&inner, ipad, sizeof(ipad));
    SHA256_Init(&outer);
    SHA256_Update(&outer, opad, sizeof(opad));

    // U1 = HMAC(password, salt || 00 00 00 01); Un = HMAC(password, Un-1); key = U1 ^ ... ^ Un.
    const auto hmac = [&inner, &outer](const unsigned char* data, size_t size, unsigned char* out) {
        // Starting from a copy of the keyed state saves hashing the pad block again, leaving two
        // compressions per round instead of four. The input is consumed before out is written, so
        // data and out may be the same buffer, as the round loop needs.
        SHA256_CTX ctx = inner;
        SHA256_Update(&ctx, data, size);
        unsigned char digest[SHA256_DIGEST_LENGTH];
        SHA256_Final(digest, &ctx);
        ctx = outer;
        SHA256_Update(&ctx, digest, sizeof(digest));
        SHA256_Final(out, &ctx);
    };
    QByteArray first = salt;
    // The explicit length is needed because the literal starts with zero bytes and would otherwise
    // be read as an empty string.
    first.append(QByteArray("\0\0\0\1", 4));
    unsigned char u[SHA256_DIGEST_LENGTH];
    hmac(reinterpret_cast<const unsigned char*>(first.constData()), size_t(first.size()), u);
    unsigned char result[SHA256_DIGEST_LENGTH];
    std::memcpy(result, u, sizeof(u));
    // Counting starts at 1 because U1 is already in result: an iteration count of 1 returns U1
    // itself, and 600000 runs the loop 599999 times.
    for (int round = 1; round < iterations; ++round) {
        hmac(u, sizeof(u), u);
        for (size_t i = 0; i < sizeof(result); ++i)
            result[i] ^= u[i];
    }
    return QByteArray(reinterpret_cast<const char*>(result), sizeof(result));
}

// "pbkdf2-sha256$<iterations>$<salt hex>$<key hex>"
QString makeHashRecord(const QString& password)
{
    // A fresh random salt for each record makes the same password give a different record every
    // time it is stored.
    QByteArray salt(16, '\0');
    for (int i = 0; i < salt.size(); ++i)
        salt[i] = static_cast<char>(QRandomGenerator::system()->bounded(256));
    const QByteArray key = derive(password, salt, kPbkdf2Iterations);
    return QString("pbkdf2-sha256$%1$%2$%3")
        .arg(kPbkdf2Iterations)
        .arg(QString::fromLatin1(salt.toHex()), QString::fromLatin1(key.toHex()));
}

// The rounds of a hash record, 0 when it is no record.
int roundsOf(const QString& record)
{
    const QStringList parts = record.split('$');
    if (parts.size() != 4 || parts.at(0) != "pbkdf2-sha256")
        return 0;
    bool ok = false;
    const int iterations = parts.at(1).toInt(&ok);
    // Zero can stand for "no record" because a valid count is at least 1. A count that isn't a
    // number, or lies above the cap, is rejected the same way.
    return ok && iterations >= 1 && iterations <= kMaxPbkdf2Iterations ? iterations : 0;
}

bool sameBytes(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    // Differences are gathered over the full length instead of stopping at the first one, so the
    // time taken doesn't show how many leading bytes matched.
    unsigned char diff = 0;
    for (int i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return diff == 0;
}

bool matchesHashRecord(const QString& record, const QString& password)
{
    const QStringList parts = record.split('$');
    // A nonzero count also proves that the record has four parts, which the at(2) and at(3) below
    // rely on.
    const int iterations = roundsOf(record);
    if (iterations == 0)
        return false;
    const QByteArray salt = QByteArray::fromHex(parts.at(2).toLatin1());
    const QByteArray expected = QByteArray::fromHex(parts.at(3).toLatin1());
    if (salt.isEmpty() || expected.isEmpty())
        return false;
    const QByteArray key = derive(password, salt, iterations);
    return !key.isEmpty() && sameBytes(key, expected);
}

// The stored hash record; a plain "lock_password" is migrated to one (and removed). An
// empty result means no password was ever set: the default password applies.
QString ensureLockPasswordHash()
{
    auto settings = openSettings();
    settings->beginGroup("address");
    QString record = settings->value("lock_password_hash").toString();
    const bool hasPlain = settings->contains("lock_password");
    const QString plain = settings->value("lock_password").toString();
    bool changed = false;
    // An existing record wins over a plain entry, which is then only deleted. Hashing happens just
    // when there is no record yet.
    if (record.isEmpty() && !plain.isEmpty()) {
        record = makeHashRecord(plain);
        settings->setValue("lock_password_hash", record);
        changed = true;
    }
    if (hasPlain) {
        settings->remove("lock_password");
        changed = true;
    }
    settings->endGroup();
    // Without a change nothing is written, so the call made for each password check normally
    // leaves the file alone.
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

// Keeps the low eight bits of a decimal number: "254" gives 254, "256" gives 0 and "-1" gives 255.
// Text that is no number gives 0.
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
    // The temporary object is built just to ask Qt for its path, with the same arguments as in
    // openSettings, so both name the same file.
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
    // A missing key and an empty value both come back as an empty text, and the caller's previous
    // value is overwritten either way.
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
    // Trailing slashes go because paths are built by appending "/...": "/opt/app//" becomes
    // "/opt/app". The length test keeps a bare "/" intact.
    while (gl_curPath.length() > 1 && gl_curPath.endsWith('/'))
        gl_curPath.chop(1);

    // Written only when the program moved: a usual start writes no settings file.
    QString recordedPath;
    getRegKey("applicationFilePath", recordedPath);
    if (recordedPath != QCoreApplication::applicationFilePath())
        setRegKey("applicationFilePath", QCoreApplication::applicationFilePath());

    const QString skin = gl_curPath + "/skin/";
    // mkdir makes a single level, so the program folder itself must already exist.
    if (!QFileInfo::exists(skin))
        QDir().mkdir(skin);
    if (!QFileInfo::exists(skin + "logo.ico"))
        copyFileToPath(":/myImages/icons/logo.ico", skin + "logo.ico", true);

    loadAddressKey("subId", "1", gl_subId);
    loadAddressKey("devId", "254", gl_devId);
    // Both ids must be loaded by now, since they are handed over together; the step is skipped
    // when there is no identity object.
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

// An unusable setting falls back to the default and is not clamped to the nearest limit: an empty
// text, "abc" or a number outside the limits all give 30.
int retentionDays(const QString& setting)
{
    bool ok = false;
    const int days = setting.trimmed().toInt(&ok, 10);
    if (!ok || days < kMinRetainDays || days > kMaxRetainDays)
        return kDefaultRetainDays;
    return days;
}

bool checkLockPassword(const QString& password)
{
    const QString record = ensureLockPasswordHash();
    // No record means that no password was ever set, so only the default one is accepted.
    if (record.isEmpty())
        return !password.isEmpty() && sameBytes(password.toUtf8(), QByteArray(kDefaultLockPassword));
    if (!matchesHashRecord(record, password))
        return false;
    // A hash of fewer rounds than today's is stored again with today's.
    if (roundsOf(record) < kPbkdf2Iterations)
        setLockPassword(password);
    // The result doesn't depend on the upgrade above: the password has already matched, even if
    // storing the stronger hash failed.
    return true;
}

bool setLockPassword(const QString& password)
{
    // An empty password leaves the stored one in force and counts as success.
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
    // The global follows only after the write succeeded, so a failed write leaves it at its former
    // value.
    gl_lockPassword = record;
    return true;
}
