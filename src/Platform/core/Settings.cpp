/*
 * Keeps the client's options as text in one map, seeded from a table of keys and defaults, then
 * overwritten by a JSON file and lastly by command-line flags. load() parses first and checks the
 * addresses afterwards; if either step fails it puts the previous map back, so a caller gets all
 * of the new values or none. The same table feeds the help text and names the entries whose
 * addresses are checked. Numbers are converted only when they are read.
 */
#include "Settings.h"

#include "PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QUrl>

namespace platform
{

namespace
{

// The generic location does not depend on the application name set in Qt, so the folder stays the
// same whatever that name is.
QString defaultDataDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/lqclient");
}

} // namespace

// The list is built once and lives for the run, so references into it stay valid. Its order is
// both the order of the help text and the order in which addresses are checked. A closing true
// marks an entry that checkAddresses() must accept before load() succeeds.
const QList<Settings::Entry> &Settings::entries()
{
    static const QList<Entry> list {
        { "settings", "", "JSON settings file read before the other flags" },
        { "data-dir", "",
            "folder for the client's stored files (default: XDG data home/lqclient)" },
        { "api-base", "http://127.0.0.1:18080/", "API server address", true },
        { "accounts-base", "http://127.0.0.1:18080/", "accounts server address", true },
        { "download-base", "http://127.0.0.1:18080/", "download server address", true },
        { "image-base", "http://127.0.0.1:18080/comm/", "image server base path", true },
        { "web-base", "http://127.0.0.1:18080/", "web pages server address (help and game pages)",
            true },
        { "service-domains", "127.0.0.1,localhost",
            "hosts (and their subdomains) that receive the common parameters and the token" },
        { "api-alt-hosts", "", "alternative API hosts that the host override (apidns) replaces" },
        { "channel", "appstore", "distribution channel sent as cid" },
        { "app-store-url", "https://apps.example.com/lqclient",
            "the client's store page, opened to update it" },
        { "app-version", "3.8.2", "app version text" },
        { "app-version-number", "382", "app version number sent as appversion" },
        { "base64-alphabet", "ZYXWVUTSRQPONMLKJIHGFEDCBAzyxwvutsrqponmlkjihgfedcba9876543210-_",
            "the own 64-character Base64 alphabet shared with the service" },
        { "base64-padding", ".", "padding character of the own Base64" },
        { "wechat-app-id", "wx-standin", "WeChat open-platform app id" },
        { "qq-app-id", "qq-standin", "QQ open-platform app id" },
        { "weibo-app-key", "weibo-standin", "Weibo app key" },
        { "social-identities", "",
            "JSON file of the stand-in social accounts (qq, wechat, weibo) sign-in answers with" },
        { "analytics-app-key", "analytics-standin", "usage analytics app key" },
        { "location", "31.2304,121.4737", "the stand-in location fix: latitude,longitude" },
        { "location-city", "上海市", "the stand-in location's city" },
        { "album-dir", "", "folder of pictures the photo album shows" },
        { "camera", "on", "whether the device has a camera for the picture pickers: on or off" },
        { "camera-auth", "3",
            "camera permission: 0 not asked yet, 1 restricted, 2 denied, 3 granted" },
        { "mic-auth", "3",
            "microphone permission: 0 not asked yet, 1 restricted, 2 denied, 3 granted" },
        { "camera-auth-answer", "yes",
            "the answer to the camera question while not asked yet: yes or no" },
        { "mic-auth-answer", "yes",
            "the answer to the microphone question while not asked yet: yes or no" },
        { "contacts-file", "",
            "JSON file of the stand-in address book: a list of {familyName, givenName, phones}" },
        { "contacts-answer", "yes",
            "the answer to the contacts question while not asked yet: yes or no (remembered in the "
            "data folder)" },
        { "sms", "off", "whether the device can send text messages: on or off" },
        { "voice-input", "",
            "WAV file that voice recordings take their sound from (default: a tone)" },
        { "tour", "", "write one PNG per step of a scripted walk into this folder and exit" },
        { "tour-phone", "13800000001", "phone number the tour signs in with (a stand-in user)" },
        { "tour-password", "123456", "password the tour signs in with" },
        { "tour-wrong-password", "000000",
            "password the tour first tries, to show a refused sign-in" },
        { "tour-register", "",
            "a new phone number the tour registers (on a first launch) before the account "
            "screens" },
        { "standin-key", "",
            "the stand-in service's control key (lq-standin --control-key), which the tour's "
            "levers on the service send" },
        { "tour-part", "",
            "what a first launch's tour walks after the sign-in: sign-in (nothing more), "
            "phone-sign-in (not even the main interface's tabs), messages, rooms or broadcast "
            "(default: all of them)" },
        { "open-url", "",
            "hand this URL to the client at launch, as another app opening it would" },
        { "push", "", "hand this push payload (a JSON object) to the client at launch" },
        { "pay-apps-base", "",
            "address of the stand-in store backend and pay apps (default: the API server's)" },
        { "wechat-installed", "yes",
            "whether the WeChat app is installed for payments: yes or no" },
        { "alipay-callback", "no",
            "whether the Alipay stand-in also answers through the pay call's callback: yes or no" },
        { "charm-board-article", "web/charm-board.html",
            "the charm board's explanation (an address, or a path on the web pages server)" },
        { "rich-level-article", "web/rich-level.html",
            "the rich levels' explanation (an address, or a path on the web pages server)" },
        { "api-switch-internal-base", "http://127.0.0.1:21900/",
            "the internal test API server the API switch names with 1", true },
        { "api-switch-test-base", "https://127.0.0.1:18443/",
            "the test API server the API switch names with any other answer", true },
    };
    return list;
}

QString Settings::helpText()
{
    QString text = QStringLiteral("Options:\n");
    for (const Entry &e : entries()) {
        text += QStringLiteral("  --%1 <value>\n      %2").arg(e.key, e.help);
        // An entry with an empty default gets no brackets: sms ends in [off], while album-dir ends
        // with its help.
        if (!e.defaultValue.isEmpty())
            text += QStringLiteral(" [%1]").arg(e.defaultValue);
        text += '\n';
    }
    text += QStringLiteral("  --help\n      print this text\n");
    return text;
}

Settings &Settings::shared()
{
    static Settings settings;
    return settings;
}

Settings::Settings()
{
    reset();
}

// Clearing first also drops keys that are not in the table, which a settings file or set() may
// have added. Every table key must then be present, even with an empty value, because loadValues()
// refuses a flag whose key the map lacks.
void Settings::reset()
{
    m_values.clear();
    for (const Entry &e : entries())
        m_values.insert(e.key, e.defaultValue);
}

// Merges the file over the current values: keys it does not name stay as they were, and its keys
// are not compared with the table. Both failures return before the first insert, so they leave the
// map untouched.
bool Settings::loadFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot read settings file %1").arg(path);
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    // Refuses malformed text as well as valid JSON whose top level is something else, such as a
    // list.
    if (!doc.isObject()) {
        if (error)
            *error = QStringLiteral("settings file %1 is not a JSON object: %2")
                         .arg(path, parseError.errorString());
        return false;
    }
    const QVariantMap values = doc.object().toVariantMap();
    // Values become text here, so 382 and "382" in the file are stored alike.
    for (auto it = values.begin(); it != values.end(); ++it)
        m_values.insert(it.key(), it.value().toString());
    return true;
}

QString Settings::addressProblem(const QString &value)
{
    const QUrl url(value, QUrl::StrictMode);
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))
        return QStringLiteral("it must begin with http:// or https://");
    // Must come before the general validity test, which would otherwise return Qt's own wording
    // instead of the accepted range.
    if (!url.isValid() && url.errorString().contains(QLatin1String("port")))
        return QStringLiteral("its port must be a number from 1 to 65535");
    if (!url.isValid())
        return url.errorString();
    if (url.host().isEmpty())
        return QStringLiteral("it names no host");
    // port() gives -1 when the address names none, so only an explicit :0 is refused here.
    if (url.port() == 0)
        return QStringLiteral("its port must be a number from 1 to 65535");
    return {};
}

bool Settings::load(const QStringList &arguments, QString *error)
{
    // The copy is needed because loadValues() may already have merged the file and the flags when
    // an address turns out to be bad.
    const QVariantMap before = m_values;
    if (loadValues(arguments, error) && checkAddresses(error))
        return true;
    m_values = before;
    return false;
}

// Looks at the values in effect after merging, so a bad address in the file does no harm if a flag
// replaces it. Stops at the first problem, which is the one reported.
bool Settings::checkAddresses(QString *error) const
{
    for (const Entry &e : entries()) {
        if (!e.isAddress)
            continue;
        const QString problem = addressProblem(value(e.key));
        if (problem.isEmpty())
            continue;
        if (error)
            *error = QStringLiteral("--%1 \"%2\" is not a server address: %3")
                         .arg(e.key, value(e.key), problem);
        return false;
    }
    return true;
}

// Flags are gathered first and applied after the file, so they win wherever they stand: with
// "--channel a --settings f.json", channel is a even if the file says b.
bool Settings::loadValues(const QStringList &arguments, QString *error)
{
    QVariantMap flags;
    // Starts at 1 because the first argument is the program's name.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString arg = arguments.at(i);
        if (!arg.startsWith(QLatin1String("--"))) {
            if (error)
                *error = QStringLiteral("unexpected argument: %1").arg(arg);
            return false;
        }
        QString key = arg.mid(2);
        QString value;
        const int eq = key.indexOf('=');
        if (eq >= 0) {
            value = key.mid(eq + 1);
            key = key.left(eq);
        }
        // Tested before the file is read, so a key that only this file brings is still unknown as
        // a flag.
        if (!m_values.contains(key)) {
            if (error)
                *error = QStringLiteral("unknown option --%1").arg(key);
            return false;
        }
        if (eq < 0) {
            if (i + 1 >= arguments.size()) {
                if (error)
                    *error = QStringLiteral("missing value for --%1").arg(key);
                return false;
            }
            // Takes the next argument as it is, even one beginning with --, and steps past it so
            // that it is not parsed again.
            value = arguments.at(++i);
        }
        // A repeated flag keeps its last value.
        flags.insert(key, value);
    }
    // Only the flag leads to a file; a "settings" key inside the file is stored but not followed.
    if (flags.contains("settings") && !loadFile(flags.value("settings").toString(), error))
        return false;
    for (auto it = flags.begin(); it != flags.end(); ++it)
        m_values.insert(it.key(), it.value());
    return true;
}

QString Settings::value(const QString &key) const
{
    return m_values.value(key).toString();
}

// Gives 0 for empty text or text that is not a whole number, so callers cannot tell these from a
// real 0.
int Settings::intValue(const QString &key) const
{
    return value(key).toInt();
}

// Stores the text without checking the key or the address. A later load() keeps it unless its file
// or flags name the same key.
void Settings::set(const QString &key, const QString &value)
{
    m_values.insert(key, value);
}

// Works out the path on each call, so a changed data-dir counts from the next one. The path is
// returned even when the folder could not be made.
QString Settings::dataDir() const
{
    QString dir = value("data-dir");
    if (dir.isEmpty())
        dir = defaultDataDir();
    PrivateFiles::makeFolder(dir);
    return dir;
}

} // namespace platform
