// Event-log lines not yet written into the log: a turn's line kept as its one-byte
// code and written out from it when needed, any other line as its text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "core/document.h"
#include "core/turn_list.h"

class LogBacklog {
public:
    void append(const DocumentChange& change);
    void appendLine(std::string line);
    void appendTurnLines(const TurnRange& turns);

    std::size_t size() const { return codes_.size(); }
    bool empty() const { return codes_.empty(); }
    // The first or the last `count` lines (fewer if there are not so many), in
    // order, each ended by '\n', taken out of the backlog.
    std::string takeFront(std::size_t count);
    std::string takeBack(std::size_t count);
    // The heap it holds, roughly.
    std::size_t bytes() const;

private:
    static constexpr std::uint8_t kTextLine = 0xFF;  // the line is the next one of texts_
    void write(std::string& out, std::size_t from, std::size_t to, std::size_t firstText) const;

    std::deque<std::uint8_t> codes_;  // one a line
    std::deque<std::string> texts_;
};
