// Reads the recorded smart-cube sessions in tests/data/smartcube/ (JSON "smartcube-fixture").
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/smartcube/smartcube.h"
#include <algorithm>

namespace recordings {

// Loads recorded sessions from JSON into plain structs that tests can replay. All lists the
// session files, Load parses one of them, and FromHex and FamilyOf turn its hex payloads and
// protocol id into the library's own types. Traffic keeps the order of the file, which a replay
// depends on, while events stay raw JSON so that each test picks the fields it compares.
struct Traffic {
    double t = 0;
    std::string op;  // discover-service, discover-char, write, notify, read, marker
    std::string service;
    std::string characteristic;
    smartcube::Bytes data;
    std::string mark;  // a marker's text ("connected", "probe:battery", ...)
};

struct Recording {
    std::string file;
    std::string name;
    std::optional<smartcube::Mac> mac;
    smartcube::Family family{};
    std::vector<Traffic> traffic;
    std::vector<nlohmann::json> events;  // each {"t":..., "event": {...}}
};

// Built from this header's own path as the compiler saw it, so the source tree has to be there at
// run time.
inline std::filesystem::path Folder() { return std::filesystem::path(__FILE__).parent_path().parent_path() / "data/smartcube"; }

// Takes two digits at a time and drops an odd last one: "a1b" gives the single byte 0xa1.
inline smartcube::Bytes FromHex(const std::string& hex) {
    smartcube::Bytes b;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) b.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return b;
}

inline smartcube::Family FamilyOf(const std::string& id) {
    static const std::map<std::string, smartcube::Family> ids{
        {"gan-gen2", smartcube::Family::GanGen2}, {"gan-gen3", smartcube::Family::GanGen3},
        {"gan-gen4", smartcube::Family::GanGen4}, {"giiker", smartcube::Family::Giiker},
        {"gocube", smartcube::Family::GoCube},    {"moyu32", smartcube::Family::MoYu32},
        {"qiyi", smartcube::Family::QiYi}};
    // An id that is not in the map throws std::out_of_range, which stops the load.
    return ids.at(id);
}

inline Recording Load(const std::filesystem::path& path) {
    std::ifstream in(path);
    const auto j = nlohmann::json::parse(in);
    Recording r;
    r.file = path.filename().string();
    r.name = j["device"]["name"].get<std::string>();
    if (j["device"].contains("mac")) r.mac = smartcube::ParseMac(j["device"]["mac"].get<std::string>());
    r.family = FamilyOf(j["protocol"]["id"].get<std::string>());
    for (const auto& x : j["traffic"]) {
        Traffic t;
        t.t = x.value("t", 0.0);
        t.op = x.value("op", "");
        t.service = x.value("service", "");
        t.characteristic = x.value("characteristic", "");
        // A marker's data is text and must not reach the hex parser.
        if (t.op == "marker") t.mark = x.value("data", "");
        else if (x.contains("data")) t.data = FromHex(x["data"].get<std::string>());
        r.traffic.push_back(std::move(t));
    }
    for (const auto& e : j["events"]) r.events.push_back(e);
    return r;
}

inline std::vector<std::filesystem::path> All() {
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(Folder()))
        if (e.path().extension() == ".json") files.push_back(e.path());
    // directory_iterator promises no order; sorting keeps the list of tests the same from run to
    // run.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace recordings
