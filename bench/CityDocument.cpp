#include "bench/CityDocument.h"

#include "tools/citysim/CityGenerator.h"

QByteArray cityStaticDocument(int lineDirections, int stations)
{
    // The simulator's own seed, so the figures describe the city a demo run serves at that size.
    return citysim::generateCity(1, lineDirections, stations).staticDocument();
}
