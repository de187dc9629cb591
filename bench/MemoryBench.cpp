// The client's memory once it has signed in and settled on the main
// interface, next to an empty Qt program (this program with --empty-window:
// QApplication and a shown empty window of the client's size), all on the
// same platform plugin and read the same way from outside: VmRSS and threads
// from /proc/<pid>/status, Pss from /proc/<pid>/smaps_rollup. The client runs
// against a lq-standin of its own on a free loopback port, in two ways:
// - a first sign-in by phone: a fresh data folder, the start page's buttons,
//   the phone and password typed and the sign-in tapped (the tour's
//   "phone-sign-in" part), then the client kept running in its window;
// - a later start that signs itself in, from a data folder in which the tour
//   signed the seed user in once and one uncounted start followed (a fresh
//   copy per run).
// The runs alternate, one of each a round, and the medians are compared.
// Each side is read at its settled line and then once a second for 30 s
// (--settle-seconds); the figure is the median of those readings. Not
// a Google Benchmark program: ./dev bench prints what follows its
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
constexpr double kTarget = 2.4;
constexpr int kSettleTimeoutMs = 60000;
constexpr int kTourTimeoutMs = 180000;
// Told by both sides once they have settled (the client: LQSettledSignal).
const char *const kSettledEnv = "LQ_REPORT_SETTLED";
const char *const kSettledLine = "settled";
// The empty window draws its frames as the client does, one check a frame.
constexpr int kQuietChecks = 30;
constexpr int kFrameMs = 16;

struct Memory {
    // Settled: the median of the readings over the settling window.
    qint64 rssKb = -1;
    qint64 pssKb = -1;
    int threads = -1;
    // The reading the moment the program said it had settled.
    qint64 rssAtSettleKb = -1;
    qint64 pssAtSettleKb = -1;
    QSize window;
};

// A program that says it has settled has often just given memory back; its
// heap grows again over the next seconds as timers and replies come in. The
// figure is the median of one reading a second over this window after it.
int g_settleWindowMs = 30000;
constexpr int kReadingEveryMs = 1000;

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

template <class T> T median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? T(-1) : values[values.size() / 2];
}

// The reading at the settled line, then the medians over the settling window.
Memory readSettled(QProcess &process)
{
    const Memory atSettle = memoryOf(process.processId());
    std::vector<qint64> rss { atSettle.rssKb };
    std::vector<qint64> pss { atSettle.pssKb };
    Memory last = atSettle;
    QElapsedTimer window;
    window.start();
    while (window.elapsed() < g_settleWindowMs && process.state() != QProcess::NotRunning) {
        process.waitForFinished(kReadingEveryMs);
        process.readAllStandardOutput();
        last = memoryOf(process.processId());
        if (last.rssKb < 0)
            break;
        rss.push_back(last.rssKb);
        pss.push_back(last.pssKb);
    }
    Memory memory;
    memory.rssKb = median(rss);
    memory.pssKb = median(pss);
    memory.threads = last.threads;
    memory.rssAtSettleKb = atSettle.rssKb;
    memory.pssAtSettleKb = atSettle.pssKb;
    return memory;
}

// Starts the program, waits for its settled line, reads its memory and ends it.
Memory settledMemory(const QString &program, const QStringList &args, bool mappings,
    int timeoutMs = kSettleTimeoutMs)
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
    while (clock.elapsed() < timeoutMs && process.state() != QProcess::NotRunning) {
        if (!process.waitForReadyRead(100))
            continue;
        out += process.readAllStandardOutput();
        const qsizetype at = out.indexOf(kSettledLine);
        const qsizetype end = at < 0 ? -1 : out.indexOf('\n', at);
        if (end < 0)
            continue;
        memory = readSettled(process);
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

// A first sign-in by phone in a fresh data folder, kept running once it is done.
QStringList firstSignInArgs(
    const QString &dataDir, const QString &tourDir, const QStringList &servers)
{
    return QStringList { "--data-dir", dataDir, "--tour", tourDir, "--tour-part", "phone-sign-in" }
    + servers;
}

// One line: the client's median against the empty program's.
void printRatio(
    const char *what, const std::vector<Memory> &client, const std::vector<Memory> &empty, int runs)
{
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
    std::vector<double> each;
    for (size_t i = 0; i < client.size() && i < empty.size(); ++i)
        each.push_back(double(client[i].rssKb) / double(std::max<qint64>(1, empty[i].rssKb)));
    std::sort(each.begin(), each.end());
    const auto met = std::count_if(each.begin(), each.end(), [](double r) { return r <= kTarget; });
    // The target is on VmRSS: Pss splits the pages of Qt's libraries among
    // every process that maps them, which makes the empty program's figure
    // depend on what else runs on the machine.
    const qint64 clientAtSettle = medianOf(client, &Memory::rssAtSettleKb);
    const qint64 emptyAtSettle = medianOf(empty, &Memory::rssAtSettleKb);
    std::printf("%s / empty Qt program, settled (median of %d s after settling): %.1f MiB vs "
                "%.1f MiB VmRSS = %.2fx (target <= %g, %s; "
                "%.2fx-%.2fx, %lld of %d runs within); at the settled line %.1f MiB vs %.1f MiB = "
                "%.2fx; Pss %.1f MiB vs %.1f MiB = %.2fx; threads "
                "%lld vs %lld (%s, window %dx%d, median of %d alternating runs)\n",
        what, g_settleWindowMs / 1000, mib(clientRss), mib(emptyRss), ratio, kTarget,
        ratio <= kTarget ? "met" : "MISSED", each.empty() ? 0.0 : each.front(),
        each.empty() ? 0.0 : each.back(), static_cast<long long>(met), runs, mib(clientAtSettle),
        mib(emptyAtSettle), double(clientAtSettle) / double(std::max<qint64>(1, emptyAtSettle)),
        mib(clientPss), mib(emptyPss), double(clientPss) / double(std::max<qint64>(1, emptyPss)),
        static_cast<long long>(medianOf(client, &Memory::threads)),
        static_cast<long long>(medianOf(empty, &Memory::threads)),
        qPrintable(qEnvironmentVariable("QT_QPA_PLATFORM")), client.front().window.width(),
        client.front().window.height(), runs);
}

void printRun(int run, const char *what, const Memory &client, const Memory &empty)
{
    std::printf("run %d: %s rss %.1f MiB settled (%.1f MiB at the settled line) pss %.1f MiB "
                "threads %d; empty rss %.1f MiB settled (%.1f MiB) pss %.1f MiB threads %d\n",
        run, what, mib(client.rssKb), mib(client.rssAtSettleKb), mib(client.pssKb), client.threads,
        mib(empty.rssKb), mib(empty.rssAtSettleKb), mib(empty.pssKb), empty.threads);
}

// mappings: "first" or "later" prints the mappings of that kind's last run
// (and of the empty program's beside it).
int measure(int runs, const QString &mappings, bool firstStart)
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
    std::vector<Memory> first;
    std::vector<Memory> later;
    std::vector<Memory> empty;
    for (int run = 0; run < runs; ++run) {
        const bool last = run == runs - 1;
        // Which of the two clients goes first turns each round.
        Memory fresh;
        Memory again;
        for (int turn = 0; turn < 2; ++turn) {
            if ((turn + run) % 2 == 0) {
                const QString dataDir = work.filePath(QStringLiteral("fresh-%1").arg(run));
                fresh = settledMemory(QStringLiteral(LQ_CLIENT_EXE),
                    firstSignInArgs(
                        dataDir, work.filePath(QStringLiteral("tour-%1").arg(run)), servers),
                    last && mappings == QLatin1String("first"), kTourTimeoutMs);
                if (fresh.rssKb < 0 || !fresh.window.isValid()) {
                    std::fprintf(stderr, "memory: the first sign-in by phone did not settle\n");
                    return 1;
                }
            } else {
                const QString dataDir = work.filePath(QStringLiteral("run-%1").arg(run));
                if (!copyFolder(signedIn, dataDir))
                    return 1;
                again = settledMemory(QStringLiteral(LQ_CLIENT_EXE),
                    QStringList { "--data-dir", dataDir } + servers,
                    last && mappings == QLatin1String("later"));
                if (again.rssKb < 0 || !again.window.isValid()) {
                    std::fprintf(stderr, "memory: the client did not settle after its sign-in\n");
                    return 1;
                }
            }
        }
        first.push_back(fresh);
        later.push_back(again);
        const QSize size = again.window;
        empty.push_back(settledMemory(QCoreApplication::applicationFilePath(),
            { "--empty-window", QStringLiteral("%1x%2").arg(size.width()).arg(size.height()) },
            last && !mappings.isEmpty()));
        if (empty.back().rssKb < 0) {
            std::fprintf(stderr, "memory: the empty window did not settle\n");
            return 1;
        }
        printRun(run + 1, "first sign-in", first.back(), empty.back());
        printRun(run + 1, "later start", later.back(), empty.back());
    }
    std::printf("-- summary\n");
    printRatio("memory after a first sign-in by phone (fresh data folder)", first, empty, runs);
    printRatio("memory after a later start that signs itself in", later, empty, runs);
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
    // --settle-seconds N: the settling window over which readings are taken.
    const qsizetype settleAt = args.indexOf(QStringLiteral("--settle-seconds"));
    if (settleAt > 0)
        g_settleWindowMs = std::max(0, args.value(settleAt + 1).toInt()) * 1000;
    // --by-mapping [first|later]: the mappings of the last run of that kind.
    QString mappings;
    const qsizetype mappingsAt = args.indexOf(QStringLiteral("--by-mapping"));
    if (mappingsAt > 0)
        mappings = args.value(mappingsAt + 1) == QLatin1String("first") ? QStringLiteral("first")
                                                                        : QStringLiteral("later");
    return measure(runs, mappings, args.contains(QStringLiteral("--first-start")));
}
