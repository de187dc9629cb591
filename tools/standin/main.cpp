// lq-standin: the local stand-in service for the demo and for scripts.
#include "Settings.h"
#include "StandinService.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QProcess>
#include <QSaveFile>
#include <QUrl>

#include <cstdio>

namespace
{

// Reads name=port entries into ports, where a later entry of the same name replaces an earlier
// one. Entries before a bad one are already stored when it returns false, so the caller must give
// up on the map then, as main does.
bool parsePorts(const QStringList &values, QMap<QString, quint16> &ports)
{
    for (const QString &value : values) {
        const QStringList pair = value.split('=');
        bool ok = false;
        // value(1) is empty when there is no "=", so "http" fails here through ok, while
        // "http=80=81" passes the conversion and fails on the size of three.
        const uint port = pair.value(1).toUInt(&ok);
        if (pair.size() != 2 || !ok || port > 65535)
            return false;
        ports.insert(pair.at(0), quint16(port));
    }
    return true;
}

// Writes one line per entry, with a newline after the last; an empty list gives a single newline.
// On failure error must point to a string, since it is written without a check.
bool writeLines(const QString &path, const QStringList &lines, QString *error)
{
    // QSaveFile writes to a temporary file and puts it in place at commit, so a script polling the
    // path does not read half a list.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write((lines.join('\n') + '\n').toUtf8()) >= 0
        && file.commit())
        return true;
    *error = file.errorString();
    return false;
}

// The message goes to stderr, which keeps stdout for the served address and the texts. The result
// is main's exit code.
int fail(const QString &message)
{
    std::fprintf(stderr, "lq-standin: %s\n", qPrintable(message));
    return 2;
}

} // namespace

// Builds the options, creates the service, sets its hooks, starts it and writes the files scripts
// wait for, in that order. A wrong option found on the way ends the process with code 2 before
// anything is served.
int main(int argc, char **argv)
{
    // Pictures are drawn off screen; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform is read when the application object is made, so the variable has to be set
    // before this line.
    QGuiApplication app(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription("Local stand-in service of the client");
    parser.addHelpOption();
    parser.addOptions({
        { "settings", "The client's settings file (shares the alphabet and server addresses).",
            "file" },
        { "http-port", "HTTP port (default: the port of the client's api-base; 0 = free).",
            "port" },
        { "port", "Port of a named server, name=port (repeatable; 0 = free).", "name=port" },
        { "ports-file", "Write the chosen ports as JSON to this file.", "file" },
        { "data-dir", "Seed data folder.", "dir", StandinService::defaultSeedDir() },
        { "state-dir",
            "Keep the world here across restarts, one database (default: none, every start is "
            "fresh).",
            "dir" },
        { "encoding", "Reply encoding: plain, quoted or base64.", "kind", "plain" },
        { "alphabet", "Own Base64 alphabet (default: from the settings).", "chars" },
        { "padding", "Own Base64 padding character (default: from the settings).", "char" },
        { "audience", "Simulated audience members act in the rooms." },
        { "audience-every", "With --audience: one member acts this often (default 4000).", "ms" },
        { "demo-pushes",
            "Friends' messages wait for the seeded users, and standin/push.html plays a server "
            "push." },
        { "control-key",
            "The key the control routes (standin/...) ask for, sent as \"controlkey\" by POST "
            "(default: a new random one, known to nobody).",
            "key" },
        { "rtmp", "The RTMP server's live application (rooms' play and publish addresses).",
            "url" },
        { "feeds-file", "Write the feeder's publish addresses to this file, one a line.", "file" },
        { "url-opener",
            "The pay apps open the client's return URL with this command (the URL is its last "
            "argument).",
            "command" },
        { "pay-outcome",
            "What the pay apps do with every payment: pay (the default), cancel, fail, noanswer, "
            "latenotice or unconfirmed (the app says paid, the service never hears of it).",
            "kind" },
    });
    // Ends the process by itself on --help or an unknown option; the code below sees a valid
    // command line.
    parser.process(app);

    // The shared settings are loaded before the service is made and before api-base is read for
    // the default port.
    auto &settings = platform::Settings::shared();
    QString error;
    if (parser.isSet("settings") && !settings.loadFile(parser.value("settings"), &error))
        return fail(error);

    StandinService::Options options;
    options.seedDir = parser.value("data-dir");
    options.stateDir = parser.value("state-dir");
    const auto encoding = StandinReplyEncoder::encodingNamed(parser.value("encoding"));
    if (!encoding)
        return fail("unknown encoding " + parser.value("encoding"));
    options.encoding = *encoding;
    options.alphabet = parser.value("alphabet").toLatin1();
    options.padding = parser.value("padding").toLatin1();
    options.audience = parser.isSet("audience");
    if (parser.isSet("audience-every")) {
        options.audienceEveryMs = parser.value("audience-every").toLongLong();
        if (options.audienceEveryMs <= 0)
            return fail("--audience-every takes a number of milliseconds above 0");
    }
    options.demoPushes = parser.isSet("demo-pushes");
    options.controlKey = parser.value("control-key");
    // The lowest of three sources for the HTTP port: --port http=... overwrites it, and
    // --http-port overwrites both, so the order of these steps matters. An api-base without a port
    // gives 18080; one ending in :9000 gives 9000.
    options.ports.insert("http", quint16(QUrl(settings.value("api-base")).port(18080)));
    if (!parsePorts(parser.values("port"), options.ports))
        return fail("--port takes name=port");
    if (parser.isSet("http-port"))
        options.ports.insert("http", quint16(parser.value("http-port").toUInt()));

    StandinService service(options);
    // Texted passwords and codes have no phone to go to: they are printed.
    service.registration().setTextListener([](const StandinRegistration::Text &text) {
        std::printf("lq-standin: text to %s: %s\n", qPrintable(text.phone), qPrintable(text.code));
        // A redirected stdout is buffered in blocks, so without the flush a script would wait for
        // the code.
        std::fflush(stdout);
    });
    if (parser.isSet("rtmp"))
        service.streams().setRtmpBase(parser.value("rtmp"));
    if (parser.isSet("url-opener")) {
        // Split once into program and arguments: "python3 open.py" later runs python3 with open.py
        // and the URL. No shell takes part, so the URL needs no quoting.
        const QStringList opener = QProcess::splitCommand(parser.value("url-opener"));
        if (opener.isEmpty())
            return fail("--url-opener takes a command");
        service.pay().setUrlOpener([opener](const QString &url) {
            // Detached, so the request that triggers the payment does not wait for the opened
            // program.
            QProcess::startDetached(opener.first(), opener.mid(1) << url);
        });
    }
    if (parser.isSet("pay-outcome")) {
        const auto outcome = StandinPay::outcomeNamed(parser.value("pay-outcome"));
        if (!outcome)
            return fail(
                "--pay-outcome takes pay, cancel, fail, noanswer, latenotice or unconfirmed");
        service.pay().setAppOutcome(*outcome);
    }
    // Comes before both files: when the start fails, this run writes neither, and a script waiting
    // for the ports file is not misled.
    if (!service.start(&error))
        return fail(error);
    // Before the ports file, which tells a script that everything is written.
    if (parser.isSet("feeds-file")
        && !writeLines(parser.value("feeds-file"), service.streams().feedPublishUrls(), &error))
        return fail(error);
    if (parser.isSet("ports-file") && !service.writePortsFile(parser.value("ports-file"), &error))
        return fail(error);
    std::printf("lq-standin: serving %s\n", qPrintable(service.httpBase()));
    std::fflush(stdout);
    return app.exec();
}
