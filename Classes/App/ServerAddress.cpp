#include "Classes/App/ServerAddress.h"

#include "Platform/Core/Config.h"

namespace {

QString httpBase(const char* hostKey, const char* portKey, int port)
{
    const Config config = Config::shared();
    return QStringLiteral("http://%1:%2").arg(config.value(hostKey)).arg(config.port(portKey, port));
}

}  // namespace

namespace ServerAddress {

QString configServerBase()
{
    return httpBase(Config::kConfigHost, Config::kConfigPort, kConfigServerPort) + QStringLiteral("/tolvo/");
}

QString staticDataBase()
{
    return httpBase(Config::kStaticHost, Config::kStaticPort, kStaticDataPort);
}

QString reportBase()
{
    return httpBase(Config::kReportHost, Config::kReportPort, kReportPort) + QLatin1Char('/');
}

}  // namespace ServerAddress
