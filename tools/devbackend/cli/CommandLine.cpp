/*
 * Turns the program's arguments into one of three kinds of run. Serving and simulating build their
 * objects, then stay in the Qt event loop until it quits. Any other command is translated into a
 * single HTTP request, sent to a running backend, and its answer printed. Normal results go to
 * standard output and failures to the error side, with exit status 0 for success, 1 for a failed
 * run and 2 for wrong usage or an unreachable backend.
 */
#include "cli/CommandLine.h"

#include "Backend.h"
#include "Messages.h"
#include "Seed.h"
#include "cli/DevClient.h"
#include "sim/MachineSimulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

namespace {

// Used both as the parser's description and as the text shown after a usage error, so a new
// command needs a line here as well as a branch in callFor.
const char *const kHelp = R"(Commands:
  serve --db FILE [--port P] [--seed-demo] [--auto-pay SECONDS] [--builds DIR]
  simulate [--lines-file FILE]  a pseudo-terminal per machine; prints the starts that arrive;
                                FILE receives the terminals' paths, colon-separated
  seed-demo | devices | machines | orders | routes | clear-faults
  pay ORDER | refund ORDER | fail ORDER          ORDER: id or order number
  activate DEVICE | deactivate DEVICE | live DEVICE | test DEVICE
  access-code DEVICE CODE                        DEVICE: id or mac
  machine-status MACHINE running|idle | machine-port MACHINE PATH
  user NUMBER [--name N] [--phone P] [--email E]
  fault "METHOD /route/:template" [--count N] (--delay MS | --status CODE [--body TEXT|--json BODY]
        | --malformed | --close)
Every command but serve talks to the backend on 127.0.0.1 at --port (8081).)";

// One stream, created on first use, serves all callers. They end their output with Qt::endl, which
// flushes it; without that, a line could sit in the buffer while the event loop runs.
QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

// Checks the options, opens the database, seeds if asked, then listens. The "listening" line is
// printed only once the port is open, so a script can wait for it.
int serve(const QCommandLineParser &args, quint16 port)
{
    BackendOptions options;
    options.databasePath = args.value(QStringLiteral("db"));
    // An absent option or text that is not a number gives 0 here.
    options.autoPaySeconds = args.value(QStringLiteral("auto-pay")).toDouble();
    options.buildsDir = args.value(QStringLiteral("builds"));
    if (options.databasePath.isEmpty()) {
        qCritical().noquote() << kHelp;
        return 2;
    }
    // Declared outside the try block so that the backend lives on through the event loop below.
    std::unique_ptr<Backend> backend;
    try {
        backend = std::make_unique<Backend>(options);
        // Seeding sits inside the same try block, so an exception from it is reported in the same
        // way as a failed open and also ends with status 1.
        if (args.isSet(QStringLiteral("seed-demo"))) {
            const DeviceRow demo = seedDemo(*backend);
            out() << msg::demoDevice(demo.id, demo.accessCode) << Qt::endl;
        }
    } catch (const std::exception &error) {
        qCritical().noquote() << msg::cannotOpenDatabase(options.databasePath, QString::fromUtf8(error.what()));
        return 1;
    }
    if (!backend->listen(port)) {
        qCritical().noquote() << msg::cannotListen(port);
        return 1;
    }
    out() << msg::listening(backend->baseUrl()) << Qt::endl;
    return QCoreApplication::exec();
}

// The simulator is a local object, alive for as long as the event loop runs. It must have started
// before its lines file is written.
int simulate(quint16 port, const QString &linesFile)
{
    MachineSimulator simulator(port);
    if (!simulator.start())
        return 1;
    if (!linesFile.isEmpty() && !simulator.writeLinesFile(linesFile)) {
        qCritical().noquote() << msg::cannotWriteLinesFile(linesFile);
        return 1;
    }
    return QCoreApplication::exec();
}

// The operator command as one request to the backend's controls; none when it is unknown.
struct Call
{
    QByteArray method;
    QString path;
    std::optional<Json> body;
};

// Maps a command word and its positional arguments p to a request. A known command with too few
// arguments falls through to the end and gives none, just like an unknown word. Surplus arguments
// are ignored.
std::optional<Call> callFor(const QString &command, const QStringList &p, const QCommandLineParser &args)
{
    // p.value gives an empty string past the end of the list, so the paths below can be built
    // before need has checked the count.
    const auto arg = [&p](int i) { return DevClient::segment(p.value(i)); };
    const auto need = [&p](int count) { return p.size() >= count; };
    if (command == u"seed-demo")
        return Call{"POST", QStringLiteral("/_dev/seed-demo"), {}};
    if (command == u"devices" || command == u"machines" || command == u"orders" || command == u"routes")
        return Call{"GET", QStringLiteral("/_dev/") + command, {}};
    if (command == u"clear-faults")
        return Call{"DELETE", QStringLiteral("/_dev/faults"), {}};
    // "pay 17" becomes POST /_dev/orders/17/pay. Both places are filled in a single arg call: with
    // chained calls, an encoded "%2F" in the order would be read as place marker %2.
    if ((command == u"pay" || command == u"refund" || command == u"fail") && need(1))
        return Call{"POST", QStringLiteral("/_dev/orders/%1/%2").arg(arg(0), command), {}};
    const QString device = QStringLiteral("/_dev/devices/") + arg(0);
    // Each pair of opposite commands sends one flag: "activate" gives true and "deactivate" gives
    // false.
    if ((command == u"activate" || command == u"deactivate") && need(1))
        return Call{"PUT", device, Json{{"active", command == u"activate"}}};
    if ((command == u"live" || command == u"test") && need(1))
        return Call{"PUT", device, Json{{"livePayment", command == u"live"}}};
    if (command == u"access-code" && need(2))
        return Call{"PUT", device, Json{{"accessCode", toStd(p[1])}}};
    const QString machine = QStringLiteral("/_dev/machines/") + arg(0);
    if (command == u"machine-status" && need(2))
        return Call{"PUT", machine, Json{{"status", toStd(p[1])}}};
    if (command == u"machine-port" && need(2))
        return Call{"PUT", machine, Json{{"serialPort", toStd(p[1])}}};
    // All three fields are sent each time; an option that was not given goes out as an empty
    // string.
    if (command == u"user" && need(1))
        return Call{"PUT", QStringLiteral("/_dev/users/") + arg(0),
                    Json{{"userFullName", toStd(args.value(QStringLiteral("name")))},
                         {"phone", toStd(args.value(QStringLiteral("phone")))},
                         {"email", toStd(args.value(QStringLiteral("email")))}}};
    // The route key is one argument, such as "GET /orders/:id", so it has to be quoted in a shell
    // because of the space.
    if (command == u"fault" && need(1)) {
        Json fault{{"route", toStd(p[0])}, {"count", args.value(QStringLiteral("count")).toInt()}};
        // Only one kind is sent. Delay wins over status, status wins over close, and with none of
        // them given the fault is "malformed".
        if (args.isSet(QStringLiteral("delay"))) {
            fault["kind"] = "delay";
            fault["delayMs"] = args.value(QStringLiteral("delay")).toInt();
        } else if (args.isSet(QStringLiteral("status"))) {
            fault["kind"] = "status";
            fault["status"] = args.value(QStringLiteral("status")).toInt();
            // A --json value is parsed and embedded as a structure, while --body is embedded as a
            // JSON string. If both are given, --json is used.
            if (args.isSet(QStringLiteral("json")))
                fault["body"] = Json::parse(args.value(QStringLiteral("json")).toStdString(), nullptr, false);
            else if (args.isSet(QStringLiteral("body")))
                fault["body"] = toStd(args.value(QStringLiteral("body")));
        } else {
            fault["kind"] = args.isSet(QStringLiteral("close")) ? "close" : "malformed";
        }
        return Call{"POST", QStringLiteral("/_dev/faults"), fault};
    }
    return std::nullopt;
}

// Sends the request and blocks until it is finished. Status 2 means that no request was made or no
// answer came; status 1 means that the backend answered outside the 2xx range.
int operate(const QString &command, const QStringList &rest, const QCommandLineParser &args, quint16 port)
{
    const auto call = callFor(command, rest, args);
    if (!call) {
        qCritical().noquote() << msg::usage() << '\n' << kHelp;
        return 2;
    }
    DevClient client(port);
    const DevClient::Reply reply = client.send(call->method, call->path, call->body);
    if (!reply.reached) {
        qCritical().noquote() << msg::cannotReach(client.baseUrl().toString(), reply.error);
        return 2;
    }
    const Json answer = reply.json();
    // Valid JSON is indented by two spaces for reading. Anything else, such as a plain text
    // answer, is shown as received.
    const QString text = answer.is_discarded() ? QString::fromUtf8(reply.body) : fromStd(answer.dump(2));
    if (!reply.ok()) {
        fprintf(stderr, "%s\n", qPrintable(text));
        return 1;
    }
    out() << text << Qt::endl;
    return 0;
}

} // namespace

// Needs an existing QCoreApplication, because both the parser and the event loops depend on it.
int runCommandLine(const QStringList &arguments)
{
    QCommandLineParser args;
    args.setApplicationDescription(QString::fromLatin1(kHelp));
    args.addHelpOption();
    args.addPositionalArgument(QStringLiteral("command"), QStringLiteral("What to do"));
    // One option set covers all commands, so an option that a command does not use is accepted and
    // ignored. The defaults for port and count let the code below read them without checking
    // whether they were set.
    args.addOptions({
        {QStringLiteral("port"), QStringLiteral("Backend port on 127.0.0.1"), QStringLiteral("port"), QStringLiteral("8081")},
        {QStringLiteral("db"), QStringLiteral("SQLite database file"), QStringLiteral("file")},
        {QStringLiteral("seed-demo"), QStringLiteral("Create the demo device, prices and machines")},
        {QStringLiteral("auto-pay"), QStringLiteral("Pay each order this long after it is created"), QStringLiteral("seconds")},
        {QStringLiteral("builds"), QStringLiteral("Publish the files of this folder at /builds/"), QStringLiteral("dir")},
        {QStringLiteral("count"), QStringLiteral("Requests a fault applies to"), QStringLiteral("n"), QStringLiteral("1")},
        {QStringLiteral("delay"), QStringLiteral("Answer late"), QStringLiteral("ms")},
        {QStringLiteral("status"), QStringLiteral("Answer with this status"), QStringLiteral("code")},
        {QStringLiteral("body"), QStringLiteral("Text body of a status fault"), QStringLiteral("text")},
        {QStringLiteral("json"), QStringLiteral("JSON body of a status fault"), QStringLiteral("json")},
        {QStringLiteral("malformed"), QStringLiteral("Answer a broken JSON body")},
        {QStringLiteral("close"), QStringLiteral("Close the connection without an answer")},
        {QStringLiteral("name"), QStringLiteral("Full name of a user number"), QStringLiteral("text")},
        {QStringLiteral("phone"), QStringLiteral("Phone of a user number"), QStringLiteral("text")},
        {QStringLiteral("email"), QStringLiteral("Email of a user number"), QStringLiteral("text")},
        {QStringLiteral("lines-file"), QStringLiteral("Where simulate writes its terminals' paths"), QStringLiteral("file")},
    });
    // Handles --help and unknown options by itself and ends the process in those cases.
    args.process(arguments);
    QStringList positional = args.positionalArguments();
    // showHelp exits with status 2 and does not return, so the list is not empty when the command
    // is taken from it.
    if (positional.isEmpty())
        args.showHelp(2);
    const QString command = positional.takeFirst();
    const quint16 port = quint16(args.value(QStringLiteral("port")).toUInt());
    if (command == u"serve")
        return serve(args, port);
    if (command == u"simulate")
        return simulate(port, args.value(QStringLiteral("lines-file")));
    // The command word has been removed by now, so index 0 of the remaining list is its first
    // argument.
    return operate(command, positional, args, port);
}
