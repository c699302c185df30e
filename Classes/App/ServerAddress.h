#pragma once

#include <QString>

// Where the maker's servers are. Hosts come from the configuration; ports and paths are the
// servers' own and fixed here, with a configuration key only so tests and the demo can move a
// server to another port.
namespace ServerAddress {

constexpr int kConfigServerPort = 20001;
constexpr int kStaticDataPort = 20003;
constexpr int kPoiPort = 20005;
constexpr int kReportPort = 7777;

// "http://<host>:20001/tolvo/": handler names such as "StartFirst.ashx" follow directly.
QString configServerBase();
// "http://<host>:20003": the static-data path follows directly.
QString staticDataBase();
// "http://<host>:7777/": the error report's path follows directly.
QString reportBase();

}  // namespace ServerAddress
