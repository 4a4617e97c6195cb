#include "ui/platform/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

std::optional<int> answerCommandLine(int argc, char *argv[])
{
    // A start without options costs nothing here.
    bool options = false;
    for (int i = 1; i < argc; ++i)
        options = options || argv[i][0] == '-';
    if (!options)
        return std::nullopt;

    std::optional<int> status;
    {
        // For the program's name and arguments as Qt reads them; gone again
        // before the program builds its QApplication.
        const QCoreApplication application(argc, argv);
        QCoreApplication::setApplicationVersion(QStringLiteral(PREVODNIK_VERSION));
        QCommandLineParser parser;
        parser.setApplicationDescription(
            QStringLiteral("Converts a temperature between kelvin, degrees Celsius and degrees Fahrenheit.\n"
                           "It opens a black window over the whole screen with the converter in front;\n"
                           "Alt+F4 or the small cross in the converter's corner ends it. Qt's own\n"
                           "options (-platform, -stylesheet, ...) are passed on to Qt. See also\n"
                           "prevodnik-teplot(1)."));
        // Qt's one-dash options, such as -stylesheet, stay whole words.
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        // Not addHelpOption(): its --help-all would list Qt's options, which only a
        // QApplication knows.
        const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                      QStringLiteral("Displays this help."));
        parser.addOption(help);
        const QCommandLineOption version = parser.addVersionOption();
        // Options the parser does not know are Qt's, for QApplication.
        parser.parse(QCoreApplication::arguments());
        QTextStream out(stdout);
        if (parser.isSet(help)) {
            out << parser.helpText();
            status = 0;
        } else if (parser.isSet(version)) {
            out << QCoreApplication::applicationName() << ' ' << QCoreApplication::applicationVersion()
                << '\n';
            status = 0;
        }
    }
    return status;
}
