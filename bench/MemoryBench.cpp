// The client's memory once it has signed in and settled on the main
// interface, next to an empty Qt program (this program with --empty-window:
// QApplication and a shown empty window of the client's size), both on the
// same platform plugin and read the same way from outside: VmRSS and threads
// from /proc/<pid>/status, Pss from /proc/<pid>/smaps_rollup. The client runs
// against a lq-standin of its own on a free loopback port, signing in by
// itself from a data folder in which the tour signed the seed user in once
// and one uncounted start followed (a fresh copy per run). The runs alternate, one of each a pair,
// and the medians are compared. Not a Google Benchmark program: ./dev bench prints what follows its
// "-- summary" line all the same.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace
{

constexpr int kDefaultRuns = 5;
constexpr double kTarget = 2.5;
constexpr int kSettleTimeoutMs = 60000;
constexpr int kTourTimeoutMs = 180000;
// Told by both sides once they have settled (the client: LQSettledSignal).
const char *const kSettledEnv = "LQ_REPORT_SETTLED";
const char *const kSettledLine = "settled";
// The empty window draws its frames as the client does, one check a frame.
constexpr int kQuietChecks = 30;
constexpr int kFrameMs = 16;

struct Memory {
    qint64 rssKb = -1;
    qint64 pssKb = -1;
    int threads = -1;
    QSize window;
};

// A "kB" (or plain) field of one of /proc's "Name: value" files.
qint64 procField(const QByteArray &text, const QByteArray &field)
{
    for (const QByteArray &line : text.split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

QByteArray readProc(qint64 pid, const char *file)
{
    QFile in(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(file)));
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

Memory memoryOf(qint64 pid)
{
    const QByteArray status = readProc(pid, "status");
    Memory memory;
    memory.rssKb = procField(status, "VmRSS");
    memory.threads = int(procField(status, "Threads"));
    memory.pssKb = procField(readProc(pid, "smaps_rollup"), "Pss");
    return memory;
}

// What the resident memory is, by mapping (file, heap, stack, anonymous),
// largest first: the figures to cut.
void printMappings(qint64 pid)
{
    std::map<QByteArray, std::pair<qint64, qint64>> byName; // rss, pss
    QByteArray name;
    for (const QByteArray &line : readProc(pid, "smaps").split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (!fields.isEmpty() && fields[0].contains('-') && !fields[0].endsWith(':')) {
            name = fields.size() > 5 ? fields.mid(5).join(' ') : QByteArray("[anonymous]");
        } else if (line.startsWith("Rss:")) {
            byName[name].first += procField(line, "Rss");
        } else if (line.startsWith("Pss:")) {
            byName[name].second += procField(line, "Pss");
        }
    }
    std::vector<std::pair<QByteArray, std::pair<qint64, qint64>>> sorted(
        byName.begin(), byName.end());
    std::sort(sorted.begin(), sorted.end(),
        [](const auto &a, const auto &b) { return a.second.second > b.second.second; });
    std::printf("%10s %10s  mapping\n", "rss kB", "pss kB");
    for (size_t i = 0; i < sorted.size() && i < 25; ++i)
        std::printf("%10lld %10lld  %s\n", static_cast<long long>(sorted[i].second.first),
            static_cast<long long>(sorted[i].second.second), sorted[i].first.constData());
    QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    std::map<QByteArray, int> threads;
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        ++threads[readProc(pid, qPrintable(QStringLiteral("task/%1/comm").arg(task))).trimmed()];
    for (const auto &[thread, count] : threads)
        std::printf("thread %s x%d\n", thread.constData(), count);
}

// Starts the program, waits for its settled line, reads its memory and ends it.
Memory settledMemory(const QString &program, const QStringList &args, bool mappings)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kSettledEnv), QStringLiteral("1"));
    process.setProcessEnvironment(env);
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, args);
    Memory memory;
    QByteArray out;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kSettleTimeoutMs && process.state() != QProcess::NotRunning) {
        if (!process.waitForReadyRead(100))
            continue;
        out += process.readAllStandardOutput();
        const qsizetype at = out.indexOf(kSettledLine);
        const qsizetype end = at < 0 ? -1 : out.indexOf('\n', at);
        if (end < 0)
            continue;
        memory = memoryOf(process.processId());
        if (mappings)
            printMappings(process.processId());
        const QList<QByteArray> sides
            = out.mid(at + qstrlen(kSettledLine), end - at - qstrlen(kSettledLine))
                  .trimmed()
                  .split('x');
        if (sides.size() == 2)
            memory.window = QSize(sides[0].toInt(), sides[1].toInt());
        break;
    }
    process.kill();
    process.waitForFinished();
    return memory;
}

template <class T> T median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? T(-1) : values[values.size() / 2];
}

double mib(qint64 kb)
{
    return double(kb) / 1024;
}

class Standin
{
public:
    explicit Standin(const QString &portsFile)
    {
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.setStandardErrorFile(QProcess::nullDevice());
        m_process.start(QStringLiteral(LQ_STANDIN_EXE),
            { "--http-port", "0", "--ports-file", portsFile, "--demo-pushes" });
        QElapsedTimer clock;
        clock.start();
        while (!QFile::exists(portsFile) && clock.elapsed() < kSettleTimeoutMs
            && m_process.state() != QProcess::NotRunning)
            m_process.waitForFinished(50);
        QFile file(portsFile);
        if (file.open(QIODevice::ReadOnly))
            m_port = QJsonDocument::fromJson(file.readAll()).object().value("http").toInt();
    }
    ~Standin()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    int port() const { return m_port; }

private:
    QProcess m_process;
    int m_port = 0;
};

QStringList serverArgs(int port)
{
    const QString base = QStringLiteral("http://127.0.0.1:%1/").arg(port);
    return { "--api-base", base, "--accounts-base", base, "--download-base", base, "--image-base",
        base + "comm/", "--web-base", base };
}

// The tour signs the seed user in once, leaving the session for the
// automatic sign-in of later starts.
bool signIn(const QString &dataDir, const QString &tourDir, const QStringList &servers)
{
    QProcess tour;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    tour.setProcessEnvironment(env);
    tour.setStandardOutputFile(QProcess::nullDevice());
    tour.start(QStringLiteral(LQ_CLIENT_EXE),
        QStringList { "--data-dir", dataDir, "--tour", tourDir, "--tour-part", "sign-in" }
            + servers);
    if (!tour.waitForFinished(kTourTimeoutMs)) {
        tour.kill();
        tour.waitForFinished();
        return false;
    }
    return tour.exitStatus() == QProcess::NormalExit && tour.exitCode() == 0;
}

bool copyFolder(const QString &from, const QString &to)
{
    return QProcess::execute(QStringLiteral("cp"), { "-a", from, to }) == 0;
}

int measure(int runs, bool mappings, bool firstStart)
{
    QTemporaryDir work;
    Standin standin(work.filePath("ports.json"));
    if (standin.port() <= 0) {
        std::fprintf(stderr, "memory: lq-standin did not start\n");
        return 1;
    }
    const QStringList servers = serverArgs(standin.port());
    const QString signedIn = work.filePath("signed-in");
    if (!signIn(signedIn, work.filePath("tour"), servers)) {
        std::fprintf(stderr, "memory: the tour could not sign in\n");
        return 1;
    }
    // One start first, uncounted: it keeps the splash's copy for the window,
    // as any later start of a signed-in user finds it (--first-start: each
    // counted start decodes the splash itself).
    if (!firstStart
        && settledMemory(QStringLiteral(LQ_CLIENT_EXE),
               QStringList { "--data-dir", signedIn } + servers, false)
                .rssKb
            < 0) {
        std::fprintf(stderr, "memory: the client did not settle after its sign-in\n");
        return 1;
    }
    std::vector<Memory> client;
    std::vector<Memory> empty;
    for (int run = 0; run < runs; ++run) {
        const QString dataDir = work.filePath(QStringLiteral("run-%1").arg(run));
        if (!copyFolder(signedIn, dataDir))
            return 1;
        client.push_back(settledMemory(QStringLiteral(LQ_CLIENT_EXE),
            QStringList { "--data-dir", dataDir } + servers, mappings && run == runs - 1));
        const QSize size = client.back().window;
        if (client.back().rssKb < 0 || !size.isValid()) {
            std::fprintf(stderr, "memory: the client did not settle after its sign-in\n");
            return 1;
        }
        empty.push_back(settledMemory(QCoreApplication::applicationFilePath(),
            { "--empty-window", QStringLiteral("%1x%2").arg(size.width()).arg(size.height()) },
            mappings && run == runs - 1));
        if (empty.back().rssKb < 0) {
            std::fprintf(stderr, "memory: the empty window did not settle\n");
            return 1;
        }
        std::printf("run %d: client rss %.1f MiB pss %.1f MiB threads %d; empty rss %.1f MiB pss "
                    "%.1f MiB threads %d\n",
            run + 1, mib(client.back().rssKb), mib(client.back().pssKb), client.back().threads,
            mib(empty.back().rssKb), mib(empty.back().pssKb), empty.back().threads);
    }
    const auto medianOf = [](const std::vector<Memory> &all, auto field) {
        std::vector<qint64> values;
        for (const Memory &m : all)
            values.push_back(qint64(m.*field));
        return median(values);
    };
    const qint64 clientPss = medianOf(client, &Memory::pssKb);
    const qint64 emptyPss = medianOf(empty, &Memory::pssKb);
    const qint64 clientRss = medianOf(client, &Memory::rssKb);
    const qint64 emptyRss = medianOf(empty, &Memory::rssKb);
    const double ratio = double(clientRss) / double(std::max<qint64>(1, emptyRss));
    // The target is on VmRSS: Pss splits the pages of Qt's libraries among
    // every process that maps them, which makes the empty program's figure
    // depend on what else runs on the machine.
    std::printf("-- summary\n");
    std::printf("memory after sign-in / empty Qt program: %.1f MiB vs %.1f MiB VmRSS = %.2fx "
                "(target <= %g, %s); Pss %.1f MiB vs %.1f MiB = %.2fx; threads %lld vs %lld "
                "(%s, window %dx%d, median of %d alternating runs)\n",
        mib(clientRss), mib(emptyRss), ratio, kTarget, ratio <= kTarget ? "met" : "MISSED",
        mib(clientPss), mib(emptyPss), double(clientPss) / double(std::max<qint64>(1, emptyPss)),
        static_cast<long long>(medianOf(client, &Memory::threads)),
        static_cast<long long>(medianOf(empty, &Memory::threads)),
        qPrintable(qEnvironmentVariable("QT_QPA_PLATFORM")), client.front().window.width(),
        client.front().window.height(), runs);
    std::fflush(stdout);
    return 0;
}

// The baseline: an empty window that fills itself white, and tells once it
// has drawn and as many frames went by as the client waits quietly.
class EmptyWindow : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), Qt::white);
        if (m_drawn)
            return;
        m_drawn = true;
        auto *timer = new QTimer(this);
        timer->setInterval(kFrameMs);
        connect(timer, &QTimer::timeout, this, [this, timer, checks = 0]() mutable {
            if (++checks < kQuietChecks)
                return;
            timer->stop();
            std::printf("%s %dx%d\n", kSettledLine, width(), height());
            std::fflush(stdout);
        });
        timer->start();
    }

private:
    bool m_drawn = false;
};

int emptyWindow(const QString &size)
{
    const QStringList sides = size.split(QLatin1Char('x'));
    EmptyWindow window;
    window.resize(sides.value(0).toInt(), sides.value(1).toInt());
    window.show();
    return QApplication::exec();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], "--empty-window") == 0) {
            QApplication app(argc, argv);
            return emptyWindow(QString::fromLatin1(argv[i + 1]));
        }
    }
    // The measuring side draws nothing: the pages it maps of Qt's libraries
    // would share (and so shrink) the measured programs' Pss.
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    // ./dev bench hands every program Google Benchmark's flags: those are not ours.
    int runs = kDefaultRuns;
    const qsizetype runsAt = args.indexOf(QStringLiteral("--runs"));
    if (runsAt > 0)
        runs = std::max(1, args.value(runsAt + 1).toInt());
    return measure(runs, args.contains(QStringLiteral("--by-mapping")),
        args.contains(QStringLiteral("--first-start")));
}
