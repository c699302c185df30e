#include "bench/CityDocument.h"

#include "tools/citysim/CityGenerator.h"

QByteArray cityStaticDocument(int lineDirections, int stations)
{
    // The simulator's own seed, so the figures describe the city a demo run serves at that size.
    return citysim::generateCity(1, lineDirections, stations).staticDocument();
}

CityArgs cityArgs(int argc, char** argv)
{
    CityArgs args;
    args.rest.push_back(argv[0]);
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg.startsWith(QLatin1String("--lines=")))
            args.lineDirections = arg.mid(8).toInt();
        else if (arg.startsWith(QLatin1String("--stations=")))
            args.stations = arg.mid(11).toInt();
        else if (arg.startsWith(QLatin1String("--document=")))
            args.documentFile = arg.mid(11);
        else
            args.rest.push_back(argv[i]);
    }
    return args;
}
