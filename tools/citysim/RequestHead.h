#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace citysim {

// A request's line and header fields, read once, as the front received them. Every server of
// the simulator routes, applies its faults, logs and answers by this one reading.
struct RequestHead {
    // Longer than this, a head is refused whole, as is a request line longer than kMaxLine.
    static constexpr size_t kMaxLength = 16 * 1024;
    static constexpr size_t kMaxLine = 8 * 1024;
    // A body longer than this is refused (the simulator's forms are a few hundred bytes).
    static constexpr size_t kMaxBody = 1024 * 1024;

    // 0 for a request to serve; otherwise the status that refuses it: 400 malformed, 411 a body
    // not sent with its length, 413 a body too large, 414 a request line too long, 431 a head
    // too long, 505 another version of HTTP.
    int refusal = 0;
    std::string method;
    std::string target;                                       // as sent
    std::string path;                                         // the target's path, percent-decoded
    std::string query;                                        // the target's query, as sent (still percent-encoded)
    std::vector<std::pair<std::string, std::string>> fields;  // in order, values trimmed
    size_t length = 0;                                        // bytes of the head, its closing blank line included
    size_t bodyLength = 0;                                    // from Content-Length
    bool expectsContinue = false;  // "Expect: 100-continue": the client waits to be asked for its body

    // The value of the first field named `name` (names compare case-insensitively); empty when absent.
    std::string field(std::string_view name) const;

    // Whether the bytes a connection has sent so far are all the head there will be: its blank
    // line has come, or it can no longer be taken (a line ended by LF alone, kMaxLength reached).
    static bool isWhole(std::string_view received);
    // Reads the head at the start of `received` (bytes of the body may follow it).
    static RequestHead parse(std::string_view received);
};

}  // namespace citysim
